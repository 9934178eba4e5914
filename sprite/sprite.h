// SPDX-License-Identifier: MIT
// Sprite engine: a fixed table of 256 sprites erased from the room picture and redrawn every frame,
// and the three collision tests against the playfield, the room map and each other.
#pragma once

#include <allegro.h>

// A sprite handle is slot index + 1; an owner that holds no sprite stores SPRITE_NONE.
constexpr int SPRITE_NONE = -2048;
constexpr int SPRITE_COUNT = 256;
constexpr int SPRITE_FRAME_PITCH = 36;

constexpr int PLAYFIELD_WIDTH = 512;
constexpr int PLAYFIELD_HEIGHT = 320;

struct Sprite {
    int x;   // -1: not placed, neither drawn nor erased
    int y;
    int sheetX;   // frame 0 of the image on the sprite sheet
    int sheetY;
    int width;
    int height;
    int drawnX;   // where it was last drawn, before clipping; -1: not drawn
    int drawnY;
    int moved;
    int type;   // row of spriteTypes; -1: free slot
    int frame;
};

// Rows of spriteTypes.
enum SpriteTypeId {
    SPRITE_TYPE_SHIP,           // 0
    SPRITE_TYPE_ANIM_A,         // 1
    SPRITE_TYPE_ANIM_B,         // 2
    SPRITE_TYPE_DROPPER_UP,     // 3
    SPRITE_TYPE_DROPPER_DOWN,   // 4
    SPRITE_TYPE_UNUSED_5,       // 5
    SPRITE_TYPE_PICKUP,         // 6
    SPRITE_TYPE_EXPLOSION,      // 7
    SPRITE_TYPE_UNUSED_8,       // 8
    SPRITE_TYPE_PARTICLE,       // 9
    SPRITE_TYPE_ALIEN_1,        // 10
    SPRITE_TYPE_ALIEN_2,        // 11
    SPRITE_TYPE_ALIEN_3,        // 12
    SPRITE_TYPE_ALIEN_4,        // 13
    SPRITE_TYPE_BULLET,         // 14
    SPRITE_TYPE_BLOCK_A,        // 15
    SPRITE_TYPE_BLOCK_B,        // 16
    SPRITE_TYPE_DEBRIS,         // 17
    SPRITE_TYPE_TRAIL,          // 18
    SPRITE_TYPE_ROCKET,         // 19
    SPRITE_TYPE_BOUNCER,        // 20
    SPRITE_TYPE_COUNT
};

struct SpriteType {
    int sheetX;
    int sheetY;
    int width;
    int height;
};

extern const SpriteType spriteTypes[SPRITE_TYPE_COUNT];   // data/spritetypes.cpp
extern Sprite sprites[SPRITE_COUNT];

int SpriteInit(BITMAP *sheet);
int SpriteSetTargets(BITMAP *display, BITMAP *background);
int SpriteReset();
int SpriteCreate(int type);
int SpriteMoveXY(int handle, int frame, int x, int y);
int SpriteFree(int handle);
int SpriteDrawAll();
int SpriteClipRect(int *x, int *y, int *width, int *height);

// Collision tests (sprite/collide.cpp).
int SpriteOffField(int handle, int x, int y);
int SpriteOverlap(int a, int b);
