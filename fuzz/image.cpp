// SPDX-License-Identifier: MIT
// The picture gate, and behind it the library's BMP reader for every picture the gate passes:
// the reader must stay inside the input and give a bitmap of the header's size.
#include <allegro.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzzmemory.h"
#include "platform/filecheck.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzLibraryStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!FileCheckImageBytes(data, size))
        return 0;
    FuzzMemory memory{data, size, 0, 0};
    PACKFILE *file = FuzzMemoryOpen(&memory);
    BITMAP *image = load_bmp_pf(file, nullptr);
    pack_fclose(file);
    if (memory.shortReads)
        FuzzFail("the BMP reader read past the end of a picture the gate passed");

    // This library reads only the OS/2 and the 40-byte Windows header; it turns the rest down.
    const uint32_t headerSize = FuzzLittle(data, size, 14, 4);
    const bool os2 = headerSize == 12;
    if ((headerSize == 12 || headerSize == 40) != (image != nullptr))
        FuzzFail("the BMP reader and the gate disagree on a picture");
    if (!image)
        return 0;
    const uint32_t w = os2 ? FuzzLittle(data, size, 18, 2) : FuzzLittle(data, size, 18, 4);
    const uint32_t h = os2 ? FuzzLittle(data, size, 20, 2) : FuzzLittle(data, size, 22, 4);
    if (static_cast<uint32_t>(image->w) != w || static_cast<uint32_t>(image->h) != h)
        FuzzFail("the BMP reader gave a bitmap of another size than the header's");
    destroy_bitmap(image);
    return 0;
}
