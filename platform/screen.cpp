// SPDX-License-Identifier: MIT
// The screen: the graphics mode, the picture the game draws into and its enlargement, and the
// image and text utilities shared by the title, menu and status lines.
#include "platform/screen.h"

#include <allegro.h>
#include <xalleg.h>   // after allegro.h: the library's X window, to keep where it stands
#include <allegro/platform/aintunix.h>   // XLOCK: the library's X thread shares the connection
#include <X11/Xatom.h>

#include <algorithm>
#include <cstdio>

#include "platform/display.h"
#include "platform/filecheck.h"
#include "platform/present.h"

BITMAP *drawTarget;

static ScreenMode screenMode = {GFX_AUTODETECT, SCREEN_WIDTH, SCREEN_HEIGHT, 1, 0, 0};
static int screenAskedScale = 1;   // what ScreenOpen was asked for, SCALE_AUTO included

BITMAP *ScreenTarget()
{
    return drawTarget ? drawTarget : screen;
}

// The largest whole scale whose picture fits the area, at least 1.
static int ScaleFitting(int width, int height)
{
    return std::clamp(std::min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT), 1, SCALE_MAX);
}

int ScreenModeChoose(int displayMode, int scale, int desktopWidth, int desktopHeight,
                     ScreenMode *mode)
{
    static const int drivers[] = {
        GFX_AUTODETECT,              // DISPLAY_AUTO
        GFX_AUTODETECT_WINDOWED,     // DISPLAY_WINDOW
        GFX_AUTODETECT_FULLSCREEN    // DISPLAY_FULLSCREEN
    };
    if (displayMode < DISPLAY_AUTO || displayMode > DISPLAY_FULLSCREEN)
        return -1;
    const bool full = displayMode == DISPLAY_FULLSCREEN;
    const bool measured = desktopWidth > 0 && desktopHeight > 0;
    if (scale == SCALE_AUTO && !measured)
        scale = 1;
    else if (scale == SCALE_AUTO && full)
        scale = ScaleFitting(desktopWidth, desktopHeight);
    else if (scale == SCALE_AUTO)
        scale = ScaleFitting(desktopWidth - DESKTOP_MARGIN, desktopHeight - DESKTOP_MARGIN);
    if (scale < 1 || scale > SCALE_MAX)
        return -1;
    mode->driver = drivers[displayMode];
    mode->scale = scale;
    mode->width = SCREEN_WIDTH * scale;
    mode->height = SCREEN_HEIGHT * scale;
    // An enlarged full screen keeps the desktop's own size, sparing the monitor a mode change,
    // with the picture centred on black.
    if (full && scale > 1 && measured && desktopWidth >= mode->width &&
        desktopHeight >= mode->height) {
        mode->width = desktopWidth;
        mode->height = desktopHeight;
    }
    mode->x = (mode->width - SCREEN_WIDTH * scale) / 2;
    mode->y = (mode->height - SCREEN_HEIGHT * scale) / 2;
    return 0;
}

// A window larger than the desktop still opens as asked, but the player hears why it is cut.
static void ScreenSizeWarn(const ScreenMode *mode, int desktopWidth, int desktopHeight)
{
    if (mode->driver != GFX_AUTODETECT_WINDOWED || desktopWidth <= 0 ||
        (mode->width <= desktopWidth && mode->height <= desktopHeight))
        return;
    ScreenMode fitting;
    ScreenModeChoose(DISPLAY_WINDOW, SCALE_AUTO, desktopWidth, desktopHeight, &fitting);
    fprintf(stderr, "tessarin: a %dx%d window is larger than the %dx%d desktop; --scale %d is "
                    "the largest that fits\n",
            mode->width, mode->height, desktopWidth, desktopHeight, fitting.scale);
}

// The mode at `depth`. Whatever the screen's depth, every bitmap the game makes or loads afterwards
// is 16-bit, as the game draws them.
static int ScreenModeSet(const ScreenMode *mode, int depth)
{
    set_color_depth(depth);
    const int result = set_gfx_mode(mode->driver, mode->width, mode->height, 0, 0);
    set_color_depth(16);
    return result;
}

// The desktop's depth only for an enlarged picture (the plain game keeps its 16-bit screen); 16
// bits when that is refused. A refusal names the depths tried in `tried`, when given.
static int ScreenModeSetFitting(const ScreenMode *mode, char *tried = nullptr,
                                size_t triedSize = 0)
{
    const int depth = PresentDepthChoose(mode->scale, mode->scale > 1 ? desktop_color_depth() : 0);
    if (ScreenModeSet(mode, depth) == 0 || (depth != 16 && ScreenModeSet(mode, 16) == 0))
        return 0;
    if (tried && depth != 16)
        snprintf(tried, triedSize, "%d-bit or 16-bit", depth);
    else if (tried)
        snprintf(tried, triedSize, "16-bit");
    return -1;
}

// The desktop's size, or 0 by 0 when the library cannot measure it.
static void ScreenDesktopMeasure(int *width, int *height)
{
    if (get_desktop_resolution(width, height) != 0)
        *width = *height = 0;
}

int ScreenOpen(int displayMode, int scale, char *reason, size_t reasonSize)
{
    int desktopWidth = 0;
    int desktopHeight = 0;
    if (scale != 1)
        ScreenDesktopMeasure(&desktopWidth, &desktopHeight);
    ScreenMode mode;
    if (ScreenModeChoose(displayMode, scale, desktopWidth, desktopHeight, &mode) != 0) {
        snprintf(reason, reasonSize, "no such display mode");
        return -1;
    }
    screenAskedScale = scale;
    ScreenSizeWarn(&mode, desktopWidth, desktopHeight);
    char tried[32];
    if (ScreenModeSetFitting(&mode, tried, sizeof tried) != 0) {
        snprintf(reason, reasonSize, "no %dx%d %s mode", mode.width, mode.height, tried);
        return -1;
    }
    return ScreenPictureSet(&mode, reason, reasonSize);
}

int ScreenRelease()
{
    if (drawTarget)
        destroy_bitmap(drawTarget);
    drawTarget = nullptr;
    PresentRelease();
    return 0;
}

int ScreenPictureSet(const ScreenMode *mode, char *reason, size_t reasonSize)
{
    ScreenRelease();
    screenMode = *mode;
    if (mode->scale == 1)
        return 0;
    // Readied from the screen as it is now: a new mode may have another depth or layout.
    if (PresentPrepare(screen) != 0) {
        if (reason)
            snprintf(reason, reasonSize, "cannot present onto the %d-bit screen",
                     bitmap_color_depth(screen));
        return -1;
    }
    clear_bitmap(screen);   // the borders around a centred picture stay black, drawn once
    drawTarget = create_bitmap_ex(16, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!drawTarget) {
        PresentRelease();
        if (reason)
            snprintf(reason, reasonSize, "out of memory for the %dx%d picture", SCREEN_WIDTH,
                     SCREEN_HEIGHT);
        return -1;
    }
    clear_bitmap(drawTarget);
    return 0;
}

int ScreenWindowed()
{
    return gfx_driver ? is_windowed_mode() : 1;
}

// The screen and everything on it go with the mode; a memory picture survives it. At scale 1 the
// picture is still the screen itself, so it is copied out first; from then on the game draws into
// the copy at every scale.
static int ScreenPictureKeep()
{
    if (drawTarget)
        return 0;
    drawTarget = create_bitmap_ex(16, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!drawTarget)
        return -1;
    blit(screen, drawTarget, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    return 0;
}

// ---- Where the window stands ----

// Each mode opens the window anew, which the window manager places as it likes.
static struct {
    int x, y;     // its frame's top-left corner on the desktop
    bool known;
} windowPlace;

static Window ScreenWindowX()
{
    if (!system_driver || system_driver->id != SYSTEM_XWINDOWS || !_xwin.display)
        return 0;
    return _xwin.wm_window ? _xwin.wm_window : _xwin.window;
}

// The frame a window manager put around the window: left, right, top, bottom; none without one.
static void ScreenFrameExtents(Display *display, Window window, long extents[4])
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0,
                           4, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 4)
        for (int i = 0; i < 4; i++)
            extents[i] = reinterpret_cast<long *>(data)[i];
    if (data)
        XFree(data);
}

static void ScreenWindowPlaceKeep()
{
    const Window window = ScreenWindowX();
    if (!window || !ScreenWindowed())
        return;
    XLOCK();
    Display *display = _xwin.display;
    int x, y;
    Window child;
    long extents[4] = {0, 0, 0, 0};
    ScreenFrameExtents(display, window, extents);
    if (XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        windowPlace = {x - static_cast<int>(extents[0]), y - static_cast<int>(extents[2]), true};
    XUNLOCK();
}

// A move with the usual NorthWest gravity puts the frame's corner where it was asked.
static void ScreenWindowPlaceRestore()
{
    const Window window = ScreenWindowX();
    if (!window || !windowPlace.known || !ScreenWindowed())
        return;
    XLOCK();
    XMoveWindow(_xwin.display, window, windowPlace.x, windowPlace.y);
    XFlush(_xwin.display);
    XUNLOCK();
}

static int ScreenModeTake(const ScreenMode *mode)
{
    screenMode = *mode;
    if (PresentPrepare(screen) != 0)
        return -1;
    clear_bitmap(screen);
    ScreenPresent();
    return 0;
}

int ScreenToggle(char *reason, size_t reasonSize)
{
    if (!gfx_driver) {
        snprintf(reason, reasonSize, "no display mode to switch from");
        return 1;
    }
    const bool toFull = ScreenWindowed();
    int desktopWidth;
    int desktopHeight;
    ScreenDesktopMeasure(&desktopWidth, &desktopHeight);
    ScreenMode next;
    ScreenModeChoose(toFull ? DISPLAY_FULLSCREEN : DISPLAY_WINDOW,
                     toFull ? SCALE_AUTO : screenAskedScale, desktopWidth, desktopHeight, &next);
    if (ScreenPictureKeep() != 0) {
        snprintf(reason, reasonSize, "out of memory for the picture");
        return 1;
    }
    const ScreenMode before = screenMode;
    ScreenWindowPlaceKeep();
    if (ScreenModeSetFitting(&next) == 0 && ScreenModeTake(&next) == 0) {
        ScreenWindowPlaceRestore();
        return 0;
    }
    snprintf(reason, reasonSize, "no %dx%d %s: %s", next.width, next.height,
             toFull ? "full screen" : "window", allegro_error[0] ? allegro_error : "refused");
    if (ScreenModeSetFitting(&before) != 0 || ScreenModeTake(&before) != 0)
        return -1;
    ScreenWindowPlaceRestore();
    return 1;
}

int ScreenRescale(int scale, char *reason, size_t reasonSize)
{
    if (!gfx_driver) {
        snprintf(reason, reasonSize, "no display mode to change");
        return 1;
    }
    const bool full = !ScreenWindowed();
    int desktopWidth;
    int desktopHeight;
    ScreenDesktopMeasure(&desktopWidth, &desktopHeight);
    ScreenMode next;
    if (ScreenModeChoose(full ? DISPLAY_FULLSCREEN : DISPLAY_WINDOW, scale, desktopWidth,
                         desktopHeight, &next) != 0) {
        snprintf(reason, reasonSize, "no such scale");
        return 1;
    }
    if (ScreenPictureKeep() != 0) {
        snprintf(reason, reasonSize, "out of memory for the picture");
        return 1;
    }
    ScreenSizeWarn(&next, desktopWidth, desktopHeight);
    const ScreenMode before = screenMode;
    if (ScreenModeSetFitting(&next) == 0 && ScreenModeTake(&next) == 0) {
        screenAskedScale = scale;
        return 0;
    }
    snprintf(reason, reasonSize, "no %dx%d %s: %s", next.width, next.height,
             full ? "full screen" : "window", allegro_error[0] ? allegro_error : "refused");
    if (ScreenModeSetFitting(&before) != 0 || ScreenModeTake(&before) != 0)
        return -1;
    return 1;
}

// The caller owns the image. A missing or unreadable file is the caller's to report.
BITMAP *ImageLoad(const char *path, int *width, int *height)
{
    if (!FileCheckImage(path))
        return nullptr;
    BITMAP *image = load_bitmap(path, nullptr);
    if (!image)
        return nullptr;
    *width = image->w;
    *height = image->h;
    return image;
}

int ImageDraw(BITMAP *image, int x, int y)
{
    if (!image)
        return -1;
    masked_blit(image, ScreenTarget(), 0, 0, x, y, image->w, image->h);
    return 0;
}

int ScreenClear()
{
    clear_bitmap(ScreenTarget());
    return 0;
}

int TextDraw(int x, int y, const char *text)
{
    // Opaque black cells, so a new text of the same length fully replaces an older one.
    BITMAP *target = ScreenTarget();
    const int depth = bitmap_color_depth(target);
    textout_ex(target, font, text, x, y, makecol_depth(depth, 255, 255, 255),
               makecol_depth(depth, 0, 0, 0));
    return 0;
}

int TextDrawInverse(int x, int y, const char *text)
{
    BITMAP *target = ScreenTarget();
    const int depth = bitmap_color_depth(target);
    textout_ex(target, font, text, x, y, makecol_depth(depth, 0, 0, 0),
               makecol_depth(depth, 255, 255, 255));
    return 0;
}

int ScreenScale(BITMAP *source, BITMAP *dest, int scale, int x, int y)
{
    return PresentScale(source, dest, scale, x, y);
}

// The frame goes to the X server now, not at the library thread's next pass, up to 10 ms later.
int ScreenPresent()
{
    const int result =
        drawTarget ? ScreenScale(drawTarget, screen, screenMode.scale, screenMode.x, screenMode.y)
                   : 0;
    DisplayFlush();
    return result;
}
