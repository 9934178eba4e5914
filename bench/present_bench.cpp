// SPDX-License-Identifier: MIT
// The enlarged present against its floor. At 2x to 5x, into a memory bitmap of the window's size in
// either of the screen's formats (16 bits, or 32 as on a 24-bit desktop), ScreenScale of the
// 512x384 picture is timed beside the library's plain blit of a window-sized picture of that depth
// into the same bitmap (every byte written once: nothing can be faster), beside the same present
// with the plain C++ wideners, and beside the library's stretch_blit doing the enlargement at one
// depth. "ratio" is present over floor.
//
// The whole present to a real X11 window at scale N, opened as the game opens it (at the desktop's
// depth), as a share of the 20 ms game step, runs only when asked for, on the display in DISPLAY:
//   TESSARIN_BENCH_WINDOW=N build/bench/tessarin_bench --benchmark_filter=PresentWindow
// (under Xvfb: xvfb-run -s '-screen 0 3840x2160x24' env TESSARIN_BENCH_WINDOW=5 ...; bench/figures.sh
// runs 2x and 5x on 16- and 24-bit displays).
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/present.h"
#include "platform/screen.h"

using BenchClock = std::chrono::steady_clock;

// The scale of the window figure, 0 when not asked for.
static int PresentWindowScale()
{
    const char *scale = getenv("TESSARIN_BENCH_WINDOW");
    return scale ? atoi(scale) : 0;
}

// A picture with something in every pixel, like a room: a blit's speed does not depend on it.
static BITMAP *PresentPicture(int depth, int w, int h)
{
    BITMAP *b = create_bitmap_ex(depth, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            putpixel(b, x, y, makecol_depth(depth, x * 7 % 256, y * 3 % 256, (x ^ y) % 256));
    return b;
}

// The game's 16-bit picture in `colours` different pixels, no two neighbours alike. A room has
// about 40, which keep the used part of the 32-bit present's colour table in the nearest cache;
// 65,536 is the worst case, every pixel another entry.
static BITMAP *PresentPictureColours(int colours)
{
    BITMAP *b = create_bitmap_ex(16, SCREEN_WIDTH, SCREEN_HEIGHT);
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            _putpixel16(b, x, y, static_cast<int>((y * b->w + x) * 40503u % colours * (65536 / colours)));
    return b;
}

// Without a display the library starts with no system driver; for the window figure it opens the
// game's window at the scale asked.
static BITMAP *PresentLibraryStart()
{
    static BITMAP *picture;
    if (picture)
        return picture;
    if (PresentWindowScale() > 0) {
        char reason[64];
        if (allegro_init() != 0 ||
            ScreenOpen(DISPLAY_WINDOW, PresentWindowScale(), reason, sizeof reason) != 0) {
            fprintf(stderr, "present bench: no window: %s\n", allegro_error);
            exit(1);
        }
    } else if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        abort();
    }
    set_color_depth(16);
    picture = PresentPicture(16, SCREEN_WIDTH, SCREEN_HEIGHT);
    return picture;
}

static double Nanoseconds(BenchClock::duration d, double passes)
{
    return std::chrono::duration<double, std::nano>(d).count() / passes;
}

// Present, plain present, floor and stretch_blit in one loop, in batches, so that clock drift and
// cache state hit them alike.
static void BM_PresentVsFloor(benchmark::State &state)
{
    constexpr int BATCH = 8;
    const int scale = static_cast<int>(state.range(0));
    const int depth = static_cast<int>(state.range(1));
    PresentLibraryStart();
    BITMAP *picture = PresentPictureColours(static_cast<int>(state.range(2)));
    BITMAP *window = create_bitmap_ex(depth, SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale);
    BITMAP *big = PresentPicture(depth, window->w, window->h);
    BITMAP *small = PresentPicture(depth, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (PresentPrepare(window) != 0) {
        state.SkipWithError("no present for this depth");
        return;
    }
    BenchClock::duration present{}, plain{}, floor{}, stretch{};
    for (auto _ : state) {
        const BenchClock::time_point t0 = BenchClock::now();
        for (int i = 0; i < BATCH; i++)
            ScreenScale(picture, window, scale, 0, 0);
        const BenchClock::time_point t1 = BenchClock::now();
        presentPlain = 1;
        for (int i = 0; i < BATCH; i++)
            ScreenScale(picture, window, scale, 0, 0);
        presentPlain = 0;
        const BenchClock::time_point t2 = BenchClock::now();
        for (int i = 0; i < BATCH; i++)
            blit(big, window, 0, 0, 0, 0, window->w, window->h);
        const BenchClock::time_point t3 = BenchClock::now();
        for (int i = 0; i < BATCH; i++)
            stretch_blit(small, window, 0, 0, small->w, small->h, 0, 0, window->w, window->h);
        const BenchClock::time_point t4 = BenchClock::now();
        present += t1 - t0;
        plain += t2 - t1;
        floor += t3 - t2;
        stretch += t4 - t3;
        benchmark::DoNotOptimize(window->line[0][0]);
    }
    const double passes = static_cast<double>(state.iterations()) * BATCH;
    const auto over = [&](BenchClock::duration d) {
        return static_cast<double>(d.count()) / static_cast<double>(floor.count());
    };
    state.counters["present_ns"] = Nanoseconds(present, passes);
    state.counters["plain_ns"] = Nanoseconds(plain, passes);
    state.counters["floor_ns"] = Nanoseconds(floor, passes);
    state.counters["stretch_ns"] = Nanoseconds(stretch, passes);
    state.counters["ratio"] = over(present);
    state.counters["plain_ratio"] = over(plain);
    state.counters["stretch_ratio"] = over(stretch);
    PresentRelease();
    destroy_bitmap(picture);
    destroy_bitmap(small);
    destroy_bitmap(big);
    destroy_bitmap(window);
}

// The present a player gets: ScreenPresent into the library's X11 screen, which sends the
// picture's rectangle to the server (and converts it, were the screen not at the display's depth).
// The library's plain blit of a picture of the enlarged size and the screen's depth is the floor.
static void BM_PresentWindow(benchmark::State &state)
{
    constexpr double STEP_NS = 20e6;
    BITMAP *picture = PresentLibraryStart();
    blit(picture, ScreenTarget(), 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    const int scale = PresentWindowScale();
    BITMAP *big = PresentPicture(bitmap_color_depth(screen), SCREEN_WIDTH * scale,
                                 SCREEN_HEIGHT * scale);
    BenchClock::duration present{}, floor{};
    for (auto _ : state) {
        const BenchClock::time_point t0 = BenchClock::now();
        ScreenPresent();
        const BenchClock::time_point t1 = BenchClock::now();
        blit(big, screen, 0, 0, 0, 0, big->w, big->h);
        const BenchClock::time_point t2 = BenchClock::now();
        present += t1 - t0;
        floor += t2 - t1;
    }
    const double passes = static_cast<double>(state.iterations());
    state.counters["scale"] = scale;
    state.counters["screen_depth"] = bitmap_color_depth(screen);
    state.counters["desktop_depth"] = desktop_color_depth();
    state.counters["present_ns"] = Nanoseconds(present, passes);
    state.counters["floor_ns"] = Nanoseconds(floor, passes);
    state.counters["step_share_pct"] = 100 * Nanoseconds(present, passes) / STEP_NS;
    destroy_bitmap(big);
}

// Scale, the window's depth, the picture's colours.
BENCHMARK(BM_PresentVsFloor)->ArgsProduct({{2, 3, 4, 5}, {16, 32}, {40}})->Args({2, 32, 65536})->Args({5, 32, 65536});

static const bool presentWindowRegistered = [] {
    if (PresentWindowScale() > 0)
        benchmark::RegisterBenchmark("BM_PresentWindow", BM_PresentWindow);
    return true;
}();
