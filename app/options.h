// The command-line options, read once by main before the library starts.
#pragma once

#include <cstdio>

#include "platform/screen.h"   // DisplayMode, SCALE_AUTO, SCALE_MAX

enum DemoMode {
    DEMO_NONE,     // 0: play from the keyboard, write nothing
    DEMO_RECORD,   // 1: --record FILE
    DEMO_PLAY,     // 2: --playdemo FILE
    DEMO_TIME      // 3: --timedemo FILE
};

constexpr int OPTIONS_PATH_MAX = 4096;

struct GameOptions {
    int displayMode;                  // DisplayMode
    int scale;                        // 1 to SCALE_MAX, or SCALE_AUTO
    int lowCpu;                       // sleep while no step is due
    int noSound;                      // never start the sound system
    int demoMode;                     // DemoMode
    int desktop;                      // --desktop: pause in the background, a key skips the title
    char demoPath[OPTIONS_PATH_MAX];  // the demo file, "" with DEMO_NONE
    int noPad;                        // never start SDL's game controllers
    char padScript[OPTIONS_PATH_MAX]; // --test-pad-script: virtual pads' commands, or ""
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
// A relative demo file is taken from TESSARIN_CALLER_DIR when that names an absolute folder.
int OptionsParse(int argc, char **argv, FILE *out, FILE *err);
