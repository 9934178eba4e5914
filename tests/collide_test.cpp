// SPDX-License-Identifier: MIT
#include "sprite/sprite.h"

#include <cstring>
#include <set>
#include <utility>

#include "rooms/room.h"
#include "tests/fixture.h"

// Checks three sprite collision queries: whether a proposed position leaves the 512×320 playfield,
// whether it meets a solid map cell, and whether two sprites meet. The first two judge the
// position passed in, so their tests only create a sprite, while the overlap query reads stored
// positions and needs Placed first. The tests share the global sprite table and roomMap, which
// SetUp empties, and table-driven tests reset the sprites again for each case.
class CollideTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        SpriteReset();
        memset(roomMap, TILE_EMPTY, sizeof roomMap);
    }

    // A sprite of the given row, placed where SpriteOverlap will look for it.
    static int Placed(int type, int x, int y)
    {
        int h = SpriteCreate(type);
        SpriteMoveXY(h, 0, x, y);
        return h;
    }
};

// A position is allowed while its far edge does not pass the field's: the 32×32 ship at 480, 288
// ends exactly at 512 and 320, and one pixel more in either direction is off. The last case guards
// the arithmetic, since adding the width to the largest int would overflow.
TEST_F(CollideTest, OffFieldAllowsTheLastColumnAndRow)
{
    struct Case {
        int type, x, y, off;
    } cases[] = {
        {SPRITE_TYPE_SHIP, 480, 288, 0},
        {SPRITE_TYPE_SHIP, 481, 288, 1},
        {SPRITE_TYPE_SHIP, 0, 289, 1},
        {SPRITE_TYPE_SHIP, -1, 0, 1},
        {SPRITE_TYPE_SHIP, 0, -1, 1},
        {SPRITE_TYPE_SHIP, 0, 0, 0},
        {SPRITE_TYPE_BULLET, 502, 318, 0},   // its own size counts: 10×2
        {SPRITE_TYPE_BULLET, 503, 318, 1},
        {SPRITE_TYPE_BULLET, 502, 319, 1},
        {SPRITE_TYPE_SHIP, 2147483647, 0, 1},   // far off, without overflow
    };
    for (const Case &c : cases) {
        SpriteReset();
        int h = SpriteCreate(c.type);   // never placed: the proposed position is all that counts
        EXPECT_EQ(SpriteOffField(h, c.x, c.y), c.off) << "row " << c.type << " at " << c.x << "," << c.y;
    }
}

// Which cells the test looks at: each cell of the grid is made the only solid one in turn.
TEST_F(CollideTest, HitsMapLooksOnlyAtTheFourCornerCells)
{
    using Cells = std::set<std::pair<int, int>>;
    // Corner cells come from dividing the first and last covered pixel by 32. A ship at x 33 ends
    // at 33 + 31 = 64, so it reaches column 2, while at x 32 it ends at 63 and stays in column 1.
    // The 64×64 block at 16 spans 16 to 79, giving columns 0 and 2 and skipping column 1.
    struct Case {
        int type, x, y;
        Cells cells;   // (column, row)
    } cases[] = {
        {SPRITE_TYPE_SHIP, 32, 32, {{1, 1}}},
        {SPRITE_TYPE_SHIP, 33, 32, {{1, 1}, {2, 1}}},
        {SPRITE_TYPE_SHIP, 31, 31, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {SPRITE_TYPE_SHIP, -10, -31, {{0, 0}}},             // truncation toward zero: column 0, row 0
        {SPRITE_TYPE_SHIP, 480, 288, {{15, 9}}},
        {SPRITE_TYPE_PARTICLE, 40, 60, {{1, 1}, {1, 2}}},   // 16×16 over a row boundary
        {SPRITE_TYPE_BLOCK_A, 16, 16, {{0, 0}, {0, 2}, {2, 0}, {2, 2}}},   // the middle is not looked at
    };
    for (const Case &c : cases) {
        SpriteReset();
        int h = SpriteCreate(c.type);
        memset(roomMap, TILE_EMPTY, sizeof roomMap);
        // A zero here shows that no corner lies outside the grid, so each hit found below must
        // come from the one solid cell.
        EXPECT_EQ(SpriteHitsMap(h, c.x, c.y), 0) << "empty map, at " << c.x << "," << c.y;
        Cells seen;
        for (int r = 0; r < MAP_ROWS; r++)
            for (int col = 0; col < MAP_COLUMNS; col++) {
                // Clears the cell set in the previous round; otherwise hits would pile up and the
                // set would name cells the query never looked at.
                memset(roomMap, TILE_EMPTY, sizeof roomMap);
                roomMap[r * MAP_COLUMNS + col] = 1;
                if (SpriteHitsMap(h, c.x, c.y))
                    seen.insert({col, r});
            }
        EXPECT_EQ(seen, c.cells) << "row " << c.type << " at " << c.x << "," << c.y;
    }
}

// The ship at 168, 104 has its corners in columns 5 and 6 and rows 3 and 4, and only its top left
// cell is filled. Code 255 would turn negative if the cell were read as a signed char.
TEST_F(CollideTest, EveryNonZeroTileCodeIsSolid)
{
    int h = SpriteCreate(SPRITE_TYPE_SHIP);
    for (int code : {1, 92, (int)TILE_FEATURE, (int)TILE_ANIMATED, (int)TILE_BLOCK, 255}) {
        roomMap[3 * MAP_COLUMNS + 5] = (unsigned char)code;
        EXPECT_EQ(SpriteHitsMap(h, 5 * 32 + 8, 3 * 32 + 8), 1) << code;
    }
}

// The map is empty, so a hit can only come from a corner beyond the grid. At x 481 the last pixel
// is 512, which gives column 16, one past the last. At -32 the division gives -1, whereas -10 in
// the test above still truncates to column 0.
TEST_F(CollideTest, CellsOutsideTheGridCountAsSolid)
{
    int h = SpriteCreate(SPRITE_TYPE_SHIP);
    struct Case {
        int x, y;
    } cases[] = {
        {-32, 0}, {0, -32}, {481, 0}, {0, 289}, {600, 400}, {-2147483647 - 1, 0}, {2147483647, 2147483647},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpriteHitsMap(h, c.x, c.y), 1) << c.x << "," << c.y;
}

// Edges are inclusive: the block at y 40 ends at 104 and meets the bullet at 100, but at y 35 it
// ends at 99 and misses. In the last case the ships are 27 pixels apart, less than their width of
// 32, though either right edge would overflow an int.
TEST_F(CollideTest, OverlapCountsTouchingAndIsSymmetric)
{
    struct Case {
        int typeA, ax, ay, typeB, bx, by, meet;
    } cases[] = {
        {SPRITE_TYPE_PARTICLE, 10, 10, SPRITE_TYPE_SHIP, 26, 0, 1},     // 10 + 16 = 26: touching
        {SPRITE_TYPE_PARTICLE, 10, 10, SPRITE_TYPE_SHIP, 27, 0, 0},
        {SPRITE_TYPE_SHIP, 0, 0, SPRITE_TYPE_SHIP, 0, 32, 1},           // touching vertically
        {SPRITE_TYPE_SHIP, 0, 0, SPRITE_TYPE_SHIP, 0, 33, 0},
        {SPRITE_TYPE_SHIP, 0, 0, SPRITE_TYPE_SHIP, 32, 32, 1},          // corner to corner
        {SPRITE_TYPE_BULLET, 100, 100, SPRITE_TYPE_BLOCK_A, 100, 40, 1},   // same x: the heights decide
        {SPRITE_TYPE_BULLET, 100, 100, SPRITE_TYPE_BLOCK_A, 100, 35, 0},
        {SPRITE_TYPE_BULLET, 100, 100, SPRITE_TYPE_BLOCK_A, 100, 102, 1},
        {SPRITE_TYPE_BULLET, 100, 100, SPRITE_TYPE_BLOCK_A, 100, 103, 0},
        {SPRITE_TYPE_BULLET, 150, 100, SPRITE_TYPE_BLOCK_A, 100, 100, 1},   // inside the block
        {SPRITE_TYPE_BULLET, 164, 100, SPRITE_TYPE_BLOCK_A, 100, 100, 1},
        {SPRITE_TYPE_BULLET, 165, 100, SPRITE_TYPE_BLOCK_A, 100, 100, 0},
        {SPRITE_TYPE_SHIP, -40, -40, SPRITE_TYPE_SHIP, -8, -8, 1},      // off the playfield still counts
        {SPRITE_TYPE_SHIP, 2147483647, 0, SPRITE_TYPE_SHIP, 2147483620, 0, 1},   // no overflow
    };
    for (const Case &c : cases) {
        SpriteReset();
        int a = Placed(c.typeA, c.ax, c.ay), b = Placed(c.typeB, c.bx, c.by);
        EXPECT_EQ(SpriteOverlap(a, b), c.meet) << c.ax << "," << c.ay << " and " << c.bx << "," << c.by;
        EXPECT_EQ(SpriteOverlap(b, a), c.meet) << c.bx << "," << c.by << " and " << c.ax << "," << c.ay;
        EXPECT_EQ(SpriteOverlap(a, a), 1);
    }
}

// A bad handle gives the cautious answer in each query: off the field and blocked by the map, yet
// touching nothing. Overlap has to refuse it in either argument position.
TEST_F(CollideTest, HandlesOutsideTheTableNameNoSprite)
{
    int h = Placed(SPRITE_TYPE_SHIP, 100, 100);
    for (int bad : {0, -1, SPRITE_NONE, SPRITE_COUNT + 1}) {
        EXPECT_EQ(SpriteOffField(bad, 100, 100), 1) << bad;
        EXPECT_EQ(SpriteHitsMap(bad, 100, 100), 1) << bad;
        EXPECT_EQ(SpriteOverlap(bad, h), 0) << bad;
        EXPECT_EQ(SpriteOverlap(h, bad), 0) << bad;
    }
}
