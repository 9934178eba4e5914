// The controls: the key each one reads, and the keyboard poll for drivers that need one.
#include "platform/input.h"

#include <allegro.h>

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

constexpr int WAIT_NAP_MS = 10;
constexpr int MS_PER_TICK = 10;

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

int InputWaitPoll()
{
    if (inputLowCpu)
        inputSleepHook(WAIT_NAP_MS);
    KeyPoll();
    WindowServe();
    return 0;
}

// The clock's ticks are 10 ms but their phase is unknown: sleep through the whole ticks before the
// due one, then nap 1 ms at a time, so the loop wakes within about 1 ms of the step falling due.
void InputIdle(long ticksUntilDue)
{
    if (ticksUntilDue > 1)
        inputSleepHook(static_cast<unsigned>((ticksUntilDue - 1) * MS_PER_TICK));
    else if (ticksUntilDue == 1)
        inputSleepHook(1);
}
