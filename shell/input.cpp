// The controls: the key each one reads, and the keyboard poll for drivers that need one.
#include "shell/input.h"

#include <allegro.h>

static void KeyPollSystem()
{
    if (keyboard_needs_poll())
        poll_keyboard();
}

void (*keyPollHook)() = KeyPollSystem;

const unsigned *keyControlsSource;

int KeyboardDown(int control)
{
    if (control < 0 || control >= CONTROL_COUNT)
        return 0;
    return key[keyMap[control]] != 0;
}

// The pause is not a step: it stays on the keyboard, so a playback can be paused.
int KeyDown(int control)
{
    if (keyControlsSource && control >= 0 && control < CONTROL_COUNT && control != CONTROL_PAUSE)
        return (*keyControlsSource >> control) & 1u;
    return KeyboardDown(control);
}

int KeyPoll()
{
    keyPollHook();
    return 0;
}
