// SPDX-License-Identifier: MIT
// The desktop's requests: flags set by the library's callbacks in its own thread, carried out by
// the game's thread between frames; the display going away ends the program as the stop rules say.
#include "platform/window.h"

#include <allegro.h>
#include <xalleg.h>   // after allegro.h: the library's X connection, for its I/O error handler
#include <allegro/platform/aintunix.h>   // XLOCK: the library's X thread shares the connection
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/screen.h"
#include "platform/shot.h"
#include "platform/stop.h"

void (*windowTargetHook)();
const unsigned long *windowIconData;
size_t windowIconLength;
int (*windowSwitchHook)(char *reason, size_t reasonSize) = ScreenToggle;

static std::atomic<int> closeRequested;
static std::atomic<int> focusOut;
static std::atomic<int> switchAsked;
static std::atomic<int> shotAsked;
static std::atomic<int> eventsInstalled;
// Per scancode: held now (so that a key's autorepeat asks nothing twice), and pressed since taken.
static std::atomic<unsigned char> keyHeld[KEY_MAX];
static std::atomic<unsigned char> keyPressed[KEY_MAX];

static_assert(std::atomic<int>::is_always_lock_free, "the flags are set from the X thread");

void WindowCloseButton()
{
    closeRequested = 1;
}

// The library reports each change of focus twice (for its outer and inner window).
void WindowFocusOut()
{
    focusOut = 1;
}

void WindowFocusIn()
{
    focusOut = 0;
}

static int WindowAltHeld()
{
    return key[KEY_ALT] || key[KEY_ALTGR];
}

// Polling the key array misses a quick Alt+Return about half the time: the library's own
// callback sees every press.
void WindowKeyEvent(int scancode)
{
    const int code = scancode & 0x7f;
    if (code <= 0 || code >= KEY_MAX)
        return;
    if (scancode & 0x80) {
        keyHeld[code] = 0;
        return;
    }
    if (keyHeld[code].exchange(1))
        return;
    const bool enter = code == KEY_ENTER || code == KEY_ENTER_PAD;
    if ((enter && WindowAltHeld()) || code == KEY_F11) {
        switchAsked = 1;
        return;
    }
    if (code == KEY_F12 || code == KEY_PRTSCR)
        shotAsked = 1;
    keyPressed[code] = 1;
}

int WindowCloseRequested()
{
    return closeRequested;
}

int WindowFocusLost()
{
    return focusOut && ScreenWindowed();
}

int WindowKeyPressTake(int scancode)
{
    if (scancode <= 0 || scancode >= KEY_MAX)
        return 0;
    return keyPressed[scancode].exchange(0);
}

int WindowEventsReset()
{
    closeRequested = focusOut = switchAsked = shotAsked = 0;
    for (auto &held : keyHeld)
        held = 0;
    for (auto &pressed : keyPressed)
        pressed = 0;
    return 0;
}

// Xlib's own handler calls exit(), whose clean-up waits for the library's X lock, held by the
// thread that was presenting: the program aborts or hangs instead of ending.
static int WindowDisplayLost(Display *)
{
    StopNow("tessarin: lost the connection to the display");
}

static void WindowDisplayWatch()
{
    if (system_driver && system_driver->id == SYSTEM_XWINDOWS && _xwin.display)
        XSetIOErrorHandler(WindowDisplayLost);
}

// ---- What the desktop reads of the window ----

static void WindowPropertySet(Window window, const char *name, const char *type, int format,
                              const void *data, size_t count)
{
    Display *display = _xwin.display;
    XChangeProperty(display, window, XInternAtom(display, name, False),
                    XInternAtom(display, type, False), format, PropModeReplace,
                    static_cast<const unsigned char *>(data), static_cast<int>(count));
}

// The library names its window only in the old Latin-1 way and gives it one small icon; task bars
// and window switchers read these.
static void WindowIdentityGive(Window window)
{
    const char *title = _xwin.window_title;
    WindowPropertySet(window, "_NET_WM_NAME", "UTF8_STRING", 8, title, strlen(title));
    WindowPropertySet(window, "_NET_WM_ICON_NAME", "UTF8_STRING", 8, title, strlen(title));
    const unsigned long pid = static_cast<unsigned long>(getpid());
    WindowPropertySet(window, "_NET_WM_PID", "CARDINAL", 32, &pid, 1);
    if (windowIconData)
        WindowPropertySet(window, "_NET_WM_ICON", "CARDINAL", 32, windowIconData, windowIconLength);
    char host[256] = "";
    gethostname(host, sizeof host - 1);
    char *hostList[] = {host};
    XTextProperty machine;
    if (host[0] && XStringListToTextProperty(hostList, 1, &machine)) {
        XSetWMClientMachine(_xwin.display, window, &machine);
        XFree(machine.value);
    }
}

// Every window the library opened for this mode: the managed one, and a full screen's own.
static void WindowIdentityMark()
{
    if (!system_driver || system_driver->id != SYSTEM_XWINDOWS || !_xwin.display)
        return;
    XLOCK();
    const Window windows[] = {_xwin.wm_window, _xwin.fs_window, _xwin.window};
    for (size_t i = 0; i < sizeof windows / sizeof windows[0]; i++)
        if (windows[i] && std::find(windows, windows + i, windows[i]) == windows + i)
            WindowIdentityGive(windows[i]);
    XFlush(_xwin.display);
    XUNLOCK();
}

int WindowEventsInstall()
{
    WindowDisplayWatch();
    WindowIdentityMark();
    if (eventsInstalled)
        return 0;
    // Over the handlers the library just installed.
    StopSignalsCatch();
    StopServeStart();
    eventsInstalled = 1;
    set_close_button_callback(WindowCloseButton);
    keyboard_lowlevel_callback = WindowKeyEvent;
    set_display_switch_callback(SWITCH_OUT, WindowFocusOut);
    set_display_switch_callback(SWITCH_IN, WindowFocusIn);
    return 0;
}

// After a new mode: the library's connection and window may be new, and where the game draws is.
static void WindowModeTaken()
{
    WindowDisplayWatch();
    WindowIdentityMark();
    if (windowTargetHook)
        windowTargetHook();
}

// After a mode change: the new display connection watched, the game drawing where it now must.
static int WindowModeChanged(int result, const char *reason, const char *what)
{
    if (result < 0) {
        char message[256];
        snprintf(message, sizeof message, "tessarin: cannot %s (%s) nor go back", what, reason);
        StopNow(message);
    }
    if (result > 0)
        fprintf(stderr, "tessarin: cannot %s: %s; the game goes on as before\n", what, reason);
    WindowModeTaken();
    return result == 0;
}

static int WindowSwitch()
{
    char reason[192];
    const int result = windowSwitchHook(reason, sizeof reason);
    return WindowModeChanged(result, reason, "switch the display");
}

void WindowSwitchAsk()
{
    switchAsked = 1;
}

int WindowRescale(int scale)
{
    char reason[192];
    const int result = ScreenRescale(scale, reason, sizeof reason);
    return WindowModeChanged(result, reason, "change the scale");
}

// A size the window manager gave the window (its full screen, a maximize).
static int WindowFollow()
{
    char reason[192];
    const int result = ScreenFollowWindow(reason, sizeof reason);
    if (result == 0)
        return 0;
    return WindowModeChanged(result == 1   ? 0
                             : result == 2 ? 1
                                           : -1,
                             reason, "follow the window's new size");
}

int WindowServe()
{
    StopServe();
    int switched = WindowFollow();
    if (switchAsked.exchange(0))
        switched |= WindowSwitch();
    if (shotAsked.exchange(0))
        ShotTake(ScreenTarget());
    return switched;
}
