// SPDX-License-Identifier: MIT
// Weapon labels, properties and starting counts.
#include "weapons/weapon.h"

#include "sprite/sprite.h"

const char *const weaponNames[WEAPON_KIND_COUNT] = {
    "Bullet ",   // WEAPON_BULLET
    " Mace  ",   // WEAPON_MACE
    "Rocket ",   // WEAPON_ROCKET
    " Mine  ",   // WEAPON_MINE
    " Homer ",   // WEAPON_HOMER
    "Bouncer",   // WEAPON_BOUNCER
    "Shield ",   // WEAPON_SHIELD
};

// ownMovement, roomBound, hitsAliens, spentOnAlien, hitsBlocks, stopsAtSolid, mayLeaveField, spriteType
const WeaponKindInfo weaponKinds[WEAPON_KIND_ROWS] = {
    {0, 1, 1, 1, 0, 1, 0, SPRITE_TYPE_BULLET},    // WEAPON_BULLET
    {1, 0, 1, 0, 1, 0, 1, SPRITE_TYPE_PICKUP},    // WEAPON_MACE
    {1, 1, 1, 1, 1, 1, 0, SPRITE_TYPE_ROCKET},    // WEAPON_ROCKET
    {0, 1, 0, 0, 0, 0, 0, SPRITE_TYPE_SHIP},      // WEAPON_MINE
    {1, 1, 1, 0, 1, 0, 0, SPRITE_TYPE_PICKUP},    // WEAPON_HOMER
    {1, 1, 1, 0, 1, 0, 0, SPRITE_TYPE_BOUNCER},   // WEAPON_BOUNCER
};

const int ammoStart[WEAPON_KIND_COUNT] = {
    -1,   // WEAPON_BULLET: the forward gun never runs out
    0,    // WEAPON_MACE: comes only from the pick-up
    20,   // WEAPON_ROCKET
    0,    // WEAPON_MINE
    5,    // WEAPON_HOMER
    5,    // WEAPON_BOUNCER
    0,    // WEAPON_SHIELD
};
