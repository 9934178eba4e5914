// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/input.h"
#include "shell/game.h"
#include "tests/fixture.h"

namespace {

// The game loop with --low-cpu's idle hook, against a clock that moves only when the hook sleeps:
// a sleep of exactly the ticks it is given must keep every step on time and a frame after each.
class IdleLoopTest : public HeadlessTest {
protected:
    static inline std::vector<long> *asked;
    static inline int stallAtCall;   // the idle call during which the machine stalls 100 ticks
    std::vector<long> askedTicks;

    static void IdleSleep(long ticks)
    {
        asked->push_back(ticks);
        testClockNow += ticks > 0 ? ticks : 0;
        if (static_cast<int>(asked->size()) == stallAtCall)
            testClockNow += 100;
    }

    void SetUp() override
    {
        HeadlessTest::SetUp();
        asked = &askedTicks;
        gameIdleHook = IdleSleep;
    }
    void TearDown() override { gameIdleHook = nullptr; }

    // Plays until the quit key is seen at poll `quitAt`; returns the timing lines.
    std::string Play(int quitAt)
    {
        int polls = 0;
        testKeyHook = [&polls, quitAt] { key[KEY_ESC] = ++polls >= quitAt; };
        testing::internal::CaptureStdout();
        GamePlay();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(IdleLoopTest, SleepingUntilDueKeepsFiftyStepsAndFramesPerSecond)
{
    stallAtCall = 0;
    const std::string out = Play(100);
    // Step n runs at tick 2n - 1; the quit seen in step 100 ends the game at tick 199.
    EXPECT_EQ(out, "100 game \"frames\" in 1.99 seconds: 50 fps\n"
                   "100 frames in 1.99 seconds: 50 fps\n");
    // One sleep before the first step, then one after each frame, each until the next step.
    ASSERT_EQ(askedTicks.size(), 100u);
    EXPECT_EQ(askedTicks[0], 1);
    for (size_t i = 1; i < askedTicks.size(); i++)
        ASSERT_EQ(askedTicks[i], 2) << "sleep " << i;
}

// A stall during a sleep is caught up as without the option: the due steps back to back, one
// frame, and no sleep until the loop has caught up.
TEST_F(IdleLoopTest, StallIsCaughtUpWithoutSleepingInBetween)
{
    stallAtCall = 10;
    const std::string out = Play(100);
    // Nine steps with their frames, the tenth sleep of 2 ticks stalls 100 more: 51 steps run back
    // to back with one frame after them, then one step and frame per sleep up to step 100.
    EXPECT_EQ(out, "100 game \"frames\" in 1.99 seconds: 50 fps\n"
                   "50 frames in 1.99 seconds: 25 fps\n");
    EXPECT_EQ(askedTicks.size(), 50u) << "a sleep before the first step and after each frame but the last";
    for (long ticks : askedTicks)
        EXPECT_GE(ticks, 1) << "the hook ran while a step was due";
}

// The idle sleep, given the ticks until the next step is due: one sleep to the edge of the due
// tick, counted from the clock's last reading, nothing once due. The waits' passes nap what they
// are given (the menu's and the pause's 10 ms only with --low-cpu), then poll.
class InputSleepTest : public HeadlessTest {
protected:
    static inline std::string *trace;
    static inline std::vector<timespec> *deadlines;
    std::string events;
    std::vector<timespec> asked;

    static void Sleep(unsigned ms) { *trace += "s" + std::to_string(ms) + " "; }
    static void SleepUntil(const timespec *deadline) { deadlines->push_back(*deadline); }

    void SetUp() override
    {
        HeadlessTest::SetUp();
        trace = &events;
        deadlines = &asked;
        inputSleepHook = Sleep;
        clockSleepUntilHook = SleepUntil;
        testKeyHook = [this] { events += "p "; };
    }
    void TearDown() override { clockSleepUntilHook = sleepUntilSystem; }

    static inline void (*const sleepUntilSystem)(const timespec *) = clockSleepUntilHook;
};

long long Ns(const timespec &t)
{
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

TEST_F(InputSleepTest, IdleSleepsToTheDueTicksEdgeAndTheWaitsNapBeforeTheirPoll)
{
    // The edge the last reading's tick began on, found from a sleep of one tick.
    ClockTicks();
    InputIdle(1);
    ASSERT_EQ(asked.size(), 1u);
    const long long edge = Ns(asked[0]) - CLOCK_TICK_NS;
    const long cases[] = {-50, -1, 0, 1, 2, 3, 101};
    for (long ticks : cases) {
        asked.clear();
        InputIdle(ticks);
        if (ticks <= 0) {
            EXPECT_TRUE(asked.empty()) << ticks << " ticks until due: no sleep once due";
            continue;
        }
        ASSERT_EQ(asked.size(), 1u) << ticks << " ticks until due";
        EXPECT_EQ(Ns(asked[0]) - edge, ticks * CLOCK_TICK_NS) << ticks << " ticks until due";
        EXPECT_LT(asked[0].tv_nsec, 1000000000L);
    }
    EXPECT_TRUE(events.empty()) << "no nap in milliseconds: " << events;
    for (int lowCpu : {0, 1}) {
        inputLowCpu = lowCpu;
        events.clear();
        InputWaitPoll();
        EXPECT_EQ(events, lowCpu ? "s10 p " : "p ") << "low-cpu " << lowCpu;
    }
    events.clear();
    InputWaitPass(0);
    InputWaitPass(10);
    EXPECT_EQ(events, "p s10 p ");
}

// The real sleep wakes on the due tick, never in the tick before it.
TEST_F(InputSleepTest, RealSleepWakesInTheDueTick)
{
    clockSleepUntilHook = sleepUntilSystem;
    for (long ticks : {1L, 2L}) {
        const clock_t before = ClockTicks();
        InputIdle(ticks);
        EXPECT_GE(ClockTicks(), before + ticks) << ticks << " ticks";
    }
}

}   // namespace
