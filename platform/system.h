// SPDX-License-Identifier: MIT
// Start-up and shutdown, and the four bitmaps the game draws from and onto.
#pragma once

#include <allegro.h>

extern BITMAP *tileSheet;     // "blocks.bmp"
extern BITMAP *spriteSheet;   // "sprites.bmp"
extern BITMAP *backdrop;      // "back.bmp"
extern BITMAP *backBuffer;    // the room picture that sprites are erased from

// The sizes the asset generator draws the sheets at.
constexpr int SPRITE_SHEET_WIDTH = 272;
constexpr int SPRITE_SHEET_HEIGHT = 512;
constexpr int TILE_SHEET_WIDTH = 576;
constexpr int TILE_SHEET_HEIGHT = 216;
constexpr int BACKDROP_WIDTH = 512;
constexpr int BACKDROP_HEIGHT = 320;

// The library, keyboard and timer, 16-bit colour, the screen for a DisplayMode and a scale (see
// ScreenOpen), the three sheets and the back buffer. Any failure prints one line and ends the
// process with status 1. The caller sets the sprite engine up on what it made.
int SystemStartup(int displayMode, int scale);
int SystemShutdown();

// The library with no system driver (no window, keyboard or timer; started once per process) and
// blank memory bitmaps for the screen, the back buffer and the sheets, fresh on every call: the
// game as tests, tools and benchmarks run it. Returns -1 when the library does not start or memory
// runs out.
int SystemHeadlessStart();
