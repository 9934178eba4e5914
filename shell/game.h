// One game: the start sequence, the fixed-step loop with pause and quit, and the timing lines.
#pragma once

#include <sys/times.h>

// The game clock, 100 ticks per second. Replaceable so that tests run exact steps and stalls.
extern clock_t (*gameClock)();
clock_t GameClockSystem();

int GameStart();   // everything before the loop: tables cleared, room 0 entered, ship placed
int GameStep();    // one game step, in its fixed order
int GamePlay();    // a whole game, until the quit control; prints the two timing lines
