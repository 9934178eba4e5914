// Start-up and shutdown, the four shared bitmaps, and the screen utilities.
#pragma once

#include <allegro.h>

constexpr int SCREEN_WIDTH = 512;
constexpr int SCREEN_HEIGHT = 384;

extern BITMAP *tileSheet;     // "blocks.bmp"
extern BITMAP *spriteSheet;   // "sprites.bmp"
extern BITMAP *backdrop;      // "back.bmp"
extern BITMAP *backBuffer;    // the room picture that sprites are erased from

// Where the game draws: with a scale above 1, the 512x384 picture that ScreenPresent enlarges onto
// the screen. Empty means `screen` itself, as at scale 1 and in tests and tools that hand the game
// a memory bitmap for `screen`.
extern BITMAP *drawTarget;
BITMAP *ScreenTarget();

// How the picture reaches the screen: the graphics mode asked of the library, and where the
// enlarged picture sits on it.
struct ScreenMode {
    int driver;          // GFX_AUTODETECT, GFX_AUTODETECT_WINDOWED or GFX_AUTODETECT_FULLSCREEN
    int width, height;   // the mode
    int scale;           // 1 to SCALE_MAX
    int x, y;            // the picture's top-left corner
};

// Room left around an automatically scaled window for its title bar, borders and the desktop's
// panels.
constexpr int DESKTOP_MARGIN = 96;

// The mode for a DisplayMode and a scale (SCALE_AUTO: the largest that fits) on a desktop of the
// given size; a desktop of size 0 is one the library could not measure.
int ScreenModeChoose(int displayMode, int scale, int desktopWidth, int desktopHeight,
                     ScreenMode *mode);

// Takes a mode the screen is in: at a scale above 1 the game then draws into a fresh black
// picture of its own, which ScreenPresent shows; at 1 it draws on the screen.
int ScreenPictureSet(const ScreenMode *mode);

// Copies a 16-bit memory picture `scale` times enlarged, nearest neighbour, onto `dest` with its
// top-left corner at (x, y). Returns -1, drawing nothing, unless the whole result fits.
int ScreenScale(BITMAP *source, BITMAP *dest, int scale, int x, int y);

// Shows what was drawn since the last call: the scaled picture onto the screen; nothing at scale
// 1, where the drawing went straight to the screen.
int ScreenPresent();

int ShellStartup();
int ShellShutdown();

// The library with no system driver (no window, keyboard or timer) and blank memory bitmaps for
// the screen, the back buffer and the sheets, the sprite engine set up on them: the game as the
// replay tool and the pilot run it. Returns -1 when the library does not start or memory runs out.
int ShellHeadlessStart();

BITMAP *ImageLoad(const char *path, int *width, int *height);
int ImageDraw(BITMAP *image, int x, int y);
int ScreenClear();
int TextDraw(int x, int y, const char *text);
