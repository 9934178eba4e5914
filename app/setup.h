// SPDX-License-Identifier: MIT
// The settings screen, reached from the menu under --desktop: the display, the sound, the pad and
// every control's keys and pad inputs, changed with the arrows, Enter, Esc or a pad, applied at
// once and saved on leaving.
#pragma once

#include <cstddef>

#include "app/options.h"
#include "app/settings.h"

// What a row holds and how it changes.
enum SetupRowKind {
    SETUP_DISPLAY,   // window or full screen as the screen is: a change asks for the switch
    SETUP_SCALE,     // 1 to the largest that fits, then auto, round again
    SETUP_NUMBER,    // low to high in steps, stopping at either end
    SETUP_YES,       // yes or no: the field is 1 for yes
    SETUP_NO,        // yes or no: the field is 1 for no
    SETUP_CONTROL    // a control's keys and pad inputs
};

// What else must follow a change at once, beyond the settings handed over again.
enum SetupEffect {
    SETUP_EFFECT_NONE,      // 0
    SETUP_EFFECT_DISPLAY,   // 1: switch between window and full screen
    SETUP_EFFECT_SCALE,     // 2: the picture at the new scale
    SETUP_EFFECT_SOUND,     // 3: the shot sound at the new volume
    SETUP_EFFECT_FOCUS,     // 4: the pause in the background on or off
    SETUP_EFFECT_PAD        // 5: the controllers started or stopped
};

struct SetupRow {
    const char *label;
    int kind;               // SetupRowKind
    int Settings::*field;   // all but SETUP_CONTROL
    int low, high, step;    // SETUP_NUMBER
    int effect;             // SetupEffect
    int control;            // SETUP_CONTROL: a Control, PAD_NEXT_WEAPON or PAD_PREVIOUS_WEAPON
};

constexpr int SETUP_VALUE_ROWS = 6;
constexpr int SETUP_ROW_COUNT = SETUP_VALUE_ROWS + PAD_CONTROL_COUNT;
extern const SetupRow setupRows[SETUP_ROW_COUNT];   // data/setuprows.cpp

enum SetupColumn {
    SETUP_COLUMN_KEYS,   // 0
    SETUP_COLUMN_PAD     // 1
};

enum SetupMode {
    SETUP_BROWSE,     // 0: choosing a row and changing values
    SETUP_WAIT_KEY,   // 1: the next key pressed joins the control's keys
    SETUP_WAIT_PAD    // 2: the next pad input pressed joins its pad inputs
};

// What a press asks of the screen's loop.
enum SetupResult {
    SETUP_STAY,      // 0: nothing to apply
    SETUP_CHANGED,   // 1: the chosen row's setting changed: apply it
    SETUP_LEAVE      // 2: save and go back to the menu
};

constexpr int SETUP_MESSAGE_MAX = 256;   // a failed save names the file

struct SetupState {
    Settings settings;   // as changed so far
    int row;             // 0 to SETUP_ROW_COUNT - 1
    int column;          // SetupColumn, on a control row
    int mode;            // SetupMode
    int windowed;        // the screen now, which the display row shows
    int altHeld;         // KEY_ALT or KEY_ALTGR pressed while waiting for a key, not yet bound
    int scaleBefore;     // the scale before the last change, for one the screen refuses
    char message[SETUP_MESSAGE_MAX];   // the lines under the rows
};
extern SetupState setupState;

// The screen's state from these settings, the first row chosen.
int SetupBegin(const Settings *settings, int windowed);

// One key press (the library's key numbering) or one pad input newly pressed: moves, changes,
// binds or cancels. The arrows move and change, Enter or Space sets, Esc leaves or cancels,
// Delete or Backspace keeps only a control's first key; a pad's stick or d-pad moves and
// changes, A sets, B or Back leaves or cancels.
int SetupKeyPress(int code);
int SetupPadPress(int input);
// A wait for a key or a pad input given up.
int SetupCancel();
// Alt or AltGr pressed while waiting for a key, now let go: bound, unless Enter came with it
// (Alt+Enter, the display's).
int SetupAltLetGo(int withEnter);

// The scale one step (direction 1 or -1) from `scale` along 1 to SCALE_MAX, then auto, round
// again, past every scale larger than --scale auto would pick on a desktop of the given size: in
// a window the largest whose window fits, on the full screen the largest whose picture does. 1
// and auto always stay; every scale does on a desktop of size 0, one that was not measured.
int SetupScaleNext(int scale, int direction, int windowed, int desktopWidth, int desktopHeight);

// The 512x384 picture of the screen as setupState has it.
int SetupDraw();

// The whole screen: shown until left with Esc, a pad's B or the close button, every change
// applied at once and the changed settings saved through the settings file on leaving. A save
// that fails is said on the screen; Esc again leaves without it. `options` ends as changed.
// Returns 0, or -1 when the save failed.
int SetupShow(GameOptions *options);
