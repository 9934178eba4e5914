// SPDX-License-Identifier: MIT
// Palette, pixel art files, canvases and the fixed-seed noise everything procedural draws from.
#include "assetgen.h"

#include <allegro.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

// Turns text palettes and pixel art into canvases of palette indices, supplies the drawing and
// noise helpers for building pictures, and saves canvases as bitmaps. The palette has to be loaded
// before the art, because ArtLoad resolves each character to an index as it reads; the parsed
// pictures then stay in a shared map for ArtFind. A canvas holds no colours of its own, so RGB
// values enter only when CanvasToBitmap converts it. Reads outside a canvas give CLEAR and writes
// there are dropped, which spares drawing code its own clipping.
struct PaletteEntry {
    char key;
    int r, g, b;
};

// Entry 0 is built in rather than read from the file, so '.' resolves to CLEAR. Its magenta is
// Allegro's mask colour in 16-bit bitmaps.
static std::vector<PaletteEntry> palette = {{'.', 255, 0, 255}};
static std::map<std::string, Canvas> art;
static std::string artError;

// Each colour line takes the next index, starting at 1, so reordering the file renumbers the
// colours. A file without a single colour counts as a failure.
int PaletteLoad(const std::string &path)
{
    std::ifstream in(path);
    if (!in)
        return 1;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        PaletteEntry e{};
        if (!(fields >> e.key >> e.r >> e.g >> e.b))
            return 1;
        palette.push_back(e);
    }
    return palette.size() > 1 ? 0 : 1;
}

// The first match wins if a key occurs twice. An unknown key gives -1, which CanvasSet ignores and
// ArtAdd reports as an error.
int PaletteColour(char shade)
{
    for (size_t i = 0; i < palette.size(); i++)
        if (palette[i].key == shade)
            return static_cast<int>(i);
    return -1;
}

int PaletteRgb(int index, int *r, int *g, int *b)
{
    const PaletteEntry &e = palette[static_cast<size_t>(index)];
    *r = e.r;
    *g = e.g;
    *b = e.b;
    return 0;
}

int PaletteCount() { return static_cast<int>(palette.size()); }

char PaletteKey(int index) { return palette[static_cast<size_t>(index)].key; }

// One picture: "= name" then rows of palette keys; "= name mirror" rows give the left half.
static int ArtAdd(const std::string &name, bool mirror, const std::vector<std::string> &rows)
{
    if (rows.empty()) {
        artError = name + ": no rows";
        return 1;
    }
    const int half = static_cast<int>(rows[0].size());
    // With mirror, a row "ab" has half = 2 and makes a canvas 4 wide: x = 0 also sets column 3 and
    // x = 1 also sets column 2, giving "abba".
    Canvas c = CanvasMake(mirror ? 2 * half : half, static_cast<int>(rows.size()));
    for (int y = 0; y < c.h; y++) {
        const std::string &row = rows[static_cast<size_t>(y)];
        if (static_cast<int>(row.size()) != half) {
            artError = name + ": row " + std::to_string(y + 1) + " has the wrong width";
            return 1;
        }
        for (int x = 0; x < half; x++) {
            const int index = PaletteColour(row[static_cast<size_t>(x)]);
            if (index < 0) {
                artError = name + ": unknown colour key '" + row[static_cast<size_t>(x)] + "'";
                return 1;
            }
            CanvasSet(c, x, y, index);
            if (mirror)
                CanvasSet(c, c.w - 1 - x, y, index);
        }
    }
    // Stored only once every row has passed, so a bad picture leaves no partial entry. A repeated
    // name replaces the earlier picture.
    art[name] = c;
    return 0;
}

// A picture is complete only when the next '=' line or the end of the file arrives, hence the
// second ArtAdd after the loop. Reading goes on after a bad picture, so artError ends up
// describing the last failure.
int ArtLoad(const std::string &path)
{
    std::ifstream in(path);
    if (!in) {
        artError = "cannot read " + path;
        return 1;
    }
    std::string line, name;
    bool mirror = false;
    std::vector<std::string> rows;
    int failed = 0;
    while (std::getline(in, line)) {
        // A carriage return left at the end would count towards the row width.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '#')
            continue;
        if (!line.empty() && line[0] == '=') {
            if (!name.empty())
                failed |= ArtAdd(name, mirror, rows);
            std::istringstream fields(line.substr(1));
            std::string option;
            fields >> name >> option;
            mirror = option == "mirror";
            rows.clear();
        } else if (!line.empty() && !name.empty()) {
            // The row ends at its first space, so text after it is ignored.
            rows.push_back(line.substr(0, line.find(' ')));
        }
    }
    if (!name.empty())
        failed |= ArtAdd(name, mirror, rows);
    return failed;
}

// The pointer refers into the map, which keeps ownership. Callers must handle null for a missing
// name.
const Canvas *ArtFind(const std::string &name)
{
    auto it = art.find(name);
    if (it == art.end()) {
        fprintf(stderr, "tessarin_assets: missing pixel art '%s'\n", name.c_str());
        return nullptr;
    }
    return &it->second;
}

std::string ArtError() { return artError; }

Canvas CanvasMake(int w, int h)
{
    Canvas c;
    c.w = w;
    c.h = h;
    c.px.assign(static_cast<size_t>(w) * static_cast<size_t>(h), CLEAR);
    return c;
}

int CanvasGet(const Canvas &c, int x, int y)
{
    if (x < 0 || y < 0 || x >= c.w || y >= c.h)
        return CLEAR;
    return c.px[static_cast<size_t>(y) * static_cast<size_t>(c.w) + static_cast<size_t>(x)];
}

void CanvasSet(Canvas &c, int x, int y, int index)
{
    if (x < 0 || y < 0 || x >= c.w || y >= c.h || index < 0)
        return;
    c.px[static_cast<size_t>(y) * static_cast<size_t>(c.w) + static_cast<size_t>(x)] =
        static_cast<uint8_t>(index);
}

// Both corners are inclusive; a reversed range draws nothing.
void CanvasFill(Canvas &c, int x0, int y0, int x1, int y1, int index)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            CanvasSet(c, x, y, index);
}

void CanvasBlit(Canvas &dst, const Canvas &src, int x, int y)
{
    for (int j = 0; j < src.h; j++)
        for (int i = 0; i < src.w; i++)
            if (CanvasGet(src, i, j) != CLEAR)
                CanvasSet(dst, x + i, y + j, CanvasGet(src, i, j));
}

Canvas CanvasMirror(const Canvas &src)
{
    Canvas c = CanvasMake(src.w, src.h);
    for (int y = 0; y < src.h; y++)
        for (int x = 0; x < src.w; x++)
            CanvasSet(c, src.w - 1 - x, y, CanvasGet(src, x, y));
    return c;
}

void CanvasOutline(Canvas &c, int index)
{
    // Neighbours are read from a copy, since rim pixels written to c would otherwise count as
    // shape and spread the rim. Only the four direct neighbours count, and a shape touching the
    // canvas edge gets no rim beyond it.
    const Canvas before = c;
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++)
            if (CanvasGet(before, x, y) == CLEAR &&
                (CanvasGet(before, x - 1, y) != CLEAR || CanvasGet(before, x + 1, y) != CLEAR ||
                 CanvasGet(before, x, y - 1) != CLEAR || CanvasGet(before, x, y + 1) != CLEAR))
                CanvasSet(c, x, y, index);
}

// The caller must destroy the bitmap. Allegro and the colour depth have to be set up first,
// because create_bitmap and makecol both depend on that depth.
BITMAP *CanvasToBitmap(const Canvas &c)
{
    BITMAP *bitmap = create_bitmap(c.w, c.h);
    if (!bitmap)
        return nullptr;
    std::vector<int> colours;
    for (int i = 0; i < PaletteCount(); i++) {
        int r, g, b;
        PaletteRgb(i, &r, &g, &b);
        colours.push_back(makecol(r, g, b));
    }
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++)
            putpixel(bitmap, x, y, colours[static_cast<size_t>(CanvasGet(c, x, y))]);
    return bitmap;
}

int CanvasSave(const Canvas &c, const std::string &path)
{
    BITMAP *bitmap = CanvasToBitmap(c);
    const int failed = !bitmap || save_bitmap(path.c_str(), bitmap, nullptr) != 0;
    if (bitmap)
        destroy_bitmap(bitmap);
    if (failed)
        fprintf(stderr, "tessarin_assets: could not write %s\n", path.c_str());
    return failed;
}

// Zero is replaced because xorshift would stay at zero forever.
Rng RngMake(uint32_t seed) { return Rng{seed ? seed : 0x9E3779B9u}; }

uint32_t RngNext(Rng &rng)
{
    uint32_t s = rng.state;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    rng.state = s;
    return s;
}

// With n at or below 0 the generator doesn't advance, so later draws are unaffected.
int RngRange(Rng &rng, int n) { return n <= 0 ? 0 : static_cast<int>(RngNext(rng) % static_cast<uint32_t>(n)); }

// Keeps no state, so a pixel's value doesn't depend on drawing order. The closing shifts carry
// high bits down into the low ones that NoisePeriodic keeps.
uint32_t NoiseHash(int x, int y, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^
                 static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// C++ remainders keep the sign of v, so n is added: for v = -1 and n = 4, -1 becomes 3.
static int Wrap(int v, int n) { return ((v % n) + n) % n; }

int NoisePeriodic(int x, int y, int cell, int period, uint32_t seed)
{
    const int cells = period / cell;
    const int cx = Wrap(x, period) / cell, cy = Wrap(y, period) / cell;
    const int fx = Wrap(x, period) % cell, fy = Wrap(y, period) % cell;
    auto at = [&](int i, int j) {
        return static_cast<int>(NoiseHash(Wrap(i, cells), Wrap(j, cells), seed) & 255);
    };
    // Blends four lattice values with weights that add up to cell * cell, which keeps the result
    // in 0..255. With cell 32 and period 512, x = 511 gives cx = 15 and fx = 31; its right
    // neighbour 16 wraps to 0, so the pattern joins without a seam.
    const int top = at(cx, cy) * (cell - fx) + at(cx + 1, cy) * fx;
    const int bottom = at(cx, cy + 1) * (cell - fx) + at(cx + 1, cy + 1) * fx;
    return (top * (cell - fy) + bottom * fy) / (cell * cell);
}

int Dither(int x, int y, int level)
{
    // Each threshold 0..15 occurs once, so level 8 picks 8 of every 16 pixels, spread evenly.
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return level > bayer[Wrap(y, 4)][Wrap(x, 4)];
}
