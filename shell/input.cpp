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
    return key[keyMap[control]] != 0;
}

int KeyPoll()
{
    keyPollHook();
    return 0;
}
