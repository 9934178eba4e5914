// SPDX-License-Identifier: MIT
// Room features: the fountain, animated tiles, pick-ups, destructible blocks and droppers.
#pragma once

constexpr int FOUNTAIN_PARTICLES = 16;
constexpr int ANIM_TILE_COUNT = 8;
constexpr int PICKUP_COUNT = 8;
constexpr int BLOCK_COUNT = 4;
constexpr int DROPPER_COUNT = 4;
constexpr int PICKUP_MACE = 3;

struct FountainParticle {
    int x, y;     // x = -1: free
    int vx, vy;   // thousandths of a pixel per step
    int sprite;
    int frame;
};

struct AnimTile {
    int x, y;
    int sprite;
    int frame;
    int dir;
};

struct Pickup {
    int kind;
    int x, y;   // present while x > 0; -1: collected
    int sprite;
};

struct Block {
    int sprite;   // present while > 0
    int x, y;
};

struct Dropper {
    int sprite;   // present while > 0
    int x, y;
    int dy;
    int triggered;
};

extern int fountainActive;
extern int fountainCount;
extern int fountainX, fountainY;
extern FountainParticle fountainParticles[FOUNTAIN_PARTICLES];

extern int animTilesActive;
extern int animTileCount;
extern int animTileDelay;
extern AnimTile animTiles[ANIM_TILE_COUNT];

extern int pickupsActive;
extern int pickupCount;
extern Pickup pickups[PICKUP_COUNT];

extern int blocksActive;
extern int blockCount;
extern Block blocks[BLOCK_COUNT];

extern int droppersActive;
extern int dropperCount;
extern Dropper droppers[DROPPER_COUNT];

// The start operations return 0, or -1 when they refuse a record: a cell outside the map (a block
// needs its right and lower neighbours too), a full table, or an animated tile code other than
// 128 or 129. A refused record changes nothing.
int FountainStart(int column, int row);
int FountainUpdate();
int FountainClear();   // the *Clear operations end a kind for SpecialsClear
int AnimTileAdd(int column, int row, int code, unsigned char *map);
int AnimTilesUpdate();
int AnimTilesClear();
int PickupAdd(int column, int row);
int PickupsUpdate();
int PickupsClear();
int BlockAdd(int opcode, int column, int row, unsigned char *map);
int BlocksUpdate();
int BlockDestroy(int i);
int BlocksClear();
int DropperAdd(int column, int row, int code);
int DroppersUpdate();
int DropperRemove(int i);
int DroppersClear();
