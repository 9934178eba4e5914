// SPDX-License-Identifier: MIT
// Alien waves and their bullets: spawning, path flying, limits, and aimed shots.
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "effects/explosion.h"
#include "rooms/alienbullets.h"
#include "rooms/aliens.h"
#include "rooms/room.h"
#include "rooms/roomscript.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "tests/fixture.h"

namespace {

class AliensTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        SpecialsClear(0);
        for (int i = 0; i < ALIEN_BULLET_COUNT; i++)
            AlienBulletRemove(i);
        HeadlessTest::SetUp();
        for (AlienBullet &b : alienBullets)
            b.sprite = -1;
        ExplosionsInit();
        memset(roomMap, 0, sizeof roomMap);
        playerX = 256;
        playerY = 0;
    }
    void TearDown() override
    {
        SpecialsClear(0);
        for (int i = 0; i < ALIEN_BULLET_COUNT; i++)
            AlienBulletRemove(i);
    }
};

class AlienBulletsTest : public AliensTest {};

// Gives every slot a path step that holds still for ever, so a spawned alien stays put.
void SlotsHoldStill()
{
    for (Alien &a : aliens) {
        a.timer = 1 << 20;
        a.dx = 0;
        a.dy = 0;
    }
}

// Steps the wave until slot i holds an alien; false if none came.
bool StepUntilAlive(int i, int maxSteps = 20000)
{
    for (int step = 0; step < maxSteps; step++) {
        AliensUpdate();
        if (aliens[i].x != -1)
            return true;
    }
    return false;
}

int SpritesOfType(int type)
{
    int count = 0;
    for (const Sprite &s : sprites)
        count += s.type == type;
    return count;
}

int BulletsInFlight()
{
    int count = 0;
    for (const AlienBullet &b : alienBullets)
        count += b.sprite > 0;
    return count;
}

}  // namespace

// ---- Waves ----

TEST_F(AliensTest, WaveDrawsItsSpriteTypeThenItsPath)
{
    for (int edge = SPAWN_BOTTOM; edge <= SPAWN_RIGHT; edge++) {
        srand(edge);
        const int first = rand(), second = rand();
        srand(edge);
        EXPECT_EQ(WaveStart(edge, 4, 2, 5), 0);
        EXPECT_EQ(waveActive, 1);
        EXPECT_EQ(waveSpriteType, SPRITE_TYPE_ALIEN_1 + (first & 3));
        EXPECT_EQ(wavePath, 4 * (edge - SPAWN_BOTTOM) + (second & 3));
        for (const Alien &a : aliens) {
            EXPECT_EQ(a.x, -1);
            EXPECT_EQ(a.timer, 0);
            EXPECT_EQ(a.pathPos, -1);
        }
        SpecialsClear(0);
    }
}

TEST_F(AliensTest, WaveRefusesEdgesAndCellRangesItCannotUse)
{
    struct Case {
        int edge, first, end;
    } bad[] = {{127, 2, 5}, {132, 2, 5}, {0, 2, 5}, {128, 5, 5}, {128, 6, 5}, {128, -1, 3},
               {128, 2, 17}};
    for (const Case &c : bad) {
        EXPECT_NE(WaveStart(c.edge, 4, c.first, c.end), 0) << c.edge << " " << c.first << " " << c.end;
        EXPECT_EQ(waveActive, 0);
    }
    // The widest range an edge has, all sixteen cells, is accepted.
    EXPECT_EQ(WaveStart(SPAWN_BOTTOM, 4, 0, 16), 0);
}

TEST_F(AliensTest, AliensAppearAlongTheirRoomsEdge)
{
    struct Case {
        const char *room;
        int edge, limit, first, end;
        std::set<std::pair<int, int>> seen;
    } cases[] = {
        {"1", SPAWN_BOTTOM, 4, 4, 11, {{128, 288}, {160, 288}, {192, 288}, {224, 288}, {256, 288}, {288, 288}, {320, 288}}},
        {"5", SPAWN_LEFT, 6, 2, 5, {{0, 64}, {0, 96}, {0, 128}}},
        // Cells 10 to 13 lie below the playfield: those aliens vanish in their first step.
        {"8", SPAWN_RIGHT, 6, 4, 14, {{480, 128}, {480, 160}, {480, 192}, {480, 224}, {480, 256}, {480, 288}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("room ") + c.room);
        srand(5);
        WaveStart(c.edge, c.limit, c.first, c.end);
        SlotsHoldStill();
        std::set<std::pair<int, int>> seen;
        for (int step = 0; step < 20000; step++) {
            AliensUpdate();
            for (int i = 0; i < ALIEN_COUNT; i++)
                if (aliens[i].x != -1) {
                    seen.insert({aliens[i].x, aliens[i].y});
                    AlienKill(i);
                }
        }
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(explosionCount, 0);
        SpecialsClear(0);
    }
}

TEST_F(AliensTest, SpawnOffTheFieldVanishesSilentlyButIntoAWallExplodes)
{
    // The same seed gives both runs the same draws, so they spawn at the same steps.
    struct Case {
        int cell;
        bool wall;
    } cases[] = {{9, true}, {12, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        memset(roomMap, 0, sizeof roomMap);
        if (c.wall)
            roomMap[16 * 9 + 15] = 1;
        ExplosionsInit();
        srand(11);
        WaveStart(SPAWN_RIGHT, 1, c.cell, c.cell + 1);
        SlotsHoldStill();
        for (int step = 0; step < 3000; step++) {
            AliensUpdate();
            EXPECT_EQ(alienCount, 0);
            EXPECT_EQ(aliens[0].x, -1);
        }
        if (c.wall) {
            EXPECT_GT(explosionCount, 0);
            EXPECT_EQ(explosions[0].x, 480);
            EXPECT_EQ(explosions[0].y, 288);
        } else {
            EXPECT_EQ(explosionCount, 0);
        }
        EXPECT_EQ(SpritesOfType(waveSpriteType), 0);
        SpecialsClear(0);
    }
}

TEST_F(AliensTest, AlienExplodesWhereItsFirstMoveMeetsAWall)
{
    // Spawned at (0, 96) it touches only cell (0, 3); path 9's first move up-right reaches (1, 2).
    roomMap[16 * 2 + 1] = 1;
    srand(2);
    WaveStart(SPAWN_LEFT, 1, 3, 4);
    wavePath = 9;
    for (int step = 0; step < 20000 && explosionCount == 0; step++)
        AliensUpdate();
    ASSERT_EQ(explosionCount, 1);
    EXPECT_EQ(explosions[0].x, 1);
    EXPECT_EQ(explosions[0].y, 95);
    EXPECT_EQ(alienCount, 0);
    EXPECT_EQ(aliens[0].x, -1);
}

TEST_F(AliensTest, WaveLimitBoundsTheLivingNotTheSpawned)
{
    srand(8);
    WaveStart(SPAWN_BOTTOM, 4, 4, 11);
    SlotsHoldStill();
    int most = 0;
    for (int step = 0; step < 10000; step++) {
        AliensUpdate();
        most = std::max(most, alienCount);
        for (int i = 4; i < ALIEN_COUNT; i++)
            ASSERT_EQ(aliens[i].x, -1);
    }
    EXPECT_EQ(most, 4);
    AlienKill(1);
    EXPECT_EQ(alienCount, 3);
    AlienKill(1);   // already free
    EXPECT_EQ(alienCount, 3);
    ASSERT_TRUE(StepUntilAlive(1));
    EXPECT_EQ(alienCount, 4);
    for (int i = 0; i < 4; i++)
        EXPECT_NE(aliens[i].x, -1);
}

TEST_F(AliensTest, NewcomerFliesOnWithTheSlotsPathStep)
{
    srand(4);
    WaveStart(SPAWN_LEFT, 1, 5, 6);
    wavePath = 9;
    ASSERT_TRUE(StepUntilAlive(0));
    EXPECT_EQ(aliens[0].timer, 64);
    for (int step = 0; step < 10; step++)
        AliensUpdate();
    const Alien before = aliens[0];
    AlienKill(0);
    ASSERT_TRUE(StepUntilAlive(0));
    EXPECT_EQ(aliens[0].timer, before.timer - 1);
    EXPECT_EQ(aliens[0].dx, before.dx);
    EXPECT_EQ(aliens[0].dy, before.dy);
    EXPECT_EQ(aliens[0].pathPos, before.pathPos);
    EXPECT_EQ(aliens[0].x, 0 + before.dx);
    EXPECT_EQ(aliens[0].y, 160 + before.dy);
}

TEST_F(AliensTest, PathNineArchesThenFiresFromWhereItStood)
{
    srand(6);
    WaveStart(SPAWN_LEFT, 1, 5, 6);
    wavePath = 9;
    playerX = 330;
    playerY = 160;
    ASSERT_TRUE(StepUntilAlive(0));
    // Game step 1 of the alien's life has run; record each step's move from here.
    int x = 0, y = 160, anim = aliens[0].anim - 1;
    for (int step = 1; step <= 131; step++) {
        if (step > 1)
            AliensUpdate();
        SCOPED_TRACE("step " + std::to_string(step));
        const Alien &a = aliens[0];
        ASSERT_NE(a.x, -1);
        const int wantDy = step <= 65 || step == 131 ? -1 : 1;
        EXPECT_EQ(a.x - x, 1);
        EXPECT_EQ(a.y - y, wantDy);
        EXPECT_EQ(a.anim, (anim + 1) & 15);
        EXPECT_EQ(sprites[a.sprite - 1].frame, a.anim / 4);
        EXPECT_EQ(BulletsInFlight(), step == 131 ? 1 : 0);
        x = a.x;
        y = a.y;
        anim = a.anim;
    }
    // The shot left from (130, 160), the alien's place before step 131, and already moved once.
    const AlienBullet &b = alienBullets[0];
    EXPECT_EQ(b.vx, 400);
    EXPECT_EQ(b.vy, 0);
    EXPECT_EQ(b.xFine - b.vx, 100 * 130);
    EXPECT_EQ(b.yFine - b.vy, 100 * 160);
    EXPECT_EQ(sprites[b.sprite - 1].x, 134);
}

TEST_F(AliensTest, RandomStepLastsThirtyThreeToNinetySixSteps)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        srand(seed);
        WaveStart(SPAWN_BOTTOM, 1, 5, 6);
        wavePath = 0;
        ASSERT_TRUE(StepUntilAlive(0));
        int steps = 1;
        while (aliens[0].dx == 0 && steps < 200) {
            AliensUpdate();
            steps++;
        }
        // The step that loaded the next path step is not part of the random one.
        steps--;
        EXPECT_GE(steps, 33);
        EXPECT_LE(steps, 96);
        EXPECT_EQ(aliens[0].y, 288 - steps - 1);
        SpecialsClear(0);
    }
}

// The spawn chance, pinned through a replayed seed: every alien is removed right after its first
// step, so each of 25,600 steps decides a spawn on its own. A chance of 3 in 256 makes about 300.
TEST_F(AliensTest, SpawnChanceIsThreeInTwoHundredFiftySixPerStep)
{
    srand(2024);
    WaveStart(SPAWN_BOTTOM, 8, 4, 11);
    std::vector<int> firstSpawns;
    int spawns = 0;
    for (int step = 1; step <= 25600; step++) {
        AliensUpdate();
        for (int i = 0; i < ALIEN_COUNT; i++) {
            if (aliens[i].x == -1)
                continue;
            spawns++;
            if (firstSpawns.size() < 8)
                firstSpawns.push_back(step);
            AlienKill(i);
        }
    }
    EXPECT_EQ(spawns, 297);
    EXPECT_NEAR(spawns, 300, 45) << "not the 3-in-256 chance";
    EXPECT_EQ(firstSpawns, (std::vector<int>{36, 169, 256, 258, 479, 776, 942, 1010}));
}

// Where each path's alien flies, from one spawn cell of the path's edge (the bottom edge for the
// top-edge paths, whose own edge loses them in their first step), in a room without walls and
// from a replayed seed for the random steps. Counted in the alien's game steps from its spawn:
// how often it fires and from where the first time, and its last step on the playfield.
// Worked out from the scripts: path 1 climbs 113 steps from y 288 and its loop comes back to its
// column at y 224 after 313 steps; path 3's sweeps cancel out 200 pixels up; paths 9, 11 and 12
// fire 130, 196 and -130 pixels along their row; path 8 dashes 99 pixels and bobs 272 more.
// Paths 4 to 7 fly path 0's script and 12 to 15 one script, so their rows match.
TEST_F(AliensTest, EveryPathFliesItsOwnCourse)
{
    struct Course {
        int fires, fireStep, fireX, fireY;
        int lastStep, lastX, lastY;
        bool operator==(const Course &) const = default;
    };
    const Course courses[ALIEN_PATH_COUNT] = {
        // fires, first shot: step, x, y; last step on the field, x, y
        {2, 197, 224, 191, 486, 226, 0},    // path 0, from (224, 288)
        {1, 314, 224, 224, 425, 224, 0},    // path 1
        {8, 35, 224, 254, 288, 240, 0},     // path 2
        {1, 201, 224, 88, 288, 113, 0},     // path 3
        {2, 197, 224, 191, 486, 226, 0},    // path 4
        {2, 197, 224, 191, 486, 226, 0},    // path 5
        {2, 197, 224, 191, 486, 226, 0},    // path 6
        {2, 197, 224, 191, 486, 226, 0},    // path 7
        {1, 306, 371, 96, 414, 480, 103},   // path 8, from (0, 96)
        {3, 131, 130, 96, 480, 480, 56},    // path 9
        {1, 313, 176, 96, 662, 480, 96},    // path 10
        {2, 197, 196, 96, 480, 480, 119},   // path 11
        {3, 131, 350, 96, 480, 0, 56},      // path 12, from (480, 96)
        {3, 131, 350, 96, 480, 0, 56},      // path 13
        {3, 131, 350, 96, 480, 0, 56},      // path 14
        {3, 131, 350, 96, 480, 0, 56},      // path 15
    };
    for (int path = 0; path < ALIEN_PATH_COUNT; path++) {
        SCOPED_TRACE("path " + std::to_string(path));
        const int edge = path < 8 ? SPAWN_BOTTOM : path < 12 ? SPAWN_LEFT : SPAWN_RIGHT;
        const int cell = edge == SPAWN_BOTTOM ? 7 : 3;
        SpecialsClear(0);
        srand(77);
        WaveStart(edge, 1, cell, cell + 1);
        wavePath = path;
        ASSERT_TRUE(StepUntilAlive(0));
        Course got{};
        int x = aliens[0].x - aliens[0].dx, y = aliens[0].y - aliens[0].dy;
        for (int step = 1; step < 3000; step++) {
            if (step > 1)
                AliensUpdate();
            if (BulletsInFlight() > 0) {
                // A shot leaves from where the alien stood before the step's move.
                if (got.fires++ == 0) {
                    got.fireStep = step;
                    got.fireX = x;
                    got.fireY = y;
                }
                for (int i = 0; i < ALIEN_BULLET_COUNT; i++)
                    AlienBulletRemove(i);
            }
            if (aliens[0].x == -1)
                break;
            x = aliens[0].x;
            y = aliens[0].y;
            got.lastStep = step;
            got.lastX = x;
            got.lastY = y;
        }
        const Course &want = courses[path];
        EXPECT_TRUE(got == want) << "fires " << got.fires << ", first at step " << got.fireStep
                                 << " from (" << got.fireX << ", " << got.fireY << "); last step "
                                 << got.lastStep << " at (" << got.lastX << ", " << got.lastY << ")";
    }
}

// ---- Bullets ----

TEST_F(AlienBulletsTest, SpeedIsTheAimScaledToFourHundredths)
{
    struct Case {
        int toX, toY, vx, vy;
    } cases[] = {
        {200, 100, 400, 0}, {100, 50, 0, -400}, {103, 104, 240, 320}, {97, 96, -240, -320},
        {101, 101, 400, 400},   // length sqrt(2) truncates to 1: the fastest a bullet goes
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.toX) + "," + std::to_string(c.toY));
        ASSERT_EQ(AlienBulletFire(100, 100, c.toX, c.toY), 1);
        const AlienBullet &b = alienBullets[0];
        EXPECT_EQ(b.vx, c.vx);
        EXPECT_EQ(b.vy, c.vy);
        for (int step = 1; step <= 5; step++) {
            AlienBulletsUpdate();
            ASSERT_GT(b.sprite, 0);
            EXPECT_EQ(b.xFine, 10000 + step * c.vx);
            EXPECT_EQ(b.yFine, 10000 + step * c.vy);
            EXPECT_EQ(b.x, b.xFine / 100);
            EXPECT_EQ(b.y, b.yFine / 100);
            EXPECT_EQ(sprites[b.sprite - 1].x, b.x);
            EXPECT_EQ(sprites[b.sprite - 1].y, b.y);
        }
        AlienBulletRemove(0);
    }
}

TEST_F(AlienBulletsTest, FirstMoveIntoAWallOrOverTheEdgeEndsItUndrawn)
{
    roomMap[16 * 3 + 3] = 1;
    struct Case {
        int x, y, toX, toY;
    } cases[] = {{80, 100, 300, 100}, {0, 100, -50, 100}, {200, 304, 200, 400}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        ASSERT_EQ(AlienBulletFire(c.x, c.y, c.toX, c.toY), 1);
        const int handle = alienBullets[0].sprite;
        EXPECT_EQ(sprites[handle - 1].moved, 0);
        AlienBulletsUpdate();
        EXPECT_EQ(alienBullets[0].sprite, -1);
        EXPECT_EQ(sprites[handle - 1].moved, 0);
        EXPECT_EQ(SpritesOfType(SPRITE_TYPE_BOUNCER), 0);
    }
}

TEST_F(AlienBulletsTest, LessThanAPixelLeftOfZeroIsStillOnTheField)
{
    // Aimed 1 across and 100 down: vx = -4, so xFine passes -99..-1 for 24 steps.
    ASSERT_EQ(AlienBulletFire(0, 100, -1, 200), 1);
    const AlienBullet &b = alienBullets[0];
    ASSERT_EQ(b.vx, -4);
    for (int step = 1; step <= 24; step++) {
        AlienBulletsUpdate();
        ASSERT_GT(b.sprite, 0) << "step " << step;
        EXPECT_EQ(b.x, 0);
    }
    AlienBulletsUpdate();
    EXPECT_EQ(b.xFine, -100);
    EXPECT_EQ(b.sprite, -1);
}

TEST_F(AlienBulletsTest, SeventeenthBulletIsReportedAndNotFired)
{
    for (int i = 0; i < ALIEN_BULLET_COUNT; i++)
        ASSERT_EQ(AlienBulletFire(100, 100, 300, 100), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(AlienBulletFire(100, 100, 300, 100), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "could not create alien bullet!\n");
    EXPECT_EQ(SpritesOfType(SPRITE_TYPE_BOUNCER), ALIEN_BULLET_COUNT);
    // One that ends frees its slot for the next.
    AlienBulletRemove(7);
    EXPECT_EQ(AlienBulletFire(100, 100, 300, 100), 1);
    EXPECT_GT(alienBullets[7].sprite, 0);
}

TEST_F(AlienBulletsTest, AnAlienOnTheShipsCornerHoldsFire)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(AlienBulletFire(50, 60, 50, 60), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(BulletsInFlight(), 0);
    EXPECT_EQ(SpritesOfType(SPRITE_TYPE_BOUNCER), 0);
}

TEST_F(AlienBulletsTest, LeavingTheRoomRemovesEveryBullet)
{
    WaveStart(SPAWN_BOTTOM, 4, 4, 11);
    for (int i = 0; i < 5; i++)
        AlienBulletFire(100 + 10 * i, 100, 300, 200);
    AliensUpdate();
    ASSERT_EQ(BulletsInFlight(), 5);
    SpecialsClear(1);
    EXPECT_EQ(BulletsInFlight(), 0);
    EXPECT_EQ(SpritesOfType(SPRITE_TYPE_BOUNCER), 0);
    // The next room's first step has none to move.
    specialsCursor = 25;   // room 2's list
    SpecialsParse(2, roomMap);
    SpecialsUpdate(2);
    EXPECT_EQ(BulletsInFlight(), 0);
}
