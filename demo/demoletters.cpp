// SPDX-License-Identifier: MIT
// The letter a demo file writes for each control held in a step; the pause is never recorded.
#include "demo/demofile.h"

const char demoControlLetters[CONTROL_COUNT] = {
    'L',   // CONTROL_LEFT
    'R',   // CONTROL_RIGHT
    'U',   // CONTROL_UP
    'F',   // CONTROL_FIRE
    'Q',   // CONTROL_QUIT
    0,     // CONTROL_PAUSE
    '1',   // CONTROL_WEAPON1
    '2',   // CONTROL_WEAPON2
    '3',   // CONTROL_WEAPON3
    '4',   // CONTROL_WEAPON4
    '5',   // CONTROL_WEAPON5
};
