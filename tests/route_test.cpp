// SPDX-License-Identifier: MIT
// The pilot and the soak steer by the room checker's model of the ship; the real game must move
// the ship exactly as the model says, or every searched route goes astray.
#include <gtest/gtest.h>

#include <string>

#include "demo/demoplay.h"
#include "effects/explosion.h"
#include "rooms/room.h"
#include "shell/game.h"
#include "shell/player.h"
#include "tests/fixture.h"
#include "tools/pilot/route.h"

namespace {

unsigned ControlsOf(int input)
{
    return (input & SHIP_INPUT_LEFT ? 1u << CONTROL_LEFT : 0) |
           (input & SHIP_INPUT_RIGHT ? 1u << CONTROL_RIGHT : 0) |
           (input & SHIP_INPUT_UP ? 1u << CONTROL_UP : 0);
}

// From the game's start, the way home of each room leads out of it in exactly the steps it
// foretold on entry, through every room and out of the last.
TEST_F(HeadlessTest, EveryRoomIsLeftInTheStepsTheWayHomeForetells)
{
    GameStart();
    ExplosionsInit();
    RouteHome home;
    std::string wrong;
    int steps = 0;
    while (roomIndex < ROOM_COUNT && steps < 40000) {
        const int room = roomIndex;
        ASSERT_GE(RouteHomeInput(home), 0) << "no way out of room " << room;
        const int foretold = home.distance[RouteId(playerX, playerY)];
        int taken = 0;
        while (roomIndex == room && taken <= foretold) {
            const int in = RouteHomeInput(home);
            ASSERT_GE(in, 0) << "room " << room << ": the ship lost its way at " << playerX << ","
                             << playerY;
            DemoControlsApply(ControlsOf(in));
            GameStep();
            taken++;
        }
        if (taken != foretold)
            wrong += " room " + std::to_string(room) + ": " + std::to_string(taken) + " steps, not " +
                     std::to_string(foretold) + ";";
        steps += taken;
    }
    DemoControlsRelease();
    EXPECT_EQ(wrong, "");
    EXPECT_GE(roomIndex, ROOM_COUNT);
}

}   // namespace
