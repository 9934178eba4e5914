// One game step and one frame in busy rooms: room 0 with its fountain and animated tiles, and
// room 1's wave with the ship firing the gun and every special weapon. The "sprites" counter is
// the mean number of sprite slots in use while measured.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>

#include "rooms/room.h"
#include "rooms/roomscript.h"
#include "shell/game.h"
#include "shell/input.h"
#include "shell/player.h"
#include "shell/shell.h"
#include "sprite/sprite.h"
#include "weapons/explosion.h"
#include "weapons/weapon.h"

static void BenchNoPoll() {}

static BITMAP *BenchBitmap(int width, int height, int colour)
{
    BITMAP *bitmap = create_bitmap(width, height);
    clear_to_color(bitmap, colour);
    return bitmap;
}

// Memory bitmaps stand in for the screen and the sheets; tiles and sprites are solid blocks of
// colour, so every masked copy writes all its pixels, as a busy picture would.
static void BenchLibraryStart()
{
    static bool started;
    if (started)
        return;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        abort();
    set_color_depth(16);
    screen = BenchBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, makecol(0, 0, 0));
    backBuffer = BenchBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, makecol(0, 0, 0));
    spriteSheet = BenchBitmap(272, 512, makecol(200, 120, 40));
    tileSheet = BenchBitmap(576, 216, makecol(90, 90, 110));
    backdrop = BenchBitmap(512, 320, makecol(10, 20, 60));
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
    ExplosionsInit();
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
    static const int weaponKeys[] = {KEY_1, KEY_4, KEY_5};
    BenchKeysRelease();
    key[KEY_UP] = step % 2;   // hovering
    key[KEY_SPACE] = step % 22 != 0;
    playerFacingLeft = step / 110 % 2;
    playerDirX = playerFacingLeft ? -1 : 1;
    if (step % 22 == 1)
        key[weaponKeys[step / 22 % 3]] = 1;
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
    long long sprites = 0;
    for (auto _ : state) {
        BenchStep();
        sprites += BenchSpritesInUse();
    }
    state.counters["sprites"] = static_cast<double>(sprites) / static_cast<double>(state.iterations());
}

static void BM_StepWaveRoomFiring(benchmark::State &state)
{
    BenchRoom1();
    int step = 0;
    for (int i = 0; i < 400; i++) {
        BenchFireInput(step++);
        BenchStep();
    }
    long long sprites = 0;
    for (auto _ : state) {
        BenchFireInput(step++);
        BenchStep();
        sprites += BenchSpritesInUse();
    }
    state.counters["sprites"] = static_cast<double>(sprites) / static_cast<double>(state.iterations());
    state.counters["room"] = roomIndex;
}

BENCHMARK(BM_StepFountainRoom);
BENCHMARK(BM_StepWaveRoomFiring);
