// SPDX-License-Identifier: MIT
// Header checks for the game's BMP pictures and WAV sounds. What they accept is what the
// library's readers then read without going past the file's bytes or their own buffers.
#include "platform/filecheck.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// Far above any picture of the game; keeps the library's size arithmetic clear of overflow.
constexpr int64_t IMAGE_SIDE_MAX = 4096;
// The library keeps chunk lengths in an int.
constexpr uint64_t SOUND_SIZE_MAX = INT32_MAX;
constexpr uint32_t SOUND_RATE_MIN = 4000;
constexpr uint32_t SOUND_RATE_MAX = 192000;

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr uint32_t OS2_HEADER = 12;
constexpr uint32_t OS2_HEADER_2 = 64;
constexpr uint32_t WIN_HEADER = 40;

// A whole file, either open on disk or held in memory; reads are by absolute offset.
struct FileSource {
    FILE *file;
    const unsigned char *bytes;
    uint64_t size;
};

// 1 when all `count` bytes at `at` lie in the file and were read.
static int SourceRead(const FileSource &source, uint64_t at, unsigned char *out, size_t count)
{
    if (at > source.size || count > source.size - at)
        return 0;
    if (source.bytes) {
        memcpy(out, source.bytes + at, count);
        return 1;
    }
    if (fseeko(source.file, static_cast<off_t>(at), SEEK_SET) != 0)
        return 0;
    return fread(out, 1, count, source.file) == count;
}

static uint32_t Little(const unsigned char *bytes, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; i--)
        value = value << 8 | bytes[i];
    return value;
}

// The header fields the check needs, read from the Windows or OS/2 layout alike.
struct ImageHeader {
    uint32_t headerSize;
    int64_t width;
    int64_t height;
    uint32_t planes;
    uint32_t bitCount;
    uint32_t compression;
    uint32_t coloursUsed;
};

static int HeaderSizeKnown(uint32_t size)
{
    static const uint32_t known[] = {OS2_HEADER, WIN_HEADER, 52, 56, OS2_HEADER_2, 108, 124};
    for (uint32_t k : known)
        if (size == k)
            return 1;
    return 0;
}

static ImageHeader ImageHeaderRead(const unsigned char *h)
{
    ImageHeader header{};
    header.headerSize = Little(h + 14, 4);
    if (header.headerSize == OS2_HEADER) {   // 16-bit unsigned sides, no compression field
        header.width = Little(h + 18, 2);
        header.height = Little(h + 20, 2);
        header.planes = Little(h + 22, 2);
        header.bitCount = Little(h + 24, 2);
        return header;
    }
    header.width = static_cast<int32_t>(Little(h + 18, 4));
    header.height = static_cast<int32_t>(Little(h + 22, 4));
    header.planes = Little(h + 26, 2);
    header.bitCount = Little(h + 28, 2);
    header.compression = Little(h + 30, 4);
    header.coloursUsed = Little(h + 46, 4);
    return header;
}

// The channel masks the library knows; it refuses others itself, but a mask that does not
// match the pixel size would make it read more than the file holds.
static int MasksKnown(const unsigned char *masks, uint32_t bitCount)
{
    const uint32_t r = Little(masks, 4), g = Little(masks + 4, 4), b = Little(masks + 8, 4);
    if (bitCount == 16)
        return (r == 0x7C00 && g == 0x03E0 && b == 0x001F) ||
               (r == 0xF800 && g == 0x07E0 && b == 0x001F);
    return bitCount == 32 && r == 0xFF0000 && g == 0x00FF00 && b == 0x0000FF;
}

// Where the pixels may start at the earliest: after the header, the masks and the palette.
// 0 when the header describes no picture the library reads safely.
static uint64_t ImageDataStart(const ImageHeader &header, const unsigned char *bytes)
{
    const uint32_t bits = header.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return 0;
    // Top-down pictures (negative height) are not read by this library: it asks for a bitmap
    // of negative size.
    if (header.planes != 1 || header.width < 1 || header.width > IMAGE_SIDE_MAX ||
        header.height < 1 || header.height > IMAGE_SIDE_MAX)
        return 0;
    const int os2 = header.headerSize == OS2_HEADER || header.headerSize == OS2_HEADER_2;
    uint64_t start = 14 + header.headerSize;
    if (header.compression == BI_BITFIELDS && !os2) {
        if (!MasksKnown(bytes + 54, bits))
            return 0;
        if (header.headerSize == WIN_HEADER)
            start += 12;   // the masks follow the short header
    } else if (header.compression != BI_RGB) {
        return 0;   // run-length and every other compression
    }
    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        if (header.coloursUsed > most)
            return 0;
        const uint32_t colours = header.coloursUsed ? header.coloursUsed : most;
        start += static_cast<uint64_t>(colours) * (header.headerSize == OS2_HEADER ? 3 : 4);
    }
    return start;
}

static int ImageCheck(const FileSource &source)
{
    // Room for the longest header and the masks after a short one.
    unsigned char bytes[14 + 124 + 12] = {};
    const uint64_t have = source.size < sizeof bytes ? source.size : sizeof bytes;
    if (have < 18 || !SourceRead(source, 0, bytes, have) || bytes[0] != 'B' || bytes[1] != 'M')
        return 0;
    const ImageHeader header = ImageHeaderRead(bytes);
    if (!HeaderSizeKnown(header.headerSize) || 14 + header.headerSize > have)
        return 0;
    if (header.compression == BI_BITFIELDS && have < 66)
        return 0;
    const uint64_t start = ImageDataStart(header, bytes);
    const uint64_t offset = Little(bytes + 10, 4);
    if (start == 0 || offset < start || offset > source.size)
        return 0;
    // Every row is padded to whole 32-bit words, in the file and in the library's reader.
    const uint64_t row = (static_cast<uint64_t>(header.width) * header.bitCount + 31) / 32 * 4;
    return row * static_cast<uint64_t>(header.height) <= source.size - offset;
}

// The library's reader walks the chunks its own way: no pad byte after an odd length, and the
// walk goes on after the data until fewer than four bytes are left. The check walks the same
// way, so that every chunk the reader meets is one the check has seen.
static int SoundCheck(const FileSource &source)
{
    unsigned char riff[12];
    if (source.size > SOUND_SIZE_MAX || !SourceRead(source, 0, riff, sizeof riff) ||
        memcmp(riff, "RIFF", 4) != 0 || memcmp(riff + 8, "WAVE", 4) != 0)
        return 0;
    int haveFormat = 0, haveData = 0;
    uint32_t frameBytes = 0;
    uint64_t at = 12;
    while (source.size - at >= 8) {
        unsigned char chunk[8];
        if (!SourceRead(source, at, chunk, sizeof chunk))
            return 0;
        const uint64_t length = Little(chunk + 4, 4);
        if (length > source.size - at - 8)
            return 0;
        if (memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char format[16];
            if (haveFormat || length < sizeof format || !SourceRead(source, at + 8, format, 16))
                return 0;
            const uint32_t tag = Little(format, 2), channels = Little(format + 2, 2);
            const uint32_t rate = Little(format + 4, 4), bits = Little(format + 14, 2);
            if (tag != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
                rate < SOUND_RATE_MIN || rate > SOUND_RATE_MAX)
                return 0;
            frameBytes = channels * bits / 8;
            haveFormat = 1;
        } else if (memcmp(chunk, "data", 4) == 0) {
            // Before the format the reader would guess one; a second data chunk it would leak.
            // Whole frames only: the reader's sample count assumes them.
            if (!haveFormat || haveData || length == 0 || length % frameBytes != 0)
                return 0;
            haveData = 1;
        }
        at += 8 + length;
    }
    // Four to seven bytes left would be read as a chunk whose length is cut off.
    return haveData && source.size - at < 4;
}

// Only a regular file: a folder cannot be read, and a pipe or a device could block or never end.
static int FileCheckPath(const char *path, int (*check)(const FileSource &))
{
    struct stat info;
    if (!path || stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    FILE *file = fopen(path, "rb");
    if (!file)
        return 0;
    const FileSource source{file, nullptr, static_cast<uint64_t>(info.st_size)};
    const int passed = check(source);
    fclose(file);
    return passed;
}

int FileCheckImage(const char *path)
{
    return FileCheckPath(path, ImageCheck);
}

int FileCheckSound(const char *path)
{
    return FileCheckPath(path, SoundCheck);
}

int FileCheckImageBytes(const unsigned char *bytes, size_t size)
{
    return bytes && ImageCheck(FileSource{nullptr, bytes, size});
}

int FileCheckSoundBytes(const unsigned char *bytes, size_t size)
{
    return bytes && SoundCheck(FileSource{nullptr, bytes, size});
}
