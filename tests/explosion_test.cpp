// SPDX-License-Identifier: MIT
#include "effects/explosion.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sprite/sprite.h"
#include "tests/fixture.h"

namespace {

// Each test starts from an empty effects table, plays known pieces through it and compares the
// table with the sprites they own. Explosions and debris share the array explosions and are told
// apart by vx: zero marks an explosion, any other value debris. ExplosionsUpdate does its work on
// one call in three, so most checks count in ticks of three calls. Random values are checked by
// seeding rand, recording the numbers, then seeding again before the call under test.
class ExplosionTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        SpriteReset();
        ExplosionsInit();
        // ExplosionsInit leaves the divider alone, so it is zeroed here; otherwise the three calls
        // in Tick would not end on a working one.
        explosionTick = 0;
    }
    // One working call of ExplosionsUpdate: three game steps.
    static void Tick()
    {
        for (int i = 0; i < 3; i++)
            ExplosionsUpdate();
    }
    // Handles count from 1, so handle 1 is sprites[0]. Ask only for a live slot: a freed one can
    // hold -1, which would index before the array.
    static const Sprite &SpriteOf(int slot) { return sprites[explosions[slot].sprite - 1]; }
    // Turns the piece in slot into debris at a known place and speed.
    static void DebrisSet(int slot, int x, int y, int vx, int vy)
    {
        explosions[slot].x = x;
        explosions[slot].y = y;
        // Must not be 0, or the piece would be handled as an explosion. Both speeds are in
        // thousandths of a pixel per tick.
        explosions[slot].vx = vx;
        explosions[slot].vy = vy;
        explosions[slot].frame = 0;
    }
};

TEST_F(ExplosionTest, SineAndCosineTablesHoldTheShortPiValues)
{
    // 64 steps make a full turn and 65536 stands for 1. Index 8 is 45 degrees: 0.70711 * 65536 =
    // 46340.95, cut to 46340. The short pi puts index 16 just under a quarter turn, so its sine is
    // cut to 65535 and not 65536.
    struct Case {
        const int *table;
        int index, value;
    } cases[] = {
        {cosTable, 0, 65536},  {sinTable, 0, 0},       {sinTable, 1, 6423},   {cosTable, 1, 65220},
        {sinTable, 8, 46340},  {cosTable, 8, 46340},   {sinTable, 16, 65535}, {cosTable, 16, 0},
        {sinTable, 32, 0},     {cosTable, 32, -65535}, {sinTable, 48, -65535}, {cosTable, 48, 0},
        {sinTable, 63, -6423}, {cosTable, 63, 65220},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.table[c.index], c.value) << (c.table == sinTable ? "sin" : "cos") << c.index;

    int sinCopy[ANGLE_STEPS], cosCopy[ANGLE_STEPS];
    memcpy(sinCopy, sinTable, sizeof sinCopy);
    memcpy(cosCopy, cosTable, sizeof cosCopy);
    // Wiping both tables first shows that ExplosionsInit computes them afresh and does not rely on
    // what they held.
    memset(sinTable, 0x55, sizeof sinCopy);
    memset(cosTable, 0x55, sizeof cosCopy);
    ExplosionsInit();
    EXPECT_EQ(memcmp(sinCopy, sinTable, sizeof sinCopy), 0) << "rebuilt identically";
    EXPECT_EQ(memcmp(cosCopy, cosTable, sizeof cosCopy), 0);
}

TEST_F(ExplosionTest, InitEmptiesTheTableButKeepsTheTickDivider)
{
    ExplosionCreate(100, 100, 0);
    DebrisCreate(100, 100, 32, 1);
    ExplosionsUpdate();
    ExplosionsUpdate();   // the divider now stands at 2

    SpriteReset();        // as a new game does before it empties the effects table
    ExplosionsInit();
    EXPECT_EQ(explosionCount, 0);
    for (const Explosion &e : explosions)
        EXPECT_EQ(e.sprite, -1);

    ExplosionCreate(200, 100, 1);
    ExplosionsUpdate();   // third call since the divider was last 0: a working tick
    EXPECT_EQ(explosionTick, 0);
    EXPECT_EQ(SpriteOf(0).x, 200) << "the explosion was shown on this call";
}

TEST_F(ExplosionTest, OnlyEveryThirdCallWorks)
{
    ExplosionCreate(100, 100, 1);
    ExplosionsUpdate();
    ExplosionsUpdate();
    EXPECT_EQ(SpriteOf(0).x, -1);
    EXPECT_EQ(explosions[0].frame, 1);
    ExplosionsUpdate();
    EXPECT_EQ(SpriteOf(0).x, 100);
    EXPECT_EQ(explosions[0].frame, 2);
}

TEST_F(ExplosionTest, ExplosionShowsThreeFramesThenIsFreed)
{
    // start, then per tick: the frame shown (0: not shown yet), or -1 when the slot is freed.
    struct Case {
        int start;
        // Frames of 0 and below are waiting time. Start -2 passes -2, -1 and 0 unseen, shows 1, 2
        // and 3, and is freed on tick 7. Entries after the -1 are not read, since the loop breaks
        // there.
        int shown[7];
    } cases[] = {
        {0, {0, 1, 2, 3, -1}},
        {-2, {0, 0, 0, 1, 2, 3, -1}},
        {2, {2, 3, -1}},
    };
    for (const Case &c : cases) {
        SpriteReset();
        ExplosionsInit();
        ExplosionCreate(64, 96, c.start);
        // Kept aside because freeing the slot overwrites its handle, and the sprite must still be
        // looked up afterwards.
        const int handle = explosions[0].sprite;
        for (int tick = 0; tick < 7; tick++) {
            Tick();
            const int want = c.shown[tick];
            if (want == -1) {
                EXPECT_LE(explosions[0].sprite, 0) << "start " << c.start << " tick " << tick + 1;
                EXPECT_EQ(explosionCount, 0);
                EXPECT_EQ(sprites[handle - 1].type, -1) << "its sprite went back to the table";
                break;
            }
            ASSERT_GT(explosions[0].sprite, 0) << "start " << c.start << " tick " << tick + 1;
            if (want == 0) {
                EXPECT_EQ(SpriteOf(0).x, -1) << "start " << c.start << " tick " << tick + 1;
            } else {
                EXPECT_EQ(SpriteOf(0).frame, want) << "start " << c.start << " tick " << tick + 1;
                EXPECT_EQ(SpriteOf(0).x, 64);
                EXPECT_EQ(SpriteOf(0).y, 96);
            }
        }
    }
}

TEST_F(ExplosionTest, ExplosionPartlyOffTheFieldIsFreedUnseen)
{
    struct Case {
        // An explosion is 32 pixels square on a 512 by 320 field, so its corner must lie within
        // 0..480 and 0..288; 481 + 32 = 513 is one pixel too far.
        int x, y;
    } cases[] = {{481, 100}, {-1, 100}, {100, 289}, {100, -1}, {600, 600}};
    for (const Case &c : cases) {
        SpriteReset();
        ExplosionsInit();
        ExplosionCreate(c.x, c.y, 0);
        const int handle = explosions[0].sprite;
        Tick();
        // Frame 0 is still waiting time, so leaving the field has no effect until the second tick.
        EXPECT_GT(explosions[0].sprite, 0) << "waits one tick first";
        Tick();
        EXPECT_LE(explosions[0].sprite, 0) << c.x << "," << c.y;
        EXPECT_EQ(explosionCount, 0);
        EXPECT_EQ(sprites[handle - 1].moved, 0) << "never placed: " << c.x << "," << c.y;
    }
    // Wholly inside at the edges: shown.
    SpriteReset();
    ExplosionsInit();
    ExplosionCreate(480, 288, 0);
    Tick();
    Tick();
    EXPECT_EQ(SpriteOf(0).x, 480);
}

TEST_F(ExplosionTest, DebrisFallsUnderGravityAndAlternatesFrames)
{
    DebrisCreate(0, 0, 1, 1);
    DebrisSet(0, 200, 200, 2500, -12000);
    // Speeds are those from before each tick; vy grows by 1500 per tick.
    struct Step {
        // The fraction is dropped at each tick and not carried over: vx 2500 gives 2 pixels every
        // time. Going up, -12000, -10500, -9000, -7500 and -6000 give 12, 10, 9, 7 and 6 pixels.
        int x, y, frame;
    } steps[] = {{202, 188, 0}, {204, 178, 1}, {206, 169, 0}, {208, 162, 1}, {210, 156, 0}};
    for (const Step &s : steps) {
        Tick();
        EXPECT_EQ(explosions[0].x, s.x);
        EXPECT_EQ(explosions[0].y, s.y);
        EXPECT_EQ(SpriteOf(0).x, s.x);
        EXPECT_EQ(SpriteOf(0).y, s.y);
        EXPECT_EQ(SpriteOf(0).frame, s.frame);
    }
    EXPECT_EQ(explosions[0].vy, -12000 + 5 * 1500);

    // Leftward speeds truncate toward zero, as do the upward ones.
    DebrisSet(0, 200, 200, -2500, -1500);
    Tick();
    EXPECT_EQ(explosions[0].x, 198);
    EXPECT_EQ(explosions[0].y, 199);
}

TEST_F(ExplosionTest, DebrisSlowerThanOnePixelMovesOnlyVertically)
{
    for (int vx : {-999, -500, -1, 1, 999}) {
        SpriteReset();
        ExplosionsInit();
        DebrisCreate(0, 0, 1, 1);
        DebrisSet(0, 100, 150, vx, -5000);
        for (int tick = 0; tick < 4; tick++)
            Tick();
        EXPECT_EQ(explosions[0].x, 100) << vx;
        EXPECT_EQ(explosions[0].y, 150 - 5 - 3 - 2) << vx;   // -5000, -3500, -2000, -500
        // What keeps it debris is the stored vx, not the whole pixels it moves; vx / 1000 is 0 for
        // all five speeds.
        EXPECT_GT(explosions[0].sprite, 0) << "still debris, still live";
    }
}

TEST_F(ExplosionTest, DebrisIsFreedOnLeavingTheFieldAnyEdge)
{
    struct Case {
        // After one tick the pieces would stand at (201, -5), (201, 305), (-3, 99) and (499, 99);
        // each is freed on that same tick.
        int x, y, vx, vy;
    } cases[] = {
        {200, 5, 1000, -10000},   // up across the top edge
        {200, 300, 1000, 5000},   // down across the bottom
        {2, 100, -5000, -1000},   // out on the left
        {494, 100, 5000, -1000},  // out on the right
    };
    for (const Case &c : cases) {
        SpriteReset();
        ExplosionsInit();
        DebrisCreate(0, 0, 1, 1);
        DebrisSet(0, c.x, c.y, c.vx, c.vy);
        const int handle = explosions[0].sprite;
        Tick();
        EXPECT_EQ(explosions[0].sprite, -1) << c.x << "," << c.y;
        EXPECT_EQ(explosionCount, 0);
        EXPECT_EQ(sprites[handle - 1].type, -1);
    }
}

TEST_F(ExplosionTest, DebrisDrawsFourNumbersInOrder)
{
    struct Case {
        int x, y, spread, power;
    } cases[] = {{100, 80, 32, 0}, {300, 200, 32, 1}, {50, 60, 1, 1}, {10, 20, 5, 2}};
    for (const Case &c : cases) {
        SpriteReset();
        ExplosionsInit();
        srand(1234 + c.power);
        // The draws are, in order, for x, y, vy and vx; the fifth shows where the sequence must
        // stand after the call.
        const int64_t r1 = rand(), r2 = rand(), r3 = rand(), r4 = rand();
        const int64_t after = rand();
        srand(1234 + c.power);
        DebrisCreate(c.x, c.y, c.spread, c.power);
        const Explosion &e = explosions[0];
        // Power 1 gives 20000: vy lies in -20000..-10001 and vx in -10000..9999. A vx that comes
        // out as 0 is stored as 1, so the formula below holds for the other draws.
        const int64_t range = (c.power + 1) * 10000;
        EXPECT_EQ(e.x, c.x - c.spread + r1 % (2 * c.spread));
        EXPECT_EQ(e.y, c.y - c.spread + r2 % (2 * c.spread));
        EXPECT_EQ(e.vy, r3 % 10000 - range);
        EXPECT_EQ(e.vx, r4 % range - 10000);
        EXPECT_EQ(e.frame, 0);
        EXPECT_EQ(sprites[e.sprite - 1].type, SPRITE_TYPE_DEBRIS);
        EXPECT_EQ(explosionCount, 1);
        EXPECT_EQ(rand(), after) << "exactly four draws";
    }
}

TEST_F(ExplosionTest, DebrisSpeedRangesByPower)
{
    srand(99);
    for (int i = 0; i < 500; i++) {
        // Emptied each round, as two pieces a round would soon fill the 128 slots.
        SpriteReset();
        ExplosionsInit();
        DebrisCreate(100, 100, 32, 0);
        DebrisCreate(100, 100, 32, 1);
        const Explosion &smoke = explosions[0], &shower = explosions[1];
        ASSERT_GE(smoke.vy, -10000);
        ASSERT_LE(smoke.vy, -1);
        ASSERT_GE(smoke.vx, -10000);
        ASSERT_LE(smoke.vx, -1) << "smoke always drifts left";
        ASSERT_GE(shower.vy, -20000);
        ASSERT_LE(shower.vy, -10001);
        ASSERT_GE(shower.vx, -10000);
        ASSERT_LE(shower.vx, 9999);
        ASSERT_NE(shower.vx, 0);
        ASSERT_GE(smoke.x, 68);
        ASSERT_LE(smoke.x, 131);
    }
}

// A throw drawn as vx = 0 would read as an explosion; it must stay debris.
TEST_F(ExplosionTest, DebrisDrawnWithNoSidewaysSpeedStaysDebris)
{
    unsigned seed = 0;
    for (unsigned s = 1; s < 50000000 && !seed; s++) {
        srand(s);
        // These three throw away the draws for x, y and vy. The fourth is for vx, and 10000 -
        // 10000 gives 0; about one seed in 20000 does so.
        rand();
        rand();
        rand();
        if (rand() % 20000 == 10000)
            seed = s;
    }
    ASSERT_NE(seed, 0u) << "no seed draws vx = 0";
    srand(seed);
    DebrisCreate(200, 200, 1, 1);
    EXPECT_EQ(explosions[0].vx, 1) << "stored as one thousandth";
    const int x = explosions[0].x, y = explosions[0].y;
    Tick();
    EXPECT_EQ(explosions[0].x, x);
    EXPECT_LT(explosions[0].y, y) << "thrown up like any other piece";
    EXPECT_EQ(SpriteOf(0).frame, 0);
    Tick();
    EXPECT_EQ(SpriteOf(0).frame, 1);
    // Even at vy -20000 a piece rises just 140 pixels, so from about y 200 it cannot leave by the
    // top; 40 more ticks give it time to fall out of the bottom.
    for (int tick = 0; tick < 40 && explosions[0].sprite > 0; tick++)
        Tick();
    EXPECT_EQ(explosions[0].sprite, -1) << "falls out of the field";
    EXPECT_EQ(explosions[0].x, x);
}

TEST_F(ExplosionTest, FullTableDropsRequestsWithTheExactMessage)
{
    for (int i = 0; i < EXPLOSION_COUNT; i++)
        ASSERT_EQ(ExplosionCreate(i, 10, 0), 0);
    ASSERT_EQ(explosionCount, 128);
    const int spritesBefore = TestSpritesInUse();
    Explosion before[EXPLOSION_COUNT];
    memcpy(before, explosions, sizeof before);

    srand(7);
    // A look at the first number of seed 7. Seeding again puts the sequence back, so a draw made
    // by the refused calls would show.
    const int next = rand();
    srand(7);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ExplosionCreate(5, 5, 0), 1);
    // The two report differently: a refused explosion returns 1, a refused piece of debris 0.
    // Between them they print a single line.
    EXPECT_EQ(DebrisCreate(5, 5, 32, 1), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Perkele, r\xE4j\xE4hdykset loppu! (count=128)\n");
    // One byte for each 0xE4 gives 40; the same letters in UTF-8 would take two bytes each and
    // give 42.
    ASSERT_EQ(out.size(), 40u);
    EXPECT_EQ(static_cast<unsigned char>(out[10]), 0xE4);
    EXPECT_EQ(static_cast<unsigned char>(out[12]), 0xE4);

    EXPECT_EQ(memcmp(before, explosions, sizeof before), 0);
    EXPECT_EQ(explosionCount, 128);
    EXPECT_EQ(TestSpritesInUse(), spritesBefore);
    EXPECT_EQ(rand(), next) << "a dropped piece draws nothing";

    // A freed slot is taken again, the lowest first.
    ExplosionRemove(40);
    ExplosionRemove(3);
    EXPECT_EQ(explosionCount, 126);
    ExplosionCreate(1, 2, 0);
    EXPECT_EQ(explosions[3].x, 1);
    EXPECT_LE(explosions[40].sprite, 0);
}

TEST_F(ExplosionTest, BurstScattersFourExplosionsInGrowingSquares)
{
    srand(4321);
    // 64 bits wide because the first draw is multiplied by i - 1 below, which can overflow an int.
    int64_t r[4][3];
    for (auto &draw : r)
        for (int64_t &v : draw)
            v = rand();
    srand(4321);
    ExplosionBurst(200, 150);
    ASSERT_EQ(explosionCount, 4);
    for (int i = 1; i <= 4; i++) {
        const Explosion &e = explosions[i - 1];
        const int64_t r1 = r[i - 1][0], r2 = r[i - 1][1], r3 = r[i - 1][2];
        // The offset runs from -8 * i to 8 * i - 1: -8..7 for the first explosion, -32..31 for the
        // fourth.
        EXPECT_EQ(e.x, 200 + r3 % (16 * i) - 8 * i) << i;
        EXPECT_EQ(e.y, 150 + r2 % (16 * i) - 8 * i) << i;
        // The delay is 0, 1 or 2 extra ticks.
        EXPECT_EQ(e.frame, -(((i - 1) * r1) % 3)) << i;
        EXPECT_EQ(e.vx, 0);
        EXPECT_EQ(sprites[e.sprite - 1].type, SPRITE_TYPE_EXPLOSION);
    }
    EXPECT_EQ(explosions[0].frame, 0) << "the first starts at once";
}

TEST_F(ExplosionTest, BigExplosionCoversItsSquareAndShowersDebris)
{
    srand(777);
    int64_t r[31][3];
    for (auto &draw : r)
        for (int64_t &v : draw)
            v = rand();
    srand(777);
    ExplosionBig(100, 60);
    EXPECT_EQ(explosionCount, 63);
    for (int i = 1; i <= 31; i++) {
        const Explosion &e = explosions[i - 1];
        EXPECT_EQ(e.vx, 0);
        EXPECT_EQ(e.x, 100 + r[i - 1][2] % 64) << i;
        EXPECT_EQ(e.y, 60 + r[i - 1][1] % 64) << i;
        // Starts are spread over 0 to -9, so the explosions do not all appear together.
        EXPECT_EQ(e.frame, -(((i - 1) * r[i - 1][0]) % 10)) << i;
    }
    for (int i = 31; i < 63; i++) {
        const Explosion &e = explosions[i];
        EXPECT_NE(e.vx, 0) << i;
        EXPECT_GE(e.x, 100);
        EXPECT_LE(e.x, 163);
        EXPECT_GE(e.y, 60);
        EXPECT_LE(e.y, 123);
        EXPECT_LE(e.vy, -10001) << "thrown with power 1";
        EXPECT_EQ(sprites[e.sprite - 1].type, SPRITE_TYPE_DEBRIS);
    }
}

}  // namespace
