// SPDX-License-Identifier: MIT
// Where each pad input is read, under the name SDL gives it, and how the screens name it.
#include "platform/pad.h"

#include <SDL2/SDL.h>

// Ties each pad input to the SDL button or axis it is read from, with the word a settings file
// uses for it. Rows are found by position, so they keep the order of the PAD_ names beside them.
// The second field must match the third: SDL numbers buttons and axes separately, and button A and
// axis LEFTX are both 0. A stick axis fills two rows, split by sign; SDL's Y axis grows downwards,
// so "lefty-" is the stick pushed up, which padBindings uses for CONTROL_UP. Triggers rest at 0
// and only go positive, so their sign stays 0.
const PadInputSource padInputs[PAD_INPUT_COUNT] = {
    {"a", PAD_SOURCE_BUTTON, SDL_CONTROLLER_BUTTON_A, 0},                           // PAD_A
    {"b", PAD_SOURCE_BUTTON, SDL_CONTROLLER_BUTTON_B, 0},                           // PAD_B
    {"x", PAD_SOURCE_BUTTON, SDL_CONTROLLER_BUTTON_X, 0},                           // PAD_X
    {"y", PAD_SOURCE_BUTTON, SDL_CONTROLLER_BUTTON_Y, 0},                           // PAD_Y
    {"back", PAD_SOURCE_BUTTON, SDL_CONTROLLER_BUTTON_BACK, 0},                     // PAD_BACK
    {"start", PAD_SOURCE_BUTTON, SDL_CONTROLLER_BUTTON_START, 0},                   // PAD_START
    {"leftshoulder", PAD_SOURCE_BUTTON, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0},     // PAD_LEFTSHOULDER
    {"rightshoulder", PAD_SOURCE_BUTTON, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0},   // PAD_RIGHTSHOULDER
    {"dpup", PAD_SOURCE_BUTTON, SDL_CONTROLLER_BUTTON_DPAD_UP, 0},                  // PAD_DPUP
    {"dpdown", PAD_SOURCE_BUTTON, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0},              // PAD_DPDOWN
    {"dpleft", PAD_SOURCE_BUTTON, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0},              // PAD_DPLEFT
    {"dpright", PAD_SOURCE_BUTTON, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0},            // PAD_DPRIGHT
    {"lefttrigger", PAD_SOURCE_TRIGGER, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0},        // PAD_LEFTTRIGGER
    {"righttrigger", PAD_SOURCE_TRIGGER, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0},      // PAD_RIGHTTRIGGER
    {"leftx-", PAD_SOURCE_STICK, SDL_CONTROLLER_AXIS_LEFTX, -1},                    // PAD_LEFTX_MINUS
    {"leftx+", PAD_SOURCE_STICK, SDL_CONTROLLER_AXIS_LEFTX, +1},                    // PAD_LEFTX_PLUS
    {"lefty-", PAD_SOURCE_STICK, SDL_CONTROLLER_AXIS_LEFTY, -1},                    // PAD_LEFTY_MINUS
    {"lefty+", PAD_SOURCE_STICK, SDL_CONTROLLER_AXIS_LEFTY, +1},                    // PAD_LEFTY_PLUS
};

const char *const padInputLabels[PAD_INPUT_COUNT] = {
    "A",       // PAD_A
    "B",       // PAD_B
    "X",       // PAD_X
    "Y",       // PAD_Y
    "Back",    // PAD_BACK
    "Start",   // PAD_START
    "LB",      // PAD_LEFTSHOULDER
    "RB",      // PAD_RIGHTSHOULDER
    "Up",      // PAD_DPUP
    "Down",    // PAD_DPDOWN
    "Left",    // PAD_DPLEFT
    "Right",   // PAD_DPRIGHT
    "LT",      // PAD_LEFTTRIGGER
    "RT",      // PAD_RIGHTTRIGGER
    "LS-L",    // PAD_LEFTX_MINUS
    "LS-R",    // PAD_LEFTX_PLUS
    "LS-U",    // PAD_LEFTY_MINUS
    "LS-D",    // PAD_LEFTY_PLUS
};
