// SPDX-License-Identifier: MIT
// The monotonic step clock and its sleep to a tick's edge.
#include "platform/clock.h"

#include <cerrno>
#include <cstdint>

// Counts CLOCK_MONOTONIC time in whole ticks from the first reading and sleeps to absolute tick
// edges. ClockTicks stores the tick that ClockSleepTicks adds to, so time spent between the two
// calls shortens the sleep instead of moving the edge.
constexpr int64_t NS_PER_SECOND = 1000000000;

static int64_t clockOrigin = -1;   // the first reading, in ns
static clock_t clockLastTick;

static int64_t ClockNowNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * NS_PER_SECOND + now.tv_nsec;
}

static void ClockSleepUntilSystem(const timespec *deadline)
{
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, deadline, nullptr) == EINTR) {
    }
}

void (*clockSleepUntilHook)(const timespec *deadline) = ClockSleepUntilSystem;

clock_t ClockTicks()
{
    const int64_t now = ClockNowNs();
    if (clockOrigin < 0)
        clockOrigin = now;
    clockLastTick = static_cast<clock_t>((now - clockOrigin) / CLOCK_TICK_NS);
    return clockLastTick;
}

int ClockSleepTicks(long ticks)
{
    if (ticks <= 0)
        return 0;
    if (clockOrigin < 0)
        ClockTicks();
    // An origin of 5 ns, last tick 7 and 2 ticks give 5 + 9 * 10000000 = 90000005 ns. A deadline
    // already past ends the sleep at once.
    const int64_t due = clockOrigin + (int64_t{clockLastTick} + ticks) * CLOCK_TICK_NS;
    const timespec deadline = {static_cast<time_t>(due / NS_PER_SECOND),
                               static_cast<long>(due % NS_PER_SECOND)};
    clockSleepUntilHook(&deadline);
    return 0;
}
