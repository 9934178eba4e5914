// SPDX-License-Identifier: MIT
// Demos through the real game loop: recording a game from the keyboard, playing one back, and
// what a played game came to.
#pragma once

#include <cstdint>
#include <cstddef>

#include "demo/demofile.h"
#include "demo/digest.h"

// What a played game came to when it ended.
struct DemoOutcome {
    int steps;
    int room;
    uint64_t state;
    uint64_t tables[DIGEST_TABLE_COUNT];
};

extern DemoOutcome demoOutcomes[DEMO_GAME_MAX];   // filled game by game as each one ends

// Recording. DemoRecordOpen creates the temporary file beside `path` (or fails with a message
// naming the file) before anything is shown; DemoRecordGame plays one game with GamePlay, keeps
// its steps and writes it out; DemoRecordClose ends the file and renames it to `path`. `path`
// only ever appears whole: a process that exits before the close leaves it as it was. A write that
// fails keeps the games in memory: each later game's end and the close write the whole file again,
// each failed try one line on standard error, and a close after failed tries says on one line
// whether the file was written after all.
int DemoRecordOpen(const char *path, unsigned seed, char *error, size_t errorSize);
int DemoRecordGame();
// The same for the game kept last, continued (shell/continue.h); the demo keeps the game it
// continues from. Returns -1, playing nothing, when none is kept.
int DemoRecordContinue();
int DemoRecordClose(char *error, size_t errorSize);

// Saves the recording as far as it got (the game in progress cut after its last whole step) into
// `path` at once, as the close would, and ends it: a later close leaves it alone. Async-signal-safe
// and callable from any thread: it is the stop's rescue hook (platform/stop.h), which every end
// from outside runs first. Does nothing unless recording; returns -1 (and says so on standard
// error) when the file could not be saved.
int DemoRecordRescue();

// Playback through GamePlay, keys from the demo instead of the keyboard; Esc on the keyboard
// stops it. DEMO_REAL_TIME keeps the game's 50 steps a second; DEMO_NO_WAIT runs each step as
// soon as the previous one's frame is drawn and prints the steps per second.
enum DemoPace {
    DEMO_REAL_TIME,
    DEMO_NO_WAIT
};

// Plays game `game` of the demo in memory from the rand state as it stands, prints the two timing
// lines (and the speed line with DEMO_NO_WAIT) and "demo: N steps, state XXXXXXXXXXXXXXXX".
// Returns 0, or 1 when Esc or the close button stopped it.
int DemoPlayGame(int game, int pace, DemoOutcome *outcome);
// Seeds srand with the demo's seed and plays every game in order, each from the rand state the
// previous one left. Returns 0, or 1 when Esc or the close button stopped the playback.
int DemoPlayAll(int pace);

// Sets the controls that KeyDown reports for the coming step, as a playback does before each
// step; for tests and tools that drive GameStep themselves. DemoControlsRelease hands KeyDown
// back to the keyboard.
int DemoControlsApply(unsigned controls);
int DemoControlsRelease();

// "demo: N steps, state XXXXXXXXXXXXXXXX\n" on standard output.
int DemoLinePrint(const DemoOutcome *outcome);
// The outcome of the game now in the tables: steps run, room, the digests.
int DemoOutcomeTake(int steps, DemoOutcome *outcome);
