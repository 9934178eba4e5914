// SPDX-License-Identifier: MIT
// tessarin_replay FILE: plays a demo through the game's own start and step with no display, every
// frame drawn into memory bitmaps, and prints what --timedemo prints: the timing lines, the speed
// and "demo: N steps, state XXXXXXXXXXXXXXXX" for every game. --tables adds each game's room and
// the digest of every table, to tell which one differs. --keep ROOM FILE plays the first game
// only until it enters room ROOM and keeps it there in FILE, as --desktop keeps a game to continue.
#include <allegro.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "demo/demofile.h"
#include "demo/demoplay.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/system.h"
#include "ship/ship.h"
#include "shell/continue.h"
#include "shell/game.h"
#include "sprite/sprite.h"

static void KeyPollNone() {}

// The key array stays released, so nothing but the demo steers the ship.
static void HeadlessStart()
{
    if (SystemHeadlessStart() != 0) {
        fprintf(stderr, "tessarin_replay: the library did not start\n");
        exit(1);
    }
    SpriteInit(spriteSheet);
    SpriteSetTargets(screen, backBuffer);
    keyPollHook = KeyPollNone;
}

// The first game step by step, as a playback steps it, until it enters the room.
static int KeepAt(int room, const char *file)
{
    RandomOwn();
    GameLeftoversClear();
    srand(demoSeed);
    GameStart();
    const DemoGame &g = demoGames[0];
    for (int r = g.firstRun; r < g.firstRun + g.runCount && roomIndex != room; r++)
        for (int s = 0; s < demoRuns[r].steps && roomIndex != room; s++) {
            DemoControlsApply(demoRuns[r].controls);
            GameStep();
        }
    if (roomIndex != room) {
        fprintf(stderr, "tessarin_replay: the game never enters room %d\n", room);
        return 1;
    }
    continueKeepOn = 1;
    snprintf(continuePath, sizeof continuePath, "%s", file);
    ContinueKeep();
    return ContinueFinish() == 0 ? 0 : 1;
}

static void TablesPrint()
{
    for (int g = 0; g < demoGameCount; g++) {
        const DemoOutcome &o = demoOutcomes[g];
        printf("game %d: %d steps, room %d\n", g + 1, o.steps, o.room);
        for (int t = 0; t < DIGEST_TABLE_COUNT; t++)
            printf("  %-9s %016" PRIX64 "\n", digestTableNames[t], o.tables[t]);
    }
}

int main(int argc, char **argv)
{
    const bool tables = argc == 3 && strcmp(argv[1], "--tables") == 0;
    const bool keep = argc == 5 && strcmp(argv[1], "--keep") == 0;
    if (argc != 2 && !tables && !keep) {
        fprintf(stderr, "usage: tessarin_replay [--tables | --keep ROOM KEPT_FILE] FILE\n");
        return 2;
    }
    const char *path = argv[argc - 1];
    char error[DEMO_ERROR_SIZE];
    if (DemoLoad(path, error, sizeof error) != 0) {
        fprintf(stderr, "tessarin_replay: %s\n", error);
        return 2;
    }
    HeadlessStart();
    if (keep)
        return KeepAt(atoi(argv[2]), argv[3]);
    DemoPlayAll(DEMO_NO_WAIT);
    if (tables)
        TablesPrint();
    return 0;
}
