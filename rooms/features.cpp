// Placeholder until this module is written.
#include "rooms/features.h"

int fountainActive;
int fountainCount;
int fountainX, fountainY;
FountainParticle fountainParticles[FOUNTAIN_PARTICLES];
int animTilesActive;
int animTileCount;
int animTileDelay;
AnimTile animTiles[ANIM_TILE_COUNT];
int pickupsActive;
int pickupCount;
Pickup pickups[PICKUP_COUNT];
int blocksActive;
int blockCount;
Block blocks[BLOCK_COUNT];
int droppersActive;
int dropperCount;
Dropper droppers[DROPPER_COUNT];

int FountainStart(int /*column*/, int /*row*/) { return 0; }
int FountainUpdate() { return 0; }
int FountainClear() { return 0; }
int AnimTileAdd(int /*column*/, int /*row*/, int /*code*/, unsigned char */*map*/) { return 0; }
int AnimTilesUpdate() { return 0; }
int AnimTilesClear() { return 0; }
int PickupAdd(int /*column*/, int /*row*/) { return 0; }
int PickupsUpdate() { return 0; }
int PickupCollect(int /*shipSprite*/) { return 0; }
int PickupsClear() { return 0; }
int BlockAdd(int /*opcode*/, int /*column*/, int /*row*/, unsigned char */*map*/) { return 0; }
int BlocksUpdate() { return 0; }
int BlockDestroy(int /*i*/) { return 0; }
int BlocksClear() { return 0; }
int DropperAdd(int /*column*/, int /*row*/, int /*code*/) { return 0; }
int DroppersUpdate() { return 0; }
int DropperRemove(int /*i*/) { return 0; }
int DroppersClear() { return 0; }
