// SPDX-License-Identifier: MIT
// Explosions and debris, and the sine and cosine tables the Mace circles by.
#pragma once

constexpr int EXPLOSION_COUNT = 128;
constexpr int ANGLE_STEPS = 64;

struct Explosion {
    int x, y;
    int vx, vy;   // 0 for an explosion; thousandths of a pixel per tick for debris
    int sprite;   // live while > 0; -1: free
    int frame;
};

extern Explosion explosions[EXPLOSION_COUNT];
extern int explosionCount;
extern int explosionTick;
extern int sinTable[ANGLE_STEPS];
extern int cosTable[ANGLE_STEPS];

int ExplosionsInit();
int ExplosionCreate(int x, int y, int start);
int ExplosionBurst(int x, int y);
int ExplosionBig(int x, int y);
int DebrisCreate(int x, int y, int spread, int power);
int DebrisShower(int x, int y, int spread);
int ExplosionsUpdate();
int ExplosionRemove(int slot);
