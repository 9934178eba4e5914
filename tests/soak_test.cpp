// SPDX-License-Identifier: MIT
// Soak: whole games through every room and past the last, driven by rough scripted play, with
// every table checked against the sprite table after each step and frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "effects/explosion.h"
#include "platform/input.h"
#include "rooms/aliens.h"
#include "rooms/features.h"
#include "rooms/room.h"
#include "shell/game.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "tests/fixture.h"
#include "tests/ledger.h"
#include "weapons/weapon.h"

namespace {

constexpr int LAST_ROOM_PLAYED = 80;   // past the 73 built-in rooms
constexpr int BUSY_ROOMS = 9;          // rooms 0 to 8 carry every feature of the script
constexpr int UNLEASH_SPECIALS = 260;  // steps of held fire before the gun is tapped
constexpr int WANDER_STEPS = 60;       // rough play puts the ship somewhere else this often

void Hold(int control, bool down)
{
    key[keyMap[control]] = down ? 1 : 0;
}

void ReleaseAll()
{
    for (int c = 0; c < CONTROL_COUNT; c++)
        Hold(c, false);
}

// One way of playing a game: rough play everywhere, or the special weapons saved (the Mine
// selected, which has none) until one room, where everything is fired from close by.
struct Plan {
    const char *name;
    int unleashRoom;   // -1: fire whatever is selected all game long
};

class SoakTest : public HeadlessTest {
protected:
    std::mt19937 dice{20240601};
    int steps = 0;
    int peak = 0;
    int peakRoom = -1;
    int peakBusy = 0;
    int peakBusyRoom = -1;
    int fireRun = 0;   // steps left of holding (> 0) or releasing (< 0) fire
    int upRun = 0;
    int sideRun = 0;
    int side = 0;      // -1 left, 0 neither, +1 right, 2 both

    int Roll(int n) { return static_cast<int>(dice() % static_cast<unsigned>(n)); }

    void RoughInput(bool saveSpecials)
    {
        if (fireRun == 0)
            fireRun = Roll(4) == 0 ? -(1 + Roll(3)) : 1 + Roll(70);
        Hold(CONTROL_FIRE, fireRun > 0);
        fireRun += fireRun > 0 ? -1 : 1;
        if (upRun-- <= 0)
            upRun = Roll(40);
        Hold(CONTROL_UP, upRun % 2 == 0 || Roll(3) == 0);
        if (sideRun-- <= 0) {
            sideRun = Roll(50);
            side = Roll(4) - 1;
        }
        Hold(CONTROL_LEFT, side == -1 || side == 2);
        Hold(CONTROL_RIGHT, side == 1 || side == 2);
        for (int c = CONTROL_WEAPON1; c <= CONTROL_WEAPON5; c++)
            Hold(c, false);
        if (saveSpecials)
            Hold(CONTROL_WEAPON2, true);
        else if (Roll(25) == 0)
            Hold(CONTROL_WEAPON1 + Roll(5), true);
    }

    // Fire held, hovering, the next weapon with a count left chosen every 20 steps; then, with
    // the slow Bouncers still about, the gun tapped as fast as it fires.
    void UnleashInput(int stepInRoom)
    {
        ReleaseAll();
        Hold(CONTROL_FIRE, stepInRoom < UNLEASH_SPECIALS || stepInRoom % 2 == 0);
        Hold(CONTROL_UP, stepInRoom % 2 == 0);
        if (stepInRoom % 20 == 1) {
            static const int cycle[] = {CONTROL_WEAPON4, CONTROL_WEAPON5, CONTROL_WEAPON1};
            static const int kinds[] = {WEAPON_BOUNCER, WEAPON_HOMER, WEAPON_ROCKET};
            for (int k = 0; k < 3; k++) {
                const int pick = (stepInRoom / 20 + k) % 3;
                if (ammo[kinds[pick]] > 0) {
                    Hold(cycle[pick], true);
                    break;
                }
            }
        }
    }

    // Any free cell of the room, so that rough play meets every feature sooner or later.
    void ShipAnywhere()
    {
        for (int tries = 0; tries < 50; tries++) {
            const int cell = Roll(MAP_CELLS);
            if (roomMap[cell] == 0) {
                playerX = TILE_SIZE * (cell % MAP_COLUMNS);
                playerY = TILE_SIZE * (cell / MAP_COLUMNS);
                return;
            }
        }
    }

    // Onto the first pick-up still lying in the room, for the Mace.
    static void ShipToPickup()
    {
        for (const Pickup &p : pickups)
            if (p.x > 0) {
                playerX = p.x;
                playerY = p.y;
                return;
            }
    }

    // The free cell nearest the room's targets (its first standing block, else the middle).
    void ShipToTargets()
    {
        int tx = 256, ty = 160;
        for (const Block &b : blocks)
            if (b.sprite > 0) {
                tx = b.x;
                ty = b.y;
                break;
            }
        long best = -1;
        for (int cell = 0; cell < MAP_CELLS; cell++) {
            if (roomMap[cell] != 0)
                continue;
            const long dx = TILE_SIZE * (cell % MAP_COLUMNS) - tx;
            const long dy = TILE_SIZE * (cell / MAP_COLUMNS) - ty;
            if (best < 0 || dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                playerX = TILE_SIZE * (cell % MAP_COLUMNS);
                playerY = TILE_SIZE * (cell / MAP_COLUMNS);
            }
        }
        playerFacingLeft = playerX > tx;
        playerDirX = playerFacingLeft ? -1 : 1;
    }

    // Flush against an edge other than the entry one, an open cell if there is one, and the
    // key that carries the ship over it in the coming step.
    void ShipToExit()
    {
        struct Exit {
            int edge, control;
        };
        static const Exit exits[] = {{EDGE_BOTTOM, -1}, {EDGE_RIGHT, CONTROL_RIGHT},
                                     {EDGE_LEFT, CONTROL_LEFT}, {EDGE_TOP, CONTROL_UP}};
        const Exit *chosen = nullptr;
        int x = 0, y = 0;
        for (const Exit &e : exits) {
            if (e.edge == playerEntryEdge)
                continue;
            for (int n = 0; n < MAP_COLUMNS && !chosen; n++) {
                int c = n, r = n;
                if (e.edge == EDGE_BOTTOM || e.edge == EDGE_TOP)
                    r = e.edge == EDGE_TOP ? 0 : MAP_ROWS - 1;
                else if (n >= MAP_ROWS)
                    break;
                else
                    c = e.edge == EDGE_LEFT ? 0 : MAP_COLUMNS - 1;
                if (roomMap[MAP_COLUMNS * r + c] == 0) {
                    chosen = &e;
                    x = TILE_SIZE * c;
                    y = TILE_SIZE * r;
                }
            }
            if (chosen)
                break;
        }
        if (!chosen) {   // a closed room: the exit test comes before the map test
            chosen = playerEntryEdge == EDGE_BOTTOM ? &exits[1] : &exits[0];
            x = chosen->edge == EDGE_RIGHT ? PLAYFIELD_WIDTH - 32 : 0;
            y = PLAYFIELD_HEIGHT - 32;
        }
        playerX = x;
        playerY = y;
        ReleaseAll();
        if (chosen->control >= 0)
            Hold(chosen->control, true);
    }

    void Step(int room)
    {
        GameStep();
        SpriteDrawAll();
        steps++;
        const int inUse = TestSpritesInUse();
        if (inUse > peak) {
            peak = inUse;
            peakRoom = room;
        }
        if (room < BUSY_ROOMS && inUse > peakBusy) {
            peakBusy = inUse;
            peakBusyRoom = room;
        }
    }

    // Plays one game to LAST_ROOM_PLAYED; the first broken invariant, or empty.
    std::string PlayGame(const Plan &plan)
    {
        GameStart();
        ExplosionsInit();
        fireRun = upRun = sideRun = 0;
        while (roomIndex <= LAST_ROOM_PLAYED) {
            const int room = roomIndex;
            const bool unleash = room == plan.unleashRoom;
            const int stay = unleash ? 400 : room < BUSY_ROOMS ? 300 : 12;
            for (int s = 0; s < stay && roomIndex == room; s++) {
                if (unleash && s == 0)
                    ShipToTargets();
                else if (s == 150 && pickupsActive)
                    ShipToPickup();
                else if (!unleash && room < BUSY_ROOMS && s % WANDER_STEPS == WANDER_STEPS - 1)
                    ShipAnywhere();
                if (unleash)
                    UnleashInput(s);
                else
                    RoughInput(plan.unleashRoom >= 0 && room < plan.unleashRoom);
                Step(room);
                const std::string fault = TestTablesCheck();
                if (!fault.empty())
                    return std::string(plan.name) + ", room " + std::to_string(room) +
                           ", step " + std::to_string(steps) + ": " + fault;
            }
            for (int tries = 0; roomIndex == room; tries++) {
                if (tries == 3)
                    return std::string(plan.name) + ": no way out of room " + std::to_string(room);
                ShipToExit();
                Step(room);
            }
        }
        return "";
    }
};

TEST_F(SoakTest, WholeGamesKeepEveryTableInStepWithTheSpriteTable)
{
    static const Plan plans[] = {
        {"rough play", -1},
        {"all saved for the blocks of room 7", 7},
        {"rough play, second game", -1},
        {"all saved for the first wave", 1},
        {"all saved for the left wave", 5},
        {"rough play, third game", -1},
        {"all saved for the right wave", 8},
        {"all saved for room 7 again", 7},
        {"rough play, fourth game", -1},
    };
    srand(7);
    // The table-full messages of heavy play are expected; they are kept off the test's output.
    testing::internal::CaptureStdout();
    std::string fault;
    for (const Plan &plan : plans)
        if (!(fault = PlayGame(plan)).empty())
            break;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(fault, "");
    EXPECT_GE(steps, 20000);
    EXPECT_EQ(out.find("Something wrong"), std::string::npos);
    // The figures the table's size is judged by; the table itself aborts at 256.
    printf("soak: %d steps in %zu games; peak %d sprites (room %d), %d in rooms 0-8 (room %d)\n",
           steps, std::size(plans), peak, peakRoom, peakBusy, peakBusyRoom);
    RecordProperty("steps", steps);
    RecordProperty("peakSprites", peak);
    RecordProperty("peakSpritesRooms0to8", peakBusy);
}

}   // namespace
