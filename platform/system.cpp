// SPDX-License-Identifier: MIT
// Start-up and shutdown: the library, the keyboard, the screen and the three sheets; and the same
// without any display, for tests and tools.
#include "platform/system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/screen.h"
#include "platform/window.h"

BITMAP *tileSheet;
BITMAP *spriteSheet;
BITMAP *backdrop;
BITMAP *backBuffer;

// Start-up failures are fatal: one line with the library's reason, then status 1. The library
// often leaves its reason empty (no display, a missing file); ours stands in for it then.
[[noreturn]] static void StartupFail(const char *format, const char *fallback)
{
    fprintf(stderr, format, allegro_error[0] ? allegro_error : fallback);
    exit(1);
}

static BITMAP *SheetLoad(const char *path, const char *failFormat)
{
    // A reason left over from the mode search (a refused full screen) would mislead here.
    allegro_error[0] = 0;
    int width, height;
    BITMAP *sheet = ImageLoad(path, &width, &height);
    if (!sheet)
        StartupFail(failFormat, "missing, unreadable or not a BMP picture");
    return sheet;
}

static void BitmapRelease(BITMAP **bitmap)
{
    if (*bitmap)
        destroy_bitmap(*bitmap);
    *bitmap = nullptr;
}

int SystemStartup(int displayMode, int scale)
{
    // Without any display the library itself does not start; that is the graphics failure too.
    if (allegro_init() != 0)
        StartupFail("Could not set gfx mode: %s\n", "no display to open (is DISPLAY set?)");
    if (install_keyboard() != 0)
        StartupFail("Could not install the keyboard: %s\n", "no keyboard driver");
    install_timer();
    set_color_depth(16);
    set_window_title("Tessarin");
    char reason[128];
    if (ScreenOpen(displayMode, scale, reason, sizeof reason) != 0) {
        // Ours says what was asked for; the library's, when it gave one, why it was refused.
        fprintf(stderr, "Could not set gfx mode: %s%s%s\n", reason, allegro_error[0] ? ": " : "",
                allegro_error);
        exit(1);
    }
    WindowEventsInstall();

    tileSheet = SheetLoad("blocks.bmp", "Couldn't load blocks.bmp: %s\n");
    spriteSheet = SheetLoad("sprites.bmp", "Couldn't load sprites.bmp: %s\n");
    backdrop = SheetLoad("back.bmp", "Couldn't load back.bmp: %s\n");

    backBuffer = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!backBuffer) {
        // Only memory runs out here, and the library leaves no reason of its own for it.
        fprintf(stderr, "Couldn't create the %dx%d back buffer: out of memory\n", SCREEN_WIDTH,
                SCREEN_HEIGHT);
        exit(1);
    }
    return 0;
}

int SystemShutdown()
{
    BitmapRelease(&spriteSheet);
    BitmapRelease(&backBuffer);
    BitmapRelease(&tileSheet);
    BitmapRelease(&backdrop);
    ScreenRelease();
    return 0;
}

// A blank 16-bit memory bitmap of the size asked, reusing the one there when it already is one.
static int HeadlessBitmap(BITMAP **bitmap, int width, int height)
{
    if (!*bitmap || (*bitmap)->w != width || (*bitmap)->h != height ||
        bitmap_color_depth(*bitmap) != 16) {
        BitmapRelease(bitmap);
        *bitmap = create_bitmap_ex(16, width, height);
        if (!*bitmap)
            return -1;
    }
    clear_bitmap(*bitmap);
    return 0;
}

int SystemHeadlessStart()
{
    static bool started;
    if (!started) {
        if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
            return -1;
        set_color_depth(16);
        started = true;
    }
    int failed = HeadlessBitmap(&screen, SCREEN_WIDTH, SCREEN_HEIGHT);
    failed |= HeadlessBitmap(&backBuffer, SCREEN_WIDTH, SCREEN_HEIGHT);
    failed |= HeadlessBitmap(&spriteSheet, SPRITE_SHEET_WIDTH, SPRITE_SHEET_HEIGHT);
    failed |= HeadlessBitmap(&tileSheet, TILE_SHEET_WIDTH, TILE_SHEET_HEIGHT);
    failed |= HeadlessBitmap(&backdrop, BACKDROP_WIDTH, BACKDROP_HEIGHT);
    return failed ? -1 : 0;
}
