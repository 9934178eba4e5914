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

// Nonzero while the control is held: by its key (the library's key array, read afresh every
// call) or by a game controller (as of the last KeyPoll). A value outside Control is never held.
int KeyDown(int control);
// The key array itself, whatever keyControlsSource says.
int KeyboardDown(int control);
// The key or a pad, whatever keyControlsSource says: what a recording takes in.
int InputLiveDown(int control);

// While set, KeyDown answers for every control but the pause from these bits (1 << Control)
// instead of the key array: a demo being played back, or the step a recording took. Unset, the
// game reads the keyboard.
extern const unsigned *keyControlsSource;

// Called once per game step and in every pass of a wait loop. Polls the keyboard when the
// driver needs it (tests replace keyPollHook to script the key array), then the game controllers.
int KeyPoll();
extern void (*keyPollHook)();

// The weapon control (CONTROL_WEAPON1 to 5) of the weapon now selected, or -1; set by the game.
// A pad's next or previous weapon press holds the control after or before it, wrapping from 5 to
// 1, from that KeyPoll to the next, as its key held for one step would.
extern int (*inputWeaponSelected)();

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
