// SPDX-License-Identifier: MIT
// Alien bullets: aimed shots in hundredths of a pixel.
#pragma once

constexpr int ALIEN_BULLET_COUNT = 16;

struct AlienBullet {
    int x, y;
    int xFine, yFine;
    int sprite;   // in use while > 0; -1: free
    int vx, vy;
};

extern AlienBullet alienBullets[ALIEN_BULLET_COUNT];

// Returns 1 when a bullet was fired; 0 when the table is full (reported) or the two points
// coincide, leaving no direction to fire in.
int AlienBulletFire(int x, int y, int targetX, int targetY);
int AlienBulletsUpdate();
int AlienBulletRemove(int i);
