// SPDX-License-Identifier: MIT
// The command-line options, read once by main before the library starts.
#pragma once

#include <cstdio>

#include "app/settings.h"
#include "platform/screen.h"   // DisplayMode, SCALE_AUTO, SCALE_MAX

enum DemoMode {
    DEMO_NONE,     // 0: play from the keyboard, write nothing
    DEMO_RECORD,   // 1: --record FILE
    DEMO_PLAY,     // 2: --playdemo FILE
    DEMO_TIME      // 3: --timedemo FILE
};

constexpr int OPTIONS_PATH_MAX = 4096;

// The settings, and what only the command line gives.
struct GameOptions : Settings {
    int demoMode;                       // DemoMode
    int desktop;                        // --desktop: pause in the background, a key skips the title
    char demoPath[OPTIONS_PATH_MAX];    // the demo file, "" with DEMO_NONE
    char padScript[OPTIONS_PATH_MAX];   // --test-pad-script: virtual pads' commands, or ""
    int settingsRead;                   // --desktop or --config: the menu names the keys bound
    char settingsPath[OPTIONS_PATH_MAX];   // --desktop without --config: the user's file that
                                           // keeps what the player changes; else ""
};

// What the game runs with; with no arguments it is the plain game: OptionsReset's values.
extern GameOptions gameOptions;

// OptionsParse's result when the game should start; any other result is the exit status.
constexpr int OPTIONS_PLAY = -1;
constexpr int OPTIONS_USAGE_ERROR = 2;

// Sets gameOptions to the plain game.
int OptionsReset();

// Reads the arguments into gameOptions. --help and --version print to `out` and return 0; a
// wrong argument prints one line naming it to `err` and returns OPTIONS_USAGE_ERROR; otherwise
// it returns OPTIONS_PLAY. getopt's state is reset first, so it can run any number of times.
// A relative demo or settings file is taken from TESSARIN_CALLER_DIR when that names an absolute
// folder. --config and --desktop read settings at their place among the options; warnings on
// their lines go to `err`. --print-settings prints the settings to `out` and returns 0.
int OptionsParse(int argc, char **argv, FILE *out, FILE *err);

// Standard output through a stream that remembers the first write that failed, and SIGPIPE
// ignored: a closed pipe fails the writes with EPIPE instead of ending the program. Before
// OptionsParse; returns -1 (stdout unchanged) when the stream cannot be made.
int OptionsOutputOpen();
// Writes out and closes the stream OptionsOutputOpen made. A failed write is one line on
// standard error, "tessarin: write error: REASON", and a `status` of 0 becomes 1; a write that
// failed with EPIPE (the reader left) is not reported. Returns the status to exit with.
int OptionsOutputClose(int status);
