// SPDX-License-Identifier: MIT
// The desktop's requests: flags set by the library's callbacks in its own thread, carried out by
// the game's thread between frames; and the end of the program when the display goes away.
#include "platform/window.h"

#include <allegro.h>
#include <xalleg.h>   // after allegro.h: the library's X connection, for its I/O error handler
#include <allegro/platform/aintunix.h>   // XLOCK: the library's X thread shares the connection
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/screen.h"
#include "platform/shot.h"

void (*windowTargetHook)();
const unsigned long *windowIconData;
size_t windowIconLength;
int (*windowRescueHook)();
int (*windowSwitchHook)(char *reason, size_t reasonSize) = ScreenToggle;

static std::atomic<int> closeRequested;
static std::atomic<int> focusOut;
static std::atomic<int> switchAsked;
static std::atomic<int> shotAsked;
static std::atomic<int> endingNow;
static std::atomic<int> stopSignal;
static std::atomic<int> eventsInstalled;   // and so served between frames from then on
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

static void WindowErrorWrite(const char *text)
{
    const ssize_t written = write(STDERR_FILENO, text, strlen(text));
    (void)written;   // nowhere left to report a failure
}

// Only async-signal-safe calls: another thread may hold the library's lock, or be half way
// through a call to the X server, and never come back.
void WindowEndNow(const char *message)
{
    if (endingNow.exchange(1)) {
        for (;;)
            pause();   // the thread that came first ends the process
    }
    if (windowRescueHook)
        windowRescueHook();
    WindowErrorWrite(message);
    WindowErrorWrite("\n");
    _exit(1);
}

// Xlib's own handler calls exit(), whose clean-up waits for the library's X lock, held by the
// thread that was presenting: the program aborts or hangs instead of ending.
static int WindowDisplayLost(Display *)
{
    WindowEndNow("tessarin: lost the connection to the display");
}

// ---- A logout, kill or Ctrl+C ----

static const int STOP_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// Async-signal-safe. Until the game's thread serves the window nothing would carry the stop out,
// so the signal takes its own course; the catcher is reset on entry, so a second one does too.
static void WindowStopCaught(int sig)
{
    if (windowRescueHook)
        windowRescueHook();
    if (eventsInstalled) {
        stopSignal = sig;
        return;
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

int WindowStopSignalsCatch()
{
    for (int sig : STOP_SIGNALS) {
        struct sigaction catcher {};
        catcher.sa_handler = WindowStopCaught;
        catcher.sa_flags = SA_RESETHAND;
        sigemptyset(&catcher.sa_mask);
        sigaction(sig, &catcher, nullptr);
    }
    return 0;
}

// From the game's thread between frames: the library shuts the display down where nothing is
// half drawn, and the process then ends by the signal, as its sender expects.
[[noreturn]] static void WindowStopNow(int sig)
{
    fflush(nullptr);
    allegro_exit();
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);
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
        WindowPropertySet(window, "_NET_WM_ICON", "CARDINAL", 32, windowIconData,
                          windowIconLength);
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
    // The library's own handlers shut the display down inside the signal, which crashes when the
    // signal lands in the middle of a frame.
    WindowStopSignalsCatch();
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

static int WindowSwitch()
{
    char reason[192];
    const int result = windowSwitchHook(reason, sizeof reason);
    if (result < 0) {
        char message[256];
        snprintf(message, sizeof message, "tessarin: cannot switch the display (%s) nor go back",
                 reason);
        WindowEndNow(message);
    }
    if (result > 0)
        fprintf(stderr, "tessarin: cannot switch the display: %s; the game goes on as before\n",
                reason);
    WindowModeTaken();
    return result == 0;
}

// A size the window manager gave the window (its full screen, a maximize).
static int WindowFollow()
{
    char reason[192];
    const int result = ScreenFollowWindow(reason, sizeof reason);
    if (result < 0) {
        char message[256];
        snprintf(message, sizeof message,
                 "tessarin: cannot follow the window's new size (%s) nor go back", reason);
        WindowEndNow(message);
    }
    if (result == 2)
        fprintf(stderr, "tessarin: cannot follow the window's new size: %s; the game goes on as "
                        "before\n", reason);
    if (result == 0)
        return 0;
    WindowModeTaken();
    return result == 1;
}

int WindowServe()
{
    if (const int sig = stopSignal)
        WindowStopNow(sig);
    int switched = WindowFollow();
    if (switchAsked.exchange(0))
        switched |= WindowSwitch();
    if (shotAsked.exchange(0))
        ShotTake(ScreenTarget());
    return switched;
}
