// SPDX-License-Identifier: MIT
// The pad inputs that hold each control, in a game and on the menu; a settings file may replace
// any row.
#include "platform/pad.h"

constexpr unsigned LEFT = PadBit(PAD_DPLEFT) | PadBit(PAD_LEFTX_MINUS);
constexpr unsigned RIGHT = PadBit(PAD_DPRIGHT) | PadBit(PAD_LEFTX_PLUS);
constexpr unsigned UP = PadBit(PAD_DPUP) | PadBit(PAD_LEFTY_MINUS) | PadBit(PAD_B);
constexpr unsigned FIRE = PadBit(PAD_A) | PadBit(PAD_RIGHTTRIGGER);

unsigned padBindings[PAD_CONTEXT_COUNT][PAD_ACTION_COUNT] = {
    {
        LEFT,                           // PAD_CONTEXT_PLAY: CONTROL_LEFT
        RIGHT,                          // PAD_CONTEXT_PLAY: CONTROL_RIGHT
        UP,                             // PAD_CONTEXT_PLAY: CONTROL_UP
        FIRE,                           // PAD_CONTEXT_PLAY: CONTROL_FIRE
        PadBit(PAD_BACK),               // PAD_CONTEXT_PLAY: CONTROL_QUIT
        PadBit(PAD_START),              // PAD_CONTEXT_PLAY: CONTROL_PAUSE
        0,                              // PAD_CONTEXT_PLAY: CONTROL_WEAPON1
        0,                              // PAD_CONTEXT_PLAY: CONTROL_WEAPON2
        0,                              // PAD_CONTEXT_PLAY: CONTROL_WEAPON3
        0,                              // PAD_CONTEXT_PLAY: CONTROL_WEAPON4
        0,                              // PAD_CONTEXT_PLAY: CONTROL_WEAPON5
        PadBit(PAD_RIGHTSHOULDER),      // PAD_CONTEXT_PLAY: PAD_ACTION_WEAPON_NEXT
        PadBit(PAD_LEFTSHOULDER),       // PAD_CONTEXT_PLAY: PAD_ACTION_WEAPON_PREVIOUS
    },
    {
        0,                                     // PAD_CONTEXT_MENU: CONTROL_LEFT
        0,                                     // PAD_CONTEXT_MENU: CONTROL_RIGHT
        0,                                     // PAD_CONTEXT_MENU: CONTROL_UP
        PadBit(PAD_A) | PadBit(PAD_START),     // PAD_CONTEXT_MENU: CONTROL_FIRE (begin)
        PadBit(PAD_BACK),                      // PAD_CONTEXT_MENU: CONTROL_QUIT
        0,                                     // PAD_CONTEXT_MENU: CONTROL_PAUSE
        0,                                     // PAD_CONTEXT_MENU: CONTROL_WEAPON1
        0,                                     // PAD_CONTEXT_MENU: CONTROL_WEAPON2
        0,                                     // PAD_CONTEXT_MENU: CONTROL_WEAPON3
        0,                                     // PAD_CONTEXT_MENU: CONTROL_WEAPON4
        0,                                     // PAD_CONTEXT_MENU: CONTROL_WEAPON5
        0,                                     // PAD_CONTEXT_MENU: PAD_ACTION_WEAPON_NEXT
        0,                                     // PAD_CONTEXT_MENU: PAD_ACTION_WEAPON_PREVIOUS
    },
};

int padDeadZonePercent = 25;
int padTriggerPercent = 50;
