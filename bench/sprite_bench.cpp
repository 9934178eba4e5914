// SPDX-License-Identifier: MIT
// The draw pass against its floor: the library's own blit (erase) and masked_blit (draw) of the same
// rectangles. The "ratio" counter is engine time over floor time, measured interleaved in one loop.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/system.h"
#include "sprite/sprite.h"

static BITMAP *benchDisplay;
static BITMAP *benchBackground;
static BITMAP *benchSheet;

struct BenchRect {
    int x, y, sheetX, sheetY;
};
static BenchRect benchRects[SPRITE_COUNT];

static void BenchLibraryStart()
{
    static bool started;
    if (started)
        return;
    if (SystemHeadlessStart() != 0)
        abort();
    benchDisplay = screen;
    benchBackground = backBuffer;
    benchSheet = spriteSheet;
    // A room-like background and round sprites with transparent corners, as the real sheet has.
    for (int y = 0; y < 384; y++)
        for (int x = 0; x < 512; x++)
            putpixel(benchBackground, x, y, makecol(x / 2, y / 2, 64));
    clear_to_color(benchSheet, makecol(255, 0, 255));
    for (int row = 0; row < 14; row++)
        for (int frame = 0; frame < 4; frame++)
            circlefill(benchSheet, frame * 36 + 16, row * 36 + 16, 14, makecol(200, 40 * frame, row * 16));
    blit(benchBackground, benchDisplay, 0, 0, 0, 0, 512, 384);
    started = true;
}

// Places count 32×32 sprites inside the playfield, overlapping once there are many.
static void BenchPlace(int count)
{
    BenchLibraryStart();
    SpriteInit(benchSheet);
    SpriteSetTargets(benchDisplay, benchBackground);
    SpriteReset();
    for (int i = 0; i < count; i++) {
        int type = SPRITE_TYPE_ALIEN_1 + i % 4, frame = i % 4;
        int x = (i * 37) % 480, y = (i * 23) % 288;
        int h = SpriteCreate(type);
        SpriteMoveXY(h, frame, x, y);
        benchRects[i] = {x, y, spriteTypes[type].sheetX + SPRITE_FRAME_PITCH * frame, spriteTypes[type].sheetY};
    }
    SpriteDrawAll();   // from here on every sprite is Shown: each pass erases and draws all of them
}

static void BenchFloor(int count)
{
    for (int i = 0; i < count; i++) {
        const BenchRect &r = benchRects[i];
        blit(benchBackground, benchDisplay, r.x, r.y, r.x, r.y, 32, 32);
    }
    for (int i = 0; i < count; i++) {
        const BenchRect &r = benchRects[i];
        masked_blit(benchSheet, benchDisplay, r.sheetX, r.sheetY, r.x, r.y, 32, 32);
    }
}

static void BM_SpriteDrawAll(benchmark::State &state)
{
    BenchPlace((int)state.range(0));
    for (auto _ : state)
        SpriteDrawAll();
    benchmark::DoNotOptimize(benchDisplay->line[0][0]);
}

static void BM_BlitFloor(benchmark::State &state)
{
    int count = (int)state.range(0);
    BenchPlace(count);
    for (auto _ : state)
        BenchFloor(count);
    benchmark::DoNotOptimize(benchDisplay->line[0][0]);
}

// Both in one loop, in batches, so that clock drift and cache state hit them alike.
static void BM_SpriteVsFloor(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int BATCH = 16;
    int count = (int)state.range(0);
    BenchPlace(count);
    Clock::duration engine{}, floor{};
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        for (int i = 0; i < BATCH; i++)
            SpriteDrawAll();
        Clock::time_point t1 = Clock::now();
        for (int i = 0; i < BATCH; i++)
            BenchFloor(count);
        Clock::time_point t2 = Clock::now();
        engine += t1 - t0;
        floor += t2 - t1;
    }
    double passes = (double)state.iterations() * BATCH;
    state.counters["engine_ns"] = std::chrono::duration<double, std::nano>(engine).count() / passes;
    state.counters["floor_ns"] = std::chrono::duration<double, std::nano>(floor).count() / passes;
    state.counters["ratio"] = (double)engine.count() / (double)floor.count();
}

BENCHMARK(BM_SpriteDrawAll)->Arg(1)->Arg(64)->Arg(256);
BENCHMARK(BM_BlitFloor)->Arg(1)->Arg(64)->Arg(256);
BENCHMARK(BM_SpriteVsFloor)->Arg(1)->Arg(64)->Arg(256);
