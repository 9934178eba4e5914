// SPDX-License-Identifier: MIT
// The replay soak: plausible play generated from a seed is recorded as a demo, and the demo played
// back through the real loop, with every table checked against the sprite table at every pass of
// the loop. The generated play holds keys for runs of varied length, mashes fire or holds it long,
// presses every weapon key, and is drawn towards each room's way out the longer it stays, so that
// its games cross every room and go on past the last.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "demo/demofile.h"
#include "demo/demoplay.h"
#include "effects/explosion.h"
#include "platform/input.h"
#include "rooms/room.h"
#include "shell/game.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "tests/fixture.h"
#include "tests/ledger.h"
#include "tools/pilot/expect.h"
#include "tools/pilot/forked.h"
#include "tools/pilot/route.h"

namespace {

constexpr int SOAK_STEPS = 64000;     // per seed: 8 seeds make 512,000 steps
constexpr int SOAK_LAST_ROOM = 76;    // a game ends a few rooms past the last built-in one
constexpr int BUSY_ROOMS = 9;         // rooms 0 to 8 hold every feature of the script
constexpr int SOAK_GAMES = 16;

constexpr unsigned Bit(int control)
{
    return 1u << control;
}

// Plausible play from a seed, looking at the game only to find the way out of the room.
class SoakPlayer {
public:
    explicit SoakPlayer(unsigned seed) : dice(seed) {}

    unsigned Next()
    {
        if (roomIndex != room) {
            room = roomIndex;
            roomSteps = 0;
            linger = room < BUSY_ROOMS ? 300 + Roll(1500) : Roll(200);
        }
        roomSteps++;
        return Steer() | Fire() | WeaponKeys();
    }

private:
    std::mt19937 dice;
    RouteHome home;
    int room = -1, roomSteps = 0, linger = 0;
    int moveLeft = 0, fireLeft = 0, weaponLeft = 0;
    bool homing = false;
    unsigned moves = 0, fireMode = 0, weapons = 0;

    int Roll(int n) { return static_cast<int>(dice() % static_cast<unsigned>(n)); }

    // Mostly short holds, now and then a long one.
    int RunLength() { return Roll(5) == 0 ? 20 + Roll(180) : 1 + Roll(24); }

    // Random holds, and runs along the way out: seldom while the ship lingers, mostly after.
    unsigned Steer()
    {
        if (moveLeft-- <= 0) {
            moveLeft = RunLength();
            homing = Roll(100) < (roomSteps > linger ? 85 : 15);
            static const unsigned holds[] = {
                0, Bit(CONTROL_UP), Bit(CONTROL_LEFT), Bit(CONTROL_RIGHT),
                Bit(CONTROL_LEFT) | Bit(CONTROL_UP), Bit(CONTROL_RIGHT) | Bit(CONTROL_UP),
                Bit(CONTROL_LEFT) | Bit(CONTROL_RIGHT), Bit(CONTROL_UP), Bit(CONTROL_UP) | Bit(CONTROL_LEFT) | Bit(CONTROL_RIGHT)};
            moves = holds[Roll(static_cast<int>(std::size(holds)))];
        }
        if (!homing)
            return moves;
        const int in = RouteHomeInput(home);
        if (in < 0)
            return moves;
        return (in & SHIP_INPUT_LEFT ? Bit(CONTROL_LEFT) : 0) |
               (in & SHIP_INPUT_RIGHT ? Bit(CONTROL_RIGHT) : 0) |
               (in & SHIP_INPUT_UP ? Bit(CONTROL_UP) : 0);
    }

    // Released, mashed (fresh presses as fast as the gun takes them) or held long (the specials).
    unsigned Fire()
    {
        enum { RELEASED, MASHED, HELD };
        if (fireLeft-- <= 0) {
            fireMode = static_cast<unsigned>(Roll(3));
            fireLeft = fireMode == HELD ? 21 + Roll(300) : RunLength();
        }
        if (fireMode == MASHED)
            return Roll(2) ? Bit(CONTROL_FIRE) : 0;
        return fireMode == HELD ? Bit(CONTROL_FIRE) : 0;
    }

    // Now and then one weapon key, or two at once, held for a few steps.
    unsigned WeaponKeys()
    {
        if (weaponLeft-- > 0)
            return weapons;
        weapons = 0;
        if (Roll(40) == 0) {
            weaponLeft = 1 + Roll(8);
            weapons = Bit(CONTROL_WEAPON1 + Roll(5));
            if (Roll(5) == 0)
                weapons |= Bit(CONTROL_WEAPON1 + Roll(5));
        }
        return weapons;
    }
};

// What a replay found: the first broken invariant, and the figures.
struct SoakReport {
    char fault[512];
    int checks;
    int peak, peakRoom, lastRoom;
    DemoOutcome outcomes[SOAK_GAMES];
};

SoakReport soakReport;
bool soakGameStarted;

// Runs at every read of the clock, that is every pass of the loop: after every step and frame.
void SoakCheck()
{
    if (!soakGameStarted) {   // the read before the first step: the game's start is not done yet
        soakGameStarted = true;
        return;
    }
    soakReport.checks++;
    const int inUse = TestSpritesInUse();
    if (inUse > soakReport.peak) {
        soakReport.peak = inUse;
        soakReport.peakRoom = roomIndex;
    }
    soakReport.lastRoom = std::max(soakReport.lastRoom, roomIndex);
    if (soakReport.fault[0])
        return;
    const std::string fault = TestTablesCheck();
    if (!fault.empty())
        snprintf(soakReport.fault, sizeof soakReport.fault, "game %d, room %d: %s",
                 demoGameCount, roomIndex, fault.c_str());
}

class ReplaySoak : public HeadlessTest, public testing::WithParamInterface<int> {};

TEST_P(ReplaySoak, EveryPassOfThePlaybackKeepsEveryTableInStep)
{
    const unsigned seed = 4000 + static_cast<unsigned>(GetParam());
    int status = 0;

    // The generated games, each to a few rooms past the last, as a demo and their outcomes.
    const std::string generated = ForkedRun(
        [&](int fd) {
            DemoClear(seed);
            srand(seed);
            SoakPlayer player(seed);
            DemoOutcome outcomes[SOAK_GAMES] = {};
            for (int total = 0, g = 0; total < SOAK_STEPS && g < SOAK_GAMES; g++) {
                DemoGameBegin();
                GameStart();
                ExplosionsInit();
                int steps = 0;
                for (; roomIndex <= SOAK_LAST_ROOM && total < SOAK_STEPS; steps++, total++) {
                    const unsigned controls = player.Next();
                    DemoControlsApply(controls);
                    GameStep();
                    SpriteDrawAll();
                    DemoStepAppend(controls);
                }
                DemoOutcomeTake(steps, &outcomes[g]);
            }
            DemoControlsRelease();
            char *text = nullptr;
            size_t size = 0;
            FILE *out = open_memstream(&text, &size);
            DemoWrite(out);
            fclose(out);
            const bool sent = ForkedWrite(fd, outcomes, sizeof outcomes) && ForkedWrite(fd, text, size);
            free(text);
            return sent ? 0 : 1;
        },
        &status);
    ASSERT_EQ(status, 0);
    ASSERT_GT(generated.size(), sizeof(DemoOutcome) * SOAK_GAMES);
    DemoOutcome made[SOAK_GAMES];
    memcpy(made, generated.data(), sizeof made);
    const std::string text = generated.substr(sizeof made);

    // The demo played back game by game, checked at every pass.
    const std::string replayed = ForkedRun(
        [&](int fd) {
            char error[DEMO_ERROR_SIZE];
            if (DemoParse(text.data(), text.size(), "soak", error, sizeof error) != 0) {
                snprintf(soakReport.fault, sizeof soakReport.fault, "%s", error);
                return ForkedWrite(fd, &soakReport, sizeof soakReport) ? 0 : 1;
            }
            testClockHook = SoakCheck;
            testing::internal::CaptureStdout();   // timing lines and the table-full messages
            srand(demoSeed);
            for (int g = 0; g < demoGameCount; g++) {
                soakGameStarted = false;
                DemoPlayGame(g, DEMO_NO_WAIT, &soakReport.outcomes[g]);
            }
            testing::internal::GetCapturedStdout();
            return ForkedWrite(fd, &soakReport, sizeof soakReport) ? 0 : 1;
        },
        &status);
    // A full sprite table aborts the game, and so this child (status 128 + SIGABRT).
    ASSERT_EQ(status, 0) << "the playback died";
    ASSERT_EQ(replayed.size(), sizeof(SoakReport));
    SoakReport report;
    memcpy(&report, replayed.data(), sizeof report);
    EXPECT_STREQ(report.fault, "");

    char error[DEMO_ERROR_SIZE];
    ASSERT_EQ(DemoParse(text.data(), text.size(), "soak", error, sizeof error), 0) << error;
    int steps = 0;
    for (int g = 0; g < demoGameCount; g++) {
        steps += demoGames[g].steps;
        EXPECT_EQ(ExpectDiff(made[g], report.outcomes[g]), "") << "game " << g + 1;
    }
    EXPECT_GE(steps, SOAK_STEPS);
    EXPECT_GT(report.lastRoom, ROOM_COUNT);
    printf("soak seed %u: %d steps in %d games, %d checks, demo %zu bytes; peak %d sprites (room %d)\n",
           seed, steps, demoGameCount, report.checks, text.size(), report.peak, report.peakRoom);
    RecordProperty("steps", steps);
    RecordProperty("peakSprites", report.peak);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReplaySoak, testing::Range(0, TESSARIN_SOAK_SEEDS));

}   // namespace
