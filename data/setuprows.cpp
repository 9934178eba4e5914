// SPDX-License-Identifier: MIT
// The settings screen's rows, in the order it lists them.
#include "app/setup.h"

// Ties each line of the settings screen to the value it edits, either a Settings member or a
// control whose inputs are set. Rows above "Left" carry a member pointer. Control rows hold
// nullptr there and name their control in the last field, so the row's kind must be looked at
// before the pointer is used. The bounds for volume (0 to 100) and the dead zone (0 to 90) repeat
// those in settingRows, and the two tables must change together. Position is the screen order, and
// a missing row would compile as a zeroed entry with a null label.
const SetupRow setupRows[SETUP_ROW_COUNT] = {
    // display
    {"Display", SETUP_DISPLAY, &Settings::displayMode, 0, 0, 0, SETUP_EFFECT_DISPLAY, 0},
    // scale
    {"Scale", SETUP_SCALE, &Settings::scale, 0, 0, 0, SETUP_EFFECT_SCALE, 0},
    // volume
    {"Volume", SETUP_NUMBER, &Settings::volume, 0, 100, 10, SETUP_EFFECT_SOUND, 0},
    // pause-unfocused
    {"Pause unfocused", SETUP_YES, &Settings::pauseUnfocused, 0, 0, 0, SETUP_EFFECT_FOCUS, 0},
    // pad
    {"Game controller", SETUP_NO, &Settings::noPad, 0, 0, 0, SETUP_EFFECT_PAD, 0},
    // pad.deadzone
    {"Pad dead zone", SETUP_NUMBER, &Settings::padDeadzone, 0, 90, 5, SETUP_EFFECT_NONE, 0},
    {"Left", SETUP_CONTROL, nullptr, 0, 0, 0, SETUP_EFFECT_NONE, CONTROL_LEFT},           // left
    {"Right", SETUP_CONTROL, nullptr, 0, 0, 0, SETUP_EFFECT_NONE, CONTROL_RIGHT},         // right
    {"Up", SETUP_CONTROL, nullptr, 0, 0, 0, SETUP_EFFECT_NONE, CONTROL_UP},               // up
    {"Fire", SETUP_CONTROL, nullptr, 0, 0, 0, SETUP_EFFECT_NONE, CONTROL_FIRE},           // fire
    {"Pause", SETUP_CONTROL, nullptr, 0, 0, 0, SETUP_EFFECT_NONE, CONTROL_PAUSE},         // pause
    {"Quit", SETUP_CONTROL, nullptr, 0, 0, 0, SETUP_EFFECT_NONE, CONTROL_QUIT},           // quit
    {"Weapon 1", SETUP_CONTROL, nullptr, 0, 0, 0, SETUP_EFFECT_NONE, CONTROL_WEAPON1},    // weapon1
    {"Weapon 2", SETUP_CONTROL, nullptr, 0, 0, 0, SETUP_EFFECT_NONE, CONTROL_WEAPON2},    // weapon2
    {"Weapon 3", SETUP_CONTROL, nullptr, 0, 0, 0, SETUP_EFFECT_NONE, CONTROL_WEAPON3},    // weapon3
    {"Weapon 4", SETUP_CONTROL, nullptr, 0, 0, 0, SETUP_EFFECT_NONE, CONTROL_WEAPON4},    // weapon4
    {"Weapon 5", SETUP_CONTROL, nullptr, 0, 0, 0, SETUP_EFFECT_NONE, CONTROL_WEAPON5},    // weapon5
    // next-weapon
    {"Weapon +", SETUP_CONTROL, nullptr, 0, 0, 0, SETUP_EFFECT_NONE, PAD_NEXT_WEAPON},
    // previous-weapon
    {"Weapon -", SETUP_CONTROL, nullptr, 0, 0, 0, SETUP_EFFECT_NONE, PAD_PREVIOUS_WEAPON},
};
