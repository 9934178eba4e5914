// SPDX-License-Identifier: MIT
// The alien path scripts: steps of (duration, dx, dy), flown for duration + 1 game steps each.
// Bottom-edge paths climb, left-edge paths fly right, right-edge paths fly left.
#include "rooms/aliens.h"

static constexpr PathStep FIRE{PATH_FIRE, 0, 0};
static constexpr PathStep END{PATH_END, 0, 0};

// Path 0, and 4 to 7 for the top edge: climb a random while, weave, drift back down, fire.
static const PathStep pathWeave[] = {
    {PATH_RANDOM, 0, -1},   // climb
    {16, 1, -1},            // up-right
    {16, 0, -1},            // up
    {16, -1, -1},           // up-left
    {32, -1, 0},            // left
    {32, 1, 1},             // down-right
    FIRE,
    END,
};

// Path 1: a long climb, a loop to the right, then away upwards at speed.
static const PathStep pathLoop[] = {
    {112, 0, -1},           // climb
    {16, 1, -1},            // up-right
    {32, -1, -1},           // up-left
    {32, 1, -1},            // up-right
    {16, 1, 0},             // right
    {16, 2, 2},             // dive right
    {48, 0, 2},             // dive
    {16, -2, 2},            // dive left
    {16, -2, -2},           // pull up left
    FIRE,
    {1000, 0, -2},          // away upwards
    END,
};

// Path 2: a short zigzag upwards.
static const PathStep pathZigzag[] = {
    {16, 1, -1},            // up-right
    {16, -1, -1},           // up-left
    FIRE,
    END,
};

// Path 3: climb, swing out left and curve back right.
static const PathStep pathSwing[] = {
    {48, 0, -1},            // climb
    {32, -3, -1},           // sweep left
    {8, -2, -1},
    {8, -1, -1},
    {8, 1, -1},
    {8, 2, -1},
    {32, 3, -1},            // sweep right
    {48, 0, -1},            // climb
    FIRE,
    END,
};

// Path 8: dash in, then bob right in sixteen-step waves.
static const PathStep pathBob[] = {
    {32, 3, 0},                    // dash in
    {16, 1, 1}, {16, 1, -1},       // wave 1
    {16, 1, 1}, {16, 1, -1},       // wave 2
    {16, 1, 1}, {16, 1, -1},       // wave 3
    {16, 1, 1}, {16, 1, -1},       // wave 4
    {16, 1, 1}, {16, 1, -1},       // wave 5
    {16, 1, 1}, {16, 1, -1},       // wave 6
    {16, 1, 1}, {16, 1, -1},       // wave 7
    {16, 1, 1}, {16, 1, -1},       // wave 8
    FIRE,
    {16, 1, 1}, {16, 1, -1},       // wave 9
    {16, 1, 1}, {16, 1, -1},       // wave 10
    {16, 1, 1}, {16, 1, -1},       // wave 11
    {16, 1, 1}, {16, 1, -1},       // wave 12
    {16, 1, 1}, {16, 1, -1},       // wave 13
    {16, 1, 1}, {16, 1, -1},       // wave 14
    {16, 1, 1}, {16, 1, -1},       // wave 15
    {16, 1, 1}, {16, 1, -1},       // wave 16
    {16, 1, 1}, {16, 1, -1},       // wave 17
    {16, 1, 1}, {16, 1, -1},       // wave 18
    {16, 1, 1}, {16, 1, -1},       // wave 19
    {16, 1, 1}, {16, 1, -1},       // wave 20
    {16, 1, 1}, {16, 1, -1},       // wave 21
    {16, 1, 1}, {16, 1, -1},       // wave 22
    FIRE,
    END,
};

// Path 9: one long arch to the right.
static const PathStep pathArchRight[] = {
    {64, 1, -1},            // up-right
    {64, 1, 1},             // down-right
    FIRE,
    END,
};

// Path 10: in, a full circle, fire, a circle the other way, then accelerate away.
static const PathStep pathCircles[] = {
    {64, 1, 0},             // in
    {PATH_RANDOM, 1, 0},    // cruise
    {16, 1, -1},            // circle up and back
    {16, 0, -1},
    {16, -1, -1},
    {16, -1, 0},
    {16, -1, 1},
    {16, 0, 1},
    {16, 1, 1},
    {48, 1, 0},             // cruise
    FIRE,
    {PATH_RANDOM, 1, 0},    // cruise
    {16, 1, 1},             // circle down and back
    {16, 0, 1},
    {16, -1, 1},
    {16, -1, 0},
    {16, -1, -1},
    {16, 0, -1},
    {16, 1, -1},
    {32, 1, 0},             // cruise
    {32, 0, 0},             // hover
    {32, 1, 0},             // speed up ...
    {32, 2, 0},
    {32, 3, 0},
    {32, 4, 0},
    {32, 5, 0},
    {1000, 6, 0},           // ... and away
    END,
};

// Path 11: a step down and back up.
static const PathStep pathStep[] = {
    {64, 1, 0},             // in
    {32, 1, 1},             // down-right
    {64, 1, 0},             // right
    {32, 1, -1},            // up-right
    FIRE,
    END,
};

// Paths 12 to 15: one long arch to the left.
static const PathStep pathArchLeft[] = {
    {64, -1, -1},           // up-left
    {64, -1, 1},            // down-left
    FIRE,
    END,
};

const PathStep *const alienPaths[ALIEN_PATH_COUNT] = {
    pathWeave,       // 0: bottom
    pathLoop,        // 1: bottom
    pathZigzag,      // 2: bottom
    pathSwing,       // 3: bottom
    pathWeave,       // 4: top
    pathWeave,       // 5: top
    pathWeave,       // 6: top
    pathWeave,       // 7: top
    pathBob,         // 8: left
    pathArchRight,   // 9: left
    pathCircles,     // 10: left
    pathStep,        // 11: left
    pathArchLeft,    // 12: right
    pathArchLeft,    // 13: right
    pathArchLeft,    // 14: right
    pathArchLeft,    // 15: right
};
