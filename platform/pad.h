// SPDX-License-Identifier: MIT
// Game controllers through SDL2's game-controller API, beside the library's window: any number of
// pads, plugged in or pulled out at any time, feeding the same controls as the keys.
#pragma once

#include "platform/input.h"

// A pad's inputs by SDL's names for them; a stick direction is half an axis.
enum PadInput {
    PAD_A,               // 0  "a"
    PAD_B,               // 1  "b"
    PAD_X,               // 2  "x"
    PAD_Y,               // 3  "y"
    PAD_BACK,            // 4  "back"
    PAD_START,           // 5  "start"
    PAD_LEFTSHOULDER,    // 6  "leftshoulder"
    PAD_RIGHTSHOULDER,   // 7  "rightshoulder"
    PAD_DPUP,            // 8  "dpup"
    PAD_DPDOWN,          // 9  "dpdown"
    PAD_DPLEFT,          // 10 "dpleft"
    PAD_DPRIGHT,         // 11 "dpright"
    PAD_LEFTTRIGGER,     // 12 "lefttrigger"
    PAD_RIGHTTRIGGER,    // 13 "righttrigger"
    PAD_LEFTX_MINUS,     // 14 "leftx-"
    PAD_LEFTX_PLUS,      // 15 "leftx+"
    PAD_LEFTY_MINUS,     // 16 "lefty-"  (up)
    PAD_LEFTY_PLUS,      // 17 "lefty+"  (down)
    PAD_INPUT_COUNT
};

constexpr unsigned PadBit(int input)
{
    return 1u << input;
}

// Where an input is read: a button, a trigger, or one direction of a stick axis.
enum PadSourceKind {
    PAD_SOURCE_BUTTON,
    PAD_SOURCE_TRIGGER,
    PAD_SOURCE_STICK
};

struct PadInputSource {
    const char *name;   // SDL's name, as a settings file writes it
    int kind;           // PadSourceKind
    int sdlIndex;       // SDL_GameControllerButton, or SDL_GameControllerAxis
    int sign;           // a stick direction: -1 or +1 along the axis
};

extern const PadInputSource padInputs[PAD_INPUT_COUNT];   // data/padinputs.cpp
// An input as the settings screen and the pause name it, at most PAD_LABEL_MAX characters.
constexpr int PAD_LABEL_MAX = 5;
extern const char *const padInputLabels[PAD_INPUT_COUNT];   // data/padinputs.cpp

// What the pad can do: every Control, and the two weapon steps, which have no key of their own.
enum PadAction {
    PAD_ACTION_WEAPON_NEXT = CONTROL_COUNT,
    PAD_ACTION_WEAPON_PREVIOUS,
    PAD_ACTION_COUNT
};

// The menu gives Start another meaning than a game does.
enum PadContext {
    PAD_CONTEXT_PLAY,   // 0: a game, a playback, the title
    PAD_CONTEXT_MENU,   // 1: the menu
    PAD_CONTEXT_COUNT
};

// The inputs that hold an action, as a settings file lists them: the row's first entries,
// PAD_NONE after the last.
constexpr int PAD_NONE = -1;
constexpr int PAD_BINDING_MAX = 4;
constexpr int PAD_DEADZONE_DEFAULT = 25;   // percent of the stick's travel

// The inputs of each action by default, in a game.
extern const int padDefaults[PAD_ACTION_COUNT][PAD_BINDING_MAX];   // data/paddefaults.cpp

// The inputs (PadBit masks) that hold each action in each context; any one of them holds it.
// Starts from padDefaults; PadBindingsSet replaces it.
extern unsigned padBindings[PAD_CONTEXT_COUNT][PAD_ACTION_COUNT];

// The bindings from lists of inputs for a game: on the menu the fire inputs and Start begin and
// the quit inputs quit. Inputs outside PadInput are dropped.
int PadBindingsSet(const int inputs[PAD_ACTION_COUNT][PAD_BINDING_MAX]);

// A stick counts once it is pushed further than this from its centre, in any direction.
extern int padDeadZonePercent;
// A trigger counts once it is pressed further than this (data/padbindings.cpp, with the above).
extern int padTriggerPercent;

// The input with SDL's name `name` ("a", "leftx-" ...) in any case, as a settings file writes it;
// or -1.
int PadInputFind(const char *name);

// Starts SDL's controller system (no SDL video: the window stays the library's) after the
// library's own start. When it cannot start, or TESSARIN_PAD_FAIL is set (a test hook), it
// prints one line on stderr and returns -1; the game goes on with the keyboard.
int PadStart();
int PadStop();
int PadStarted();

// Takes SDL's device events (a connected or removed pad is named on stdout) and reads every pad.
// KeyPoll calls it. Without PadStart it does nothing.
int PadPoll();
// Called at the start of every PadPoll when set: the test hook that drives virtual pads.
extern void (*padPollHook)();

// Nonzero while any pad holds an input bound to the action in the current context.
int PadDown(int action);
// Every pad's inputs that count now, together (PadBit masks), whatever they are bound to.
unsigned PadInputsDown();
// +1 when the next-weapon action was pressed at the last PadPoll, -1 for the previous one, else 0.
int PadWeaponStep();

// Switches the bindings read. Whatever a pad holds at the switch counts as released until it is
// let go, so the Start that began a game does not pause it.
int PadContextSet(int context);

// While the window is unfocused no pad input counts; inputs held when it comes back count once
// they are let go and pressed again. The library's switch callbacks call it, and tests.
int PadFocusChange(int focused);

// Pads connected now.
int PadCount();
