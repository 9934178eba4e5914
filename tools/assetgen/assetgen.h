// SPDX-License-Identifier: MIT
// The asset generator's shared pieces: palette-indexed canvases, a fixed-seed random generator,
// drawing helpers and the pixel art read from the assets folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BITMAP;

constexpr uint8_t CLEAR = 0;   // palette index 0 is the mask colour

// A picture in palette indices; index 0 is transparent.
struct Canvas {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> px;
};

// Random numbers that depend only on the seed: xorshift32.
struct Rng {
    uint32_t state;
};

// --- palette and pixel art (canvas.cpp)
int PaletteLoad(const std::string &path);
int PaletteColour(char key);                 // palette index of a key, CLEAR for '.'
int PaletteRgb(int index, int *r, int *g, int *b);
int PaletteCount();
char PaletteKey(int index);                  // the key that stands for an index
int ArtLoad(const std::string &path);        // adds every picture of one art file
const Canvas *ArtFind(const std::string &name);
std::string ArtError();

// --- canvases (canvas.cpp)
Canvas CanvasMake(int w, int h);
int CanvasGet(const Canvas &c, int x, int y);   // CLEAR outside
void CanvasSet(Canvas &c, int x, int y, int index);
void CanvasFill(Canvas &c, int x0, int y0, int x1, int y1, int index);
void CanvasBlit(Canvas &dst, const Canvas &src, int x, int y);   // skips CLEAR pixels
Canvas CanvasMirror(const Canvas &src);
void CanvasOutline(Canvas &c, int index);       // rims every shape with index
BITMAP *CanvasToBitmap(const Canvas &c);        // 16-bit, mask colour for CLEAR
int CanvasSave(const Canvas &c, const std::string &path);

// --- randomness and noise (canvas.cpp)
Rng RngMake(uint32_t seed);
uint32_t RngNext(Rng &rng);
int RngRange(Rng &rng, int n);                 // 0 .. n-1
uint32_t NoiseHash(int x, int y, uint32_t seed);
// Value noise 0..255 that repeats every period pixels (period a multiple of cell).
int NoisePeriodic(int x, int y, int cell, int period, uint32_t seed);
// Ordered dither: 1 when a level 0..16 should take the brighter of two colours at (x, y).
int Dither(int x, int y, int level);

// --- the pictures (tiles.cpp, sprites.cpp, scenery.cpp, sounds.cpp)
Canvas TileSheetMake();
Canvas SpriteSheetMake();
Canvas BackdropMake();
Canvas LogoTessarinMake();
Canvas LogoCalyxMake();
int SoundsWrite(const std::string &paramsPath, const std::string &outDir);

// --- the icon (icons.cpp)
Canvas IconMake(int size);                     // size x size pixels
int IconWritePng(const Canvas &c, const std::string &path);
int IconWriteXpm(const Canvas &c, const std::string &path, const std::string &name);
int IconWriteArgb(const std::vector<Canvas> &sizes, const std::string &path,
                  const std::string &name);
