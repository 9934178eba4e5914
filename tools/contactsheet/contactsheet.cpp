// SPDX-License-Identifier: MIT
// tessarin_contactsheet OUT.bmp [GAME_DIR]: every tile and sprite frame of the generated sheets
// enlarged three times with its code and name (tiles) or row and frame (sprites), and room 0
// composed over the backdrop, all on one picture for review by eye.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "rooms/room.h"
#include "sprite/sprite.h"

#ifndef TESSARIN_GAME_DIR
// Used when the build sets no directory, so the sheets are then read from the current one unless
// GAME_DIR is given.
#define TESSARIN_GAME_DIR "."
#endif

// Tied to the 96 in TILE_CELL_H, which is a 32-pixel tile times three, and to the "3x" in the
// headings.
constexpr int SCALE = 3;
constexpr int TILE_COLUMNS = 8;
constexpr int TILE_CELL_W = 150;
// 30 rows for the name: it starts 98 down, and its third line at 116 ends by 124, inside the 126.
constexpr int TILE_CELL_H = 96 + 30;
constexpr int SHEET_W = TILE_COLUMNS * TILE_CELL_W;

// Set in main once the colour depth is chosen, because makecol packs a colour for the current
// depth.
static int white, grey, dark, light;

// A checkerboard under every enlarged picture, so transparent pixels are plain to see.
static void Checker(BITMAP *out, int x, int y, int w, int h)
{
    // rectfill includes both corners, hence the - 1 limits: at w = 15 the last square starts at 12
    // and is cut at 14.
    for (int j = 0; j < h; j += 6)
        for (int i = 0; i < w; i += 6)
            rectfill(out, x + i, y + j, x + std::min(i + 5, w - 1), y + std::min(j + 5, h - 1),
                     ((i + j) / 6) % 2 ? dark : grey);
}

static void Enlarged(BITMAP *out, BITMAP *sheet, int sx, int sy, int w, int h, int x, int y)
{
    // The squares go down first; the masked blit then skips transparent pixels and leaves them
    // showing.
    Checker(out, x, y, w * SCALE, h * SCALE);
    masked_stretch_blit(sheet, out, sx, sy, w, h, x, y, w * SCALE, h * SCALE);
}

// Text wrapped to the cell width, at most three lines.
static void Label(BITMAP *out, const std::string &text, int x, int y, int width)
{
    // Allegro's built-in font is 8 pixels wide, so a 142-pixel label breaks after every 17
    // characters, even inside a word, and drops what follows the 51st.
    const size_t perLine = static_cast<size_t>(width / 8);
    for (size_t start = 0, line = 0; start < text.size() && line < 3; start += perLine, line++)
        textout_ex(out, font, text.substr(start, perLine).c_str(), x, y + static_cast<int>(line) * 9, white, -1);
}

static int TilesDraw(BITMAP *out, BITMAP *tiles, int top)
{
    textout_ex(out, font, "TILES (blocks.bmp), 3x", 8, top, light, -1);
    top += 14;
    // Code 0 is the empty cell, so the grid starts at 1: code 10 has i = 9 and lands in column 1,
    // row 1.
    for (int code = 1; code < TILE_CODES; code++) {
        const int i = code - 1;
        const int x = 8 + (i % TILE_COLUMNS) * TILE_CELL_W, y = top + (i / TILE_COLUMNS) * TILE_CELL_H;
        // The sheet holds 16 tiles a row, 36 pixels apart: code 18 is read from (72, 36).
        Enlarged(out, tiles, 36 * (code % 16), 36 * (code / 16), 32, 32, x, y);
        Label(out, std::to_string(code) + " " + tileNames[code], x, y + 98, TILE_CELL_W - 8);
    }
    // The last tile has index TILE_CODES - 2; its grid row plus one is the number of rows to step
    // over.
    return top + ((TILE_CODES - 2) / TILE_COLUMNS + 1) * TILE_CELL_H;
}

// How many frames each row shows, as the game uses them.
static const int rowFrames[SPRITE_TYPE_COUNT] = {2, 3, 3, 1, 1, 0, 1, 4, 0, 4, 4, 4, 4, 4, 1, 1, 1, 2, 8, 2, 1};

// Cells flow on from one sprite row to the next, so small sprites share a line; a row with zero
// frames leaves no gap.
static int SpritesDraw(BITMAP *out, BITMAP *sheet, int top)
{
    textout_ex(out, font, "SPRITES (sprites.bmp), 3x: row / frame", 8, top, light, -1);
    top += 14;
    int x = 8, rowHeight = 0;
    for (int row = 0; row < SPRITE_TYPE_COUNT; row++) {
        const SpriteType &t = spriteTypes[row];
        for (int f = 0; f < rowFrames[row]; f++) {
            const int w = t.width * SCALE, h = t.height * SCALE;
            // At least 48 wide, so that the "row/frame" text fits under a narrow sprite.
            const int cellW = std::max(w, 48) + 12;
            // A full line moves down by its tallest cell, then measures afresh.
            if (x + cellW > SHEET_W) {
                x = 8;
                top += rowHeight;
                rowHeight = 0;
            }
            Enlarged(out, sheet, t.sheetX + SPRITE_FRAME_PITCH * f, t.sheetY, t.width, t.height, x, top);
            textout_ex(out, font, (std::to_string(row) + "/" + std::to_string(f)).c_str(), x, top + h + 2, white, -1);
            x += cellW;
            rowHeight = std::max(rowHeight, h + 16);
        }
    }
    // The last line never wrapped, so its height is still to be added.
    return top + rowHeight;
}

// Room 0 as the game composes it, twice the size, with a few sprites standing in it.
static int RoomDraw(BITMAP *out, BITMAP *tiles, BITMAP *sheet, BITMAP *back, int top)
{
    textout_ex(out, font, "ROOM 0 composed (2x), with ship, alien, pick-up and dropper", 8, top, light, -1);
    top += 14;
    BITMAP *room = create_bitmap(PLAYFIELD_WIDTH, PLAYFIELD_HEIGHT);
    blit(back, room, 0, 0, 0, 0, PLAYFIELD_WIDTH, PLAYFIELD_HEIGHT);
    for (int cell = 0; cell < MAP_CELLS; cell++) {
        const int code = rooms[0][cell];
        // Codes from TILE_FEATURE up are left out, as is the empty cell; the backdrop shows there.
        if (code != 0 && code < TILE_FEATURE)
            masked_blit(tiles, room, 36 * (code % 16), 36 * (code / 16), 32 * (cell % 16), 32 * (cell / 16), 32, 32);
    }
    // Type, frame, then x and y in unscaled room pixels; later entries cover earlier ones.
    const int placed[][4] = {{SPRITE_TYPE_SHIP, 0, 128, 224}, {SPRITE_TYPE_ALIEN_2, 1, 240, 96},
                             {SPRITE_TYPE_ANIM_A, 1, 96, 64}, {SPRITE_TYPE_ANIM_B, 2, 384, 224},
                             {SPRITE_TYPE_PICKUP, 0, 300, 180}, {SPRITE_TYPE_DROPPER_DOWN, 0, 288, 32},
                             {SPRITE_TYPE_PARTICLE, 0, 232, 230}, {SPRITE_TYPE_PARTICLE, 3, 240, 212},
                             {SPRITE_TYPE_ROCKET, 0, 180, 232}, {SPRITE_TYPE_TRAIL, 7, 150, 232},
                             {SPRITE_TYPE_BOUNCER, 0, 200, 120}, {SPRITE_TYPE_EXPLOSION, 2, 330, 110}};
    for (const auto &p : placed) {
        const SpriteType &t = spriteTypes[p[0]];
        masked_blit(sheet, room, t.sheetX + SPRITE_FRAME_PITCH * p[1], t.sheetY, p[2], p[3], t.width, t.height);
    }
    stretch_blit(room, out, 0, 0, PLAYFIELD_WIDTH, PLAYFIELD_HEIGHT, 8, top, 2 * PLAYFIELD_WIDTH, 2 * PLAYFIELD_HEIGHT);
    destroy_bitmap(room);
    return top + 2 * PLAYFIELD_HEIGHT + 8;
}

// Returns null after reporting a failure, leaving the caller to decide whether to stop.
static BITMAP *Load(const std::string &dir, const char *name)
{
    BITMAP *bitmap = load_bitmap((dir + "/" + name).c_str(), nullptr);
    if (!bitmap)
        fprintf(stderr, "tessarin_contactsheet: cannot load %s/%s\n", dir.c_str(), name);
    return bitmap;
}

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: tessarin_contactsheet OUT.bmp [GAME_DIR]\n");
        return 2;
    }
    const std::string dir = argc == 3 ? argv[2] : TESSARIN_GAME_DIR;
    // SYSTEM_NONE needs no display, as all drawing is done in memory bitmaps.
    install_allegro(SYSTEM_NONE, &errno, atexit);
    // Must precede the loads and makecol, which both follow this depth.
    set_color_depth(16);
    // All three are tried before the check, so one run names each file that fails.
    BITMAP *tiles = Load(dir, "blocks.bmp"), *sheet = Load(dir, "sprites.bmp"), *back = Load(dir, "back.bmp");
    if (!tiles || !sheet || !back)
        return 1;
    white = makecol(240, 244, 248);
    light = makecol(248, 216, 96);
    grey = makecol(72, 72, 80);
    dark = makecol(56, 56, 64);
    BITMAP *out = create_bitmap(SHEET_W + 16, 3200);
    clear_to_color(out, makecol(24, 24, 32));
    // Each part returns the y below what it drew, which places the next part and finally the crop.
    int y = TilesDraw(out, tiles, 8);
    y = SpritesDraw(out, sheet, y + 8);
    y = RoomDraw(out, tiles, sheet, back, y + 8);
    // Shares its pixels with out, so out must live until the save is done.
    BITMAP *cropped = create_sub_bitmap(out, 0, 0, out->w, y);
    const int failed = save_bitmap(argv[1], cropped, nullptr) != 0;
    if (failed)
        fprintf(stderr, "tessarin_contactsheet: cannot write %s\n", argv[1]);
    return failed;
}
