// SPDX-License-Identifier: MIT
// The key that each control reads, in the library's key numbering.
#include "platform/input.h"

#include <allegro.h>

const int keyMap[CONTROL_COUNT] = {
    KEY_LEFT,    // CONTROL_LEFT
    KEY_RIGHT,   // CONTROL_RIGHT
    KEY_UP,      // CONTROL_UP
    KEY_SPACE,   // CONTROL_FIRE
    KEY_ESC,     // CONTROL_QUIT
    KEY_H,       // CONTROL_PAUSE
    KEY_1,       // CONTROL_WEAPON1
    KEY_2,       // CONTROL_WEAPON2
    KEY_3,       // CONTROL_WEAPON3
    KEY_4,       // CONTROL_WEAPON4
    KEY_5,       // CONTROL_WEAPON5
};
