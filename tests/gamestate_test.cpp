// SPDX-License-Identifier: MIT
#include "shell/gamestate.h"

#include <cstdint>
#include <string>

#include "demo/demoplay.h"
#include "demo/digest.h"
#include "effects/explosion.h"
#include "platform/input.h"
#include "shell/game.h"
#include "tests/fixture.h"
#include "weapons/weapon.h"

namespace {

int RowOf(const void *table)
{
    for (int i = 0; i < stateTableCount; i++)
        if (stateTables[i].table == table)
            return i;
    return -1;
}

// The rows the digest, a new game and the kept state go by must describe the tables truly: no
// table twice or overlapping another, a "while" flag that is itself a table folded before the row
// in the same part, records only in a table of pointers.
TEST(GameStateList, DescribesEachTableOnce)
{
    for (int i = 0; i < stateTableCount; i++) {
        const StateTable &t = stateTables[i];
        SCOPED_TRACE(t.name);
        ASSERT_NE(t.table, nullptr);
        EXPECT_GT(t.size, 0u);
        EXPECT_TRUE(t.start >= 0 && t.start < STATE_START_COUNT);
        EXPECT_TRUE(t.digest >= DIGEST_NONE && t.digest < DIGEST_TABLE_COUNT);
        const auto start = reinterpret_cast<uintptr_t>(t.table);
        for (int j = 0; j < i; j++) {
            const auto other = reinterpret_cast<uintptr_t>(stateTables[j].table);
            EXPECT_TRUE(start >= other + stateTables[j].size || other >= start + t.size)
                << "overlaps " << stateTables[j].name;
        }
        if (t.when) {
            const int flag = RowOf(t.when);
            ASSERT_GE(flag, 0) << "its flag is not a table of the list";
            EXPECT_LT(flag, i);
            EXPECT_EQ(stateTables[flag].digest, t.digest);
            EXPECT_EQ(stateTables[flag].when, nullptr);
        }
        if (t.recordSize) {
            EXPECT_EQ(t.size % sizeof(void *), 0u);
        }
    }
    EXPECT_EQ(stateTables[RowOf(weapons)].recordSize, sizeof(Weapon));
}

// A step of a new game that no table names would silently stop running.
TEST(GameStateList, EveryStepOfANewGameStartsATable)
{
    for (int start = STATE_LEFTOVER + 1; start < STATE_START_COUNT; start++)
        EXPECT_EQ(GameStateStartedBy(start), 1) << start;
    EXPECT_EQ(GameStateStartedBy(STATE_START_COUNT), 0);
}

// Clearing the leftovers means setting them as a fresh process has them: zero.
TEST_F(HeadlessTest, LeftoversStartAtZeroAndAreClearedToIt)
{
    int leftovers = 0;
    for (int i = 0; i < stateTableCount; i++) {
        const StateTable &t = stateTables[i];
        if (t.start != STATE_LEFTOVER)
            continue;
        leftovers++;
        const auto *bytes = static_cast<unsigned char *>(t.table);
        for (size_t b = 0; b < t.size; b++)
            ASSERT_EQ(bytes[b], 0) << t.name << " is not zero in a fresh process";
    }
    EXPECT_GE(leftovers, 2);
    GameStart();
    bulletToggle = 1;
    explosionTick = 2;
    GameStart();
    EXPECT_EQ(bulletToggle, 1) << "a new game keeps the last one's leftovers";
    EXPECT_EQ(explosionTick, 2);
    GameLeftoversClear();
    EXPECT_EQ(bulletToggle, 0);
    EXPECT_EQ(explosionTick, 0);
}

// What the list says a new game does is what it does: after a game played, a new one with its
// leftovers cleared and the same seed starts in the very state a first game does.
TEST_F(HeadlessTest, ANewGameStartsEveryTableAfresh)
{
    srand(11);
    GameStart();
    uint64_t first[DIGEST_TABLE_COUNT];
    DigestTables(first);
    for (int step = 0; step < 1501; step++) {   // not a whole number of effects ticks
        const unsigned held = step % 300 < 200 ? 1u << CONTROL_RIGHT : 1u << CONTROL_LEFT;
        const bool fire = step % 600 < 450 ? step % 9 < 4 : true;   // specials as well as shots
        DemoControlsApply(held | (fire ? 1u << CONTROL_FIRE : 0) |
                          (step % 70 < 30 ? 1u << CONTROL_UP : 0) |
                          (step % 400 < 6 ? 1u << (CONTROL_WEAPON1 + step / 400 % 5) : 0));
        GameStep();
    }
    DemoControlsRelease();
    EXPECT_NE(DigestState(), DigestCombine(first)) << "the game played changed nothing";
    GameLeftoversClear();
    srand(11);
    GameStart();
    for (int t = 0; t < DIGEST_TABLE_COUNT; t++)
        EXPECT_EQ(DigestTable(t), first[t]) << digestTableNames[t];
}

}   // namespace
