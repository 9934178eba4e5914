// SPDX-License-Identifier: MIT
// One game step and one frame in busy rooms: room 0 with its fountain and animated tiles, and
// room 1's wave with the ship firing the gun and every special weapon. The "sprites" counter is
// the mean number of sprite slots in use while measured.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>

#include "effects/explosion.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/system.h"
#include "rooms/room.h"
#include "rooms/roomscript.h"
#include "shell/continue.h"
#include "shell/game.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "weapons/weapon.h"

static void BenchNoPoll() {}

// Memory bitmaps stand in for the screen and the sheets; tiles and sprites are solid blocks of
// colour, so every masked copy writes all its pixels, as a busy picture would.
static void BenchLibraryStart()
{
    static bool started;
    if (started)
        return;
    if (SystemHeadlessStart() != 0)
        abort();
    clear_to_color(spriteSheet, makecol(200, 120, 40));
    clear_to_color(tileSheet, makecol(90, 90, 110));
    clear_to_color(backdrop, makecol(10, 20, 60));
    keyPollHook = BenchNoPoll;
    started = true;
}

static void BenchStep()
{
    GameStep();
    SpriteDrawAll();
}

static void BenchKeysRelease()
{
    for (int control = 0; control < CONTROL_COUNT; control++)
        key[keyMap[control]] = 0;
}

// A new game in room 0; the ship sinks onto the floor and stays there.
static void BenchRoom0()
{
    BenchLibraryStart();
    // The sprite benchmarks point the engine at bitmaps of their own.
    SpriteInit(spriteSheet);
    SpriteSetTargets(screen, backBuffer);
    BenchKeysRelease();
    srand(1);
    GameStart();
    for (int i = 0; i < 200; i++)
        BenchStep();
}

// Room 1 entered the way the ship does it, the ship hovering in the free cell nearest the
// middle of the room.
static void BenchRoom1()
{
    BenchRoom0();
    SpecialsClear(roomIndex);
    roomIndex = 1;
    RoomEnter(roomIndex);
    int best = -1;
    for (int cell = 0; cell < MAP_CELLS; cell++) {
        const int dx = TILE_SIZE * (cell % MAP_COLUMNS) - 240;
        const int dy = TILE_SIZE * (cell / MAP_COLUMNS) - 128;
        if (roomMap[cell] == 0 && (best < 0 || dx * dx + dy * dy < best)) {
            best = dx * dx + dy * dy;
            playerX = TILE_SIZE * (cell % MAP_COLUMNS);
            playerY = TILE_SIZE * (cell / MAP_COLUMNS);
        }
    }
    playerEntryEdge = EDGE_TOP;
}

// Fire held for 20 steps at a time, with a gun shot at each fresh press; the next special every
// time and its count kept up, so that Rockets, Homers and Bouncers are always in flight. The
// ship turns round now and then without moving, so that it stays in the room.
static void BenchFireInput(int step)
{
    static const int specialKeys[] = {KEY_1, KEY_4, KEY_5};
    BenchKeysRelease();
    key[KEY_UP] = static_cast<char>(step % 2);   // hovering
    key[KEY_SPACE] = step % 22 != 0;
    playerFacingLeft = step / 110 % 2;
    playerDirX = playerFacingLeft ? -1 : 1;
    if (step % 22 == 1)
        key[specialKeys[step / 22 % 3]] = 1;
    ammo[WEAPON_ROCKET] = ammo[WEAPON_HOMER] = ammo[WEAPON_BOUNCER] = 20;
}

static int BenchSpritesInUse()
{
    int n = 0;
    for (const Sprite &s : sprites)
        n += s.type != -1;
    return n;
}

static void BM_StepFountainRoom(benchmark::State &state)
{
    BenchRoom0();
    long long slotsInUse = 0;
    for (auto _ : state) {
        BenchStep();
        slotsInUse += BenchSpritesInUse();
    }
    state.counters["sprites"] = static_cast<double>(slotsInUse) / static_cast<double>(state.iterations());
}

static void BM_StepWaveRoomFiring(benchmark::State &state)
{
    BenchRoom1();
    int step = 0;
    for (int i = 0; i < 400; i++) {
        BenchFireInput(step++);
        BenchStep();
    }
    long long slotsInUse = 0;
    for (auto _ : state) {
        BenchFireInput(step++);
        BenchStep();
        slotsInUse += BenchSpritesInUse();
    }
    state.counters["sprites"] = static_cast<double>(slotsInUse) / static_cast<double>(state.iterations());
    state.counters["room"] = roomIndex;
}

// What a room's entry costs the game thread under --desktop: the game taken into the bytes kept
// (the writer thread does the disk), and those bytes checked and put back, as a continue does.
static void BM_ContinueTake(benchmark::State &state)
{
    BenchRoom1();
    RandomOwn();
    for (int step = 0; step < 400; step++) {
        BenchFireInput(step);
        BenchStep();
    }
    static unsigned char kept[CONTINUE_SIZE_MAX];
    size_t size = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(size = ContinueTake(kept));
    state.counters["bytes"] = static_cast<double>(size);
}

static void BM_ContinuePut(benchmark::State &state)
{
    BenchRoom1();
    RandomOwn();
    static unsigned char kept[CONTINUE_SIZE_MAX];
    const size_t size = ContinueTake(kept);
    char error[CONTINUE_ERROR_SIZE];
    for (auto _ : state)
        benchmark::DoNotOptimize(ContinuePut(kept, size, error, sizeof error));
}

BENCHMARK(BM_StepFountainRoom);
BENCHMARK(BM_StepWaveRoomFiring);
BENCHMARK(BM_ContinueTake);
BENCHMARK(BM_ContinuePut);
