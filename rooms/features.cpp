// SPDX-License-Identifier: MIT
// Room features: the fountain, animated tiles, pick-ups, destructible blocks and droppers.
#include "rooms/features.h"

#include <cstdio>
#include <cstdlib>

#include "effects/explosion.h"
#include "rooms/map.h"
#include "ship/ship.h"
#include "sprite/sprite.h"

// Keeps five kinds of room feature, each in a fixed table with an active flag and a count. The
// room script's parser fills the tables through the start and add functions; SpecialsUpdate then
// steps the active kinds, and SpecialsClear ends them when called. Adds write the slot at the
// current count, so a clear has to zero that count before the next room's records arrive. Animated
// tiles and blocks also write codes into the map, which makes their cells solid to SpriteHitsMap.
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

static constexpr int ANIM_TILE_FRAME_STEPS = 4;
static constexpr int DROPPER_SPEED = 3;
// One pixel short of a tile: a ship exactly 32 pixels to the side sets nothing off.
static constexpr int DROPPER_REACH = 31;
static constexpr int PICKUP_FALL = 2;
// Added to vy each step, in thousandths of a pixel: a launch at -4000 climbs 4, 3, 3, 2, 2, 1, 1
// and 0 pixels, 16 in all, before it turns.
static constexpr int FOUNTAIN_GRAVITY = 500;
static constexpr int DROPPER_RISES = 129;

// Records may only name cells of the map; a feature that spans columns or rows past its
// own cell needs those inside the map too.
static bool FeatureCellFits(int column, int row, int width, int height)
{
    // The far edge may touch the limit but not pass it: a block two columns wide fits at column 14
    // (14 + 2 = 16) and is refused at column 15.
    return column >= 0 && row >= 0 && column + width <= MAP_COLUMNS && row + height <= MAP_ROWS;
}

static int FeatureCell(int column, int row)
{
    return MAP_COLUMNS * row + column;
}

// ---- Fountain ----

int FountainStart(int column, int row)
{
    if (!FeatureCellFits(column, row, 1, 1))
        return -1;
    // A restart must not strand the sprites of particles still flying.
    for (FountainParticle &p : fountainParticles) {
        if (p.x != -1)
            SpriteFree(p.sprite);
        p.x = -1;
        p.y = -1;
        p.sprite = -1;
    }
    fountainActive = 1;
    fountainX = TILE_SIZE * column + TILE_SIZE / 2;
    fountainY = TILE_SIZE * row;
    fountainCount = 0;
    return 0;
}

// The two rand draws go in this order: sideways speed, then upward speed.
static void FountainLaunch(FountainParticle &p)
{
    p.x = fountainX;
    p.y = fountainY;
    // Gives -7500 to 7499, at most 7 whole pixels a step either way; the upward draw below gives 4
    // to 13 pixels for the first step.
    p.vx = rand() % 15000 - 7500;
    p.vy = -4000 - rand() % 10000;
    p.sprite = SpriteCreate(SPRITE_TYPE_PARTICLE);
    // Bit 10 of the two's-complement speed picks the frame pair 2-3; read it unsigned.
    p.frame = static_cast<int>((static_cast<unsigned>(p.vx) >> 9) & 2u);
    fountainCount++;
}

int FountainUpdate()
{
    // A particle that leaves frees its slot, and the next update launches a new one there. New
    // particles already move in the loop below, in the same call.
    if (fountainCount < FOUNTAIN_PARTICLES)
        for (FountainParticle &p : fountainParticles)
            if (p.x == -1)
                FountainLaunch(p);
    for (FountainParticle &p : fountainParticles) {
        if (p.x == -1)
            continue;
        // The division drops the fraction toward zero, so a speed between -999 and 999 does not
        // move the particle at all.
        p.x += p.vx / 1000;
        p.y += p.vy / 1000;
        p.vy += FOUNTAIN_GRAVITY;
        if (SpriteOffField(p.sprite, p.x, p.y)) {
            fountainCount--;
            p.x = -1;
            SpriteFree(p.sprite);
            p.sprite = SPRITE_NONE;
        } else {
            SpriteMoveXY(p.sprite, p.frame, p.x, p.y);
            // Flips the low bit only, so a particle stays in its own pair, 0-1 or 2-3.
            p.frame ^= 1;
        }
    }
    return 0;
}

int FountainClear()
{
    for (FountainParticle &p : fountainParticles) {
        if (p.x != -1)
            SpriteFree(p.sprite);
        p.sprite = SPRITE_NONE;
    }
    fountainActive = 0;
    return 0;
}

// ---- Animated tiles ----

int AnimTileAdd(int column, int row, int code, unsigned char *map)
{
    // Only the two tile codes have sprite rows; a full table takes no more.
    if (animTileCount >= ANIM_TILE_COUNT || !FeatureCellFits(column, row, 1, 1) ||
        (code != TILE_FEATURE && code != TILE_ANIMATED))
        return -1;
    // Counted before the entry is filled, hence the index below is one less, and the starting
    // frames run 1, 2, 0, 1 so that neighbours in the table do not move in step.
    animTileCount++;
    animTilesActive = 1;
    // Zero makes the next update draw at once, so a new tile does not wait out a running delay.
    animTileDelay = 0;
    AnimTile &t = animTiles[animTileCount - 1];
    t.x = TILE_SIZE * column;
    t.y = TILE_SIZE * row;
    // Code 128 gives sprite type 1, and 129 gives type 2.
    t.sprite = SpriteCreate(code - 127);
    t.frame = animTileCount % 3;
    t.dir = 1;
    // Both codes leave the same mark, which RoomDrawTile skips, so the sprite alone shows in that
    // cell.
    map[FeatureCell(column, row)] = TILE_ANIMATED;
    return 0;
}

int AnimTilesUpdate()
{
    if (animTileDelay != 0) {
        animTileDelay--;
        return 0;
    }
    for (int i = 0; i < animTileCount; i++) {
        AnimTile &t = animTiles[i];
        SpriteMoveXY(t.sprite, t.frame, t.x, t.y);
        t.frame += t.dir;
        // Bounce between frames 0 and 2: 1, 2, 1, 0, 1, ...
        if (t.frame == -1) {
            t.dir = 1;
            t.frame = 1;
        } else if (t.frame == 3) {
            t.dir = -1;
            t.frame = 1;
        }
    }
    // The next three calls only count down, so the tiles change on every fourth.
    animTileDelay = ANIM_TILE_FRAME_STEPS - 1;
    return 0;
}

int AnimTilesClear()
{
    for (int i = 0; i < animTileCount; i++) {
        SpriteFree(animTiles[i].sprite);
        animTiles[i].sprite = SPRITE_NONE;
    }
    animTilesActive = 0;
    animTileCount = 0;
    return 0;
}

// ---- Pick-ups ----

int PickupAdd(int column, int row)
{
    if (pickupCount >= PICKUP_COUNT || !FeatureCellFits(column, row, 1, 1))
        return -1;
    pickupsActive = 1;
    Pickup &p = pickups[pickupCount];
    p.kind = PICKUP_MACE;
    p.x = TILE_SIZE * column;
    p.y = TILE_SIZE * row;
    p.sprite = SpriteCreate(SPRITE_TYPE_PICKUP);
    pickupCount++;
    return 0;
}

// The playfield's bottom edge holds a pick-up like a floor: below row 9 there is no map to read.
static bool PickupSupported(const Pickup &p)
{
    return SpriteOffField(p.sprite, p.x, p.y + 1) || SpriteHitsMap(p.sprite, p.x, p.y + 1);
}

int PickupsUpdate()
{
    for (Pickup &p : pickups) {
        if (p.x <= 0)
            continue;
        // The probe looks one pixel down but a fall covers two. As y starts at a multiple of 32 it
        // stays even, so a sprite of even height comes to rest flush on a tile; an odd fall step
        // could sink it in.
        if (!PickupSupported(p))
            p.y += PICKUP_FALL;
        SpriteMoveXY(p.sprite, 0, p.x, p.y);
    }
    return 0;
}

int PickupsClear()
{
    for (Pickup &p : pickups) {
        SpriteFree(p.sprite);
        p.sprite = SPRITE_NONE;
        p.x = -1;
    }
    pickupsActive = 0;
    pickupCount = 0;
    return 0;
}

// ---- Blocks ----

// The four cells under a 64x64 block whose top-left cell is (column, row).
static void BlockMark(unsigned char *map, int column, int row, unsigned char code)
{
    // Callers must have checked that the right and lower neighbours exist. Cell (14, 8) is 142, so
    // the four are 142, 143, 158 and 159, the last of the map.
    const int cell = FeatureCell(column, row);
    map[cell] = code;
    map[cell + 1] = code;
    map[cell + MAP_COLUMNS] = code;
    map[cell + MAP_COLUMNS + 1] = code;
}

int BlockAdd(int opcode, int column, int row, unsigned char *map)
{
    // The block covers two columns and two rows; both must lie in the map.
    if (blockCount >= BLOCK_COUNT || !FeatureCellFits(column, row, 2, 2))
        return -1;
    blocksActive = 1;
    Block &b = blocks[blockCount];
    b.x = TILE_SIZE * column;
    b.y = TILE_SIZE * row;
    // Opcodes 32 and 33 become sprite types 15 and 16.
    b.sprite = SpriteCreate(opcode - 17);
    BlockMark(map, column, row, TILE_BLOCK);
    blockCount++;
    return 0;
}

int BlocksUpdate()
{
    for (Block &b : blocks)
        if (b.sprite > 0)
            SpriteMoveXY(b.sprite, 0, b.x, b.y);
    return 0;
}

int BlockDestroy(int i)
{
    // A destroyed or unknown block is left alone so the count stays true.
    if (i < 0 || i >= BLOCK_COUNT || blocks[i].sprite <= 0)
        return 0;
    // The slot is emptied in place and the others do not move up, so their indices stay good. The
    // position is kept, as the explosion and the map still need it.
    Block &b = blocks[i];
    SpriteFree(b.sprite);
    b.sprite = SPRITE_NONE;
    ExplosionBig(b.x, b.y);
    blockCount--;
    if (blockCount == 0)
        blocksActive = 0;
    // Block positions are whole multiples of the tile size, so the division gives back the exact
    // cell; emptying all four opens the way.
    BlockMark(roomMap, b.x / TILE_SIZE, b.y / TILE_SIZE, TILE_EMPTY);
    return 0;
}

int BlocksClear()
{
    for (Block &b : blocks) {
        SpriteFree(b.sprite);
        b.sprite = SPRITE_NONE;
    }
    blocksActive = 0;
    blockCount = 0;
    return 0;
}

// ---- Droppers ----

int DropperAdd(int column, int row, int code)
{
    if (dropperCount >= DROPPER_COUNT || !FeatureCellFits(column, row, 1, 1))
        return -1;
    droppersActive = 1;
    Dropper &d = droppers[dropperCount];
    d.x = TILE_SIZE * column;
    d.y = TILE_SIZE * row;
    d.triggered = 0;
    if (code == DROPPER_RISES) {
        d.sprite = SpriteCreate(SPRITE_TYPE_DROPPER_UP);
        d.dy = -DROPPER_SPEED;
    } else {
        d.sprite = SpriteCreate(SPRITE_TYPE_DROPPER_DOWN);
        d.dy = DROPPER_SPEED;
    }
    dropperCount++;
    return 0;
}

int DroppersUpdate()
{
    // Goes through the whole table rather than up to the count, because removals leave gaps.
    for (int i = 0; i < DROPPER_COUNT; i++) {
        Dropper &d = droppers[i];
        if (d.sprite <= 0)
            continue;
        // Only the sideways distance matters, and the trigger stays set: once off, a dropper keeps
        // moving even if the ship turns away.
        if (!d.triggered && abs(d.x - playerX) <= DROPPER_REACH)
            d.triggered = 1;
        if (d.triggered)
            d.y += d.dy;
        // Leaving the field must be tested first. SpriteHitsMap counts cells off the grid as
        // solid, so in the other order a dropper flying out could explode at the edge.
        if (SpriteOffField(d.sprite, d.x, d.y)) {
            DropperRemove(i);
        } else if (SpriteHitsMap(d.sprite, d.x, d.y)) {
            ExplosionCreate(d.x, d.y, 0);
            DropperRemove(i);
        } else {
            SpriteMoveXY(d.sprite, 0, d.x, d.y);
        }
    }
    return 0;
}

int DropperRemove(int i)
{
    // An empty slot returns early, so removing a dropper twice cannot lower the count twice.
    if (i < 0 || i >= DROPPER_COUNT || droppers[i].sprite <= 0)
        return 0;
    Dropper &d = droppers[i];
    dropperCount--;
    d.x = -1;
    SpriteFree(d.sprite);
    d.sprite = SPRITE_NONE;
    return 0;
}

int DroppersClear()
{
    for (Dropper &d : droppers) {
        SpriteFree(d.sprite);
        d.sprite = SPRITE_NONE;
        d.triggered = 0;
    }
    droppersActive = 0;
    dropperCount = 0;
    return 0;
}
