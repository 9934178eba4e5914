// The enlarged present against its floor. At 2x, 3x and 4x, ScreenScale of the 512x384 picture
// into a memory bitmap of the window's size is timed beside the library's plain blit of a
// window-sized picture into the same bitmap (every byte written once: nothing can be faster), and
// beside the library's stretch_blit doing the same enlargement. "ratio" is present over floor.
//
// The whole present to a real X11 window at 3x, as a share of the 20 ms game step, runs only when
// asked for, on the display in DISPLAY:
//   TESSARIN_BENCH_WINDOW=1 build/bench/tessarin_bench --benchmark_filter=Present
// (under Xvfb: xvfb-run -s '-screen 0 1920x1200x24' env TESSARIN_BENCH_WINDOW=1 ...).
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/screen.h"

using BenchClock = std::chrono::steady_clock;

static bool PresentWindowWanted()
{
    return getenv("TESSARIN_BENCH_WINDOW") != nullptr;
}

// A picture with something in every pixel, like a room: the scaler's speed must not depend on it.
static BITMAP *PresentPicture(int w, int h)
{
    BITMAP *b = create_bitmap(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            putpixel(b, x, y, makecol(x * 7 % 256, y * 3 % 256, (x ^ y) % 256));
    return b;
}

// Without a display the library starts with no system driver; for the window figure it opens a
// 3x window on the display.
static BITMAP *PresentLibraryStart()
{
    static BITMAP *picture;
    if (picture)
        return picture;
    if (PresentWindowWanted()) {
        if (allegro_init() != 0) {
            fprintf(stderr, "present bench: no display: %s\n", allegro_error);
            exit(1);
        }
        set_color_depth(16);
        if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 3 * SCREEN_WIDTH, 3 * SCREEN_HEIGHT, 0, 0) != 0) {
            fprintf(stderr, "present bench: no 3x window: %s\n", allegro_error);
            exit(1);
        }
    } else if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        abort();
    }
    set_color_depth(16);
    picture = PresentPicture(SCREEN_WIDTH, SCREEN_HEIGHT);
    return picture;
}

static double Nanoseconds(BenchClock::duration d, double passes)
{
    return std::chrono::duration<double, std::nano>(d).count() / passes;
}

// Present, floor and stretch_blit in one loop, in batches, so that clock drift and cache state hit
// them alike.
static void BM_PresentVsFloor(benchmark::State &state)
{
    constexpr int BATCH = 8;
    const int scale = static_cast<int>(state.range(0));
    BITMAP *picture = PresentLibraryStart();
    BITMAP *window = create_bitmap(SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale);
    BITMAP *big = PresentPicture(window->w, window->h);
    BenchClock::duration present{}, floor{}, stretch{};
    for (auto _ : state) {
        const BenchClock::time_point t0 = BenchClock::now();
        for (int i = 0; i < BATCH; i++)
            ScreenScale(picture, window, scale, 0, 0);
        const BenchClock::time_point t1 = BenchClock::now();
        for (int i = 0; i < BATCH; i++)
            blit(big, window, 0, 0, 0, 0, window->w, window->h);
        const BenchClock::time_point t2 = BenchClock::now();
        for (int i = 0; i < BATCH; i++)
            stretch_blit(picture, window, 0, 0, picture->w, picture->h, 0, 0, window->w, window->h);
        const BenchClock::time_point t3 = BenchClock::now();
        present += t1 - t0;
        floor += t2 - t1;
        stretch += t3 - t2;
        benchmark::DoNotOptimize(window->line[0][0]);
    }
    const double passes = static_cast<double>(state.iterations()) * BATCH;
    state.counters["present_ns"] = Nanoseconds(present, passes);
    state.counters["floor_ns"] = Nanoseconds(floor, passes);
    state.counters["stretch_ns"] = Nanoseconds(stretch, passes);
    state.counters["ratio"] = static_cast<double>(present.count()) / static_cast<double>(floor.count());
    state.counters["stretch_ratio"] =
        static_cast<double>(stretch.count()) / static_cast<double>(floor.count());
    destroy_bitmap(big);
    destroy_bitmap(window);
}

// The present a player gets at 3x: into the library's X11 screen, which converts the pixels to
// the display's format and sends them to the server. The library's plain blit of a 3x picture to
// the screen is the floor.
static void BM_PresentWindow3x(benchmark::State &state)
{
    constexpr double STEP_NS = 20e6;
    BITMAP *picture = PresentLibraryStart();
    BITMAP *big = PresentPicture(screen->w, screen->h);
    BenchClock::duration present{}, floor{};
    for (auto _ : state) {
        const BenchClock::time_point t0 = BenchClock::now();
        ScreenScale(picture, screen, 3, 0, 0);
        const BenchClock::time_point t1 = BenchClock::now();
        blit(big, screen, 0, 0, 0, 0, screen->w, screen->h);
        const BenchClock::time_point t2 = BenchClock::now();
        present += t1 - t0;
        floor += t2 - t1;
    }
    const double passes = static_cast<double>(state.iterations());
    state.counters["present_ns"] = Nanoseconds(present, passes);
    state.counters["floor_ns"] = Nanoseconds(floor, passes);
    state.counters["step_share_pct"] = 100 * Nanoseconds(present, passes) / STEP_NS;
    destroy_bitmap(big);
}

BENCHMARK(BM_PresentVsFloor)->Arg(2)->Arg(3)->Arg(4);

static const bool presentWindowRegistered = [] {
    if (PresentWindowWanted())
        benchmark::RegisterBenchmark("BM_PresentWindow3x", BM_PresentWindow3x);
    return true;
}();
