// SPDX-License-Identifier: MIT
// Alien bullets: aimed shots that fly straight in hundredths of a pixel.
#include "rooms/alienbullets.h"

#include <cstdio>

#include "rooms/map.h"
#include "sprite/aim.h"
#include "sprite/sprite.h"

AlienBullet alienBullets[ALIEN_BULLET_COUNT];

static constexpr int BULLET_SPEED = 4;   // times the aim vector's 100: about 4 pixels a step
static constexpr int FINE = 100;

static int AlienBulletFreeSlot()
{
    for (int i = 0; i < ALIEN_BULLET_COUNT; i++)
        if (alienBullets[i].sprite <= 0)
            return i;
    return -1;
}

int AlienBulletFire(int x, int y, int targetX, int targetY)
{
    const int slot = AlienBulletFreeSlot();
    if (slot < 0) {
        printf("could not create alien bullet!\n");
        return 0;
    }
    int ax, ay;
    // An alien sitting on the ship's corner has no direction to shoot in, so it holds fire.
    if (AimVector(targetX, targetY, x, y, &ax, &ay) != 0)
        return 0;
    AlienBullet &b = alienBullets[slot];
    b.x = x;
    b.y = y;
    b.xFine = FINE * x;
    b.yFine = FINE * y;
    b.vx = BULLET_SPEED * ax;
    b.vy = BULLET_SPEED * ay;
    b.sprite = SpriteCreate(SPRITE_TYPE_BOUNCER);
    return 1;
}

int AlienBulletsUpdate()
{
    for (int i = 0; i < ALIEN_BULLET_COUNT; i++) {
        AlienBullet &b = alienBullets[i];
        if (b.sprite <= 0)
            continue;
        b.xFine += b.vx;
        b.yFine += b.vy;
        b.x = b.xFine / FINE;
        b.y = b.yFine / FINE;
        // Off the field or into a wall, the bullet simply ends: no explosion.
        if (SpriteOffField(b.sprite, b.x, b.y) || SpriteHitsMap(b.sprite, b.x, b.y))
            AlienBulletRemove(i);
        else
            SpriteMoveXY(b.sprite, 0, b.x, b.y);
    }
    return 0;
}

int AlienBulletRemove(int i)
{
    if (i < 0 || i >= ALIEN_BULLET_COUNT || alienBullets[i].sprite <= 0)
        return 0;
    SpriteFree(alienBullets[i].sprite);
    alienBullets[i].sprite = -1;
    return 0;
}
