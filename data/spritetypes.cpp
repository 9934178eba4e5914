// SPDX-License-Identifier: MIT
// Where each sprite row sits on the sprite sheet: sheetX, sheetY, width, height.
#include "sprite/sprite.h"

const SpriteType spriteTypes[SPRITE_TYPE_COUNT] = {
    {0, 0, 32, 32},       // SPRITE_TYPE_SHIP
    {0, 36, 32, 32},      // SPRITE_TYPE_ANIM_A
    {0, 72, 32, 32},      // SPRITE_TYPE_ANIM_B
    {0, 108, 32, 32},     // SPRITE_TYPE_DROPPER_UP
    {0, 144, 32, 32},     // SPRITE_TYPE_DROPPER_DOWN
    {0, 180, 32, 32},     // SPRITE_TYPE_UNUSED_5
    {0, 216, 32, 32},     // SPRITE_TYPE_PICKUP
    {0, 252, 32, 32},     // SPRITE_TYPE_EXPLOSION
    {0, 288, 32, 32},     // SPRITE_TYPE_UNUSED_8
    {0, 324, 16, 16},     // SPRITE_TYPE_PARTICLE
    {0, 360, 32, 32},     // SPRITE_TYPE_ALIEN_1
    {0, 396, 32, 32},     // SPRITE_TYPE_ALIEN_2
    {0, 432, 32, 32},     // SPRITE_TYPE_ALIEN_3
    {0, 468, 32, 32},     // SPRITE_TYPE_ALIEN_4
    {0, 504, 10, 2},      // SPRITE_TYPE_BULLET
    {108, 0, 64, 64},     // SPRITE_TYPE_BLOCK_A
    {108, 68, 64, 64},    // SPRITE_TYPE_BLOCK_B
    {108, 136, 16, 16},   // SPRITE_TYPE_DEBRIS
    {0, 342, 16, 15},     // SPRITE_TYPE_TRAIL
    {144, 324, 24, 16},   // SPRITE_TYPE_ROCKET
    {216, 324, 16, 16},   // SPRITE_TYPE_BOUNCER
};
