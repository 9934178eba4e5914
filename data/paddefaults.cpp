// SPDX-License-Identifier: MIT
// The inputs each pad action reads by default, as a settings file lists them: the pad's
// bindings start from these.
#include "platform/pad.h"

const int padDefaults[PAD_ACTION_COUNT][PAD_BINDING_MAX] = {
    {PAD_DPLEFT, PAD_LEFTX_MINUS, PAD_NONE, PAD_NONE},          // CONTROL_LEFT
    {PAD_DPRIGHT, PAD_LEFTX_PLUS, PAD_NONE, PAD_NONE},          // CONTROL_RIGHT
    {PAD_DPUP, PAD_LEFTY_MINUS, PAD_B, PAD_NONE},               // CONTROL_UP
    {PAD_A, PAD_RIGHTTRIGGER, PAD_NONE, PAD_NONE},              // CONTROL_FIRE
    {PAD_BACK, PAD_NONE, PAD_NONE, PAD_NONE},                   // CONTROL_QUIT
    {PAD_START, PAD_NONE, PAD_NONE, PAD_NONE},                  // CONTROL_PAUSE
    {PAD_NONE, PAD_NONE, PAD_NONE, PAD_NONE},                   // CONTROL_WEAPON1
    {PAD_NONE, PAD_NONE, PAD_NONE, PAD_NONE},                   // CONTROL_WEAPON2
    {PAD_NONE, PAD_NONE, PAD_NONE, PAD_NONE},                   // CONTROL_WEAPON3
    {PAD_NONE, PAD_NONE, PAD_NONE, PAD_NONE},                   // CONTROL_WEAPON4
    {PAD_NONE, PAD_NONE, PAD_NONE, PAD_NONE},                   // CONTROL_WEAPON5
    {PAD_RIGHTSHOULDER, PAD_NONE, PAD_NONE, PAD_NONE},          // PAD_ACTION_WEAPON_NEXT
    {PAD_LEFTSHOULDER, PAD_NONE, PAD_NONE, PAD_NONE},           // PAD_ACTION_WEAPON_PREVIOUS
};
