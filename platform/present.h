// SPDX-License-Identifier: MIT
// The enlarged present: the game's 16-bit picture made `scale` times larger and written in the
// screen's own pixel format, 16 or 32 bits, so that the library converts nothing on the way.
#pragma once

#include <allegro.h>

// Nonzero: the plain C++ wideners even where SSE2 ones exist (the tests and the benchmark set it
// to compare the two).
extern int presentPlain;

// The depth to open the screen at for a scale and the desktop's depth (desktop_color_depth(), 0
// when unknown): an enlarged picture on a 24- or 32-bit desktop is written at 32 bits; the plain
// 1x screen, which the game draws on directly, and every other desktop stay at 16.
int PresentDepthChoose(int scale, int desktopDepth);

// Readies the present for destinations like `dest` as it is now, 16 or 32 bits. At 32 bits it
// gives the 16-bit layout the order of red and blue that a 16-bit screen takes on this display,
// so the game's pixels mean the same at either depth, and builds the table that turns each 16-bit
// pixel into the 32-bit one the library itself shows for it. Call again after every change of
// mode. Returns -1 for another depth, while the library's driver converts a 15- or 16-bit screen
// itself (its converter's table is shared), or when memory runs out.
int PresentPrepare(BITMAP *dest);

// Copies a 16-bit memory picture at most SCREEN_WIDTH wide `scale` times enlarged, nearest
// neighbour, onto `dest` with its top-left corner at (x, y), `scale` lines at a time through the
// library's blit, so a screen is sent only the picture's rectangle. Returns -1, drawing nothing,
// unless the whole result fits and `dest` is of the depth and layout last readied.
int PresentScale(BITMAP *source, BITMAP *dest, int scale, int x, int y);

// Lets go of what PresentPrepare made.
int PresentRelease();
