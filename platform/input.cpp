// SPDX-License-Identifier: MIT
// The controls: the key each one reads, and the keyboard poll for drivers that need one.
#include "platform/input.h"

#include <allegro.h>

#include <strings.h>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/pad.h"
#include "platform/sound.h"
#include "platform/window.h"

static void KeyPollSystem()
{
    if (keyboard_needs_poll())
        poll_keyboard();
}

void (*keyPollHook)() = KeyPollSystem;
int inputLowCpu;

static void InputSleepSystem(unsigned ms)
{
    rest(ms);
}

void (*inputSleepHook)(unsigned ms) = InputSleepSystem;

static void InputEventsSystem()
{
    DisplayEventsTake();
}

void (*inputEventsHook)() = InputEventsSystem;

constexpr unsigned WAIT_NAP_MS = 10;

const unsigned *keyControlsSource;
int (*inputWeaponSelected)();

constexpr int WEAPON_CONTROL_COUNT = CONTROL_WEAPON5 - CONTROL_WEAPON1 + 1;

// The weapon control a pad's weapon step holds, from one KeyPoll to the next; or none.
static int weaponStepControl = -1;

int keyBindings[CONTROL_COUNT][KEY_BINDING_MAX];

int KeyBindingsDefault(int bindings[CONTROL_COUNT][KEY_BINDING_MAX])
{
    for (int c = 0; c < CONTROL_COUNT; c++)
        for (int i = 0; i < KEY_BINDING_MAX; i++)
            bindings[c][i] = i == 0 ? keyMap[c] : 0;
    return 0;
}

int KeyBindingsReset()
{
    return KeyBindingsDefault(keyBindings);
}

// keyMap is constant data, in place before any initialiser runs, so the live table can start
// from it before main.
[[maybe_unused]] static const int keyBindingsStart = KeyBindingsReset();

int KeyBindingsSet(const int bindings[CONTROL_COUNT][KEY_BINDING_MAX])
{
    for (int c = 0; c < CONTROL_COUNT; c++) {
        int kept = 0;
        for (int i = 0; i < KEY_BINDING_MAX; i++)
            if (bindings[c][i] > 0 && bindings[c][i] < KEY_MAX)
                keyBindings[c][kept++] = bindings[c][i];
        while (kept < KEY_BINDING_MAX)
            keyBindings[c][kept++] = 0;
    }
    return 0;
}

static bool KeyHeld(int code)
{
    if (code == KEY_ENTER && (key[KEY_ALT] || key[KEY_ALTGR]))
        return false;
    return key[code] != 0;
}

int KeyboardDown(int control)
{
    if (control < 0 || control >= CONTROL_COUNT)
        return 0;
    for (int i = 0; i < KEY_BINDING_MAX && keyBindings[control][i] != 0; i++)
        if (KeyHeld(keyBindings[control][i]))
            return 1;
    return 0;
}

int KeyNameFind(const char *name)
{
    for (const KeyName &k : keyNames)
        if (strcasecmp(k.name, name) == 0)
            return k.code;
    return 0;
}

static const KeyName *KeyNameRow(int code)
{
    for (const KeyName &k : keyNames)
        if (k.code == code)
            return &k;
    return nullptr;
}

const char *KeyNameOf(int code)
{
    const KeyName *row = KeyNameRow(code);
    return row ? row->name : nullptr;
}

const char *KeyLabelOf(int code)
{
    const KeyName *row = KeyNameRow(code);
    return row ? row->label : nullptr;
}

int InputLiveDown(int control)
{
    if (control < 0 || control >= CONTROL_COUNT)
        return 0;
    return KeyboardDown(control) || PadDown(control) || control == weaponStepControl;
}

// The pause is not a step: it stays live, so a playback can be paused.
int KeyDown(int control)
{
    if (keyControlsSource && control >= 0 && control < CONTROL_COUNT && control != CONTROL_PAUSE)
        return (*keyControlsSource >> control) & 1u;
    return InputLiveDown(control);
}

// From an unknown weapon, next is the first and previous the last.
static int InputWeaponStepControl(int step)
{
    if (step == 0)
        return -1;
    const int selected = inputWeaponSelected ? inputWeaponSelected() : -1;
    int index = selected - CONTROL_WEAPON1;
    if (index < 0 || index >= WEAPON_CONTROL_COUNT)
        index = step > 0 ? WEAPON_CONTROL_COUNT - 1 : 0;
    index = (index + step % WEAPON_CONTROL_COUNT + WEAPON_CONTROL_COUNT) % WEAPON_CONTROL_COUNT;
    return CONTROL_WEAPON1 + index;
}

int KeyPoll()
{
    keyPollHook();
    PadPoll();
    weaponStepControl = InputWeaponStepControl(PadWeaponStep());
    return 0;
}

int InputEventsTake()
{
    // A recording's or a demo's step does not read the keys; the library's thread serves the pause.
    if (!keyControlsSource)
        inputEventsHook();
    return 0;
}

int InputWaitPass(unsigned napMs)
{
    if (napMs > 0)
        inputSleepHook(napMs);
    KeyPoll();
    WindowServe();
    SoundServe();
    return 0;
}

int InputWaitPoll()
{
    return InputWaitPass(inputLowCpu ? WAIT_NAP_MS : 0);
}

void InputIdle(long ticksUntilDue)
{
    ClockSleepTicks(ticksUntilDue);
}
