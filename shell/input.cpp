// The controls: the key each one reads, and the keyboard poll for drivers that need one.
#include "shell/input.h"

#include <allegro.h>

static void KeyPollSystem()
{
    if (keyboard_needs_poll())
        poll_keyboard();
}

void (*keyPollHook)() = KeyPollSystem;

int KeyDown(int control)
{
    if (control < 0 || control >= CONTROL_COUNT)
        return 0;
    return key[keyMap[control]] != 0;
}

int KeyPoll()
{
    keyPollHook();
    return 0;
}
