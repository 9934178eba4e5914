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

// With --low-cpu the waits sleep instead of spinning; without it they behave as before.
extern int inputLowCpu;
// Every sleep of the waits, in milliseconds: the library's rest, unless a test counts the naps.
extern void (*inputSleepHook)(unsigned ms);

// One pass of a wait loop on the keys (menu, pause): with inputLowCpu a nap of about 10 ms, then
// KeyPoll and WindowServe.
int InputWaitPoll();

// Called by the game loop while it is caught up: sleeps until about when the next step is due,
// `ticksUntilDue` clock ticks from now (100 per second), waking early rather than late.
void InputIdle(long ticksUntilDue);
