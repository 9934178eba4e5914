// SPDX-License-Identifier: MIT
#include "weapons/weapon.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "effects/explosion.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "rooms/aliens.h"
#include "rooms/room.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "tests/fixture.h"
#include "weapons/trail.h"

namespace {

// Adds up the inUse flags themselves, so the sum is a number of trails only while that flag holds
// 0 or 1.
int TrailsInUse()
{
    int n = 0;
    for (const Trail &t : trails)
        n += t.inUse;
    return n;
}

// Goes through WeaponRemove so that each weapon gives up its sprite as in the game. The second
// loop then frees every trail slot, used or not, so a trail that lost its weapon in one test
// cannot upset the counts of the next.
void WeaponsClear()
{
    for (int i = 0; i < WEAPON_SLOTS; i++)
        if (weapons[i])
            WeaponRemove(i);
    for (int i = 0; i < TRAIL_COUNT; i++)
        TrailFree(i);
}

// Stands in for an allocator that has run out of memory: whatever the size, the caller gets a null
// pointer.
void *AllocateNothing(size_t) { return nullptr; }

// The allocator the game starts with, put back after every test that replaces it.
void *(*const defaultAllocate)(size_t) = weaponAllocate;

// The weapon code works on global tables, so there is no object to build afresh for a test. The
// fixture puts the shared globals back to a known state instead, and tests may rely on slot 0
// being the first one filled.
class WeaponTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        weaponAllocate = defaultAllocate;
        // Weapons hold sprite handles, so they are removed while those handles still refer to
        // their own sprites. Resetting the sprite table first would leave the removals working on
        // stale handles.
        WeaponsClear();
        SpriteReset();
        ExplosionsInit();
        explosionTick = 0;
        memset(roomMap, 0, sizeof roomMap);
        waveActive = 0;
        for (Alien &a : aliens)
            a.x = -1;
        // Firing lowers these counts, so they are copied back from the starting table.
        // Expectations such as 19 Rockets after one shot depend on it.
        memcpy(ammo, ammoStart, sizeof ammo);
        currentWeapon = WEAPON_ROCKET;
        // Several expected positions are worked out from this ship position and from facing right.
        // Changing it shifts, for instance, the Mace segment expected at (136, 232), which is
        // (128, 224) plus 8 on each axis.
        playerX = 128;
        playerY = 224;
        playerDirX = 1;
    }
    // The allocator goes back even when a test stopped early at a failed ASSERT, before reaching
    // its own restoring line.
    void TearDown() override
    {
        weaponAllocate = defaultAllocate;
        WeaponsClear();
    }
    // Sprite handles count from 1, so handle 1 is sprites[0]. The slot must be occupied, because
    // the weapon pointer is followed without a check.
    static const Sprite &SpriteOf(int slot) { return sprites[weapons[slot]->sprite - 1]; }
    // Runs movement only. WeaponsCollide is not called, so walls and playfield edges have no
    // effect in tests that advance with this alone; a weapon can still end here through its age.
    static void Steps(int n)
    {
        for (int i = 0; i < n; i++)
            WeaponsMove();
    }
    // Fills the table from the lowest slot with Mines, which neither move nor end.
    static void MinesFill(int count)
    {
        // A failed ASSERT leaves only this helper and not the calling test, which would then go on
        // with a partly filled table.
        for (int i = 0; i < count; i++)
            ASSERT_EQ(WeaponCreate(10 * i, 10, 0, 0, WEAPON_MINE), 0);
    }
};

TEST_F(WeaponTest, BulletsLeaveBesideTheShipAtAlternatingHeights)
{
    // SetUp does not touch this toggle, so a bullet from an earlier test could have left it at
    // either value. The heights below need it to start at 0.
    bulletToggle = 0;
    struct Case {
        // The start is expected relative to the (100, 100) passed in: x 100 + 32 = 132 or 100 - 10
        // = 90, and y 100 + 20 or 100 + 26. The height follows the number of the shot, not its
        // direction; the two only coincide here because the directions alternate too.
        int dx, startX, startY;
    } cases[] = {
        {6, 132, 120},   // facing right: 32 right of the ship's left edge
        {-6, 90, 126},   // facing left: 10 left of it; the second height
        {6, 132, 120},
        {-6, 90, 126},
    };
    for (int i = 0; i < 4; i++)
        ASSERT_EQ(WeaponCreate(100, 100, cases[i].dx, 5, WEAPON_BULLET), 0);
    // Four shots flip the toggle four times, which brings it back to where it began.
    EXPECT_EQ(bulletToggle, 0);
    Steps(3);
    for (int i = 0; i < 4; i++) {
        const Case &c = cases[i];
        const Weapon &w = *weapons[i];
        EXPECT_EQ(w.kind, WEAPON_BULLET);
        EXPECT_EQ(w.vx, c.dx);
        EXPECT_EQ(w.vy, 0) << "dy is not used";
        EXPECT_EQ(SpriteOf(i).type, SPRITE_TYPE_BULLET);
        // For bullets vx is in whole pixels: after three steps the first one is at 132 + 3 * 6 =
        // 150, the second at 90 - 18 = 72.
        EXPECT_EQ(SpriteOf(i).x, c.startX + 3 * c.dx) << i;
        EXPECT_EQ(SpriteOf(i).y, c.startY) << i;
        EXPECT_EQ(SpriteOf(i).frame, 0);
    }
    // The alternation runs on: it is never reset.
    WeaponCreate(100, 100, 6, 0, WEAPON_BULLET);
    EXPECT_EQ(weapons[4]->y, 120);
    EXPECT_EQ(bulletToggle, 1);
}

TEST_F(WeaponTest, BulletEndsAtAWallOrTheEdgeWithoutAnExplosion)
{
    struct Case {
        // The cell is an index into roomMap, 16 * row + column, with cells of 32 pixels. Column 10
        // of row 3 therefore covers x 320 to 351 and y 96 to 127, which takes in both bullet
        // heights. A cell of -1 leaves the room open.
        int x, cell;
    } cases[] = {
        {400, -1},             // flies out on the right
        {100, 16 * 3 + 10},    // into the wall cell at column 10, row 3
    };
    for (const Case &c : cases) {
        WeaponsClear();
        SpriteReset();
        memset(roomMap, 0, sizeof roomMap);
        if (c.cell >= 0)
            roomMap[c.cell] = 1;
        WeaponCreate(c.x, 100, 6, 0, WEAPON_BULLET);   // leaves at y 120 or 126: row 3
        int steps = 0;
        // The limit of 100 turns a bullet that does not end into a failed expectation instead of
        // an endless loop.
        while (weapons[0] && steps < 100) {
            WeaponsMove();
            WeaponsCollide();
            steps++;
        }
        EXPECT_EQ(weapons[0], nullptr) << c.x;
        EXPECT_EQ(explosionCount, 0);
        // Covers two things at once: the bullet gave its sprite back, and nothing such as an
        // explosion took a new one.
        EXPECT_EQ(TestSpritesInUse(), 0);
    }
}

TEST_F(WeaponTest, MaceCirclesTheShipAndReversesWithIt)
{
    WeaponCreate(playerX, playerY, 1, 0, WEAPON_MACE);
    const Weapon &mace = *weapons[0];
    ASSERT_NE(mace.trail, TRAIL_NONE);
    // After SpriteReset the handles rise in order of creation, so a weapon handle above that of
    // the last of the eight chain segments shows that the whole chain was made first.
    EXPECT_GT(mace.sprite, trails[mace.trail].segments[7]) << "trail made before the sprite";
    EXPECT_EQ(SpriteOf(0).type, SPRITE_TYPE_PICKUP);

    // Step number -> offset from the ship, turning with playerDirX = +1 (clockwise).
    struct Case {
        // A circle takes 64 steps, so 16 steps are a quarter turn: below the ship at step 1, left
        // at 17, above at 33, right at 49 and below again at 65. Since y grows downwards, that
        // order is clockwise on the screen.
        int step, dx, dy;
    } clockwise[] = {{1, 0, 64}, {2, -6, 63}, {17, -63, 0}, {33, 0, -63}, {49, 63, 0}, {65, 0, 64}};
    int done = 0;
    for (const Case &c : clockwise) {
        // The table holds absolute step numbers, so only the difference is run: from step 2 to
        // step 17 that is 15 more.
        Steps(c.step - done);
        done = c.step;
        EXPECT_EQ(SpriteOf(0).x, playerX + c.dx) << "step " << c.step;
        EXPECT_EQ(SpriteOf(0).y, playerY + c.dy) << "step " << c.step;
    }

    WeaponsClear();
    SpriteReset();
    // Set before the Mace is created, so the first turn already goes the other way. The offsets
    // below mirror the clockwise ones in x and keep their y.
    playerDirX = -1;
    WeaponCreate(playerX, playerY, 1, 0, WEAPON_MACE);
    Case counter[] = {{1, 0, 64}, {2, 6, 63}, {17, 63, 0}, {33, 0, -63}, {49, -63, 0}};
    done = 0;
    for (const Case &c : counter) {
        Steps(c.step - done);
        done = c.step;
        EXPECT_EQ(SpriteOf(0).x, playerX + c.dx) << "step " << c.step;
        EXPECT_EQ(SpriteOf(0).y, playerY + c.dy) << "step " << c.step;
    }
}

TEST_F(WeaponTest, MaceFollowsTheShipTrailsItsMiddleAndMayLeaveTheField)
{
    WeaponCreate(playerX, playerY, 1, 0, WEAPON_MACE);
    const int trail = weapons[0]->trail;
    WeaponsMove();
    // The push is the place before the move: the creation point, plus 8 to centre the segment.
    EXPECT_EQ(sprites[trails[trail].segments[0] - 1].x, 136);
    EXPECT_EQ(sprites[trails[trail].segments[0] - 1].y, 232);
    EXPECT_EQ(sprites[trails[trail].segments[0] - 1].frame, 0);

    // Records the places reached in steps 2 to 5, to be compared with the way back.
    int x[4], y[4];
    for (int i = 0; i < 4; i++) {
        WeaponsMove();
        x[i] = SpriteOf(0).x;
        y[i] = SpriteOf(0).y;
    }
    playerDirX = -1;   // read at the end of the next step, so the step after it turns back
    WeaponsMove();
    WeaponsMove();
    // Step 6 still runs forward, because the new direction is read only at its end. Step 7 undoes
    // it and lands on the place of step 5, which is x[3]; step 8 then returns to that of step 4,
    // x[2].
    EXPECT_EQ(SpriteOf(0).x, x[3]);
    EXPECT_EQ(SpriteOf(0).y, y[3]);
    WeaponsMove();
    EXPECT_EQ(SpriteOf(0).x, x[2]);
    EXPECT_EQ(SpriteOf(0).y, y[2]);

    playerX = 300;
    playerY = 290;   // the Mace swings below the playfield
    // 64 steps make one full circle, so the Mace also passes its lowest point at y 290 + 64 = 354,
    // wherever on the circle it started.
    for (int i = 0; i < 64; i++) {
        WeaponsMove();
        WeaponsCollide();
        ASSERT_NE(weapons[0], nullptr) << "neither walls nor the edge end a Mace";
    }
    // The full circle carries the counter past an end of its range, so this fails if it does not
    // wrap back into 0 to 63.
    EXPECT_TRUE(weapons[0]->orbitStep >= 0 && weapons[0]->orbitStep < 64);
}

TEST_F(WeaponTest, RocketLaunchesWithSoundAndFrameByDirection)
{
    // The request counter runs on from earlier tests, so only the increase from this value is
    // meaningful.
    const int launches = soundRequests[SOUND_LAUNCH];
    WeaponCreate(100, 200, 1, -1, WEAPON_ROCKET);
    WeaponCreate(300, 200, -1, 1, WEAPON_ROCKET);
    EXPECT_EQ(soundRequests[SOUND_LAUNCH], launches + 2);
    const Weapon &right = *weapons[0], &left = *weapons[1];
    EXPECT_EQ(right.frame, 0);
    EXPECT_EQ(left.frame, 1);
    // A Rocket's vx is in hundredths of a pixel: 400 means 4 pixels a step. The vertical part
    // starts at 0 even though a direction was given, since the curve begins later.
    EXPECT_EQ(right.vx, 400);
    EXPECT_EQ(right.vy, 0);
    EXPECT_EQ(SpriteOf(0).type, SPRITE_TYPE_ROCKET);
    ASSERT_NE(right.trail, TRAIL_NONE);
    EXPECT_EQ(trails[right.trail].segmentCount, 4);
    EXPECT_GT(right.sprite, trails[right.trail].segments[3]) << "trail made before the sprite";

    // No sound for any other kind.
    WeaponCreate(100, 100, 6, 0, WEAPON_BULLET);
    WeaponCreate(100, 100, 4, 4, WEAPON_BOUNCER);
    WeaponCreate(100, 100, 1, 0, WEAPON_HOMER);
    EXPECT_EQ(soundRequests[SOUND_LAUNCH], launches + 2);
}

TEST_F(WeaponTest, RocketFliesLevelThenCurvesFasterAndFaster)
{
    WeaponCreate(100, 200, 1, -1, WEAPON_ROCKET);    // Up held: climbs
    WeaponCreate(300, 100, -1, 1, WEAPON_ROCKET);    // sinks, flying left
    // Steps 1-9 level, 10-19 one pixel a step, 20-29 two, then three.
    struct Case {
        // The rise is the running sum of the steps so far: ten steps of one pixel give 10 at step
        // 19, step 20 adds two for 12, step 29 reaches 30, and the first step of three gives 33.
        int step, rise;
    } cases[] = {{1, 0}, {9, 0}, {10, 1}, {11, 2}, {19, 10}, {20, 12}, {29, 30}, {30, 33}};
    int done = 0;
    for (const Case &c : cases) {
        Steps(c.step - done);
        done = c.step;
        EXPECT_EQ(SpriteOf(0).x, 100 + 4 * c.step) << "step " << c.step;
        EXPECT_EQ(SpriteOf(0).y, 200 - c.rise) << "step " << c.step;
        EXPECT_EQ(SpriteOf(1).x, 300 - 4 * c.step) << "step " << c.step;
        EXPECT_EQ(SpriteOf(1).y, 100 + c.rise) << "step " << c.step;
    }
}

TEST_F(WeaponTest, RocketExplodesAtAWallButNotAtTheEdge)
{
    roomMap[16 * 6 + 5] = 1;   // cell (5, 6): pixels 160..191 by 192..223
    WeaponCreate(100, 200, 1, 1, WEAPON_ROCKET);
    int lastX = 0, lastY = 0;
    for (int step = 0; weapons[0] && step < 50; step++) {
        WeaponsMove();
        // The position has to be read between the two calls, because WeaponsCollide removes the
        // Rocket and its pointer becomes null.
        lastX = weapons[0]->x;
        lastY = weapons[0]->y;
        WeaponsCollide();
    }
    ASSERT_EQ(weapons[0], nullptr);
    // The Rocket starts at x 100 and moves 4 a step, so after ten steps it is at 140 and 140 + 24
    // = 164. One step earlier the sum was 160, exactly the border of the cell, which does not yet
    // count as touching.
    EXPECT_EQ(lastX + 24, 160 + 4) << "stopped on first touching the cell";
    ASSERT_EQ(explosionCount, 1);
    EXPECT_EQ(explosions[0].x, lastX);
    EXPECT_EQ(explosions[0].y, lastY);
    // A zero vx marks an explosion; the debris of a smoke puff has a vx other than zero.
    EXPECT_EQ(explosions[0].vx, 0);
    EXPECT_EQ(TrailsInUse(), 0);
    EXPECT_EQ(TestSpritesInUse(), 1) << "only the explosion's sprite is left";

    // The explosion from the wall still counts and still holds a sprite, so both tables are
    // emptied before the edge part expects zero in each.
    ExplosionsInit();
    SpriteReset();
    WeaponCreate(480, 100, 1, -1, WEAPON_ROCKET);
    for (int step = 0; step < 3; step++) {
        WeaponsMove();
        WeaponsCollide();
        // The Rocket survives at x 484 and 488 and is removed at 492, in the third round.
        EXPECT_EQ(weapons[0] == nullptr, step == 2) << "x " << 484 + 4 * step;
    }
    EXPECT_EQ(explosionCount, 0);
    EXPECT_EQ(TestSpritesInUse(), 0);
}

TEST_F(WeaponTest, HomerAimsAtTheNearestAlienElseStraightAhead)
{
    struct AlienAt {
        int x, y;
    };
    struct Case {
        const char *name;
        int wave, dirX;
        AlienAt alien[3];   // x = -1: slot free
        // The heading is the vector to the alien scaled to a length of 100. An alien at (130, 140)
        // is 30 and 40 away, so the distance is 50 and the heading 60, 80. An alien on the start
        // point has distance 0 and gives no direction, so it is passed over.
        int vx, vy;
    } cases[] = {
        {"no wave, ship moved right", 0, 1, {{-1, 0}, {-1, 0}, {-1, 0}}, 100, 0},
        {"no wave, ship moved left", 0, -1, {{-1, 0}, {-1, 0}, {-1, 0}}, -100, 0},
        {"aliens but no wave", 0, 1, {{130, 140}, {-1, 0}, {-1, 0}}, 100, 0},
        {"wave with no live alien", 1, -1, {{-1, 0}, {-1, 0}, {-1, 0}}, -100, 0},
        {"one alien", 1, 1, {{130, 140}, {-1, 0}, {-1, 0}}, 60, 80},
        {"the nearer of two", 1, 1, {{400, 100}, {-1, 0}, {70, 60}}, -60, -80},
        {"behind the ship", 1, 1, {{-1, 0}, {40, 100}, {-1, 0}}, -100, 0},
        {"an alien on the start point is skipped", 1, 1, {{100, 100}, {100, 150}, {-1, 0}}, 0, 100},
        {"only an alien on the start point", 1, -1, {{100, 100}, {-1, 0}, {-1, 0}}, -100, 0},
    };
    for (const Case &c : cases) {
        WeaponsClear();
        SpriteReset();
        waveActive = c.wave;
        playerDirX = c.dirX;
        for (int j = 0; j < ALIEN_COUNT; j++)
            aliens[j].x = -1;
        for (int j = 0; j < 3; j++) {
            aliens[j].x = c.alien[j].x;
            aliens[j].y = c.alien[j].y;
        }
        // The direction arguments are the same in every case, yet the expected fallback changes
        // sign with playerDirX. Without a target the heading thus comes from the ship's last
        // movement, not from the arguments.
        WeaponCreate(100, 100, 1, -1, WEAPON_HOMER);
        EXPECT_EQ(weapons[0]->vx, c.vx) << c.name;
        EXPECT_EQ(weapons[0]->vy, c.vy) << c.name;
        // The fine position is kept in hundredths of a pixel: 100 * 100 = 10000.
        EXPECT_EQ(weapons[0]->xFine, 10000);
        EXPECT_EQ(weapons[0]->yFine, 10000);
    }
}

TEST_F(WeaponTest, HomerKeepsItsHeadingInHundredthsAndFliesThroughWalls)
{
    waveActive = 1;
    aliens[0].x = 150;
    aliens[0].y = 150;   // len 70: heading (71, 71), 7.1 pixels a step on each axis
    WeaponCreate(100, 100, 1, 0, WEAPON_HOMER);
    // The room is filled only after creation. Setting every byte makes each cell non-zero whatever
    // the width of its elements.
    memset(roomMap, 1, sizeof roomMap);
    aliens[0].x = 100;   // the alien moves away; the Homer does not turn
    aliens[0].y = 400;
    struct Case {
        // Fractions must add up between steps: ten steps of 7.1 reach 171, whereas dropping the
        // fraction each time would give 170. What is shown is cut to whole pixels, so step 2 at
        // 114.2 appears as 114.
        int step, x, y;
    } cases[] = {{1, 107, 107}, {2, 114, 114}, {10, 171, 171}, {20, 242, 242}};
    int done = 0;
    for (const Case &c : cases) {
        for (; done < c.step; done++) {
            WeaponsMove();
            WeaponsCollide();
        }
        ASSERT_NE(weapons[0], nullptr) << "walls do not stop a Homer";
        EXPECT_EQ(SpriteOf(0).x, c.x) << "step " << c.step;
        EXPECT_EQ(SpriteOf(0).y, c.y) << "step " << c.step;
    }
    for (int step = 0; weapons[0] && step < 100; step++) {
        WeaponsMove();
        WeaponsCollide();
    }
    EXPECT_EQ(weapons[0], nullptr) << "the playfield edge ends it";
    EXPECT_EQ(TrailsInUse(), 0);
}

TEST_F(WeaponTest, HomerPuffsSmokeOnOneDrawInThree)
{
    // Replays the random sequence in advance to predict the puffs. Each step draws once, and a
    // draw divisible by 3 uses four more numbers for the puff. Any change in how many numbers
    // WeaponCreate or WeaponsMove draws shifts the sequence and breaks the prediction.
    srand(2024);
    int expected = 0;
    for (int step = 0; step < 12; step++)
        if (rand() % 3 == 0) {
            expected++;
            for (int i = 0; i < 4; i++)
                rand();
        }
    // Without at least one puff the loop over the debris would check nothing.
    ASSERT_GT(expected, 0);
    srand(2024);
    WeaponCreate(100, 100, 1, 0, WEAPON_HOMER);   // heading (100, 0)
    Steps(12);
    EXPECT_EQ(explosionCount, expected);
    for (int i = 0; i < expected; i++) {
        EXPECT_NE(explosions[i].vx, 0) << "debris, not an explosion";
        EXPECT_LT(explosions[i].vx, 0) << "smoke drifts left";
        // The Homer flies level at y 100, so the scatter of a puff is measured from there: 32 up
        // to 31 down.
        EXPECT_GE(explosions[i].y, 100 - 32);
        EXPECT_LE(explosions[i].y, 100 + 31);
    }
}

TEST_F(WeaponTest, BouncerIsPlacedTwoHundredFortyNineTimes)
{
    WeaponCreate(200, 150, 4, -4, WEAPON_BOUNCER);
    WeaponsMove();
    EXPECT_EQ(SpriteOf(0).x, 204);
    EXPECT_EQ(SpriteOf(0).y, 146);
    EXPECT_EQ(SpriteOf(0).type, SPRITE_TYPE_BOUNCER);

    WeaponsClear();
    SpriteReset();
    // With no speed the Bouncer stays where it is, which leaves age as the only thing that can end
    // it.
    WeaponCreate(200, 150, 0, 0, WEAPON_BOUNCER);
    Steps(249);
    ASSERT_NE(weapons[0], nullptr);
    EXPECT_EQ(weapons[0]->age, 249);
    // The handle is saved now because the weapon no longer exists after the next step. A type of
    // -1 then shows that the sprite slot is free.
    const int handle = weapons[0]->sprite;
    WeaponsMove();
    EXPECT_EQ(weapons[0], nullptr) << "gone in its 250th step";
    EXPECT_EQ(explosionCount, 0);
    EXPECT_EQ(sprites[handle - 1].type, -1);
}

TEST_F(WeaponTest, BouncerReboundsOnEachAxisLookingOneStepAhead)
{
    struct Case {
        const char *name;
        // The rebound looks at the position plus one step: 493 + 4 = 497 is past the right limit,
        // while 492 + 4 = 496 is still inside. Downwards 305 turns it and 304 does not. Each axis
        // is tried alone, so a wall met only by moving on both at once goes unnoticed.
        int x, y, vx, vy;
        int solidCell;   // -1: open room
        int wantVx, wantVy;
    } cases[] = {
        {"open room", 100, 100, 4, 4, -1, 4, 4},
        {"right edge", 493, 200, 4, 4, -1, -4, 4},
        {"bottom right corner: both axes", 493, 301, 4, 4, -1, -4, -4},
        {"top left corner: both axes", 3, 3, -4, -4, -1, 4, 4},
        {"exactly at the edge is inside", 492, 300, 4, 4, -1, 4, 4},
        {"wall cell to the right", 302, 100, 4, 4, 16 * 3 + 10, -4, 4},
        {"wall cell below", 100, 110, 4, 4, 16 * 4 + 3, 4, -4},
        {"only the diagonal cell: no rebound", 302, 110, 4, 4, 16 * 4 + 10, 4, 4},
    };
    for (const Case &c : cases) {
        WeaponsClear();
        SpriteReset();
        memset(roomMap, 0, sizeof roomMap);
        if (c.solidCell >= 0)
            roomMap[c.solidCell] = 1;
        WeaponCreate(c.x, c.y, c.vx, c.vy, WEAPON_BOUNCER);
        // Called without a move before it, so the case tests the given position itself. Colliding
        // changes only the speed; x stays as created.
        WeaponsCollide();
        ASSERT_NE(weapons[0], nullptr) << c.name;
        EXPECT_EQ(weapons[0]->vx, c.wantVx) << c.name;
        EXPECT_EQ(weapons[0]->vy, c.wantVy) << c.name;
        EXPECT_EQ(weapons[0]->x, c.x) << c.name;
    }
    // Off the field it is removed, not bounced.
    WeaponsClear();
    WeaponCreate(500, 100, 4, 4, WEAPON_BOUNCER);
    WeaponsCollide();
    EXPECT_EQ(weapons[0], nullptr);
}

TEST_F(WeaponTest, OnlyTheMaceSurvivesARoomChange)
{
    // Relies on the kinds being consecutive from WEAPON_BULLET. They fill the slots in that order,
    // which is why a slot number can be compared with a kind below.
    for (int kind = WEAPON_BULLET; kind <= WEAPON_BOUNCER; kind++)
        WeaponCreate(100, 100, 1, 1, kind);
    EXPECT_EQ(TrailsInUse(), 3);
    WeaponsRoomChange();
    for (int slot = 0; slot < WEAPON_SLOTS; slot++)
        EXPECT_EQ(weapons[slot] != nullptr, slot == WEAPON_MACE) << slot;
    EXPECT_EQ(TrailsInUse(), 1);
    EXPECT_EQ(TestSpritesInUse(), 1 + 8) << "the Mace and its chain";
}

TEST_F(WeaponTest, OnlyARocketExplodesWhenEnded)
{
    for (int kind = WEAPON_BULLET; kind <= WEAPON_BOUNCER; kind++) {
        WeaponsClear();
        SpriteReset();
        ExplosionsInit();
        WeaponCreate(100, 120, 1, 1, kind);
        // The return value is 0 for each kind, so it reports that the weapon was ended and not
        // whether an explosion followed.
        EXPECT_EQ(WeaponExplode(0), 0);
        EXPECT_EQ(weapons[0], nullptr) << kind;
        EXPECT_EQ(explosionCount, kind == WEAPON_ROCKET ? 1 : 0) << kind;
        EXPECT_EQ(TestSpritesInUse(), explosionCount) << kind;
        EXPECT_EQ(TrailsInUse(), 0) << kind;
    }
}

TEST_F(WeaponTest, FortyFirstWeaponIsRefusedWithTheMessage)
{
    MinesFill(WEAPON_SLOTS);
    Weapon *before[WEAPON_SLOTS];
    // Copies the pointers, not the weapons. The comparison later proves that the same objects sit
    // in the same slots, but not that their fields are unchanged.
    memcpy(before, weapons, sizeof before);
    const int spritesBefore = TestSpritesInUse();
    const int launches = soundRequests[SOUND_LAUNCH];

    testing::internal::CaptureStdout();
    EXPECT_EQ(WeaponCreate(100, 100, 1, 0, WEAPON_ROCKET), -1);
    EXPECT_EQ(WeaponCreate(100, 100, 6, 0, WEAPON_BULLET), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "PRKL! Weaponit loppu!\nPRKL! Weaponit loppu!\n");
    EXPECT_EQ(memcmp(before, weapons, sizeof before), 0);
    EXPECT_EQ(TestSpritesInUse(), spritesBefore);
    // The Rocket would bring a trail, a sprite and a sound. None may remain from a refused call,
    // which would otherwise leave them with no weapon to release them.
    EXPECT_EQ(TrailsInUse(), 0);
    EXPECT_EQ(soundRequests[SOUND_LAUNCH], launches);
}

TEST_F(WeaponTest, FailedAllocationLeavesTheSlotEmpty)
{
    weaponAllocate = AllocateNothing;
    const int launches = soundRequests[SOUND_LAUNCH];
    testing::internal::CaptureStdout();
    EXPECT_EQ(WeaponCreate(100, 100, 1, 0, WEAPON_ROCKET), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "PRKL! Muisti loppu!\n");
    EXPECT_EQ(weapons[0], nullptr);
    EXPECT_EQ(TestSpritesInUse(), 0);
    EXPECT_EQ(TrailsInUse(), 0);
    EXPECT_EQ(soundRequests[SOUND_LAUNCH], launches);

    weaponAllocate = defaultAllocate;
    // The same call now succeeds in slot 0, which shows that the failure did not leave the slot
    // blocked.
    EXPECT_EQ(WeaponCreate(100, 100, 1, 0, WEAPON_ROCKET), 0);
    EXPECT_NE(weapons[0], nullptr);
}

// The Shield has a name and a count but no row of properties, so it never becomes an object;
// kinds and slots outside the tables are refused the same way and change nothing.
TEST_F(WeaponTest, ShieldAndKindsOutsideTheTableNeverBecomeObjects)
{
    // The casts give the braced list a single element type; enumerators mixed with plain integers
    // would not compile in this loop.
    for (int kind : {static_cast<int>(WEAPON_SHIELD), -1, static_cast<int>(WEAPON_KIND_COUNT), 1000,
                     INT_MIN}) {
        EXPECT_EQ(WeaponCreate(100, 100, 1, 0, kind), -1) << kind;
        EXPECT_EQ(weapons[0], nullptr);
        EXPECT_EQ(TestSpritesInUse(), 0);
    }
    // The Shield is missing from this list on purpose of the rule: it can be selected, although it
    // cannot be created.
    for (int kind : {-1, static_cast<int>(WEAPON_KIND_COUNT), INT_MAX}) {
        EXPECT_EQ(WeaponSelect(kind), -1) << kind;
        EXPECT_EQ(currentWeapon, WEAPON_ROCKET);
    }
    for (int slot : {WEAPON_SLOTS, -1, INT_MIN})
        EXPECT_EQ(WeaponRemove(slot), -1) << slot;
}

TEST_F(WeaponTest, BouncerSalvoFliesOffDiagonally)
{
    WeaponSelect(WEAPON_BOUNCER);
    WeaponFireSpecial(100, 100, 1, -1);
    // One shot releases all four diagonals in this fixed order, whatever direction is passed in.
    // The order matters when the table is nearly full, since the first ones get the free slots.
    const int want[4][2] = {{4, 4}, {-4, 4}, {4, -4}, {-4, -4}};
    for (int i = 0; i < 4; i++) {
        ASSERT_NE(weapons[i], nullptr);
        EXPECT_EQ(weapons[i]->kind, WEAPON_BOUNCER);
        EXPECT_EQ(weapons[i]->vx, want[i][0]) << i;
        EXPECT_EQ(weapons[i]->vy, want[i][1]) << i;
        EXPECT_EQ(weapons[i]->x, 100);
    }
    EXPECT_EQ(weapons[4], nullptr);
    EXPECT_EQ(ammo[WEAPON_BOUNCER], 4) << "one salvo is one count";
}

TEST_F(WeaponTest, SalvoIntoTwoFreeSlotsMakesTwoAndCountsOnce)
{
    MinesFill(WEAPON_SLOTS - 2);
    WeaponSelect(WEAPON_BOUNCER);
    testing::internal::CaptureStdout();
    WeaponFireSpecial(100, 100, 1, 0);
    // Slots 38 and 39 take the first two Bouncers. The other two are each refused with their own
    // message, and the count still drops once, from 5 to 4.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "PRKL! Weaponit loppu!\nPRKL! Weaponit loppu!\n");
    ASSERT_NE(weapons[38], nullptr);
    ASSERT_NE(weapons[39], nullptr);
    EXPECT_EQ(weapons[38]->vx, 4);
    EXPECT_EQ(weapons[38]->vy, 4);
    EXPECT_EQ(weapons[39]->vx, -4);
    EXPECT_EQ(weapons[39]->vy, 4);
    EXPECT_EQ(ammo[WEAPON_BOUNCER], 4);
}

TEST_F(WeaponTest, FiringTakesOneFromTheCountUntilNoneIsLeft)
{
    WeaponSelect(WEAPON_ROCKET);
    WeaponFireSpecial(128, 224, -1, 1);
    ASSERT_NE(weapons[0], nullptr);
    EXPECT_EQ(weapons[0]->kind, WEAPON_ROCKET);
    EXPECT_EQ(weapons[0]->dirX, -1);
    EXPECT_EQ(weapons[0]->dirY, 1);
    EXPECT_EQ(weapons[0]->frame, 1);
    EXPECT_EQ(ammo[WEAPON_ROCKET], 19);

    // With the table full the count still goes down.
    WeaponsClear();
    MinesFill(WEAPON_SLOTS);
    testing::internal::CaptureStdout();
    WeaponFireSpecial(128, 224, 1, 1);
    // The text is thrown away, but the call is needed: the capture must be closed before another
    // can start.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ammo[WEAPON_ROCKET], 18);

    WeaponsClear();
    WeaponSelect(WEAPON_HOMER);
    // One shot takes the count to 0. The second must release nothing and must not push the count
    // below zero.
    ammo[WEAPON_HOMER] = 1;
    WeaponFireSpecial(128, 224, 1, 1);
    WeaponFireSpecial(128, 224, 1, 1);
    EXPECT_EQ(ammo[WEAPON_HOMER], 0);
    EXPECT_NE(weapons[0], nullptr);
    EXPECT_EQ(weapons[1], nullptr) << "nothing left to release";

    // These kinds can be selected but start with a count of 0. Firing them changes nothing and
    // does not switch to another weapon.
    for (int kind : {WEAPON_MINE, WEAPON_SHIELD, WEAPON_MACE}) {
        WeaponsClear();
        WeaponSelect(kind);
        WeaponFireSpecial(128, 224, 1, 1);
        EXPECT_EQ(weapons[0], nullptr) << kind;
        EXPECT_EQ(ammo[kind], 0) << kind;
        EXPECT_EQ(currentWeapon, kind);
    }
}

// The status area must read exactly as the two lines typed with the built-in font.
void ExpectStatusLines(const char *label, const char *counts)
{
    BITMAP *want = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    clear_to_color(want, makecol(0, 0, 0));
    textout_ex(want, font, label, 8, 330, makecol(255, 255, 255), makecol(0, 0, 0));
    textout_ex(want, font, counts, 8, 350, makecol(255, 255, 255), makecol(0, 0, 0));
    int differing = 0;
    for (int y = PLAYFIELD_HEIGHT; y < SCREEN_HEIGHT; y++)
        for (int x = 0; x < SCREEN_WIDTH; x++)
            differing += getpixel(want, x, y) != getpixel(screen, x, y);
    // Checked once on the sum, so a wrong line gives a single failure instead of one for every
    // pixel.
    EXPECT_EQ(differing, 0) << "'" << label << "' / '" << counts << "'";
    destroy_bitmap(want);
}

TEST_F(WeaponTest, StatusLinesShowTheLabelAndBothCounts)
{
    clear_to_color(screen, makecol(0, 0, 0));
    struct Case {
        // The left number is the current count, the right one the starting count, each padded to
        // two characters: a Homer count of 3 reads " 3 ->  5". Labels are padded to seven
        // characters so that each covers the one before.
        int kind, count;
        const char *label, *counts;
    } cases[] = {
        {WEAPON_BOUNCER, 5, "Bouncer", " 5 ->  5"},
        {WEAPON_ROCKET, 20, "Rocket ", "20 -> 20"},
        {WEAPON_HOMER, 3, " Homer ", " 3 ->  5"},
        {WEAPON_MINE, 0, " Mine  ", " 0 ->  0"},
        {WEAPON_SHIELD, 0, "Shield ", " 0 ->  0"},
        {WEAPON_MACE, 0, " Mace  ", " 0 ->  0"},
        {WEAPON_BULLET, -1, "Bullet ", "-1 -> -1"},
    };
    // Drawn one over the other: each must cover the previous text completely.
    for (const Case &c : cases) {
        // The count is set first because WeaponSelect draws the lines from it.
        ammo[c.kind] = c.count;
        EXPECT_EQ(WeaponSelect(c.kind), 0);
        EXPECT_STREQ(weaponNames[c.kind], c.label);
        ExpectStatusLines(c.label, c.counts);
    }
    WeaponSelect(WEAPON_ROCKET);
    WeaponFireSpecial(100, 100, 1, 0);
    // Nothing is selected after the shot, so firing itself has to redraw the count: 20 from the
    // table above becomes 19.
    ExpectStatusLines("Rocket ", "19 -> 20");
}

}  // namespace
