// SPDX-License-Identifier: MIT
// Demos: the srand seed and the controls held in each step of every game played, kept in a small
// text file, and read back with every fault named. Only the file: playing one is demoplay's.
//
// The file, one item a line:
//   tessarin-demo 1        the format and its version
//   seed 1766383112        the seed the program gave srand before the first game
//   game 412               a game of 412 steps, then its runs, which add up to exactly that
//   50 -                   a run: 50 steps with no control held
//   349 UF                 ... with Up and Fire held (letters: L R U F Q 1 2 3 4 5)
//   end                    after the last game
// A game continued from a kept game (version 2, written only when a demo holds one) has the kept
// game's bytes in hexadecimal on the line after its game line:
//   from 5453524E4B454550...
// Blank lines and lines starting with '#' are passed over. The pause is not a step and is never
// recorded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/input.h"

constexpr int DEMO_VERSION = 1;              // a demo of new games only
constexpr int DEMO_VERSION_FROM = 2;         // a demo with a continued game
constexpr int DEMO_GAME_MAX = 100;           // games in one demo
constexpr int DEMO_STEP_MAX = 4320000;       // steps in one game: a day at 50 steps a second
constexpr int DEMO_RUN_MAX = 1000000;        // runs in a whole demo, across its games
constexpr long DEMO_FILE_MAX = 32L << 20;    // bytes of a demo file; the writer stays below it
constexpr size_t DEMO_ERROR_SIZE = 512;      // room for any reader or recorder message
constexpr size_t DEMO_FROM_MAX = 4u << 20;   // bytes of the kept games a demo continues from

// The controls a demo step holds, one bit (1 << Control) each; the pause is never among them.
constexpr unsigned DEMO_CONTROLS_MASK = 0x7df;
extern const char demoControlLetters[CONTROL_COUNT];   // demo/demoletters.cpp

// A run: `steps` consecutive steps holding the same `controls`.
struct DemoRun {
    int steps;
    unsigned controls;
};

// A game: its runs are demoRuns[firstRun] to demoRuns[firstRun + runCount - 1]. A continued
// game starts from the kept game in demoFrom[fromAt] to demoFrom[fromAt + fromSize - 1]; a new
// one has fromSize 0.
struct DemoGame {
    int firstRun;
    int runCount;
    int steps;
    size_t fromAt;
    size_t fromSize;
};

// The demo in memory: the one read by DemoParse / DemoLoad, or the one being recorded.
extern unsigned demoSeed;
extern int demoGameCount;
extern DemoGame demoGames[DEMO_GAME_MAX];
extern int demoRunCount;
extern DemoRun demoRuns[DEMO_RUN_MAX];
extern unsigned char demoFrom[DEMO_FROM_MAX];
extern size_t demoFromUsed;
// The version the demo in memory is written with: DEMO_VERSION_FROM once a game is continued.
extern int demoVersion;

// Empties the demo in memory and sets its seed.
int DemoClear(unsigned seed);
// Appends one step holding `controls` to the game being built (DemoGameBegin opens one).
// Returns 0, or -1 when a cap is reached: the step is then not kept.
int DemoGameBegin();
int DemoStepAppend(unsigned controls);
// The game being built continues from a kept game (the bytes are the continue module's, not
// read here). Before its first step. Returns 0, or -1 when the demo has no room for them.
int DemoGameFrom(const unsigned char *bytes, size_t size);

// The reader. Replaces the demo in memory with the one in text[0 .. length - 1]; `name` (the file
// name) starts the message. Returns 0, or -1 with one line (no newline) in `error` and an empty
// demo: a bad file is never half read.
int DemoParse(const char *text, size_t length, const char *name, char *error, size_t errorSize);
// Reads the whole file, at most DEMO_FILE_MAX bytes, and parses it; -1 with a message likewise.
int DemoLoad(const char *path, char *error, size_t errorSize);

// The lines of the file as text in `out` (DEMO_LINE_MAX bytes), returning their length: the two
// header lines, a game's line, a run's line, the end line. No stdio, locale or allocation, so a
// signal handler saving a recording writes the very bytes the writer below does.
constexpr size_t DEMO_LINE_MAX = 64;
size_t DemoHeaderLines(unsigned seed, char *out);
size_t DemoGameLine(int steps, char *out);
size_t DemoRunLine(int steps, unsigned controls, char *out);
size_t DemoEndLine(char *out);
// The kept game's bytes in pieces of at most DEMO_FROM_PIECE bytes: "from " before the first, the
// hexadecimal of each, and the newline after the last (`last`).
constexpr size_t DEMO_FROM_PIECE = 24;
size_t DemoFromLinePiece(const unsigned char *bytes, size_t size, int first, int last, char *out);

// The writer: the header, one game, the end line. DemoWrite writes the whole demo in memory.
// Each returns 0, or -1 when the stream failed.
int DemoWriteHeader(FILE *out, unsigned seed);
// Writes the header again at the start of the stream, as demoVersion now says, and goes back to
// its end: the two header lines keep their length.
int DemoWriteHeaderAgain(FILE *out, unsigned seed);
int DemoWriteGame(FILE *out, int game);
int DemoWriteEnd(FILE *out);
int DemoWrite(FILE *out);
