// SPDX-License-Identifier: MIT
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

extern const int keyMap[CONTROL_COUNT];   // data/keymap.cpp: the default key of each control

// The keys each control reads now, in the library's key numbering: the row's first entries, 0
// after the last; a row of 0 reads no key. Starts as keyMap, one key a control.
constexpr int KEY_BINDING_MAX = 4;
extern int keyBindings[CONTROL_COUNT][KEY_BINDING_MAX];

// A table of bindings as keyMap has them: one key a control.
int KeyBindingsDefault(int bindings[CONTROL_COUNT][KEY_BINDING_MAX]);
// keyBindings back to keyMap.
int KeyBindingsReset();
// keyBindings from a table of the same shape; codes outside the library's keys are dropped.
int KeyBindingsSet(const int bindings[CONTROL_COUNT][KEY_BINDING_MAX]);

// Nonzero while the control is held: by one of its keys (the library's key array, read afresh
// every call) or by a game controller (as of the last KeyPoll). A value outside Control is never
// held. Enter does not count while Alt is held: Alt+Enter belongs to the display, whatever Enter
// is bound to.
int KeyDown(int control);
// The key array itself, whatever keyControlsSource says.
int KeyboardDown(int control);
// The key or a pad, whatever keyControlsSource says: what a recording takes in.
int InputLiveDown(int control);

// The key names a settings file uses (the library's KEY_ constants without the prefix) and the
// short labels the menu shows, at most KEY_LABEL_MAX characters.
struct KeyName {
    const char *name;    // "LCONTROL"
    int code;            // KEY_LCONTROL
    const char *label;   // "L Ctrl"
};
constexpr int KEY_NAME_COUNT = 126;
constexpr int KEY_LABEL_MAX = 6;
extern const KeyName keyNames[KEY_NAME_COUNT];   // data/keynames.cpp

// The key code of a name, in any case; 0 for a name that is no key.
int KeyNameFind(const char *name);
// The name and the menu label of a key code; nullptr for a code that is no key.
const char *KeyNameOf(int code);
const char *KeyLabelOf(int code);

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

// Takes in the key events the X server has sent (the library's own event handling, under its lock)
// so that a key pressed before the step reads the keys counts in that step. Nothing while
// keyControlsSource is set. Tests replace inputEventsHook to see when it runs.
int InputEventsTake();
extern void (*inputEventsHook)();

// With --low-cpu the waits sleep instead of spinning; without it they behave as before.
extern int inputLowCpu;
// Every nap of the waits, in milliseconds: the library's rest, unless a test counts the naps.
extern void (*inputSleepHook)(unsigned ms);

// One pass of every wait between frames (title, menu, pause, the focus's pause): a nap of `napMs`
// when above 0, then KeyPoll, WindowServe and SoundServe.
int InputWaitPass(unsigned napMs);
// A pass of a wait loop on the keys (menu, pause): with inputLowCpu a nap of 10 ms, else none.
int InputWaitPoll();

// Called by the game loop while it is caught up, with --low-cpu, whose game clock is ClockTicks:
// sleeps until the edge of the tick `ticksUntilDue` after the clock's last reading, when the next
// step falls due; returns at once when one is due already.
void InputIdle(long ticksUntilDue);
