// SPDX-License-Identifier: MIT
// Room features: fountain particles, animated tiles, pick-ups, blocks and droppers.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "effects/explosion.h"
#include "rooms/features.h"
#include "rooms/room.h"
#include "rooms/roomscript.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "tests/fixture.h"
#include "weapons/combat.h"
#include "weapons/weapon.h"

namespace {

// Each test fills one of the feature tables in an emptied room, steps its update function and
// compares table, sprites and map. Cells are 32 pixels square in a map of 16 columns by 10 rows,
// so column 5, row 2 lies at (160, 64). Table entries hold sprite handles that count from 1, hence
// the - 1 wherever sprites is indexed by one. The ship's place reaches the features through
// playerX and playerY or through its sprite.
class FeaturesTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        SpecialsClear(0);
        for (int i = 0; i < WEAPON_SLOTS; i++)
            WeaponRemove(i);
        // Comes after the removals above, because it puts the state tables back to their starting
        // contents, and what they referred to can then no longer be removed through them.
        HeadlessTest::SetUp();
        ExplosionsInit();
        memset(roomMap, 0, sizeof roomMap);
        playerX = 0;
        playerY = 0;
    }
    void TearDown() override
    {
        SpecialsClear(0);
        for (int i = 0; i < WEAPON_SLOTS; i++)
            WeaponRemove(i);
    }
};

void MapFillRow(int row, unsigned char code)
{
    // Cells are stored row by row, 16 to a row; row must be 0..9 to stay inside the 160 cells.
    memset(roomMap + 16 * row, code, 16);
}

int SpritesOfType(int type)
{
    int count = 0;
    for (const Sprite &s : sprites)
        count += s.type == type;
    return count;
}

int WeaponsOfKind(int kind)
{
    int count = 0;
    for (const Weapon *w : weapons)
        count += w && w->kind == kind;
    return count;
}

// A map with guard bytes on both sides, to show that nothing is written outside its 160 cells.
struct GuardedMap {
    // The map is the middle third; a stray write just before or after it lands in a guard.
    unsigned char area[3 * MAP_CELLS];
    GuardedMap()
    {
        memset(area, 0xEE, sizeof area);
        memset(map(), 0, MAP_CELLS);
    }
    unsigned char *map() { return area + MAP_CELLS; }
    bool GuardsIntact() const
    {
        for (int i = 0; i < MAP_CELLS; i++)
            if (area[i] != 0xEE || area[2 * MAP_CELLS + i] != 0xEE)
                return false;
        return true;
    }
    int Marked() { return MAP_CELLS - static_cast<int>(std::count(map(), map() + MAP_CELLS, 0)); }
};

}  // namespace

// ---- Fountain ----

TEST_F(FeaturesTest, FountainLaunchesAllSixteenFromItsSpoutInDrawOrder)
{
    srand(42);
    std::vector<int> draws;
    for (int i = 0; i < 2 * FOUNTAIN_PARTICLES; i++)
        draws.push_back(rand());
    srand(42);
    // The spout of cell (7, 8) is at x = 7 * 32 + 16 = 240, y = 8 * 32 = 256.
    FountainStart(7, 8);
    FountainUpdate();
    EXPECT_EQ(fountainCount, FOUNTAIN_PARTICLES);
    bool sawBothFramePairs[2] = {false, false};
    for (int i = 0; i < FOUNTAIN_PARTICLES; i++) {
        const FountainParticle &p = fountainParticles[i];
        SCOPED_TRACE("particle " + std::to_string(i));
        // Sideways speed is drawn first, upward speed second, slot by slot.
        EXPECT_EQ(p.vx, draws[2 * i] % 15000 - 7500);
        // The update adds 500 of gravity after moving, so taking it off again gives the launch
        // speed, -4000 to -13999. That is a first rise of 4 to 13 pixels.
        EXPECT_EQ(p.vy - 500, -4000 - draws[2 * i + 1] % 10000);
        EXPECT_EQ(p.x, 240 + p.vx / 1000);
        EXPECT_EQ(p.y, 256 + (p.vy - 500) / 1000);
        EXPECT_GE(256 - p.y, 4);
        EXPECT_LE(256 - p.y, 13);
        // Drawn after its first move with its start frame, which bit 10 of vx chose.
        const int startFrame = (p.vx & 1024) ? 2 : 0;
        const Sprite &s = sprites[p.sprite - 1];
        EXPECT_EQ(s.type, SPRITE_TYPE_PARTICLE);
        EXPECT_EQ(s.x, p.x);
        EXPECT_EQ(s.y, p.y);
        EXPECT_EQ(s.frame, startFrame);
        // Toggling the lowest bit keeps a particle within its pair: 0 and 1, or 2 and 3.
        EXPECT_EQ(p.frame, startFrame ^ 1);
        sawBothFramePairs[startFrame / 2] = true;
    }
    EXPECT_TRUE(sawBothFramePairs[0] && sawBothFramePairs[1]);
}

TEST_F(FeaturesTest, FountainParticlesKeepWholePixelsOnly)
{
    srand(3);
    // From the middle of the field three steps cannot carry a particle out: at most 7 pixels a
    // step sideways and 38 upward in all. So no slot is relaunched, and each vx stands for all
    // three steps.
    FountainStart(7, 8);
    for (int step = 0; step < 3; step++)
        FountainUpdate();
    // Each step drops the remainder, so a speed under 1000 never moves a particle sideways.
    for (const FountainParticle &p : fountainParticles)
        EXPECT_EQ(p.x - 240, 3 * (p.vx / 1000)) << "vx " << p.vx;
}

TEST_F(FeaturesTest, FountainRefillsEveryFreedParticleNextStep)
{
    // A spout in the last column: a particle drifting right by a pixel or more leaves the
    // field in its first step, one drifting left stays.
    srand(9);
    std::vector<int> draws;
    // The first step uses two draws per particle; the second needs at most as many again.
    for (int i = 0; i < 4 * FOUNTAIN_PARTICLES; i++)
        draws.push_back(rand());
    srand(9);
    FountainStart(15, 8);
    FountainUpdate();
    std::vector<int> freed;
    for (int i = 0; i < FOUNTAIN_PARTICLES; i++)
        if (fountainParticles[i].x == -1)
            freed.push_back(i);
    // Both freed and surviving particles are needed, or part of the test would check nothing.
    ASSERT_GT(freed.size(), 0u);
    ASSERT_LT(freed.size(), static_cast<size_t>(FOUNTAIN_PARTICLES));
    EXPECT_EQ(fountainCount, FOUNTAIN_PARTICLES - static_cast<int>(freed.size()));
    EXPECT_EQ(SpritesOfType(SPRITE_TYPE_PARTICLE), fountainCount);

    FountainUpdate();
    // The freed slots, in slot order, took the next draws; the survivors flew on.
    for (size_t k = 0; k < freed.size(); k++)
        EXPECT_EQ(fountainParticles[freed[k]].vx,
                  draws[2 * FOUNTAIN_PARTICLES + 2 * k] % 15000 - 7500) << "slot " << freed[k];
    EXPECT_EQ(SpritesOfType(SPRITE_TYPE_PARTICLE), fountainCount);
}

// ---- Animated tiles ----

TEST_F(FeaturesTest, AnimatedTilesBounceThroughTheirFramesEveryFourthStep)
{
    GuardedMap g;
    AnimTileAdd(3, 2, 128, g.map());
    AnimTileAdd(5, 2, 128, g.map());
    AnimTileAdd(12, 7, 129, g.map());
    AnimTileAdd(1, 1, 129, g.map());
    EXPECT_EQ(sprites[animTiles[2].sprite - 1].type, SPRITE_TYPE_ANIM_B);
    EXPECT_EQ(g.map()[16 * 7 + 12], TILE_ANIMATED);
    // The frame shown in steps 1-4, 5-8, ... for each tile, from its start frame.
    const int shown[4][5] = {{1, 2, 1, 0, 1}, {2, 1, 0, 1, 2}, {0, 1, 2, 1, 0}, {1, 2, 1, 0, 1}};
    // step / 4 picks the column: steps 0 to 3 read entry 0, steps 16 to 19 entry 4. The frame
    // turns back at 0 and 2 without repeating the end.
    for (int step = 0; step < 20; step++) {
        AnimTilesUpdate();
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(sprites[animTiles[i].sprite - 1].frame, shown[i][step / 4])
                << "tile " << i << " step " << step + 1;
    }
}

TEST_F(FeaturesTest, AnimatedTilesRefuseWhatTheyCannotHold)
{
    GuardedMap g;
    struct Case {
        // The first four lie just outside columns 0..15 or rows 0..9; the last two have codes
        // other than 128 and 129.
        int column, row, code;
    } bad[] = {{16, 0, 128}, {-1, 0, 128}, {0, 10, 128}, {0, -1, 129}, {4, 4, 130}, {4, 4, 5}};
    for (const Case &c : bad)
        EXPECT_NE(AnimTileAdd(c.column, c.row, c.code, g.map()), 0) << c.column << "," << c.row;
    EXPECT_EQ(animTileCount, 0);
    EXPECT_EQ(g.Marked(), 0);
    // One more than fits. In row 0 the cell index equals the column, so the refused tile's cell is
    // the one at ANIM_TILE_COUNT.
    for (int i = 0; i < ANIM_TILE_COUNT + 1; i++)
        AnimTileAdd(i, 0, 128, g.map());
    EXPECT_EQ(animTileCount, ANIM_TILE_COUNT);
    EXPECT_EQ(g.Marked(), ANIM_TILE_COUNT);
    EXPECT_EQ(g.map()[ANIM_TILE_COUNT], 0);
    EXPECT_TRUE(g.GuardsIntact());
}

// ---- Pick-ups ----

TEST_F(FeaturesTest, PickupFallsToTheFloorAndGivesTheMaceOnce)
{
    // The floor's top is at 8 * 32 = 256, so the pick-up comes to rest 32 pixels higher, at 224.
    // From 192 at 2 pixels a step that is step 16; the steps after it must change nothing.
    MapFillRow(8, 1);
    PickupAdd(2, 6);
    for (int step = 1; step <= 40; step++) {
        PickupsUpdate();
        EXPECT_EQ(pickups[0].y, std::min(192 + 2 * step, 224)) << "step " << step;
    }
    EXPECT_EQ(sprites[pickups[0].sprite - 1].y, 224);
    EXPECT_EQ(sprites[pickups[0].sprite - 1].type, SPRITE_TYPE_PICKUP);

    const int ship = SpriteCreate(SPRITE_TYPE_SHIP);
    // The pick-up rests at (64, 224), so the ship's corner is 16 pixels to its right and 14 above:
    // they overlap without being aligned.
    playerX = 80;
    playerY = 210;
    SpriteMoveXY(ship, 0, playerX, playerY);
    PickupCollect(ship);
    EXPECT_EQ(pickups[0].x, -1);
    EXPECT_EQ(pickups[0].sprite, SPRITE_NONE);
    EXPECT_EQ(pickupCount, 0);
    EXPECT_EQ(WeaponsOfKind(WEAPON_MACE), 1);
    // The Mace shares the pick-up's sprite row; the pick-up's own sprite is gone.
    EXPECT_EQ(SpritesOfType(SPRITE_TYPE_PICKUP), 1);
    PickupsUpdate();
    PickupCollect(ship);
    EXPECT_EQ(WeaponsOfKind(WEAPON_MACE), 1);
}

TEST_F(FeaturesTest, PickupInColumnZeroIsNeverPresent)
{
    // Its x is 0, which is treated as no pick-up: it does not fall, its sprite stays unplaced and
    // a ship right on top of it collects nothing. The slot still counts as taken.
    PickupAdd(0, 6);
    for (int step = 0; step < 10; step++)
        PickupsUpdate();
    EXPECT_EQ(pickups[0].y, 192);
    EXPECT_EQ(sprites[pickups[0].sprite - 1].x, -1);
    const int ship = SpriteCreate(SPRITE_TYPE_SHIP);
    SpriteMoveXY(ship, 0, 0, 192);
    PickupCollect(ship);
    EXPECT_EQ(pickupCount, 1);
    EXPECT_EQ(WeaponsOfKind(WEAPON_MACE), 0);
}

TEST_F(FeaturesTest, PickupWithNothingBelowRestsOnThePlayfieldBottom)
{
    PickupAdd(5, 3);
    // Row 9 already lies at 288, the lowest place. The one from row 3 needs (288 - 96) / 2 = 96
    // steps to get there.
    PickupAdd(6, 9);
    for (int step = 0; step < 200; step++)
        PickupsUpdate();
    EXPECT_EQ(pickups[0].y, 288);
    EXPECT_EQ(pickups[1].y, 288);
}

TEST_F(FeaturesTest, PickupsRefuseCellsOutsideTheMapAndAFullTable)
{
    EXPECT_NE(PickupAdd(16, 0), 0);
    EXPECT_NE(PickupAdd(3, 10), 0);
    EXPECT_NE(PickupAdd(-1, 2), 0);
    EXPECT_EQ(pickupCount, 0);
    for (int i = 0; i < PICKUP_COUNT; i++)
        EXPECT_EQ(PickupAdd(i + 1, 0), 0);
    EXPECT_NE(PickupAdd(10, 0), 0);
    EXPECT_EQ(pickupCount, PICKUP_COUNT);
    EXPECT_EQ(SpritesOfType(SPRITE_TYPE_PICKUP), PICKUP_COUNT);
}

// ---- Blocks ----

TEST_F(FeaturesTest, DestroyingBlocksOneByOneOpensTheirCells)
{
    BlockAdd(SPECIAL_BLOCK_B, 8, 7, roomMap);
    BlockAdd(SPECIAL_BLOCK_A, 14, 6, roomMap);
    BlocksUpdate();
    EXPECT_EQ(sprites[blocks[0].sprite - 1].x, 256);
    // A block covers two by two cells. The first starts at 16 * 7 + 8 = 120, with 121 to its right
    // and 136 and 137 one row below.
    const int cells[2][4] = {{120, 121, 136, 137}, {110, 111, 126, 127}};
    for (const auto &block : cells)
        for (int cell : block)
            EXPECT_EQ(roomMap[cell], TILE_BLOCK);

    // Takes no map: the cells are opened in roomMap, so the block must have been added to that
    // map.
    BlockDestroy(0);
    EXPECT_EQ(blocks[0].sprite, SPRITE_NONE);
    EXPECT_EQ(blockCount, 1);
    EXPECT_EQ(blocksActive, 1);
    EXPECT_GT(explosionCount, 0);
    for (int cell : cells[0])
        EXPECT_EQ(roomMap[cell], 0);
    for (int cell : cells[1])
        EXPECT_EQ(roomMap[cell], TILE_BLOCK);
    // A second hit on the same block finds nothing to destroy.
    BlockDestroy(0);
    EXPECT_EQ(blockCount, 1);

    BlockDestroy(1);
    EXPECT_EQ(blockCount, 0);
    EXPECT_EQ(blocksActive, 0);
    EXPECT_EQ(SpritesOfType(SPRITE_TYPE_BLOCK_A) + SpritesOfType(SPRITE_TYPE_BLOCK_B), 0);
    for (unsigned char cell : roomMap)
        EXPECT_EQ(cell, 0);
}

TEST_F(FeaturesTest, BlocksNeedTwoColumnsAndTwoRowsInsideTheMap)
{
    GuardedMap g;
    struct Case {
        // The given cell is the upper left one, so column 15 or row 9 leaves no room for the
        // second.
        int column, row;
    } bad[] = {{15, 3}, {3, 9}, {15, 9}, {-1, 0}, {0, -1}, {16, 0}};
    for (const Case &c : bad)
        EXPECT_NE(BlockAdd(SPECIAL_BLOCK_A, c.column, c.row, g.map()), 0) << c.column << "," << c.row;
    EXPECT_EQ(blockCount, 0);
    EXPECT_EQ(g.Marked(), 0);
    for (int i = 0; i < BLOCK_COUNT; i++)
        EXPECT_EQ(BlockAdd(SPECIAL_BLOCK_A, 2 * i, 8, g.map()), 0);
    // This cell is free and inside the map; the full table is what refuses it.
    EXPECT_NE(BlockAdd(SPECIAL_BLOCK_A, 10, 0, g.map()), 0);
    EXPECT_EQ(blockCount, BLOCK_COUNT);
    EXPECT_EQ(g.Marked(), 4 * BLOCK_COUNT);
    EXPECT_TRUE(g.GuardsIntact());
}

// ---- Droppers ----

TEST_F(FeaturesTest, DropperTriggersWithinThirtyOnePixels)
{
    struct Case {
        int shipOffset;
        bool triggers;
    } cases[] = {{31, true}, {-31, true}, {0, true}, {32, false}, {-32, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.shipOffset));
        DropperAdd(5, 2, 128);
        // The dropper is at x = 5 * 32 = 160; a distance of 32, a whole cell, is too far.
        playerX = 160 + c.shipOffset;
        // Triggering and the first move of 3 pixels happen in the same call: 64 becomes 67.
        DroppersUpdate();
        EXPECT_EQ(droppers[0].triggered, c.triggers);
        EXPECT_EQ(droppers[0].y, c.triggers ? 67 : 64);
        EXPECT_EQ(sprites[droppers[0].sprite - 1].y, droppers[0].y);
        // Once triggered it keeps going when the ship moves away.
        playerX = 400;
        DroppersUpdate();
        EXPECT_EQ(droppers[0].y, c.triggers ? 70 : 64);
        DroppersClear();
    }
}

TEST_F(FeaturesTest, RisingDropperExplodesOnTheWallAbove)
{
    MapFillRow(2, 1);
    DropperAdd(13, 7, 129);
    EXPECT_EQ(sprites[droppers[0].sprite - 1].type, SPRITE_TYPE_DROPPER_UP);
    playerX = 13 * 32;
    int steps = 0;
    while (droppers[0].sprite > 0 && steps < 100) {
        DroppersUpdate();
        steps++;
    }
    EXPECT_EQ(dropperCount, 0);
    EXPECT_EQ(droppers[0].x, -1);
    // It explodes where it first touches row 2 (bottom edge at y = 95), 3 pixels a step.
    EXPECT_EQ(steps, (224 - 95 + 2) / 3);
    ASSERT_EQ(explosionCount, 1);
    int found = 0;
    for (const Explosion &e : explosions)
        if (e.sprite > 0) {
            EXPECT_EQ(e.x, 13 * 32);
            // 43 steps of 3 pixels: 224 - 129 = 95, the last pixel line of row 2.
            EXPECT_EQ(e.y, 224 - 3 * steps);
            found++;
        }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(SpritesOfType(SPRITE_TYPE_DROPPER_UP), 0);
}

TEST_F(FeaturesTest, FallingDropperLeavesThePlayfieldSilently)
{
    DropperAdd(4, 7, 128);
    DropperAdd(9, 7, 128);
    playerX = 4 * 32;
    // 40 steps make 120 pixels, enough to pass from 224 beyond the bottom at 320. The second
    // dropper is 160 pixels from the ship, so it is not triggered.
    for (int step = 0; step < 40; step++)
        DroppersUpdate();
    EXPECT_EQ(droppers[0].sprite, SPRITE_NONE);
    EXPECT_EQ(explosionCount, 0);
    // The other one never saw the ship and still rests in its place.
    EXPECT_EQ(dropperCount, 1);
    EXPECT_EQ(droppers[1].y, 224);
    EXPECT_EQ(sprites[droppers[1].sprite - 1].y, 224);
}
