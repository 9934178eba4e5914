// SPDX-License-Identifier: MIT
// The screen: the graphics mode, the picture the game draws into and its enlargement, and the
// image and text utilities shared by the title, menu and status lines.
#include "platform/screen.h"

#include <allegro.h>
#include <xalleg.h>   // after allegro.h: the library's X window, to keep where it stands
#include <allegro/platform/aintunix.h>   // XLOCK: the library's X thread shares the connection
#include <X11/Xatom.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/display.h"
#include "platform/filecheck.h"
#include "platform/present.h"

BITMAP *drawTarget;

static ScreenMode screenMode = {GFX_AUTODETECT, SCREEN_WIDTH, SCREEN_HEIGHT, 1, 0, 0};
static int screenAskedScale = 1;   // what ScreenOpen was asked for, SCALE_AUTO included
static bool screenManagedFull;     // the window is the window manager's full screen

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
        GFX_AUTODETECT,             // DISPLAY_AUTO
        GFX_AUTODETECT_WINDOWED,    // DISPLAY_WINDOW
        GFX_AUTODETECT_FULLSCREEN   // DISPLAY_FULLSCREEN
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
    fprintf(stderr,
            "tessarin: a %dx%d window is larger than the %dx%d desktop; --scale %d is "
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
static int ScreenModeSetFitting(const ScreenMode *mode, char *tried = nullptr, size_t triedSize = 0)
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

int ScreenDesktopMeasure(int *width, int *height)
{
    // The library reads its driver unchecked: before it starts there is no desktop to measure.
    if (system_driver && get_desktop_resolution(width, height) == 0 && *width > 0 && *height > 0)
        return 0;
    *width = *height = 0;
    return -1;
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

int ScreenFullShown()
{
    return !ScreenWindowed() || screenManagedFull;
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

static bool screenFollowed;   // the mode is the size the window manager gave the window
static bool screenGrowable;   // the window manager may size the window (ScreenManagedSet)

// Each mode opens the window anew, which the window manager places as it likes.
static struct {
    int x, y;   // its frame's top-left corner on the desktop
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
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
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

static void ScreenGrowableApply();

static int ScreenModeTake(const ScreenMode *mode)
{
    screenMode = *mode;
    if (PresentPrepare(screen) != 0)
        return -1;
    clear_bitmap(screen);
    ScreenPresent();
    ScreenGrowableApply();
    return 0;
}

// To the library's full screen, or to a window at the scale asked for.
static int ScreenSwitch(bool toFull, char *reason, size_t reasonSize)
{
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
    if (!screenFollowed)
        ScreenWindowPlaceKeep();
    if (ScreenModeSetFitting(&next) == 0 && ScreenModeTake(&next) == 0) {
        screenFollowed = screenManagedFull = false;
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

int ScreenToggle(char *reason, size_t reasonSize)
{
    if (!gfx_driver) {
        snprintf(reason, reasonSize, "no display mode to switch from");
        return 1;
    }
    return ScreenSwitch(ScreenWindowed(), reason, reasonSize);
}

// ---- The window manager's own sizes: its full screen, a maximized window ----

static struct {
    int width, height;   // a new size seen once, followed when it is seen again
    double checkedAt;
    int fullMissing;   // looks in a row that found the window manager's full screen left
} follow;

constexpr double FOLLOW_CHECK_SECONDS = 0.1;

static double ScreenSecondsNow()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

static Atom ScreenAtom(const char *name)
{
    return XInternAtom(_xwin.display, name, False);
}

// The atoms of a window's ATOM-list property (up to `room`), or how many there are.
static int ScreenAtomsRead(Window window, const char *property, Atom *atoms, int room)
{
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char *data = nullptr;
    int found = 0;
    if (XGetWindowProperty(_xwin.display, window, ScreenAtom(property), 0, 1024, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32)
        for (unsigned long i = 0; i < count && found < room; i++)
            atoms[found++] = reinterpret_cast<Atom *>(data)[i];
    if (data)
        XFree(data);
    return found;
}

static bool ScreenAtomIn(const Atom *atoms, int count, const char *name)
{
    const Atom wanted = ScreenAtom(name);
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

// Asks the window manager to add or remove a state of a managed window (as wmctrl -b does).
static void ScreenWmStateAsk(Window window, bool add, const char *state, const char *other)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = ScreenAtom("_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = add ? 1 : 0;
    event.xclient.data.l[1] = static_cast<long>(ScreenAtom(state));
    event.xclient.data.l[2] = other ? static_cast<long>(ScreenAtom(other)) : 0;
    event.xclient.data.l[3] = 1;   // from an application
    XSendEvent(_xwin.display, DefaultRootWindow(_xwin.display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// The library opens each window at a fixed size; the window manager may resize it only once the
// window says it can grow.
static void ScreenWindowGrowable(Window window)
{
    XSizeHints *hints = XAllocSizeHints();
    if (!hints)
        return;
    hints->flags = PMinSize;
    hints->min_width = SCREEN_WIDTH;
    hints->min_height = SCREEN_HEIGHT;
    XSetWMNormalHints(_xwin.display, window, hints);
    XFree(hints);
}

static void ScreenGrowableApply()
{
    const Window window = ScreenWindowX();
    if (!screenGrowable || !window || !ScreenWindowed())
        return;
    XLOCK();
    ScreenWindowGrowable(window);
    XFlush(_xwin.display);
    XUNLOCK();
}

int ScreenManagedSet()
{
    screenGrowable = true;
    ScreenGrowableApply();
    return 0;
}

// The window's size now, or 0 by 0.
static void ScreenWindowSize(Window window, int *width, int *height)
{
    XWindowAttributes attributes;
    *width = *height = 0;
    if (XGetWindowAttributes(_xwin.display, window, &attributes)) {
        *width = attributes.width;
        *height = attributes.height;
    }
}

// The mode for a window of the given size: the largest whole scale that fits, centred.
static ScreenMode ScreenModeFollowing(int width, int height)
{
    const int scale = ScaleFitting(width, height);
    return {GFX_AUTODETECT_WINDOWED,
            width,
            height,
            scale,
            (width - SCREEN_WIDTH * scale) / 2,
            (height - SCREEN_HEIGHT * scale) / 2};
}

// The window manager's states that a new mode would drop.
struct WmStates {
    bool full, tall, wide;   // its full screen, maximized vertically, horizontally
};

static WmStates ScreenWmStatesRead(Window window)
{
    Atom states[32];
    XLOCK();
    const int count = ScreenAtomsRead(window, "_NET_WM_STATE", states, 32);
    const WmStates found = {ScreenAtomIn(states, count, "_NET_WM_STATE_FULLSCREEN"),
                            ScreenAtomIn(states, count, "_NET_WM_STATE_MAXIMIZED_VERT"),
                            ScreenAtomIn(states, count, "_NET_WM_STATE_MAXIMIZED_HORZ")};
    XUNLOCK();
    return found;
}

static void ScreenWmStatesAsk(Window window, const WmStates &states)
{
    XLOCK();
    if (states.full)
        ScreenWmStateAsk(window, true, "_NET_WM_STATE_FULLSCREEN", nullptr);
    if (states.tall || states.wide)
        ScreenWmStateAsk(window, true,
                         states.tall ? "_NET_WM_STATE_MAXIMIZED_VERT"
                                     : "_NET_WM_STATE_MAXIMIZED_HORZ",
                         states.tall && states.wide ? "_NET_WM_STATE_MAXIMIZED_HORZ" : nullptr);
    XFlush(_xwin.display);
    XUNLOCK();
}

// A new mode opens the window anew, which drops the window manager's states: they are asked
// for again, and a window that is not its full screen keeps its place.
static int ScreenFollowTake(const ScreenMode *next, char *reason, size_t reasonSize)
{
    const WmStates states = ScreenWmStatesRead(ScreenWindowX());
    if (ScreenPictureKeep() != 0) {
        snprintf(reason, reasonSize, "out of memory for the picture");
        return 1;
    }
    if (!states.full)
        ScreenWindowPlaceKeep();
    const ScreenMode before = screenMode;
    if (ScreenModeSetFitting(next) != 0 || ScreenModeTake(next) != 0) {
        snprintf(reason, reasonSize, "no %dx%d window: %s", next->width, next->height,
                 allegro_error[0] ? allegro_error : "refused");
        if (ScreenModeSetFitting(&before) != 0 || ScreenModeTake(&before) != 0)
            return -1;
        ScreenWindowPlaceRestore();
        return 1;
    }
    screenFollowed = true;
    screenManagedFull = states.full;
    if (!states.full)
        ScreenWindowPlaceRestore();
    ScreenWmStatesAsk(ScreenWindowX(), states);
    return 0;
}

// The window manager's full screen left by the window manager itself (its own key): the window
// it gives back is the full size it last saw, so the game goes back to the window asked for. Its
// state is asked for again after each new mode, so only two looks in a row without it count.
static bool ScreenManagedFullLeft()
{
    if (!screenManagedFull || ScreenWmStatesRead(ScreenWindowX()).full) {
        follow.fullMissing = 0;
        return false;
    }
    return ++follow.fullMissing >= 2;
}

int ScreenFollowWindow(char *reason, size_t reasonSize)
{
    const Window window = ScreenWindowX();
    if (!window || !gfx_driver || !ScreenWindowed())
        return 0;
    const double now = ScreenSecondsNow();
    if (now - follow.checkedAt < FOLLOW_CHECK_SECONDS)
        return 0;
    follow.checkedAt = now;
    if (ScreenManagedFullLeft()) {
        const int result = ScreenSwitch(false, reason, reasonSize);
        return result == 0 ? 1 : result > 0 ? 2 : -1;
    }
    int width, height;
    XLOCK();
    ScreenWindowSize(window, &width, &height);
    XUNLOCK();
    const bool changed = (width != screenMode.width || height != screenMode.height) &&
                         width >= SCREEN_WIDTH && height >= SCREEN_HEIGHT;
    // A size still changing (a border dragged) is followed once it holds.
    const bool held = changed && width == follow.width && height == follow.height;
    follow.width = changed ? width : 0;
    follow.height = changed ? height : 0;
    if (!held)
        return 0;
    const ScreenMode next = ScreenModeFollowing(width, height);
    const int result = ScreenFollowTake(&next, reason, reasonSize);
    return result == 0 ? 1 : result > 0 ? 2 : -1;
}

int ScreenToggleManaged(char *reason, size_t reasonSize)
{
    const Window window = ScreenWindowX();
    if (!window || !gfx_driver || !ScreenWindowed())
        return ScreenToggle(reason, reasonSize);
    // A window the window manager sized goes back to the size asked for.
    if (screenFollowed)
        return ScreenSwitch(false, reason, reasonSize);
    Atom supported[512];
    XLOCK();
    const int count =
        ScreenAtomsRead(DefaultRootWindow(_xwin.display), "_NET_SUPPORTED", supported, 512);
    XUNLOCK();
    if (!ScreenAtomIn(supported, count, "_NET_WM_STATE_FULLSCREEN"))
        return ScreenToggle(reason, reasonSize);
    ScreenWindowPlaceKeep();
    XLOCK();
    ScreenWindowGrowable(window);
    ScreenWmStateAsk(window, true, "_NET_WM_STATE_FULLSCREEN", nullptr);
    XFlush(_xwin.display);
    XUNLOCK();
    return 0;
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

// Opaque cells, so a new text of the same length fully replaces an older one.
static int TextDrawIn(int x, int y, const char *text, int ink, int paper)
{
    BITMAP *target = ScreenTarget();
    const int depth = bitmap_color_depth(target);
    textout_ex(target, font, text, x, y, makecol_depth(depth, ink, ink, ink),
               makecol_depth(depth, paper, paper, paper));
    return 0;
}

int TextDraw(int x, int y, const char *text)
{
    return TextDrawIn(x, y, text, 255, 0);
}

int TextDrawInverse(int x, int y, const char *text)
{
    return TextDrawIn(x, y, text, 0, 255);
}

int ScreenScale(BITMAP *source, BITMAP *dest, int scale, int x, int y)
{
    return PresentScale(source, dest, scale, x, y);
}

int screenFlushEach = 1;

// The frame goes to the X server now, not at the library thread's next pass, up to 10 ms later.
int ScreenPresent()
{
    const int result =
        drawTarget ? ScreenScale(drawTarget, screen, screenMode.scale, screenMode.x, screenMode.y)
                   : 0;
    if (screenFlushEach)
        DisplayFlush();
    return result;
}
