// SPDX-License-Identifier: MIT
// Writes the small files that once brought the library's readers down, as seeds for the fuzz
// targets: each must now be refused by its gate.
//   fuzz_cases OUT_DIR    writes OUT_DIR/image/*.bmp, OUT_DIR/sound/*.wav, OUT_DIR/demo/*.demo
//                         OUT_DIR/settings/*.conf and OUT_DIR/continue/*
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

using Bytes = std::vector<uint8_t>;

static void Put(Bytes &b, uint32_t value, int width)
{
    for (int i = 0; i < width; i++)
        b.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

static void Tag(Bytes &b, const char *text)
{
    for (int i = 0; i < 4; i++)
        b.push_back(static_cast<uint8_t>(text[i]));
}

// A Windows BMP with a 40-byte header, a grey palette below 16 bits, and `pixels` as stored.
static Bytes Bmp(int width, int height, int bits, int compression, const Bytes &pixels,
                 uint32_t offset = 0)
{
    const int colours = bits <= 8 ? 1 << bits : 0;
    const uint32_t start = 54 + 4 * colours;
    Bytes b = {'B', 'M'};
    Put(b, start + static_cast<uint32_t>(pixels.size()), 4);
    Put(b, 0, 4);
    Put(b, offset ? offset : start, 4);
    Put(b, 40, 4);
    Put(b, static_cast<uint32_t>(width), 4);
    Put(b, static_cast<uint32_t>(height), 4);
    Put(b, 1, 2);
    Put(b, bits, 2);
    Put(b, compression, 4);
    Put(b, static_cast<uint32_t>(pixels.size()), 4);
    Put(b, 2835, 4);
    Put(b, 2835, 4);
    Put(b, 0, 4);
    Put(b, 0, 4);
    for (int i = 0; i < colours; i++) {
        const uint8_t grey = static_cast<uint8_t>(i * 255 / (colours - 1));
        b.insert(b.end(), {grey, grey, grey, 0});
    }
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// The continue target's input for the room it keeps as `base`: forty steps flying up and right
// with the gun held, a Rocket chosen halfway, and no edit.
static Bytes ContinueInput(uint8_t base)
{
    Bytes b = {base};
    for (int step = 0; step < 40; step++)
        b.push_back(static_cast<uint8_t>(step == 20 ? 0x10 : 0x0E));
    return b;
}

static Bytes Wav(const std::vector<std::pair<const char *, uint32_t>> &chunks, size_t bodyMost)
{
    Bytes b;
    Tag(b, "RIFF");
    Put(b, 0, 4);
    Tag(b, "WAVE");
    for (const auto &[tag, length] : chunks) {
        Tag(b, tag);
        Put(b, length, 4);
        if (std::string(tag) == "fmt ") {
            Put(b, 1, 2);       // PCM
            Put(b, 1, 2);       // mono
            Put(b, 22050, 4);
            Put(b, 44100, 4);
            Put(b, 2, 2);
            Put(b, 16, 2);
        } else {
            const size_t body = length < bodyMost ? length : bodyMost;
            for (size_t i = 0; i < body; i++)
                b.push_back(static_cast<uint8_t>(i * 29));
        }
    }
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; i++)
        b[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return b;
}

static Bytes Text(const char *text)
{
    return Bytes(text, text + strlen(text));
}

struct Case {
    const char *file;
    Bytes bytes;
};

static std::vector<Case> Cases()
{
    const Bytes pixels2x2 = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    return {
        // Run-length 8-bit: two runs, then the stream stops with neither end of line nor end.
        {"image/rle8-short-stream.bmp", Bmp(16, 16, 8, 1, {4, 9, 4, 17})},
        // A run of 255 pixels on rows 4 pixels wide.
        {"image/rle8-run-past-row.bmp", Bmp(4, 4, 8, 1, {255, 3, 255, 3, 0, 1})},
        // A displacement 40 rows up from the bottom row of an 8-row picture.
        {"image/rle8-delta-above.bmp", Bmp(8, 8, 8, 1, {0, 2, 0, 40, 8, 5, 0, 1})},
        {"image/rle4-short-stream.bmp", Bmp(16, 16, 4, 2, {6, 0x12, 6})},
        {"image/rle4-run-past-row.bmp", Bmp(4, 4, 4, 2, {255, 0x34, 255, 0x34, 0, 1})},
        {"image/rle4-delta-above.bmp", Bmp(8, 8, 4, 2, {0, 2, 0, 40, 8, 0x56, 0, 1})},
        // The library skips to a pixel offset of 2 GB byte by byte.
        {"image/offset-2gb.bmp", Bmp(2, 2, 24, 0, pixels2x2, 0x80000000u)},
        {"image/sides-100000.bmp", Bmp(100000, 100000, 24, 0, pixels2x2)},
        {"image/top-down.bmp", Bmp(2, -2, 24, 0, pixels2x2)},
        // A data chunk claiming 3 GB makes the library ask for 3 GB.
        {"sound/data-3gb.wav", Wav({{"fmt ", 16}, {"data", 3000000000u}}, 64)},
        // The first of two data chunks is leaked.
        {"sound/two-data.wav", Wav({{"fmt ", 16}, {"data", 32}, {"data", 32}}, 32)},
        // A data tag cut off before its length is read as a length of -1.
        {"sound/data-tag-cut.wav", [] {
             Bytes b = Wav({{"fmt ", 16}, {"data", 32}}, 32);
             Tag(b, "data");
             return b;
         }()},
        // Demos: a good one with every control, and the near misses a reader must name.
        {"demo/two-games.demo", Text("tessarin-demo 1\nseed 42\n# first\ngame 7\n3 -\n"
                                     "4 LRUFQ12345\ngame 1\n1 Q\nend\n")},
        {"demo/run-overflow.demo", Text("tessarin-demo 1\nseed 1\ngame 9\n18446744073709551617 U\nend\n")},
        {"demo/truncated.demo", Text("tessarin-demo 1\r\nseed 4294967295\r\ngame 10\r\n5 F\r\n")},
        // Settings: one of every kind, and the bad lines a reader must skip.
        {"settings/every-kind.conf",
         Text("display = window\nscale = auto\nlow-cpu = yes\nsound = no\nvolume = 50\n"
              "key.fire = LCONTROL, SPACE\nkey.weapon3 = none\npad = no\npad.deadzone = 30\n"
              "pad.up = dpup, lefty-, b\npad.next-weapon = rightshoulder # comment\n")},
        {"settings/bad-lines.conf",
         Text("\xEF\xBB\xBFkey.fire = LEFT\nkey.quit = none\nkey.up = F11\nscale 2\n= 3\r\n"
              "key.left = A,,B\npad.fire = a, b, x, y, start\nvolume = 101\nkey.jump = A\n")},
        // Kept games: each room the target keeps, played on with the gun and a special, unchanged.
        {"continue/room-0", ContinueInput(0)},
        {"continue/room-1", ContinueInput(1)},
        {"continue/room-2", ContinueInput(2)},
        {"continue/room-3", ContinueInput(3)},
        {"continue/room-5", ContinueInput(4)},
        {"continue/room-7", ContinueInput(5)},
    };
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: fuzz_cases OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    for (const char *dir : {"", "/image", "/sound", "/demo", "/settings", "/continue"})
        mkdir((out + dir).c_str(), 0755);
    for (const Case &c : Cases()) {
        const std::string path = out + "/" + c.file;
        FILE *f = fopen(path.c_str(), "wb");
        if (!f || fwrite(c.bytes.data(), 1, c.bytes.size(), f) != c.bytes.size() || fclose(f) != 0) {
            fprintf(stderr, "fuzz_cases: could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
