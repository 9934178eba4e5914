// SPDX-License-Identifier: MIT
// The round of games the menu leads to, once the title is over.
#pragma once

// Shows the menu and plays one game with `play` for each Space, until the menu quits (Esc, the
// close button). The close button pressed in a game ends the round when the game ends: the
// program quits without showing the menu again. With `continued`, the menu offers the game kept
// last (shell/continue.h) and C plays it with that; with `settings`, S shows the settings screen.
int SessionMenuLoop(int (*play)(), int (*continued)() = nullptr, int (*settings)() = nullptr);
