// Placeholder until this module is written.
#include "rooms/alienbullets.h"

AlienBullet alienBullets[ALIEN_BULLET_COUNT];

int AlienBulletFire(int /*x*/, int /*y*/, int /*targetX*/, int /*targetY*/) { return 0; }
int AlienBulletsUpdate() { return 0; }
int AlienBulletRemove(int /*i*/) { return 0; }
