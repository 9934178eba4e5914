// SPDX-License-Identifier: MIT
// PNG files from rows of 8-bit samples: the F12 picture, the screenshot tool and the icons.
#pragma once

#include <cstdio>

enum PngColours {
    PNG_COLOURS_RGB,      // 3 bytes a pixel
    PNG_COLOURS_RGBA,     // 4 bytes a pixel
    PNG_COLOURS_PALETTE   // 1 byte a pixel, an index into the palette
};

// How hard zlib works: the library's defaults, a frame's worth of time, or the smallest file.
enum PngPacking {
    PNG_PACKING_DEFAULT,
    PNG_PACKING_FAST,
    PNG_PACKING_SMALLEST
};

struct PngPicture {
    int width, height;
    int colours;                    // PngColours
    unsigned char *const *rows;     // top to bottom
    const unsigned char *palette;   // PNG_COLOURS_PALETTE: 3 bytes a colour
    int paletteCount;               // 1 to 256
    int packing;                    // PngPacking
    const char *who;                // names libpng's own message on stderr; nullptr: silent
};

// Writes the picture as an 8-bit PNG with no time or text chunks, so the same picture always gives
// the same bytes. Returns 0, or -1 when libpng refused or a write failed.
int PngWrite(FILE *out, const PngPicture &picture);
