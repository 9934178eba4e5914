// SPDX-License-Identifier: MIT
// Shared by the fuzz targets: the library started as the tests start it, and a whole input held
// in memory handed to the library's readers as a PACKFILE that counts reads past its end.
#pragma once

#include <allegro.h>

#include <cstddef>
#include <cstdint>

struct FuzzMemory {
    const uint8_t *bytes;
    size_t size;
    size_t at;
    int shortReads;   // reads that asked for bytes past the end
};

// Starts the library once without a system driver, at 16-bit colour like the game.
void FuzzLibraryStart();

// A PACKFILE reading `memory` from its start; close it with pack_fclose.
PACKFILE *FuzzMemoryOpen(FuzzMemory *memory);

// Reports what went wrong and aborts, which libFuzzer records as a crash with its input.
[[noreturn]] void FuzzFail(const char *what);

// A little-endian field of the input; 0 when it lies past the end.
uint32_t FuzzLittle(const uint8_t *bytes, size_t size, size_t at, int width);
