// SPDX-License-Identifier: MIT
// One PNG writer over libpng, with its settings fixed by the caller's packing.
#include "platform/png.h"

#include <png.h>
#include <zlib.h>

static void PngError(png_structp png, png_const_charp message)
{
    const char *who = static_cast<const char *>(png_get_error_ptr(png));
    if (who)
        fprintf(stderr, "%s: libpng: %s\n", who, message);
    png_longjmp(png, 1);
}

static int PngColourType(int colours)
{
    switch (colours) {
    case PNG_COLOURS_RGBA:
        return PNG_COLOR_TYPE_RGB_ALPHA;
    case PNG_COLOURS_PALETTE:
        return PNG_COLOR_TYPE_PALETTE;
    default:
        return PNG_COLOR_TYPE_RGB;
    }
}

// Every setting that shapes the bytes of the smallest file is fixed, none left to the library.
static void PngPackingSet(png_structp png, const PngPicture &picture)
{
    if (picture.packing == PNG_PACKING_FAST) {
        // zlib's fastest: a frame's worth, not a tenth of a second.
        png_set_compression_level(png, 1);
        return;
    }
    if (picture.packing != PNG_PACKING_SMALLEST)
        return;
    const bool indexed = picture.colours == PNG_COLOURS_PALETTE;
    png_set_filter(png, PNG_FILTER_TYPE_BASE, indexed ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    png_set_compression_level(png, Z_BEST_COMPRESSION);
    png_set_compression_mem_level(png, 9);
    png_set_compression_window_bits(png, 15);
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
}

// libpng reports errors by longjmp: nothing here lives across the setjmp but plain values.
int PngWrite(FILE *out, const PngPicture &picture)
{
    const bool indexed = picture.colours == PNG_COLOURS_PALETTE;
    if (picture.width <= 0 || picture.height <= 0 || !picture.rows ||
        (indexed && (!picture.palette || picture.paletteCount < 1 || picture.paletteCount > 256)))
        return -1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING,
                                              const_cast<char *>(picture.who), PngError, nullptr);
    if (!png)
        return -1;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return -1;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PngColourType(picture.colours),
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) {
        png_color palette[256];
        for (int i = 0; i < picture.paletteCount; i++)
            palette[i] = {picture.palette[i * 3], picture.palette[i * 3 + 1],
                          picture.palette[i * 3 + 2]};
        png_set_PLTE(png, info, palette, picture.paletteCount);
    }
    PngPackingSet(png, picture);
    png_set_rows(png, info, const_cast<png_bytepp>(picture.rows));
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return 0;
}
