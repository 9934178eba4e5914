// SPDX-License-Identifier: MIT
// One alien's flight along its wave's path script with the arithmetic of AliensUpdate (load the
// next step when the timer runs out, move, gone off the field, explode on a solid cell), so that
// the room checker can measure how long a wave flies in open space before it meets rock.
#pragma once

#include "rooms/aliens.h"
#include "tools/roomcheck/shipmodel.h"

enum FlightEnd {
    FLIGHT_LEFT_FIELD,   // gone through a playfield edge, no explosion
    FLIGHT_HIT_WALL,     // exploded on a solid cell
    FLIGHT_FLYING        // still in the air when the count ran out
};

struct Flight {
    int end;
    int steps;   // game steps flown, the last one included
};

// The first alien of a slot, from (x, y): its path starts at step 0. randomDuration() gives each
// PATH_RANDOM step its duration as AliensUpdate draws it, 32..95.
template <typename RandomDuration>
inline Flight FlightModelFly(const unsigned char *map, int path, int x, int y, int maxSteps,
                             RandomDuration randomDuration)
{
    const PathStep *script = alienPaths[path];
    int timer = 0, pathPos = -1, dx = 0, dy = 0;
    for (int step = 1; step <= maxSteps; step++) {
        if (--timer < 0) {
            int j = pathPos;
            if (j != -1 && script[j].duration == PATH_FIRE)
                j++;
            if (j == -1 || script[j].duration == PATH_END)
                j = 0;
            timer = script[j].duration == PATH_RANDOM ? randomDuration() : script[j].duration;
            dx = script[j].dx;
            dy = script[j].dy;
            pathPos = j + 1;
        }
        x += dx;
        y += dy;
        if (ShipModelOffField(x, y))
            return {FLIGHT_LEFT_FIELD, step};
        if (ShipModelHitsMap(map, x, y))
            return {FLIGHT_HIT_WALL, step};
    }
    return {FLIGHT_FLYING, maxSteps};
}
