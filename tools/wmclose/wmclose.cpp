// SPDX-License-Identifier: MIT
// tessarin_wmclose WINDOW: sends the window on $DISPLAY the WM_DELETE_WINDOW message that a window
// manager sends when its close button is pressed; no window manager needs to run. WINDOW is an X
// window id, decimal or 0x hexadecimal (as xdotool and xwininfo print them). Status 0 when sent,
// 1 when the display or the window cannot be reached, 2 on a usage error.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

static int windowGone;

static int WindowGone(Display *, XErrorEvent *)
{
    windowGone = 1;
    return 0;
}

int main(int argc, char **argv)
{
    char *end = nullptr;
    const unsigned long id = argc == 2 ? strtoul(argv[1], &end, 0) : 0;
    if (argc != 2 || !end || *end || id == 0) {
        fprintf(stderr, "usage: tessarin_wmclose WINDOW\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "tessarin_wmclose: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(WindowGone);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, id, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    if (windowGone) {
        fprintf(stderr, "tessarin_wmclose: no window %s\n", argv[1]);
        return 1;
    }
    return 0;
}
