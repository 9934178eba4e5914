// SPDX-License-Identifier: MIT
// One game: the start sequence, the fixed-step loop with pause and quit, and the timing lines.
#pragma once

#include <cstddef>
#include <sys/times.h>

// The game clock, 100 ticks per second. Replaceable so that tests run exact steps and stalls.
extern clock_t (*gameClock)();
clock_t GameClockSystem();

// Ticks from `start` to `now`, correct across a wrap of the raw clock.
clock_t GameTicksSince(clock_t start, clock_t now);

// Unset in a normal game. A demo being recorded or played back sets it: called wherever the loop
// could run a step, with `due` saying whether the clock made one due and `stepRan` whether a step
// ran since the last frame, it returns whether to run a step (having set the controls it reads)
// and may set *quitRequested to end the game.
extern int (*gameStepGate)(int due, int stepRan, int *quitRequested);

// Called while the loop is caught up and no step is due, with the ticks until one is; none: the
// loop reads the clock again at once.
extern void (*gameIdleHook)(long ticksUntilDue);

// 0 in a normal game. Set (pause-unfocused, a part of --desktop): while the window has lost the
// focus the game waits, asleep, for it to come back; a pause like the pause key's.
extern int gamePauseUnfocused;

// What paused a game, for the note shown; GAME_PAUSE_OVER when it goes on.
enum GamePauseKind {
    GAME_PAUSE_OVER,   // 0
    GAME_PAUSE_KEY,    // 1: the pause control
    GAME_PAUSE_FOCUS   // 2: the window lost the focus
};

// 0 in the plain game, whose pause shows nothing. Set (--desktop): a pause says so over the
// frozen picture (shell/pausenote.h) until the game goes on.
extern int gamePauseShown;

// Everything before the loop, as the list of the game's state says: tables cleared, room 0
// entered, ship placed, effects emptied.
int GameStart();
// A new game leaves the tables the list calls leftovers (the bullet toggle, the effects tick) as
// the last game left them. This zeroes them, as a fresh process has them, so that a game recorded or played after other games in one
// process starts as it does in a program just begun.
int GameLeftoversClear();
int GameStep();   // one game step, in its fixed order; returns 1 when the quit control is held
int GamePlay();   // a whole game, until the quit control or the close button; prints the two
                  // timing lines
// The game kept last (shell/continue.h) from its room on, as GamePlay plays; -1 when none is kept.
int GameContinue();
// The same from a kept game's bytes (a continued game played back from a demo).
int GameContinueFrom(const unsigned char *bytes, size_t size);

// The two lines printed after a game; `elapsed` in clock ticks.
int GameTimingPrint(int stepCount, int frameCount, clock_t elapsed);
