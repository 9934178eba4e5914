// SPDX-License-Identifier: MIT
// The demo reader, on any bytes: it takes a demo whole or names what is wrong in one line and
// keeps nothing; a demo it takes is written back to the same text it reads the same way.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "demo/demofile.h"
#include "fuzz/fuzzmemory.h"

// Feeds arbitrary bytes to the demo reader and aborts through FuzzFail when the reader or writer
// breaks a rule. A refusal must leave a one-line error and zero counts; an accepted demo has its
// tables checked, is written to text, parsed again and written once more. Reader and writer share
// the global demo tables, so the first text and counts are saved before the second parse. The
// memory stream is closed before its buffer is used, since closing is what settles the pointer and
// size.
static std::string DemoText()
{
    char *text = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    if (!out || DemoWrite(out) != 0 || fclose(out) != 0)
        FuzzFail("the demo writer failed on a memory stream");
    std::string s(text, size);
    free(text);
    return s;
}

static void DemoCheckWhole()
{
    // Running total that doubles as the firstRun expected next: games of 3 and 2 runs must start
    // at 0 and 3, and demoRunCount must be 5.
    long runs = 0;
    for (int g = 0; g < demoGameCount; g++) {
        const DemoGame &game = demoGames[g];
        if (game.firstRun != runs || game.steps < 0 || game.steps > DEMO_STEP_MAX)
            FuzzFail("a game's runs are out of place or its steps out of range");
        long steps = 0;
        for (int r = 0; r < game.runCount; r++) {
            const DemoRun &run = demoRuns[game.firstRun + r];
            if (run.steps < 1 || (run.controls & ~DEMO_CONTROLS_MASK) != 0)
                FuzzFail("a run of no steps or with a control no step holds");
            steps += run.steps;
        }
        if (steps != game.steps)
            FuzzFail("a game's runs do not add up to its steps");
        runs += game.runCount;
    }
    if (runs != demoRunCount)
        FuzzFail("the run count disagrees with the games");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char error[DEMO_ERROR_SIZE] = "";
    const char *text = reinterpret_cast<const char *>(data);
    if (DemoParse(text, size, "fuzz.demo", error, sizeof error) != 0) {
        // The prefix is 11 characters long, so a length of 12 demands at least one character of
        // reason after it.
        if (strncmp(error, "fuzz.demo: ", 11) != 0 || strchr(error, '\n') || strlen(error) < 12)
            FuzzFail("a refusal is not one line naming the file");
        if (demoGameCount != 0 || demoRunCount != 0)
            FuzzFail("a refused demo was kept in part");
        return 0;
    }
    DemoCheckWhole();
    const std::string written = DemoText();
    const int games = demoGameCount, runs = demoRunCount;
    if (DemoParse(written.data(), written.size(), "fuzz.demo", error, sizeof error) != 0)
        FuzzFail("the reader refuses what the writer wrote");
    if (demoGameCount != games || demoRunCount != runs || DemoText() != written)
        FuzzFail("a demo written and read back is not the same demo");
    return 0;
}
