// SPDX-License-Identifier: MIT
// The step clock that --low-cpu runs on: the monotonic clock in ticks of 10 ms whose edges are
// known, so that a sleep can end on the edge where a step falls due.
#pragma once

#include <sys/times.h>

#include <ctime>

constexpr long CLOCK_TICK_NS = 10000000;   // 100 ticks a second, as the game clock counts

// Ticks since the first reading. Each reading is kept: ClockSleepTicks counts from it.
clock_t ClockTicks();

// Sleeps until `ticks` ticks after the start of the tick last read began, on that edge; at once
// for 0 or fewer. Interrupted sleeps go on to the same deadline.
int ClockSleepTicks(long ticks);

// The sleep itself, to an absolute CLOCK_MONOTONIC time; tests record the deadline instead.
extern void (*clockSleepUntilHook)(const timespec *deadline);
