// SPDX-License-Identifier: MIT
#include "weapons/trail.h"

#include <cstring>

#include "sprite/sprite.h"
#include "tests/fixture.h"

namespace {

// Push n stands at a place of its own, so a wrong ring index shows as a wrong position.
int PushX(int n) { return 3 * n; }
// Falls while PushX rises, so swapped coordinates show too: push 7 stands at (21, 993). For the
// pushes used here neither value is -1, the x that marks a hidden segment.
int PushY(int n) { return 1000 - n; }

class TrailTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        // The trail and sprite tables are global and outlive a test, so every slot is emptied
        // first; the tests count on the first TrailCreate returning slot 0.
        HeadlessTest::SetUp();
        for (int i = 0; i < TRAIL_COUNT; i++)
            TrailFree(i);
        SpriteReset();
    }
    void TearDown() override
    {
        for (int i = 0; i < TRAIL_COUNT; i++)
            TrailFree(i);
    }
    // Both ends are included, and numbering goes on across calls: 1 to 14 and then 15 to 15 is the
    // same as 1 to 15.
    static void PushMany(int trail, int from, int to)
    {
        for (int n = from; n <= to; n++)
            TrailPush(trail, PushX(n), PushY(n));
    }
    // Sprite ids count from one, hence the - 1. Keep j below the trail's count, since the segments
    // beyond it hold SPRITE_NONE and name no sprite.
    static const Sprite &Segment(int trail, int j) { return sprites[trails[trail].segments[j] - 1]; }
};

TEST_F(TrailTest, SeventeenthTrailIsRefusedAndNoneIsHarmless)
{
    for (int i = 0; i < TRAIL_COUNT; i++)
        ASSERT_EQ(TrailCreate(1, 2, 0), i) << "lowest free slot";
    const int spritesBefore = TestSpritesInUse();
    Trail before[TRAIL_COUNT];
    // The whole table is copied, so the memcmp below catches a refused call that changes any slot,
    // not just the last.
    memcpy(before, trails, sizeof before);

    EXPECT_EQ(TrailCreate(8, 2, 1), TRAIL_NONE);
    EXPECT_EQ(TrailPush(TRAIL_NONE, 10, 10), 1);
    EXPECT_EQ(TrailFree(TRAIL_NONE), 0);
    EXPECT_EQ(TestSpritesInUse(), spritesBefore) << "no sprite made for a refused trail";
    EXPECT_EQ(memcmp(before, trails, sizeof before), 0);

    TrailFree(5);
    EXPECT_EQ(TrailCreate(4, 2, 0), 5) << "a freed slot is handed out again";
}

TEST_F(TrailTest, RocketTrailGrowsWithDescendingFrames)
{
    // After this many pushes, segment j stands at push (pushes - 2j) with frame 7 - j.
    struct Case {
        // Segment j needs 2j + 1 pushes, so shown is (pushes + 1) / 2 rounded down, at most 4: 6
        // pushes show 3 segments, 7 show 4.
        int pushes, shown;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {5, 3}, {6, 3}, {7, 4}, {20, 4}};
    for (const Case &c : cases) {
        SpriteReset();
        // Creation takes the lowest free slot, so the previous case's trail has to go before slot
        // 0 can be handed out again.
        TrailFree(0);
        const int t = TrailCreate(4, 2, 0);
        ASSERT_EQ(t, 0);
        PushMany(t, 1, c.pushes);
        TrailsDraw();
        for (int j = 0; j < 4; j++) {
            if (j < c.shown) {
                const int n = c.pushes - 2 * j;
                EXPECT_EQ(Segment(t, j).x, PushX(n)) << c.pushes << " pushes, segment " << j;
                EXPECT_EQ(Segment(t, j).y, PushY(n)) << c.pushes << " pushes, segment " << j;
                EXPECT_EQ(Segment(t, j).frame, 7 - j);
            } else {
                EXPECT_EQ(Segment(t, j).x, -1) << c.pushes << " pushes, segment " << j << " hidden";
            }
        }
        for (int j = 4; j < TRAIL_SEGMENTS; j++)
            EXPECT_EQ(trails[t].segments[j], SPRITE_NONE);
    }
}

TEST_F(TrailTest, AscendingTrailShowsFramesZeroToSevenFromTheNewest)
{
    // With 1 as the last argument frames count up from the newest segment; with 0, as in the test
    // above, they count down.
    const int t = TrailCreate(8, 2, 1);
    PushMany(t, 1, 14);
    TrailsDraw();
    EXPECT_EQ(Segment(t, 7).x, -1) << "the last segment shows only at push 15";
    PushMany(t, 15, 15);
    TrailsDraw();
    for (int j = 0; j < 8; j++) {
        EXPECT_EQ(Segment(t, j).frame, j);
        EXPECT_EQ(Segment(t, j).x, PushX(15 - 2 * j));
        EXPECT_EQ(Segment(t, j).y, PushY(15 - 2 * j));
    }
}

TEST_F(TrailTest, RingWrapKeepsEverySegmentOnItsPosition)
{
    // (count - 1) * spacing stays below 64; the counts of pushes straddle the wrap.
    struct Case {
        // The tightest case is 8 segments spaced 9: segment 7 lies 63 pushes back, so after 64
        // pushes it stands at push 1, the oldest entry still in the ring.
        int count, spacing, pushes;
    } cases[] = {{8, 2, 64}, {8, 2, 65}, {8, 2, 70}, {8, 9, 64}, {8, 9, 100}, {3, 31, 130}, {8, 1, 200}};
    for (const Case &c : cases) {
        SpriteReset();
        TrailFree(0);
        const int t = TrailCreate(c.count, c.spacing, 1);
        PushMany(t, 1, c.pushes);
        TrailsDraw();
        for (int j = 0; j < c.count; j++) {
            const int n = c.pushes - c.spacing * j;
            EXPECT_EQ(Segment(t, j).x, PushX(n))
                << "spacing " << c.spacing << ", " << c.pushes << " pushes, segment " << j;
            EXPECT_EQ(Segment(t, j).y, PushY(n));
        }
        EXPECT_GE(trails[t].head, 0);
        EXPECT_LT(trails[t].head, TRAIL_HISTORY);
    }
}

TEST_F(TrailTest, RecreatedTrailForgetsTheOldPositions)
{
    const int t = TrailCreate(2, 2, 1);
    // Five pushes leave old positions in the ring. The new life makes only two, while segment 1
    // needs a third, so a stale entry would show as an x other than -1.
    PushMany(t, 1, 5);
    TrailFree(t);
    ASSERT_EQ(TrailCreate(2, 2, 1), t);
    TrailPush(t, 400, 100);
    TrailPush(t, 402, 100);
    TrailsDraw();
    EXPECT_EQ(Segment(t, 0).x, 402);
    EXPECT_EQ(Segment(t, 1).x, -1) << "two pushes back is an entry of the old life";
}

TEST_F(TrailTest, RecordedMinusOneLeavesTheSegmentWhereItWas)
{
    const int t = TrailCreate(1, 2, 1);
    TrailPush(t, 50, 60);
    TrailsDraw();
    // An x of -1 counts as no position, so the draw skips the whole entry: y stays 60 and does not
    // become 77.
    TrailPush(t, -1, 77);
    TrailsDraw();
    EXPECT_EQ(Segment(t, 0).x, 50);
    EXPECT_EQ(Segment(t, 0).y, 60);
}

TEST_F(TrailTest, FreeReturnsEverySegmentSpriteAndFreeingTwiceIsHarmless)
{
    const int before = TestSpritesInUse();
    const int t = TrailCreate(8, 2, 1);
    EXPECT_EQ(TestSpritesInUse(), before + 8);
    for (int j = 0; j < 8; j++)
        EXPECT_EQ(sprites[trails[t].segments[j] - 1].type, SPRITE_TYPE_TRAIL);
    PushMany(t, 1, 2);
    TrailsDraw();
    EXPECT_EQ(TrailFree(t), 0);
    EXPECT_EQ(TestSpritesInUse(), before);
    EXPECT_EQ(trails[t].inUse, 0);
    for (int segment : trails[t].segments)
        EXPECT_EQ(segment, SPRITE_NONE);

    // A second free, as a new game does for every slot, must not free someone else's sprite.
    const int other = SpriteCreate(SPRITE_TYPE_SHIP);
    // The first free set the segments to SPRITE_NONE, so this one has no id left to release, even
    // if the ship was given one the trail used to hold.
    EXPECT_EQ(TrailFree(t), 0);
    EXPECT_EQ(sprites[other - 1].type, SPRITE_TYPE_SHIP);
}

TEST_F(TrailTest, DrawSkipsFreeTrails)
{
    const int a = TrailCreate(1, 2, 1);
    const int b = TrailCreate(1, 2, 1);
    TrailPush(a, 10, 10);
    TrailPush(b, 20, 20);
    // The id is kept before the free, which wipes it from the trail. Nothing was drawn until then,
    // so an x of 10 could only come from drawing the freed trail.
    const int aSegment = trails[a].segments[0];
    TrailFree(a);
    TrailsDraw();
    EXPECT_EQ(sprites[aSegment - 1].x, -1);
    EXPECT_EQ(Segment(b, 0).x, 20);
}

}  // namespace
