// Start-up and shutdown, the four shared bitmaps, and the screen utilities.
#pragma once

#include <allegro.h>

constexpr int SCREEN_WIDTH = 512;
constexpr int SCREEN_HEIGHT = 384;

extern BITMAP *tileSheet;     // "blocks.bmp"
extern BITMAP *spriteSheet;   // "sprites.bmp"
extern BITMAP *backdrop;      // "back.bmp"
extern BITMAP *backBuffer;    // the room picture that sprites are erased from

int ShellStartup();
int ShellShutdown();

BITMAP *ImageLoad(const char *path, int *width, int *height);
int ImageDraw(BITMAP *image, int x, int y);
int ScreenClear();
int TextDraw(int x, int y, const char *text);
