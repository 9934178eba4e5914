// SPDX-License-Identifier: MIT
// The note over a paused game: a black band in the middle of the playfield with two lines in
// the game's font, and what it covered kept to be put back.
#include "shell/pausenote.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/input.h"
#include "platform/pad.h"
#include "platform/screen.h"
#include "shell/game.h"

constexpr int NOTE_CENTRE_Y = 160;   // the playfield's middle
constexpr int NOTE_HEIGHT = 40;
constexpr int NOTE_MARGIN = 12;
constexpr int GLYPH = 8;

static BITMAP *covered;   // what the band hides, while it shows
static int coveredX;
static int coveredY;

static int PadFirstInput(int control)
{
    const unsigned bound = padBindings[PAD_CONTEXT_PLAY][control];
    for (int i = 0; i < PAD_INPUT_COUNT; i++)
        if (bound & PadBit(i))
            return i;
    return -1;
}

int PauseNoteText(int kind, char *first, char *second)
{
    snprintf(first, PAUSE_NOTE_TEXT_MAX, "Paused");
    if (kind == GAME_PAUSE_FOCUS) {
        snprintf(second, PAUSE_NOTE_TEXT_MAX, "Back to this window to go on");
        return 0;
    }
    const char *keyLabel = KeyLabelOf(keyBindings[CONTROL_PAUSE][0]);
    const int input = PadCount() > 0 ? PadFirstInput(CONTROL_PAUSE) : -1;
    const char *padLabel = input >= 0 ? padInputLabels[input] : nullptr;
    if (keyLabel && padLabel)
        snprintf(second, PAUSE_NOTE_TEXT_MAX, "%s or %s to go on", keyLabel, padLabel);
    else if (keyLabel || padLabel)
        snprintf(second, PAUSE_NOTE_TEXT_MAX, "%s to go on", keyLabel ? keyLabel : padLabel);
    else
        second[0] = 0;
    return 0;
}

static void NoteHide()
{
    if (!covered)
        return;
    blit(covered, ScreenTarget(), 0, 0, coveredX, coveredY, covered->w, covered->h);
    destroy_bitmap(covered);
    covered = nullptr;
    ScreenPresent();
}

int PauseNoteShow(int kind)
{
    NoteHide();
    if (kind == GAME_PAUSE_OVER)
        return 0;
    char first[PAUSE_NOTE_TEXT_MAX];
    char second[PAUSE_NOTE_TEXT_MAX];
    PauseNoteText(kind, first, second);
    const int longest = static_cast<int>(std::max(strlen(first), strlen(second)));
    const int width = longest * GLYPH + 2 * NOTE_MARGIN;
    coveredX = (SCREEN_WIDTH - width) / 2;
    coveredY = NOTE_CENTRE_Y - NOTE_HEIGHT / 2;
    BITMAP *target = ScreenTarget();
    // Without a copy of what it covers the note would stay in the picture: then none is shown.
    covered = create_bitmap_ex(bitmap_color_depth(target), width, NOTE_HEIGHT);
    if (!covered)
        return -1;
    blit(target, covered, coveredX, coveredY, 0, 0, width, NOTE_HEIGHT);
    rectfill(target, coveredX, coveredY, coveredX + width - 1, coveredY + NOTE_HEIGHT - 1,
             makecol_depth(bitmap_color_depth(target), 0, 0, 0));
    TextDraw((SCREEN_WIDTH - static_cast<int>(strlen(first)) * GLYPH) / 2, coveredY + 8, first);
    TextDraw((SCREEN_WIDTH - static_cast<int>(strlen(second)) * GLYPH) / 2, coveredY + 24, second);
    ScreenPresent();
    return 0;
}
