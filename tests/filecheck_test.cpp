// SPDX-License-Identifier: MIT
#include "platform/filecheck.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low bytes of value, lowest first, as BMP and WAV store numbers: 0x1234 with width 2
// becomes 0x34, 0x12. The width must not exceed 4, since a 32-bit value cannot be shifted by 32 or
// more.
void Put(Bytes &bytes, uint32_t value, int width)
{
    for (int i = 0; i < width; i++)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Copies exactly four characters without the closing null, so text needs at least four.
void Tag(Bytes &bytes, const char *text)
{
    for (int i = 0; i < 4; i++)
        bytes.push_back(static_cast<uint8_t>(text[i]));
}

// A picture as a writer would save it: `headerSize` 12 (OS/2) or 40 and longer (Windows),
// bottom-up, a full palette below 16 bits, the standard masks for bit fields, then the rows.
struct BmpSpec {
    int headerSize = 40;
    int bits = 24;
    int compression = 0;
    // An odd width makes the rows need padding at 24 bits, so the default picture covers that case
    // too.
    int width = 7;
    int height = 5;
    uint32_t redMask = 0;   // 0: the usual mask for the bit count
};

// Builds a consistent file from the spec, so damaged cases start from a good picture and change
// one thing. The offset and sizes are worked out before any byte is written, because the file
// header comes first and already states them.
Bytes Bmp(const BmpSpec &s)
{
    const int colours = s.bits <= 8 ? 1 << s.bits : 0;
    // Palette entries take 3 bytes after the 12-byte header and 4 after the longer ones.
    const int entry = s.headerSize == 12 ? 3 : 4;
    // A 40-byte header has no room for the masks, so they follow it as 12 extra bytes and move the
    // pixels back by as much.
    const bool shortMasks = s.compression == 3 && s.headerSize == 40;
    const uint32_t red = s.redMask ? s.redMask : s.bits == 16 ? 0xF800 : 0xFF0000;
    // Green follows from red: 0x7C00 selects 5-5-5 and any other red at 16 bits gets the 5-6-5
    // green. An odd red mask therefore yields a set of masks that matches neither layout.
    const uint32_t green = s.bits == 16 ? (red == 0x7C00 ? 0x03E0 : 0x07E0) : 0xFF00;
    const uint32_t blue = s.bits == 16 ? 0x1F : 0xFF;
    // Rows are padded to whole 32-bit words. Seven pixels of 24 bits are 168 bits, and (168 + 31)
    // / 32 * 4 gives 24 bytes for 21 bytes of colour.
    const uint32_t row = (static_cast<uint32_t>(s.width) * s.bits + 31) / 32 * 4;
    const uint32_t offset = 14 + s.headerSize + colours * entry + (shortMasks ? 12 : 0);
    Bytes b = {'B', 'M'};
    Put(b, offset + row * s.height, 4);
    Put(b, 0, 4);
    Put(b, offset, 4);
    Put(b, s.headerSize, 4);
    if (s.headerSize == 12) {
        Put(b, s.width, 2);
        Put(b, s.height, 2);
        Put(b, 1, 2);
        Put(b, s.bits, 2);
    } else {
        Put(b, s.width, 4);
        Put(b, static_cast<uint32_t>(s.height), 4);
        Put(b, 1, 2);
        Put(b, s.bits, 2);
        Put(b, s.compression, 4);
        Put(b, row * s.height, 4);
        Put(b, 2835, 4);
        Put(b, 2835, 4);
        // A colour count of 0 means the full palette for the bit depth, which is what gets written
        // below. PaletteClaiming patches this field, at offset 46.
        Put(b, 0, 4);
        Put(b, 0, 4);
        if (s.headerSize >= 52) {   // the longer headers carry the masks themselves
            Put(b, red, 4);
            Put(b, green, 4);
            Put(b, blue, 4);
        }
        // Fills the rest of a longer header with zeros so that the palette or pixels start where
        // offset says.
        b.resize(14 + s.headerSize);
    }
    for (int i = 0; i < colours; i++)
        for (int k = 0; k < entry; k++)
            b.push_back(static_cast<uint8_t>(i * 31 + k * 70));
    if (shortMasks) {
        Put(b, red, 4);
        Put(b, green, 4);
        Put(b, blue, 4);
    }
    for (uint32_t i = 0; i < row * s.height; i++)
        b.push_back(static_cast<uint8_t>(i * 13));
    return b;
}

// Overwrites width bytes at the given offset. The bytes come in by value, so the original stays
// usable for other cases and calls can be nested.
Bytes Patched(Bytes bytes, size_t at, uint32_t value, int width)
{
    return TestBytesPatched(std::move(bytes), at, value, width);
}

// Keeps the first count bytes. A count above the size would add zeros instead of cutting.
Bytes Cut(Bytes bytes, size_t count)
{
    bytes.resize(count);
    return bytes;
}

Bytes Grown(Bytes bytes, size_t count)
{
    bytes.resize(bytes.size() + count, 0);
    return bytes;
}

// An indexed picture whose palette claims `colours` entries, its pixels moved past all of them:
// the offset and the size fit the claim, so only the count itself can be refused.
Bytes PaletteClaiming(int bits, int width, uint32_t colours)
{
    // The pixels normally start at 54, the 14-byte file header plus the 40-byte one, plus the
    // palette. For 8 bits and 257 colours the claim is 1082 against 1078 held, so the file grows
    // by 4 bytes and its pixels still fit.
    const uint32_t claimed = 54 + 4 * colours, held = 54 + 4 * (1u << bits);
    const Bytes b = Patched(Patched(Bmp({.bits = bits, .width = width}), 46, colours, 4), 10,
                            claimed, 4);
    return claimed > held ? Grown(b, claimed - held) : b;
}

// A WAV from its chunks in order; `Fmt` and `Data` make the usual ones.
struct Chunk {
    // Only the pointer is kept, so the text must outlive the chunk; the callers here pass string
    // literals.
    const char *tag;
    Bytes body;
};

// The defaults describe plain PCM with a 16-byte body. A length of 14 cuts off the bits field, and
// a longer one adds zeros behind it.
Chunk Fmt(int channels, int bits, uint32_t rate = 22050, int tag = 1, size_t length = 16)
{
    Bytes body;
    Put(body, tag, 2);
    Put(body, channels, 2);
    Put(body, rate, 4);
    // Bytes per second: 22050 * 1 * 16 / 8 = 44100 for the standard sound. The field after it
    // holds the bytes per frame.
    Put(body, rate * channels * bits / 8, 4);
    Put(body, channels * bits / 8, 2);
    Put(body, bits, 2);
    body.resize(length, 0);
    return {"fmt ", body};
}

Chunk Data(size_t length)
{
    Bytes body(length);
    for (size_t i = 0; i < length; i++)
        body[i] = static_cast<uint8_t>(i * 7);
    return {"data", body};
}

Bytes Wav(const std::vector<Chunk> &chunks)
{
    Bytes b;
    Tag(b, "RIFF");
    // The RIFF length is not known yet; it is patched in at offset 4 at the end, as the file size
    // less the 8 bytes of tag and length.
    Put(b, 0, 4);
    Tag(b, "WAVE");
    for (const Chunk &c : chunks) {
        Tag(b, c.tag);
        Put(b, static_cast<uint32_t>(c.body.size()), 4);
        // No pad byte follows a body of odd length. Cases that need one must build it into the
        // body themselves.
        b.insert(b.end(), c.body.begin(), c.body.end());
    }
    return TestBytesPatched(b, 4, static_cast<uint32_t>(b.size() - 8), 4);
}

// Its layout is relied on by the patched cases: 12 bytes of RIFF header, 24 of format chunk, then
// the data tag at 36, its length at 40 and the samples from 44.
const Bytes standardWav = Wav({Fmt(1, 16), Data(800)});

class FileCheckTest : public TempFolderTest {};

}   // namespace

// Every picture the gate passes must then load in the library with the header's size, or be
// one the library itself turns down; the refused ones never reach it.
TEST_F(FileCheckTest, ImageGateAcceptsWhatWritersSaveAndRefusesDamage)
{
    const Bytes plain = Bmp({});
    const Bytes indexed = Bmp({.bits = 8});
    // LIBRARY_DECLINES marks headers that the gate lets through but load_bitmap answers with null,
    // so the gate may be wider than the library, never the other way round for what it refuses.
    enum Loads { REFUSED, LOADS, LIBRARY_DECLINES };
    // Each refused case breaks one rule of a picture that would otherwise pass. The shorter
    // palette case shows the arithmetic: 4 entries put the pixels at 54 + 16 = 70, and 8 pixels of
    // 4 bits make 4-byte rows, so five rows end after 20 more bytes. The OS/2 height 65531 is -5
    // in 16 bits.
    struct Case {
        const char *what;
        Bytes bytes;
        Loads answer;
    } cases[] = {
        {"24-bit, as the game's generator saves it", plain, LOADS},
        {"1-bit", Bmp({.bits = 1, .width = 33}), LOADS},
        {"4-bit", Bmp({.bits = 4, .width = 9}), LOADS},
        {"8-bit", indexed, LOADS},
        {"16-bit", Bmp({.bits = 16}), LOADS},
        {"32-bit", Bmp({.bits = 32}), LOADS},
        {"1x1", Bmp({.width = 1, .height = 1}), LOADS},
        {"4096 wide", Bmp({.width = 4096, .height = 1}), LOADS},
        {"OS/2 8-bit", Bmp({.headerSize = 12, .bits = 8}), LOADS},
        {"OS/2 24-bit", Bmp({.headerSize = 12}), LOADS},
        {"bit fields 5-6-5", Bmp({.bits = 16, .compression = 3}), LOADS},
        {"bit fields 5-5-5", Bmp({.bits = 16, .compression = 3, .redMask = 0x7C00}), LOADS},
        {"bit fields 8-8-8", Bmp({.bits = 32, .compression = 3}), LOADS},
        {"bytes after the pixels", Grown(plain, 100), LOADS},
        {"all 256 colours counted", PaletteClaiming(8, 7, 256), LOADS},
        {"shorter palette, colours counted",
         Cut(Patched(Patched(Bmp({.bits = 4, .width = 8}), 46, 4, 4), 10, 54 + 16, 4), 54 + 16 + 20),
         LOADS},
        {"52-byte header", Bmp({.headerSize = 52}), LIBRARY_DECLINES},
        {"56-byte header", Bmp({.headerSize = 56, .bits = 16, .compression = 3}), LIBRARY_DECLINES},
        {"108-byte header", Bmp({.headerSize = 108, .bits = 8}), LIBRARY_DECLINES},
        {"124-byte header", Bmp({.headerSize = 124, .bits = 32, .compression = 3}), LIBRARY_DECLINES},
        {"OS/2 64-byte header", Bmp({.headerSize = 64}), LIBRARY_DECLINES},

        {"empty", {}, REFUSED},
        {"not a BMP", TestBytesGarbage(plain.size()), REFUSED},
        {"cut inside the header", Cut(plain, 30), REFUSED},
        {"cut to half", Cut(plain, plain.size() / 2), REFUSED},
        {"one pixel byte short", Cut(plain, plain.size() - 1), REFUSED},
        {"run-length 8-bit", Patched(indexed, 30, 1, 4), REFUSED},
        {"run-length 4-bit", Patched(Bmp({.bits = 4}), 30, 2, 4), REFUSED},
        {"JPEG inside", Patched(plain, 30, 4, 4), REFUSED},
        {"PNG inside", Patched(plain, 30, 5, 4), REFUSED},
        {"bit fields on 24 bits", Patched(plain, 30, 3, 4), REFUSED},
        {"bit fields, unknown masks", Bmp({.bits = 16, .compression = 3, .redMask = 0xF000}), REFUSED},
        {"bit fields, 32-bit masks on 16 bits", Bmp({.bits = 16, .compression = 3, .redMask = 0xFF0000}),
         REFUSED},
        {"OS/2 2 with compression 3", Patched(Bmp({.headerSize = 64}), 30, 3, 4), REFUSED},
        {"2 bits per pixel", Patched(plain, 28, 2, 2), REFUSED},
        {"0 bits per pixel", Patched(plain, 28, 0, 2), REFUSED},
        {"two planes", Patched(plain, 26, 2, 2), REFUSED},
        {"no width", Patched(plain, 18, 0, 4), REFUSED},
        {"no height", Patched(plain, 22, 0, 4), REFUSED},
        {"4097 wide", Bmp({.width = 4097, .height = 1}), REFUSED},
        {"100000x100000", Patched(Patched(plain, 18, 100000, 4), 22, 100000, 4), REFUSED},
        {"negative width", Patched(plain, 18, static_cast<uint32_t>(-7), 4), REFUSED},
        {"top-down", Patched(plain, 22, static_cast<uint32_t>(-5), 4), REFUSED},
        {"OS/2 height 65531", Patched(Bmp({.headerSize = 12}), 20, 65531, 2), REFUSED},
        {"offset 2 GB", Patched(plain, 10, 0x80000000u, 4), REFUSED},
        {"offset just past the end", Patched(plain, 10, static_cast<uint32_t>(plain.size() + 1), 4),
         REFUSED},
        {"offset inside the header", Patched(plain, 10, 40, 4), REFUSED},
        {"offset inside the palette", Patched(indexed, 10, 54 + 100, 4), REFUSED},
        {"more colours than 8 bits hold", PaletteClaiming(8, 7, 257), REFUSED},
        {"more colours than 4 bits hold", PaletteClaiming(4, 9, 17), REFUSED},
        {"more colours than 1 bit holds", PaletteClaiming(1, 33, 3), REFUSED},
        {"header size 0", Patched(plain, 14, 0, 4), REFUSED},
        {"header size 64000", Patched(plain, 14, 64000, 4), REFUSED},
        {"124-byte header cut short", Cut(Bmp({.headerSize = 124}), 100), REFUSED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The check on bytes in memory and the check on a file must agree, so each case goes
        // through both.
        EXPECT_EQ(FileCheckImageBytes(c.bytes.data(), c.bytes.size()), c.answer != REFUSED);
        TestBytesWrite("case.bmp", c.bytes);
        EXPECT_EQ(FileCheckImage("case.bmp"), c.answer != REFUSED);
        if (c.answer == REFUSED)
            continue;
        BITMAP *image = load_bitmap("case.bmp", nullptr);
        EXPECT_EQ(image != nullptr, c.answer == LOADS);
        if (!image)
            continue;
        const uint8_t *h = c.bytes.data();
        // The 12-byte header stores width and height in 16 bits at 18 and 20, the longer ones in
        // 32 bits at 18 and 22. Three bytes are enough to read here, as accepted sizes stay within
        // 4096.
        const bool os2 = h[14] == 12;
        EXPECT_EQ(image->w, os2 ? h[18] | h[19] << 8 : h[18] | h[19] << 8 | h[20] << 16);
        EXPECT_EQ(image->h, os2 ? h[20] | h[21] << 8 : h[22] | h[23] << 8 | h[24] << 16);
        destroy_bitmap(image);
    }
}

// Every sound the gate passes then loads in the library as the whole data chunk.
TEST_F(FileCheckTest, SoundGateAcceptsPcmWavAndRefusesDamage)
{
    const Chunk list{"LIST", Bytes(10, 'x')};
    // The gate steps from chunk to chunk by the exact length, with no allowance for a pad byte. In
    // the pad case a 4-byte body is declared as 3, so the next header is looked for one byte early
    // and the file is refused. At the end of the file three stray bytes pass, but four are taken
    // for the start of a chunk header.
    struct Case {
        const char *what;
        Bytes bytes;
        // Data bytes divided by bytes per frame: 800 / 2 = 400 for 16-bit mono, 800 / 4 = 200 for
        // 16-bit stereo.
        unsigned long frames;   // 0: refused
    } cases[] = {
        {"16-bit mono, as the game's generator writes it", standardWav, 400},
        {"8-bit mono", Wav({Fmt(1, 8), Data(301)}), 301},
        {"8-bit stereo", Wav({Fmt(2, 8), Data(300)}), 150},
        {"16-bit stereo", Wav({Fmt(2, 16), Data(800)}), 200},
        {"longer format chunk", Wav({Fmt(1, 16, 22050, 1, 18), Data(800)}), 400},
        {"chunks before and after", Wav({list, Fmt(1, 16), list, Data(800), list}), 400},
        {"odd chunk without a pad byte", Wav({{"junk", Bytes(3)}, Fmt(1, 16), Data(800)}), 400},
        {"8000 Hz", Wav({Fmt(1, 16, 8000), Data(800)}), 400},
        {"96000 Hz", Wav({Fmt(1, 16, 96000), Data(800)}), 400},
        {"three stray bytes at the end", Grown(standardWav, 3), 400},

        {"empty", {}, 0},
        {"not a WAV", TestBytesGarbage(standardWav.size()), 0},
        {"RIFF but not WAVE", Patched(standardWav, 8, 'w', 1), 0},
        {"cut to half", Cut(standardWav, standardWav.size() / 2), 0},
        {"cut inside the format", Cut(standardWav, 30), 0},
        {"data 3 GB long", Patched(standardWav, 40, 3000000000u, 4), 0},
        {"data one byte longer than the file", Patched(standardWav, 40, 801, 4), 0},
        {"chunk after the data running past the end",
         Patched(Wav({Fmt(1, 16), Data(800), list}), 44 + 800 + 4, 11, 4), 0},
        {"two data chunks", Wav({Fmt(1, 16), Data(800), Data(800)}), 0},
        {"data before the format", Wav({Data(800), Fmt(1, 16)}), 0},
        {"two format chunks", Wav({Fmt(1, 16), Fmt(1, 16), Data(800)}), 0},
        {"no data", Wav({Fmt(1, 16)}), 0},
        {"no format", Wav({Data(800)}), 0},
        {"short format chunk", Wav({Fmt(1, 16, 22050, 1, 14), Data(800)}), 0},
        {"float samples", Wav({Fmt(1, 32, 22050, 3), Data(800)}), 0},
        {"extensible format", Wav({Fmt(1, 16, 22050, 0xFFFE, 40), Data(800)}), 0},
        {"no channels", Wav({Fmt(0, 16), Data(800)}), 0},
        {"three channels", Wav({Fmt(3, 16), Data(798)}), 0},
        {"4 bits", Wav({Fmt(1, 4), Data(800)}), 0},
        {"24 bits", Wav({Fmt(1, 24), Data(801)}), 0},
        {"rate 0", Wav({Fmt(1, 16, 0), Data(800)}), 0},
        {"rate 1 MHz", Wav({Fmt(1, 16, 1000000), Data(800)}), 0},
        {"empty data", Wav({Fmt(1, 16), Data(0)}), 0},
        {"half a 16-bit frame", Wav({Fmt(1, 16), Data(801)}), 0},
        {"part of a stereo frame", Wav({Fmt(2, 16), Data(806)}), 0},
        {"odd chunk with a pad byte",
         Patched(Wav({{"junk", Bytes(4)}, Fmt(1, 16), Data(800)}), 16, 3, 4), 0},
        {"a cut chunk header at the end", Grown(standardWav, 4), 0},
        {"a data tag with no length at the end", [] {
             // Four stray bytes that spell a real tag, where the length that should follow would
             // lie beyond the end of the buffer.
             Bytes b = standardWav;
             Tag(b, "data");
             return b;
         }(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FileCheckSoundBytes(c.bytes.data(), c.bytes.size()), c.frames != 0);
        TestBytesWrite("case.wav", c.bytes);
        EXPECT_EQ(FileCheckSound("case.wav"), c.frames != 0);
        if (c.frames == 0)
            continue;
        SAMPLE *sample = load_sample("case.wav");
        ASSERT_NE(sample, nullptr);
        // The library counts len in frames, not bytes, so 300 bytes of 8-bit stereo must give 150.
        EXPECT_EQ(sample->len, c.frames);
        destroy_sample(sample);
    }
}

// A name that is no regular file is refused before it is opened: opening a pipe would block.
TEST_F(FileCheckTest, OnlyRegularFilesAreOpened)
{
    std::filesystem::create_directory("folder.bmp");
    // A failed mkfifo has to end the test, or the name would be refused merely for being missing.
    ASSERT_EQ(mkfifo("pipe.bmp", 0600), 0);
    ASSERT_EQ(mkfifo("pipe.wav", 0600), 0);
    // Both gates get the same names, because the kind of file is what matters here and not its
    // ending.
    for (const char *path : {"missing.bmp", "folder.bmp", "pipe.bmp"}) {
        EXPECT_EQ(FileCheckImage(path), 0) << path;
        EXPECT_EQ(FileCheckSound(path), 0) << path;
    }
    EXPECT_EQ(FileCheckSound("pipe.wav"), 0);
    // A null path is refused like a missing file, and so is a null buffer of length 0.
    EXPECT_EQ(FileCheckImage(nullptr), 0);
    EXPECT_EQ(FileCheckImageBytes(nullptr, 0), 0);
    EXPECT_EQ(FileCheckSoundBytes(nullptr, 0), 0);
}

// The files the game ships must pass their own gate.
TEST(FileCheckAssets, TheGeneratedAssetsPass)
{
    // The folder comes in as a macro when the tests are built. A plain TEST is used, so no
    // temporary folder is set up for this check.
    const std::string dir = TESSARIN_GAME_DIR;
    for (const char *name :
         {"blocks.bmp", "sprites.bmp", "back.bmp", "calyxlogo.bmp", "tessarinlogo.bmp"})
        EXPECT_EQ(FileCheckImage((dir + "/" + name).c_str()), 1) << name;
    for (const char *name : {"audio/shoot.wav", "audio/explode.wav", "audio/launch.wav"})
        EXPECT_EQ(FileCheckSound((dir + "/" + name).c_str()), 1) << name;
}
