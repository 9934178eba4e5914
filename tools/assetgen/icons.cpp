// SPDX-License-Identifier: MIT
// The game's icon: the ship's pixel art, enlarged by whole pixels, over a dark rounded badge.
// Written as PNG for the desktop's icon theme and as XPM for the game's own X11 window.
#include "assetgen.h"

#include <cstdio>

#include "platform/png.h"

// Composes the icon at a requested size and encodes it as PNG or XPM. IconMake paints the badge
// first and lays the outlined, enlarged ship over it, so the ship covers any stars beneath. Both
// writers take the finished canvas and look up RGB values in the shared palette, which must
// therefore be loaded beforehand, as must the ship's art. They return nonzero on failure and
// report it on stderr.
static int P(char key) { return PaletteColour(key); }

// Inside a rounded square from (lo, lo) to (hi, hi) with corner radius r.
static bool InRoundedSquare(int x, int y, int lo, int hi, int r)
{
    if (x < lo || y < lo || x > hi || y > hi)
        return false;
    // Clamps the point to the inner square spanned by the corner centres, then measures the
    // distance to it. With lo = 3, hi = 44 and r = 9, (3, 3) is compared with (12, 12) and 162 >
    // 81 puts it outside, while (3, 20) is compared with (12, 20) and 81 is still inside.
    const int cx = x < lo + r ? lo + r : x > hi - r ? hi - r : x;
    const int cy = y < lo + r ? lo + r : y > hi - r ? hi - r : y;
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

// Deep space, lighter at the top, with a cyan rim and a few stars.
static void BadgeDraw(Canvas &c)
{
    // For n = 48 this gives lo = 3, hi = 44 and r = 9, leaving a clear margin of 3 pixels on each
    // side.
    const int n = c.w, lo = n / 16, hi = n - 1 - n / 16, r = n / 5;
    const int rim = n >= 64 ? n / 32 : 1;
    const char ramp[] = {'x', 'w', 'v', 'u'};
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            if (!InRoundedSquare(x, y, lo, hi, r))
                continue;
            // Shrinking the radius by the rim keeps both corner arcs on the same centre, so the
            // rim stays even round the bends.
            if (!InRoundedSquare(x, y, lo + rim, hi - rim, r - rim)) {
                CanvasSet(c, x, y, P('D'));
                continue;
            }
            // The + 1 keeps level below 48, so band is at most 2 and band + 1 stays within ramp.
            // For n = 48 and y = 23, level is 20 * 48 / 42 = 22: band 1, with 6 of 16 pixels
            // taking ramp[2].
            const int level = (y - lo) * 48 / (hi - lo + 1);   // 0..47 across three bands
            const int band = level / 16;
            CanvasSet(c, x, y, P(ramp[band + Dither(x, y, level % 16)]));
        }
    // The size is part of the seed, so each size has its own star positions, the same on every
    // run.
    Rng rng = RngMake(0x5EED1C0Du + static_cast<uint32_t>(n));
    const int star = n >= 128 ? n / 64 : 1;
    for (int i = 0; i < 7; i++) {
        const int x = lo + r / 2 + RngRange(rng, hi - lo - r - star);
        const int y = lo + r / 2 + RngRange(rng, hi - lo - r - star);
        CanvasFill(c, x, y, x + star - 1, y + star - 1, P(i % 3 ? 'E' : '7'));
    }
}

Canvas IconMake(int size)
{
    Canvas c = CanvasMake(size, size);
    BadgeDraw(c);
    const Canvas *art = ArtFind("ship");
    // Without the ship the bare badge is still returned; ArtFind has already reported the missing
    // picture.
    if (!art)
        return c;
    // Works on a copy, because the outline must not alter the shared art.
    Canvas ship = *art;
    CanvasOutline(ship, P('K'));
    // Only whole factors are used, so each art pixel becomes an equal square. A ship 20 wide in a
    // 48 icon would get scale 2 and x0 = 4. The minimum of 1 prevents a division by zero when the
    // ship is wider than the icon.
    const int scale = size / ship.w > 0 ? size / ship.w : 1;
    const int x0 = (size - ship.w * scale) / 2, y0 = (size - ship.h * scale) / 2;
    for (int y = 0; y < ship.h * scale; y++)
        for (int x = 0; x < ship.w * scale; x++) {
            const int index = CanvasGet(ship, x / scale, y / scale);
            if (index != CLEAR)
                CanvasSet(c, x0 + x, y0 + y, index);
        }
    return c;
}

// 8-bit RGBA; no time or text chunks, so the same canvas always gives the same bytes.
int IconWritePng(const Canvas &c, const std::string &path)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 4, 0);
    for (size_t i = 0; i < c.px.size(); i++) {
        if (c.px[i] == CLEAR)
            continue;
        int r, g, b;
        PaletteRgb(c.px[i], &r, &g, &b);
        unsigned char *p = &rgba[i * 4];
        p[0] = static_cast<unsigned char>(r);
        p[1] = static_cast<unsigned char>(g);
        p[2] = static_cast<unsigned char>(b);
        p[3] = 255;
    }
    std::vector<unsigned char *> rows(static_cast<size_t>(c.h));
    for (size_t y = 0; y < rows.size(); y++)
        rows[y] = &rgba[y * static_cast<size_t>(c.w) * 4];

    FILE *f = fopen(path.c_str(), "wb");
    const PngPicture picture = {c.w, c.h, PNG_COLOURS_RGBA, rows.data(), nullptr, 0,
                                PNG_PACKING_DEFAULT, "tessarin_assets"};
    int failed = !f || PngWrite(f, picture) != 0;
    if (f && fclose(f) != 0)
        failed = 1;
    if (failed)
        fprintf(stderr, "tessarin_assets: could not write %s\n", path.c_str());
    return failed;
}

// The generated C sources: one write, named on failure.
static int IconTextWrite(const std::string &text, const std::string &path)
{
    FILE *f = fopen(path.c_str(), "wb");
    int failed = !f || fwrite(text.data(), 1, text.size(), f) != text.size();
    if (f && fclose(f) != 0)
        failed = 1;
    if (failed)
        fprintf(stderr, "tessarin_assets: could not write %s\n", path.c_str());
    return failed;
}

// An XPM image is C source: an array of strings the compiler takes in with #include.
int IconWriteXpm(const Canvas &c, const std::string &path, const std::string &name)
{
    std::vector<bool> used(static_cast<size_t>(PaletteCount()), false);
    for (uint8_t p : c.px)
        used[p] = true;
    std::string text = "/* XPM */\nstatic const char *" + name + "[] = {\n";
    int colours = 0;
    for (bool u : used)
        colours += u;
    text += "\"" + std::to_string(c.w) + " " + std::to_string(c.h) + " " + std::to_string(colours) +
            " 1\",\n";
    std::string keys(static_cast<size_t>(PaletteCount()), ' ');
    for (int i = 0; i < PaletteCount(); i++) {
        if (!used[static_cast<size_t>(i)])
            continue;
        const char key = i == CLEAR ? ' ' : PaletteKey(i);
        if (key == '"' || key == '\\' || (i != CLEAR && key == ' ')) {
            fprintf(stderr, "tessarin_assets: palette key '%c' cannot stand in an XPM\n", key);
            return 1;
        }
        keys[static_cast<size_t>(i)] = key;
        char colour[16];
        if (i == CLEAR) {
            snprintf(colour, sizeof colour, "None");
        } else {
            int r, g, b;
            PaletteRgb(i, &r, &g, &b);
            snprintf(colour, sizeof colour, "#%02X%02X%02X", r, g, b);
        }
        text += std::string("\"") + key + " c " + colour + "\",\n";
    }
    for (int y = 0; y < c.h; y++) {
        text += "\"";
        for (int x = 0; x < c.w; x++)
            text += keys[static_cast<size_t>(CanvasGet(c, x, y))];
        text += y + 1 < c.h ? "\",\n" : "\"\n";
    }
    text += "};\n";
    return IconTextWrite(text, path);
}

// The window's _NET_WM_ICON as C source: for each size its width, its height, then its pixels
// row by row as 0xAARRGGBB (clear pixels 0), in the longs Xlib hands a 32-bit property.
int IconWriteArgb(const std::vector<Canvas> &sizes, const std::string &path,
                  const std::string &name)
{
    std::string text = "static const unsigned long " + name + "[] = {\n";
    char word[16];
    for (const Canvas &c : sizes) {
        text += std::to_string(c.w) + ", " + std::to_string(c.h) + ",";
        for (size_t i = 0; i < c.px.size(); i++) {
            int r = 0, g = 0, b = 0;
            if (c.px[i] != CLEAR)
                PaletteRgb(c.px[i], &r, &g, &b);
            const unsigned argb = c.px[i] == CLEAR ? 0u : 0xFF000000u | r << 16 | g << 8 | b;
            snprintf(word, sizeof word, "%s0x%08X,", i % 8 ? " " : "\n", argb);
            text += word;
        }
        text += "\n";
    }
    text += "};\n";
    return IconTextWrite(text, path);
}
