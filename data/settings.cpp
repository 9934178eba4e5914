// SPDX-License-Identifier: MIT
// The settings a file can hold: the one-value settings, the comment above each group, and the
// controls' names after "key." and "pad.".
#include "app/settings.h"


const SettingRow settingRows[SETTING_ROW_COUNT] = {
    // display: --window, --fullscreen
    {"display", SETTING_GROUP_DISPLAY, SETTING_DISPLAY, &Settings::displayMode, 0, 0},
    // scale: --scale
    {"scale", SETTING_GROUP_DISPLAY, SETTING_SCALE, &Settings::scale, 0, 0},
    // low-cpu: --low-cpu
    {"low-cpu", SETTING_GROUP_DISPLAY, SETTING_YES, &Settings::lowCpu, 0, 0},
    // pause-unfocused: a part of --desktop
    {"pause-unfocused", SETTING_GROUP_DISPLAY, SETTING_YES, &Settings::pauseUnfocused, 0, 0},
    // sound: --nosound
    {"sound", SETTING_GROUP_SOUND, SETTING_NO, &Settings::noSound, 0, 0},
    // volume
    {"volume", SETTING_GROUP_SOUND, SETTING_NUMBER, &Settings::volume, 0, 100},
    // pad: --nopad
    {"pad", SETTING_GROUP_PAD, SETTING_NO, &Settings::noPad, 0, 0},
    // pad.deadzone
    {"pad.deadzone", SETTING_GROUP_PAD, SETTING_NUMBER, &Settings::padDeadzone, 0, 90},
};

const char *const settingDisplayNames[SETTING_DISPLAY_COUNT] = {
    "auto",         // DISPLAY_AUTO
    "window",       // DISPLAY_WINDOW
    "fullscreen",   // DISPLAY_FULLSCREEN
};

const char *const settingGroupComments[SETTING_GROUP_COUNT] = {
    // SETTING_GROUP_DISPLAY
    "# Display: auto, window or fullscreen; scale 1 to 8 or auto; the others yes or no",
    // SETTING_GROUP_SOUND
    "# Sound: yes or no; volume 0 to 100",
    // SETTING_GROUP_KEYS
    "# Keys: up to 4 a control (LEFT, SPACE, LCONTROL, A, 1, F1, ENTER_PAD ...), or none",
    // SETTING_GROUP_PAD
    "# Game controller: yes or no; deadzone 0 to 90 (percent); up to 4 inputs a control (a b x y "
    "back start leftshoulder rightshoulder dpup dpdown dpleft dpright lefttrigger righttrigger "
    "leftx- leftx+ lefty- lefty+), or none",
};

const SettingControl settingControls[PAD_CONTROL_COUNT] = {
    {"left", CONTROL_LEFT},                    // key.left, pad.left
    {"right", CONTROL_RIGHT},                  // key.right, pad.right
    {"up", CONTROL_UP},                        // key.up, pad.up
    {"fire", CONTROL_FIRE},                    // key.fire, pad.fire
    {"pause", CONTROL_PAUSE},                  // key.pause, pad.pause
    {"quit", CONTROL_QUIT},                    // key.quit, pad.quit
    {"weapon1", CONTROL_WEAPON1},              // key.weapon1, pad.weapon1
    {"weapon2", CONTROL_WEAPON2},              // key.weapon2, pad.weapon2
    {"weapon3", CONTROL_WEAPON3},              // key.weapon3, pad.weapon3
    {"weapon4", CONTROL_WEAPON4},              // key.weapon4, pad.weapon4
    {"weapon5", CONTROL_WEAPON5},              // key.weapon5, pad.weapon5
    {"next-weapon", PAD_NEXT_WEAPON},          // pad.next-weapon
    {"previous-weapon", PAD_PREVIOUS_WEAPON},  // pad.previous-weapon
};
