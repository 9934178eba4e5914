// SPDX-License-Identifier: MIT
// The list of the game's state, read.
#include "shell/gamestate.h"

int GameStateStartedBy(int start)
{
    for (int i = 0; i < stateTableCount; i++)
        if (stateTables[i].start == start)
            return 1;
    return 0;
}
