// SPDX-License-Identifier: MIT
// The menu's help lines and where they stand on the screen.
// They name Q/O/A/P although the ship steers with the arrow keys; kept as they are.
#include "shell/title.h"

const MenuLine menuLines[MENU_LINE_COUNT] = {
    {"Q - Up", 140, 150},
    {"O - Left", 140, 168},
    {"A - Down", 260, 150},
    {"P - Right", 260, 168},
    {"Space - Shoot", 196, 186},
    {"1 to 5 - Select Weapon", 160, 204},
    {"H - Pause", 140, 240},
    {"Esc - Quit", 260, 240},
    {"Press Space to begin", 160, 276},
};

const MenuLine menuSettingsLine = {"S - Settings", 140, 258};            // S, or a pad's Y
const MenuLine menuContinueLine = {"C - Continue in room %d", 260, 258};   // C, or a pad's X
