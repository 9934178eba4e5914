// The game's controls and the keys they read.
#pragma once

enum Control {
    CONTROL_LEFT,      // 0
    CONTROL_RIGHT,     // 1
    CONTROL_UP,        // 2
    CONTROL_FIRE,      // 3
    CONTROL_QUIT,      // 4
    CONTROL_PAUSE,     // 5
    CONTROL_WEAPON1,   // 6
    CONTROL_WEAPON2,   // 7
    CONTROL_WEAPON3,   // 8
    CONTROL_WEAPON4,   // 9
    CONTROL_WEAPON5,   // 10
    CONTROL_COUNT
};

extern const int keyMap[CONTROL_COUNT];   // data/keymap.cpp

// Nonzero while the control's key is held; reads the library's key array afresh every call.
// A value outside Control is never held.
int KeyDown(int control);
// The key array itself, whatever keyControlsSource says.
int KeyboardDown(int control);

// While set, KeyDown answers for every control but the pause from these bits (1 << Control)
// instead of the key array: a demo being played back, or the step a recording took. Unset, the
// game reads the keyboard.
extern const unsigned *keyControlsSource;

// Called once per game step and in every pass of a wait loop. Polls the keyboard when the
// driver needs it; tests replace keyPollHook to script the key array.
int KeyPoll();
extern void (*keyPollHook)();
