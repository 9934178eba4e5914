// SPDX-License-Identifier: MIT
#include "shell/game.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "effects/explosion.h"
#include "platform/input.h"
#include "platform/window.h"
#include "rooms/aliens.h"
#include "rooms/features.h"
#include "rooms/room.h"
#include "rooms/roomscript.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "tests/fixture.h"
#include "weapons/weapon.h"

namespace {

std::string Repeat(const std::string &s, int n)
{
    std::string out;
    for (int i = 0; i < n; i++)
        out += s;
    return out;
}

void Hold(int control, bool down)
{
    key[keyMap[control]] = down ? 1 : 0;
}

// Plays whole games against a scripted clock and key array, and records what the loop did as a
// trace: 'r' for a clock read, 'p' for a key poll (one per step, or one per pass of a pause
// wait), and 'F' where a frame was drawn since the previous event. Frames are seen through a
// marker sprite of the test's own that every poll moves one pixel: each drawn frame leaves the
// sprite's drawn position at the poll count of that moment.
class GameLoopTest : public HeadlessTest {
protected:
    static constexpr int RUNAWAY = 100000;

    std::function<void(int read)> onRead;   // sets testClockNow for read n (0 is the start)
    std::function<void(int poll)> onPoll;   // sets keys at poll n (the first poll is 1)
    std::string trace;
    int reads = 0;
    int polls = 0;
    int marker = 0;
    int lastDrawnX = -1;

    void SetUp() override
    {
        HeadlessTest::SetUp();
        onRead = nullptr;
        onPoll = nullptr;
        trace.clear();
        reads = polls = 0;
        marker = 0;
        lastDrawnX = -1;
        testClockHook = [this] { ClockRead(); };
        testKeyHook = [this] { Poll(); };
    }

    void FrameCheck()
    {
        if (marker > 0 && sprites[marker - 1].drawnX != lastDrawnX) {
            lastDrawnX = sprites[marker - 1].drawnX;
            trace += 'F';
        }
    }

    void ClockRead()
    {
        // The start reading comes after the sprite table was reset for the new game.
        if (reads == 0) {
            marker = SpriteCreate(SPRITE_TYPE_BULLET);
            SpriteMoveXY(marker, 0, 0, 0);
        }
        FrameCheck();
        trace += 'r';
        if (onRead)
            onRead(reads);
        if (++reads > RUNAWAY)
            throw std::runtime_error("the loop never ended");
    }

    void Poll()
    {
        FrameCheck();
        trace += 'p';
        ++polls;
        if (onPoll)
            onPoll(polls);
        SpriteMoveXY(marker, 0, polls, 0);
        if (polls > RUNAWAY)
            throw std::runtime_error("the loop never ended");
    }

    // Plays one game; returns what it printed.
    std::string Play()
    {
        testing::internal::CaptureStdout();
        try {
            GamePlay();
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what() << "; trace starts " << trace.substr(0, 200);
        }
        FrameCheck();
        return testing::internal::GetCapturedStdout();
    }
};

std::string TimingLines(int steps, int frames, const char *seconds, int stepRate, int frameRate)
{
    return std::to_string(steps) + " game \"frames\" in " + seconds + " seconds: " +
           std::to_string(stepRate) + " fps\n" + std::to_string(frames) + " frames in " + seconds +
           " seconds: " + std::to_string(frameRate) + " fps\n";
}

TEST_F(GameLoopTest, NoStepRunsUntilTheClockHasPassedTheStart)
{
    onRead = [](int read) { testClockNow = read < 4 ? 500 : 501; };
    onPoll = [](int) { Hold(CONTROL_QUIT, true); };
    const std::string out = Play();
    // Three passes read the start tick itself and do nothing; the fourth runs a step.
    EXPECT_EQ(trace, "r" "rrr" "rp" "r" "Fr");
    EXPECT_EQ(out, TimingLines(1, 1, "0.01", 100, 100));
}

// After a one-second stall the 50 due steps run back to back and a single frame follows, even
// when quit is pressed during the burst (at its first step, in the middle, at the last) and held.
TEST_F(GameLoopTest, StallRunsTheDueStepsBackToBackThenOneFrame)
{
    for (int quitAt : {1, 10, 50}) {
        SCOPED_TRACE(quitAt);
        SetUp();
        onRead = [](int read) { testClockNow = read == 0 ? 0 : 100; };
        onPoll = [quitAt](int poll) {
            if (poll >= quitAt)
                Hold(CONTROL_QUIT, true);
        };
        const std::string out = Play();
        EXPECT_EQ(trace, "r" + Repeat("rp", 50) + "r" "Fr");
        EXPECT_EQ(out, TimingLines(50, 1, "1.00", 50, 1));
    }
}

// A machine fast enough to read the clock every tick draws one frame after every step, wherever
// the raw clock stands: just below INT32_MAX, a 32-bit wrap, or the signed wrap of clock_t itself.
TEST_F(GameLoopTest, SteadyClockDrawsAFrameAfterEveryStepWhereverTheClockStarts)
{
    using Unsigned = std::make_unsigned_t<clock_t>;
    const Unsigned starts[] = {0, Unsigned{INT32_MAX} - 2, Unsigned{UINT32_MAX} - 2,
                               static_cast<Unsigned>(LONG_MAX) - 2};
    for (Unsigned start : starts) {
        SCOPED_TRACE(start);
        SetUp();
        onRead = [start](int read) { testClockNow = static_cast<clock_t>(start + Unsigned(read)); };
        onPoll = [](int poll) { Hold(CONTROL_QUIT, poll == 5); };
        const std::string out = Play();
        EXPECT_EQ(trace, "r" "rp" + Repeat("r" "Frp", 4) + "r" "Fr");
        EXPECT_EQ(out, TimingLines(5, 5, "0.11", 45, 45));
    }
}

// H is pressed during a 20-step catch-up burst (third step) and held. The burst finishes, one frame
// is drawn, and only then the game freezes: release, press again, release. While frozen 1000 ticks
// pass; afterwards the steps resume one at a time with no catch-up. Quit pressed during the pause
// is not read until the pause is over; the first step after it latches the still-held key.
TEST_F(GameLoopTest, PauseFreezesAfterTheNextFrameAndResumesWithoutCatchingUp)
{
    struct Case {
        const char *name;
        int quitFrom, quitTo;   // polls holding the quit key
        std::string afterPause;
        int steps, frames;
        const char *seconds;
        int stepRate;
    } cases[] = {
        {"quit after the pause", 31, 31, "rp" "r" "Frp" "r" "Fr", 22, 3, "10.46", 2},
        {"quit during the pause", 25, RUNAWAY, "rp" "r" "Fr", 21, 2, "10.44", 2},
    };
    // Polls 1..20 are the burst's steps; 21..29 are the pause's waits; then steps again.
    auto pauseHeld = [](int poll) { return (poll >= 3 && poll <= 23) || poll == 27 || poll == 28; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        clock_t pausedTicks = 0;
        onRead = [&pausedTicks](int read) { testClockNow = read == 0 ? 0 : 19 + read + pausedTicks; };
        onPoll = [&](int poll) {
            Hold(CONTROL_PAUSE, pauseHeld(poll));
            Hold(CONTROL_QUIT, poll >= c.quitFrom && poll <= c.quitTo);
            if (poll == 25)
                pausedTicks = 1000;
        };
        const std::string out = Play();
        EXPECT_EQ(trace, "r" + Repeat("rp", 20) + "r" "F" + Repeat("p", 9) + "r" + c.afterPause);
        EXPECT_EQ(out, TimingLines(c.steps, c.frames, c.seconds, c.stepRate, 0));
    }
}

// With --desktop, losing the focus pauses as H does: after the burst and its frame, asleep
// (each pass of the wait polls once and reads no clock), and the time away is not caught up.
TEST_F(GameLoopTest, LostFocusPausesAfterTheNextFrameAndResumesWithoutCatchingUp)
{
    gamePauseUnfocused = 1;
    clock_t awayTicks = 0;
    onRead = [&awayTicks](int read) { testClockNow = read == 0 ? 0 : 19 + read + awayTicks; };
    onPoll = [&](int poll) {
        if (poll == 3)
            WindowFocusOut();
        if (poll == 25) {
            awayTicks = 1000;
            WindowFocusIn();
        }
        Hold(CONTROL_QUIT, poll == 27);
    };
    const std::string out = Play();
    EXPECT_EQ(trace,
              "r" + Repeat("rp", 20) + "r" "F" + Repeat("p", 5) + "r" "rp" "r" "Frp" "r" "Fr");
    EXPECT_EQ(out, TimingLines(22, 3, "10.46", 2, 0));
}

// The close button ends a game as Esc does: the step (and its burst) runs out, its frame is drawn,
// the timing lines are printed. In a pause, whether the pause key's or the focus's, it ends the
// wait and the game with it.
TEST_F(GameLoopTest, CloseButtonEndsTheGameAsEscDoesEvenInAPause)
{
    struct Case {
        const char *name;
        int pauseFrom, pauseTo;   // polls holding H
        int closeAt;              // the poll at which the close button is pressed; 0: Esc instead
        bool focusLost;
        std::string trace;
    } cases[] = {
        {"Esc in the burst", 0, 0, 0, false, "r" + Repeat("rp", 20) + "r" "Fr"},
        {"close button in the burst", 0, 0, 10, false, "r" + Repeat("rp", 20) + "r" "Fr"},
        // The pause's three waits each look once more on the way out.
        {"close button in a pause", 3, 30, 24, false,
         "r" + Repeat("rp", 20) + "r" "F" + Repeat("p", 6) + "rr"},
        {"close button while away", 0, 0, 24, true,
         "r" + Repeat("rp", 20) + "r" "F" + Repeat("p", 4) + "rr"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gamePauseUnfocused = 1;
        onRead = [](int read) { testClockNow = read == 0 ? 0 : 19 + read; };
        onPoll = [&c](int poll) {
            Hold(CONTROL_PAUSE, poll >= c.pauseFrom && poll <= c.pauseTo);
            Hold(CONTROL_QUIT, c.closeAt == 0 && poll == 10);
            if (c.focusLost && poll == 3)
                WindowFocusOut();
            if (poll == c.closeAt)
                WindowCloseButton();
        };
        const std::string out = Play();
        EXPECT_EQ(trace, c.trace);
        EXPECT_EQ(out.substr(0, out.find(' ')), "20") << out;
        EXPECT_NE(out.find("\n1 frames in "), std::string::npos) << out;
    }
}

TEST(GameTiming, PrintsCountsSecondsAndTruncatedRates)
{
    struct Case {
        int steps, frames;
        clock_t elapsed;
        std::string printed;
    } cases[] = {
        {1500, 1480, 3000, TimingLines(1500, 1480, "30.00", 50, 49)},
        {0, 0, 0, TimingLines(0, 0, "0.00", 0, 0)},
        {7, 3, 0, TimingLines(7, 3, "0.00", 0, 0)},              // ended in the tick it began
        {1, 1, 5, TimingLines(1, 1, "0.05", 20, 20)},             // hundredths keep their zero
        {617, 600, 1234, TimingLines(617, 600, "12.34", 50, 48)},
        // Five and a half days: the count times 100 is past INT32_MAX.
        {25000000, 24000000, 50000000, TimingLines(25000000, 24000000, "500000.00", 50, 48)},
    };
    for (const Case &c : cases) {
        testing::internal::CaptureStdout();
        GameTimingPrint(c.steps, c.frames, c.elapsed);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.steps << " " << c.elapsed;
    }
}

class GameStepTest : public HeadlessTest {};

// The keys are polled once in a step, before the ship and the quit latch read them.
TEST_F(GameStepTest, PollsOnceAndReportsQuitPressedAtThatPoll)
{
    struct Case {
        int control;   // pressed by the step's own poll; -1: nothing
        int result;
        int facingLeft;   // the ship turns in the same step when Left comes with the poll
    } cases[] = {
        {-1, 0, 0}, {CONTROL_QUIT, 1, 0}, {CONTROL_PAUSE, 0, 0}, {CONTROL_LEFT, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        SetUp();
        GameStart();
        int polls = 0;
        testKeyHook = [&] {
            polls++;
            if (c.control >= 0)
                Hold(c.control, true);
        };
        EXPECT_EQ(GameStep(), c.result);
        EXPECT_EQ(polls, 1);
        EXPECT_EQ(playerFacingLeft, c.facingLeft);
    }
}

// A key the X server delivered before the step reads the keys moves the ship in that step: the
// events are taken in first, then the keys polled and read. A demo's step takes none in.
TEST_F(GameStepTest, PendingEventsAreTakenInBeforeTheKeysAreRead)
{
    static std::string calls;
    for (bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo step" : "live step");
        SetUp();
        GameStart();
        calls.clear();
        // The event the library's handling turns into a held key.
        inputEventsHook = [] {
            calls += "events ";
            Hold(CONTROL_RIGHT, true);
        };
        testKeyHook = [] { calls += "poll "; };
        const unsigned rightHeld = 1u << CONTROL_RIGHT;
        keyControlsSource = demo ? &rightHeld : nullptr;
        const int before = playerX;
        GameStep();
        EXPECT_EQ(calls, demo ? "poll " : "events poll ");
        EXPECT_EQ(playerX, before + 2) << "the press counts in this step";
        keyControlsSource = nullptr;
    }
}

TEST_F(GameStepTest, EveryGameStartsInRoomZeroWithFullAmmoAndTheRocket)
{
    GameStart();
    // Leave the first game somewhere else with spent ammo and another weapon.
    roomIndex = 5;
    for (int &a : ammo)
        a = 0;
    WeaponSelect(WEAPON_BOUNCER);
    GameStart();
    EXPECT_EQ(roomIndex, 0);
    EXPECT_EQ(currentWeapon, WEAPON_ROCKET);
    for (int i = 0; i < WEAPON_KIND_COUNT; i++)
        EXPECT_EQ(ammo[i], ammoStart[i]) << i;
    for (Weapon *w : weapons)
        EXPECT_EQ(w, nullptr);
}

int MacesLive()
{
    int count = 0;
    for (const Weapon *w : weapons)
        count += w && w->kind == WEAPON_MACE;
    return count;
}

// The ship over a pick-up takes the Mace in that same game step; one a cell away does not.
TEST_F(GameStepTest, OneStepOverAPickupGivesTheMace)
{
    struct Case {
        const char *where;
        int column;   // the ship starts at cell (4, 7) of room 0, on its floor
        bool taken;
    } cases[] = {{"under the ship", 4, true}, {"a cell away", 6, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        SetUp();
        GameStart();
        ASSERT_EQ(PickupAdd(c.column, 7), 0);
        GameStep();
        EXPECT_EQ(MacesLive(), c.taken ? 1 : 0);
        EXPECT_EQ(pickups[0].x, c.taken ? -1 : 32 * c.column);
        EXPECT_EQ(pickupCount, c.taken ? 0 : 1);
    }
}

// Sprites held by anything but the effects, which outlive a room change by design.
int SpritesOutsideEffects()
{
    int count = 0;
    for (const Sprite &s : sprites)
        count += s.type != -1 && s.type != SPRITE_TYPE_EXPLOSION && s.type != SPRITE_TYPE_DEBRIS;
    return count;
}

// A room exit ends every feature of the room being left: right after each exit through rooms 0
// to 8, exactly the new room's features run and the only sprites are the ship and theirs.
TEST_F(GameStepTest, LeavingARoomEndsEveryFeatureOfIt)
{
    struct Case {
        int room;   // the room entered
        bool fountain, tiles, pickups, wave, blocks, droppers;
        int sprites;   // the new room's, besides the ship
    } cases[] = {
        {1, 0, 0, 1, 1, 0, 0, 1}, {2, 0, 1, 0, 0, 1, 0, 3}, {3, 0, 0, 0, 0, 0, 1, 2},
        {4, 0, 0, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 1, 0, 1, 1}, {6, 1, 0, 0, 0, 0, 0, 0},
        {7, 0, 0, 0, 0, 1, 0, 2}, {8, 0, 0, 0, 1, 0, 0, 0},
    };
    srand(12);
    GameStart();
    for (const Case &c : cases) {
        SCOPED_TRACE("into room " + std::to_string(c.room));
        // A while in the room before: fountain particles fly, aliens appear, droppers fall.
        playerX = 13 * 32;
        for (int step = 0; step < 150; step++) {
            playerY = 100;
            GameStep();
        }
        ASSERT_EQ(roomIndex, c.room - 1);
        if (c.room == 1) {
            ASSERT_GT(SpritesOutsideEffects(), 4) << "room 0's fountain and tiles show";
        }
        // Sinking from the bottom row leaves through the bottom edge.
        playerY = 288;
        GameStep();
        ASSERT_EQ(roomIndex, c.room);
        EXPECT_EQ(fountainActive != 0, c.fountain);
        EXPECT_EQ(animTilesActive != 0, c.tiles);
        EXPECT_EQ(pickupsActive != 0, c.pickups);
        EXPECT_EQ(waveActive != 0, c.wave);
        EXPECT_EQ(blocksActive != 0, c.blocks);
        EXPECT_EQ(droppersActive != 0, c.droppers);
        EXPECT_EQ(alienCount, 0);
        EXPECT_EQ(SpritesOutsideEffects(), 1 + c.sprites);
    }
}

// A room of nothing but what a case puts in it; the ship is far off, where the game starts it.
class GameStepOrderTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        GameStart();
        SpecialsClear(roomIndex);
        ExplosionsInit();
        memset(roomMap, TILE_EMPTY, sizeof roomMap);
    }
    // An alien that holds still for its path step of 1000 steps, and no other coming.
    static void AlienStill(int x, int y)
    {
        waveActive = 1;
        alienCount = waveLimit = 1;
        aliens[0] = Alien{x, y, 0, 0, SpriteCreate(SPRITE_TYPE_ALIEN_1), 0, 1000, 0};
        SpriteMoveXY(aliens[0].sprite, 0, x, y);
    }
};

// The step's move carries a Rocket 4 pixels right, to (300, 100), where it reaches a wall cell
// (column 10, row 3) and a target in the same step. The hits come first: the target goes, and the
// Rocket is spent on it without bursting on the wall. A block is a wall in the map as well, so a
// Rocket tested against the walls first could never break one.
TEST_F(GameStepOrderTest, ARocketAtAWallHitsItsTargetFirst)
{
    struct Case {
        const char *target;
        bool block;
        int explosions;   // the target's own: a kill's burst, or a block's two big explosions
    } cases[] = {{"an alien before a wall", false, 4}, {"a block", true, 126}};
    const int wallCell = 3 * MAP_COLUMNS + 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        SetUp();
        if (c.block) {
            ASSERT_EQ(BlockAdd(SPECIAL_BLOCK_A, 10, 3, roomMap), 0);
        } else {
            roomMap[wallCell] = 1;
            AlienStill(270, 100);
        }
        ASSERT_EQ(WeaponCreate(296, 100, 1, 0, WEAPON_ROCKET), 0);
        GameStep();
        for (const Weapon *w : weapons)
            EXPECT_EQ(w, nullptr) << "the Rocket is spent";
        if (c.block) {
            EXPECT_LE(blocks[0].sprite, 0) << "the block is broken";
            EXPECT_EQ(roomMap[wallCell], TILE_EMPTY);
        } else {
            EXPECT_EQ(aliens[0].x, -1) << "the alien is killed";
        }
        EXPECT_EQ(explosionCount, c.explosions) << "no blast of the Rocket's own";
    }
}

TEST(KeyDown, EachControlReadsItsOwnKeyOnly)
{
    // The library's 4.x key numbering.
    const int codes[CONTROL_COUNT] = {82, 83, 84, 75, 59, 8, 28, 29, 30, 31, 32};
    for (int i = 0; i < KEY_MAX; i++)
        key[i] = 0;
    for (int held = 0; held < CONTROL_COUNT; held++) {
        key[codes[held]] = 1;
        for (int c = 0; c < CONTROL_COUNT; c++)
            EXPECT_EQ(KeyDown(c) != 0, c == held) << "key " << codes[held] << ", control " << c;
        key[codes[held]] = 0;
        EXPECT_EQ(KeyDown(held), 0) << "no memory of a released key";
    }
    // With every key held, only a control of the table can answer that its key is down.
    for (int i = 0; i < KEY_MAX; i++)
        key[i] = 1;
    for (int control : {-1, static_cast<int>(CONTROL_COUNT), 1000, INT_MIN, INT_MAX})
        EXPECT_EQ(KeyDown(control), 0) << control;
    for (int i = 0; i < KEY_MAX; i++)
        key[i] = 0;
}

}  // namespace
