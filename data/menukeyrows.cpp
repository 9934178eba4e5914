// SPDX-License-Identifier: MIT
// What each help line of the menu says when it names the keys bound; the places are the plain
// menu's. The ship sinks by itself, so the right-hand lines beside the flying keys stay empty.
#include "shell/menukeys.h"

#include "platform/input.h"

const MenuKeyRow menuKeyRows[MENU_LINE_COUNT] = {
    {"", CONTROL_UP, CONTROL_UP, " - Climb", " - Climb", 46, 0},                // "Q - Up"
    {"", CONTROL_LEFT, CONTROL_RIGHT, " - Fly", " - Fly", 46, 0},               // "O - Left"
    {"", -1, -1, "", "", 0, 0},                                                 // "A - Down"
    {"", -1, -1, "", "", 0, 0},                                                 // "P - Right"
    {"", CONTROL_FIRE, CONTROL_FIRE, " - Shoot", " - Shoot", 39, 0},            // "Space - Shoot"
    {"", CONTROL_WEAPON1, CONTROL_WEAPON5, " - Select Weapon", " - Weapons", 44, 1},   // weapons
    {"", CONTROL_PAUSE, CONTROL_PAUSE, " - Pause", " - Pause", 14, 0},          // "H - Pause"
    {"", CONTROL_QUIT, CONTROL_QUIT, " - Quit", " - Quit", 31, 0},              // "Esc - Quit"
    {"Press ", CONTROL_FIRE, CONTROL_FIRE, " to begin", " to begin", 44, 0},    // the last line
};
