// SPDX-License-Identifier: MIT
// The round of games the menu leads to, once the title is over.
#pragma once

// Shows the menu and plays one game with `play` for each Space, continues the kept game with
// `resume` (offered only when given and a game is kept), or opens the settings screen for S
// (--desktop), until the menu quits (Esc, the close button). The close button pressed in a game
// ends the round when the game ends: the program quits without showing the menu again.
int SessionMenuLoop(int (*play)(), int (*resume)() = nullptr);
