// SPDX-License-Identifier: MIT
// Explosions and debris share one table; a slot with vx = 0 is an explosion, any other is debris.
#include "effects/explosion.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "sprite/sprite.h"

Explosion explosions[EXPLOSION_COUNT];
int explosionCount;
int explosionTick;
int sinTable[ANGLE_STEPS];
int cosTable[ANGLE_STEPS];

static constexpr double SHORT_PI = 3.1415926;   // the tables are built with π cut short on purpose
static constexpr int TABLE_SCALE = 65536;
static constexpr int GRAVITY = 1500;   // thousandths of a pixel per tick per tick
static constexpr int EXPLOSION_LAST_FRAME = 3;

static int ExplosionFreeSlot()
{
    for (int i = 0; i < EXPLOSION_COUNT; i++)
        if (explosions[i].sprite <= 0)
            return i;
    return -1;
}

// A nonnegative remainder of a draw from rand(), which is never negative itself.
static int ExplosionDrawMod(int64_t divisor)
{
    return static_cast<int>(static_cast<int64_t>(rand()) % divisor);
}

int ExplosionsInit()
{
    for (int i = 0; i < ANGLE_STEPS; i++) {
        const double angle = 2.0 * SHORT_PI * i / ANGLE_STEPS;
        sinTable[i] = static_cast<int>(std::sin(angle) * TABLE_SCALE);
        cosTable[i] = static_cast<int>(std::cos(angle) * TABLE_SCALE);
    }
    for (Explosion &e : explosions)
        e.sprite = -1;
    explosionCount = 0;
    return 0;
}

int ExplosionCreate(int x, int y, int start)
{
    const int slot = ExplosionFreeSlot();
    if (slot < 0) {
        printf("Perkele, r\xE4j\xE4hdykset loppu! (count=%d)\n", explosionCount);
        return 1;
    }
    Explosion &e = explosions[slot];
    e.x = x;
    e.y = y;
    e.vx = 0;
    e.vy = 0;
    e.sprite = SpriteCreate(SPRITE_TYPE_EXPLOSION);
    e.frame = start;
    explosionCount++;
    return 0;
}

int ExplosionBurst(int x, int y)
{
    for (int i = 1; i <= 4; i++) {
        const int64_t r1 = rand();
        const int r2 = rand();
        const int r3 = rand();
        const int size = 16 * i;
        const int delay = static_cast<int>((int64_t{i - 1} * r1) % 3);
        ExplosionCreate(x + r3 % size - 8 * i, y + r2 % size - 8 * i, -delay);
    }
    return 0;
}

int ExplosionBig(int x, int y)
{
    for (int i = 1; i <= 31; i++) {
        const int64_t r1 = rand();
        const int r2 = rand();
        const int r3 = rand();
        const int delay = static_cast<int>((int64_t{i - 1} * r1) % 10);
        ExplosionCreate(x + r3 % 64, y + r2 % 64, -delay);
    }
    DebrisShower(x + 32, y + 32, 32);
    return 0;
}

int DebrisCreate(int x, int y, int spread, int power)
{
    const int slot = ExplosionFreeSlot();
    if (slot < 0)
        return 0;
    const int64_t width = 2 * int64_t{spread};
    const int64_t throwRange = (int64_t{power} + 1) * 10000;
    Explosion &e = explosions[slot];
    e.x = static_cast<int>(x - int64_t{spread} + ExplosionDrawMod(width));
    e.y = static_cast<int>(y - int64_t{spread} + ExplosionDrawMod(width));
    e.vy = static_cast<int>(ExplosionDrawMod(10000) - throwRange);
    e.vx = static_cast<int>(ExplosionDrawMod(throwRange) - 10000);
    // vx = 0 would make the piece an explosion; one thousandth still moves 0 pixels a tick.
    if (e.vx == 0)
        e.vx = 1;
    e.sprite = SpriteCreate(SPRITE_TYPE_DEBRIS);
    e.frame = 0;
    explosionCount++;
    return 0;
}

int DebrisShower(int x, int y, int spread)
{
    for (int i = 0; i < 32; i++)
        DebrisCreate(x, y, spread, 1);
    return 0;
}

// An explosion waits while its counter is 0 or below, shows frames 1 to 3, then ends.
static void ExplosionStep(int slot)
{
    Explosion &e = explosions[slot];
    if (e.frame > 0) {
        if (e.frame > EXPLOSION_LAST_FRAME || SpriteOffField(e.sprite, e.x, e.y))
            ExplosionRemove(slot);
        else
            SpriteMoveXY(e.sprite, e.frame, e.x, e.y);
    }
    e.frame++;
}

static void DebrisStep(int slot)
{
    Explosion &e = explosions[slot];
    e.x += e.vx / 1000;
    e.y += e.vy / 1000;
    e.vy += GRAVITY;
    if (SpriteOffField(e.sprite, e.x, e.y)) {
        ExplosionRemove(slot);
        return;
    }
    SpriteMoveXY(e.sprite, e.frame, e.x, e.y);
    e.frame ^= 1;
}

int ExplosionsUpdate()
{
    if (++explosionTick <= 2)
        return 0;
    explosionTick = 0;
    if (explosionCount == 0)
        return 0;
    for (int i = 0; i < EXPLOSION_COUNT; i++) {
        if (explosions[i].sprite <= 0)
            continue;
        if (explosions[i].vx == 0)
            ExplosionStep(i);
        else
            DebrisStep(i);
    }
    return 0;
}

int ExplosionRemove(int slot)
{
    // A free or unknown slot is left alone so the live count stays true.
    if (slot < 0 || slot >= EXPLOSION_COUNT || explosions[slot].sprite <= 0)
        return 0;
    SpriteFree(explosions[slot].sprite);
    explosions[slot].sprite = -1;
    explosionCount--;
    return 0;
}
