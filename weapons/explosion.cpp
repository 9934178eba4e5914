// Placeholder until this module is written.
#include "weapons/explosion.h"

Explosion explosions[EXPLOSION_COUNT];
int explosionCount;
int explosionTick;
int sinTable[ANGLE_STEPS];
int cosTable[ANGLE_STEPS];

int ExplosionsInit() { return 0; }
int ExplosionCreate(int /*x*/, int /*y*/, int /*start*/) { return 0; }
int ExplosionBurst(int /*x*/, int /*y*/) { return 0; }
int ExplosionBig(int /*x*/, int /*y*/) { return 0; }
int DebrisCreate(int /*x*/, int /*y*/, int /*spread*/, int /*power*/) { return 0; }
int DebrisShower(int /*x*/, int /*y*/, int /*spread*/) { return 0; }
int ExplosionsUpdate() { return 0; }
int ExplosionRemove(int /*slot*/) { return 0; }
