// A game controller's inputs by SDL's names, and the inputs each control reads by default.
#include "app/settings.h"

const char *const padInputNames[PAD_INPUT_COUNT] = {
    "a",               // PAD_INPUT_A
    "b",               // PAD_INPUT_B
    "x",               // PAD_INPUT_X
    "y",               // PAD_INPUT_Y
    "back",            // PAD_INPUT_BACK
    "start",           // PAD_INPUT_START
    "leftshoulder",    // PAD_INPUT_LEFTSHOULDER
    "rightshoulder",   // PAD_INPUT_RIGHTSHOULDER
    "dpup",            // PAD_INPUT_DPUP
    "dpdown",          // PAD_INPUT_DPDOWN
    "dpleft",          // PAD_INPUT_DPLEFT
    "dpright",         // PAD_INPUT_DPRIGHT
    "lefttrigger",     // PAD_INPUT_LEFTTRIGGER
    "righttrigger",    // PAD_INPUT_RIGHTTRIGGER
    "leftx-",          // PAD_INPUT_LEFTX_MINUS
    "leftx+",          // PAD_INPUT_LEFTX_PLUS
    "lefty-",          // PAD_INPUT_LEFTY_MINUS
    "lefty+",          // PAD_INPUT_LEFTY_PLUS
};

const int padDefaults[PAD_CONTROL_COUNT][PAD_BINDING_MAX] = {
    {PAD_INPUT_DPLEFT, PAD_INPUT_LEFTX_MINUS, PAD_NONE, PAD_NONE},          // CONTROL_LEFT
    {PAD_INPUT_DPRIGHT, PAD_INPUT_LEFTX_PLUS, PAD_NONE, PAD_NONE},          // CONTROL_RIGHT
    {PAD_INPUT_DPUP, PAD_INPUT_LEFTY_MINUS, PAD_INPUT_B, PAD_NONE},         // CONTROL_UP
    {PAD_INPUT_A, PAD_INPUT_RIGHTTRIGGER, PAD_NONE, PAD_NONE},              // CONTROL_FIRE
    {PAD_INPUT_BACK, PAD_NONE, PAD_NONE, PAD_NONE},                         // CONTROL_QUIT
    {PAD_INPUT_START, PAD_NONE, PAD_NONE, PAD_NONE},                        // CONTROL_PAUSE
    {PAD_NONE, PAD_NONE, PAD_NONE, PAD_NONE},                               // CONTROL_WEAPON1
    {PAD_NONE, PAD_NONE, PAD_NONE, PAD_NONE},                               // CONTROL_WEAPON2
    {PAD_NONE, PAD_NONE, PAD_NONE, PAD_NONE},                               // CONTROL_WEAPON3
    {PAD_NONE, PAD_NONE, PAD_NONE, PAD_NONE},                               // CONTROL_WEAPON4
    {PAD_NONE, PAD_NONE, PAD_NONE, PAD_NONE},                               // CONTROL_WEAPON5
    {PAD_INPUT_RIGHTSHOULDER, PAD_NONE, PAD_NONE, PAD_NONE},                // PAD_NEXT_WEAPON
    {PAD_INPUT_LEFTSHOULDER, PAD_NONE, PAD_NONE, PAD_NONE},                 // PAD_PREVIOUS_WEAPON
};
