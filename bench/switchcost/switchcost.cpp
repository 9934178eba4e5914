// SPDX-License-Identifier: MIT
// tessarin_switchcost [SWITCHES]: how long Alt+Enter's switch between a window and the full screen
// takes on the display in DISPLAY, from the call until the picture is shown in the new mode.
// Prints the fastest, median and slowest switch each way, in milliseconds; it never fails on a
// figure. bench/figures.sh runs it under a private Xvfb.
#include <allegro.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/screen.h"

using Clock = std::chrono::steady_clock;

static void Report(const char *what, std::vector<double> &ms)
{
    std::sort(ms.begin(), ms.end());
    printf("%s: %.1f ms fastest, %.1f ms median, %.1f ms slowest of %zu\n", what, ms.front(),
           ms[ms.size() / 2], ms.back(), ms.size());
}

int main(int argc, char **argv)
{
    const int switches = argc > 1 ? atoi(argv[1]) : 10;
    if (switches < 1 || allegro_init() != 0 || install_keyboard() != 0) {
        fprintf(stderr, "usage: tessarin_switchcost [SWITCHES], with a display\n");
        return 1;
    }
    set_color_depth(16);
    char reason[192];
    if (ScreenOpen(DISPLAY_WINDOW, SCALE_AUTO, reason, sizeof reason) != 0) {
        fprintf(stderr, "tessarin_switchcost: %s\n", reason);
        return 1;
    }
    std::vector<double> toFull, toWindow;
    for (int i = 0; i < 2 * switches; i++) {
        const bool full = ScreenWindowed();
        const Clock::time_point start = Clock::now();
        if (ScreenToggle(reason, sizeof reason) != 0) {
            fprintf(stderr, "tessarin_switchcost: %s\n", reason);
            return 1;
        }
        vsync();   // under X: until the server has drawn what was sent
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        (full ? toFull : toWindow).push_back(ms);
    }
    int width = 0, height = 0;
    get_desktop_resolution(&width, &height);
    printf("switches on a %dx%d desktop:\n", width, height);
    Report("  window to full screen", toFull);
    Report("  full screen to window", toWindow);
    return 0;
}
END_OF_MAIN()
