// SPDX-License-Identifier: MIT
// The pause shown (--desktop): "Paused" and what goes on, over the frozen picture, and the
// picture whole again when the game goes on.
#pragma once

constexpr int PAUSE_NOTE_TEXT_MAX = 48;

// The two lines for a pause of this kind (GamePauseKind): the pause key's first key, and the
// pad's first pause input when a pad is connected.
int PauseNoteText(int kind, char *first, char *second);

// Shows the note for GAME_PAUSE_KEY or GAME_PAUSE_FOCUS, keeping what it
// covers; GAME_PAUSE_OVER puts that back.
int PauseNoteShow(int kind);
