// SPDX-License-Identifier: MIT
// The screen: its mode, the picture the game draws into and how it is enlarged, and the image
// and text utilities.
#pragma once

#include <allegro.h>

#include <cstddef>

constexpr int SCREEN_WIDTH = 512;
constexpr int SCREEN_HEIGHT = 384;

enum DisplayMode {
    DISPLAY_AUTO,        // 0: the library chooses window or full screen
    DISPLAY_WINDOW,      // 1: a window
    DISPLAY_FULLSCREEN   // 2: the full screen
};

constexpr int SCALE_AUTO = 0;   // the largest scale that fits the desktop
constexpr int SCALE_MAX = 8;

// Where the game draws: with a scale above 1, or at any scale once ScreenToggle has switched the
// mode, the 512x384 picture that ScreenPresent enlarges onto the screen. Empty means `screen`
// itself, as at scale 1 and in tests and tools that hand the game a memory bitmap for `screen`.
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

// The desktop's size; 0 by 0 and -1 when the library cannot measure it.
int ScreenDesktopMeasure(int *width, int *height);

// Sets the graphics mode for a DisplayMode and a scale (the desktop measured when it matters) and
// takes it with ScreenPictureSet. With DISPLAY_AUTO and scale 1 it is GFX_AUTODETECT at 512x384,
// 16-bit, drawn directly; an enlarged picture gets the desktop's depth (PresentDepthChoose), or 16
// bits when that mode is refused. Returns -1 with the reason in `reason` (the depths tried, or why
// the picture could not be made) when the screen cannot be opened.
int ScreenOpen(int displayMode, int scale, char *reason, size_t reasonSize);

// Takes a mode the screen is in: at a scale above 1 the game then draws into a fresh black 16-bit
// picture of its own, which ScreenPresent shows, readied for the screen's depth and layout (see
// PresentPrepare); at 1 it draws on the screen. Returns -1, with the reason in `reason` when
// given, when the picture cannot be readied or made: the game then has no picture to draw into.
int ScreenPictureSet(const ScreenMode *mode, char *reason = nullptr, size_t reasonSize = 0);

// Copies a 16-bit memory picture `scale` times enlarged, nearest neighbour, onto `dest` with its
// top-left corner at (x, y): PresentScale, after PresentPrepare for a bitmap like `dest`. Returns
// -1, drawing nothing, unless the whole result fits.
int ScreenScale(BITMAP *source, BITMAP *dest, int scale, int x, int y);

// Shows what was drawn since the last call: the scaled picture onto the screen (nothing to copy at
// scale 1, where the drawing went straight to the screen), then sends it to the X server at once
// while screenFlushEach is set, as it is unless a timedemo runs: there frames come thousands a
// second, and the library's thread sends them in batches.
int ScreenPresent();
extern int screenFlushEach;

// Lets go of the enlarged picture, if there is one.
int ScreenRelease();

// Whether the screen is a window (with the plain mode, as the library chose).
int ScreenWindowed();
// Whether the picture fills the screen: the library's full screen, or the window manager's.
int ScreenFullShown();

// Switches a window to the full screen (the desktop's size, the largest scale that fits, centred
// on black) or the full screen back to a window at the scale ScreenOpen was asked for. The picture
// moves into a memory bitmap of its own, which outlives every mode change, and is shown at once.
// Returns 0 when switched; 1 with the reason in `reason` when the new mode could not be set and
// the one before is back; -1 when neither could be set, and there is no screen.
int ScreenToggle(char *reason, size_t reasonSize);

// The picture at another scale (1 to SCALE_MAX, or SCALE_AUTO) at once, in a window or on the
// full screen as it is now; the scale a switch back to a window comes back to. Returns as
// ScreenToggle does.
int ScreenRescale(int scale, char *reason, size_t reasonSize);

// Lets the window manager size the window (maximize it, make it its own full screen), in this
// mode and every later window; ScreenFollowWindow follows the sizes it gives.
int ScreenManagedSet();

// The switch as a desktop game makes it: a window goes to the window manager's own full screen
// (its _NET_WM_STATE_FULLSCREEN, so the window stays managed and Alt+Tab leaves it), which
// ScreenFollowWindow then follows; back, or with no such window manager, as ScreenToggle. Returns
// as ScreenToggle.
int ScreenToggleManaged(char *reason, size_t reasonSize);

// Follows a size the window manager gave the window (its full screen, a maximize): once the new
// size holds, the mode becomes a window of that size with the picture at the largest whole scale
// that fits, centred, and the window manager's states are asked for again; its full screen left
// by the window manager itself goes back to the window asked for. Looks at most ten times a
// second. Returns 1 when the mode changed; 0 when nothing was to follow; 2 when the new mode was
// refused, with the reason in `reason` and the mode before back; -1 when no mode is left.
int ScreenFollowWindow(char *reason, size_t reasonSize);

BITMAP *ImageLoad(const char *path, int *width, int *height);
int ImageDraw(BITMAP *image, int x, int y);
int ScreenClear();
int TextDraw(int x, int y, const char *text);
// Black glyphs on white cells: what is chosen on a screen of choices.
int TextDrawInverse(int x, int y, const char *text);
