// SPDX-License-Identifier: MIT
// The settings file: `name = value` lines read into the game's options at the place of --config
// or --desktop, and the same text written back by --print-settings.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/input.h"   // CONTROL_COUNT, KEY_BINDING_MAX
#include "platform/pad.h"     // PadInput, PadAction

struct GameOptions;

// The pad has every keyboard control and two of its own.
constexpr int PAD_NEXT_WEAPON = PAD_ACTION_WEAPON_NEXT;
constexpr int PAD_PREVIOUS_WEAPON = PAD_ACTION_WEAPON_PREVIOUS;
constexpr int PAD_CONTROL_COUNT = PAD_ACTION_COUNT;

// What a settings file can set, and what the options screen changes: each field's default is
// the plain game's, from the table of the module that uses it (SettingsDefaults).
struct Settings {
    int displayMode;                            // DisplayMode
    int scale;                                  // 1 to SCALE_MAX, or SCALE_AUTO
    int lowCpu;                                 // sleep while no step is due
    int noSound;                                // never start the sound system
    int pauseUnfocused;                         // pause while the window has lost the focus
    int volume;                                 // 0 to 100, the samples' loudness
    int noPad;                                  // never start SDL's game controllers
    int padDeadzone;                            // percent
    int keys[CONTROL_COUNT][KEY_BINDING_MAX];   // as keyBindings
    int padInputs[PAD_CONTROL_COUNT][PAD_BINDING_MAX];   // PadInput, PAD_NONE after the last
};

// The settings that are one value each, in the order --print-settings writes them.
enum SettingKind {
    SETTING_DISPLAY,   // auto, window or fullscreen: a DisplayMode
    SETTING_SCALE,     // 1 to SCALE_MAX, or auto
    SETTING_YES,       // yes or no: the field is 1 for yes
    SETTING_NO,        // yes or no: the field is 1 for no (noSound, noPad)
    SETTING_NUMBER     // low to high
};

enum SettingGroup {
    SETTING_GROUP_DISPLAY,   // 0
    SETTING_GROUP_SOUND,     // 1
    SETTING_GROUP_KEYS,      // 2: the key.CONTROL lines
    SETTING_GROUP_PAD,       // 3: then the pad.CONTROL lines
    SETTING_GROUP_COUNT
};

struct SettingRow {
    const char *name;
    int group;
    int kind;
    int Settings::*field;
    int low, high;   // SETTING_NUMBER
};

// The words of SETTING_DISPLAY, by DisplayMode.
constexpr int SETTING_DISPLAY_COUNT = 3;
extern const char *const settingDisplayNames[SETTING_DISPLAY_COUNT];   // data/settings.cpp

constexpr int SETTING_ROW_COUNT = 8;
extern const SettingRow settingRows[SETTING_ROW_COUNT];   // data/settings.cpp
// The comment line above each group.
extern const char *const settingGroupComments[SETTING_GROUP_COUNT];   // data/settings.cpp

// The controls' names after "key." and "pad.", in the order the file lists them; the last two
// are the pad's alone.
struct SettingControl {
    const char *name;
    int control;   // a Control, or PAD_NEXT_WEAPON, PAD_PREVIOUS_WEAPON
};
extern const SettingControl settingControls[PAD_CONTROL_COUNT];   // data/settings.cpp

// Each setting by number: the one-value rows, then each control's keys, then each pad action's
// inputs. A line of a file sets one of them, or none.
constexpr int SETTING_KEY_FIRST = SETTING_ROW_COUNT;
constexpr int SETTING_PAD_FIRST = SETTING_KEY_FIRST + CONTROL_COUNT;
constexpr int SETTING_COUNT = SETTING_PAD_FIRST + PAD_CONTROL_COUNT;
constexpr int SETTING_LINE_BLANK = -1;   // blank, or a comment alone
constexpr int SETTING_LINE_BAD = -2;     // one a reader warns about and skips

// Limits on a file: past them it is ignored whole, since it is likely no settings file at all.
constexpr size_t SETTINGS_FILE_MAX = 64 * 1024;   // bytes
constexpr int SETTINGS_LINE_MAX = 1000;           // characters

// Every setting as the plain game has it: the library's display choice at scale 1, busy waits,
// sound at volume 100, the default keys and pad inputs, the pad on.
int SettingsDefaults(Settings *settings);

// Applies a file's text to the options line by line. Each bad line is one warning
// "tessarin: FILE:LINE: WHAT" on `err` and is skipped; a text over the caps or with a NUL byte is
// one warning and changes nothing. Returns the number of warnings.
int SettingsTextApply(const char *text, size_t size, const char *file, Settings *settings,
                      FILE *err);

// 0 when the text is one SettingsTextApply reads line by line; -1 after one line on `err` (when
// not nullptr) saying why the whole file is ignored.
int SettingsTextCheck(const char *text, size_t size, const char *file, FILE *err);
// One line (no newline) applied to `settings`, silently: the setting it set, SETTING_LINE_BLANK,
// or SETTING_LINE_BAD (nothing changed).
int SettingsLineTake(const char *line, size_t length, Settings *settings);

// Reads a settings file: `read` holds what it had before, with the file's lines over it. Returns
// 0, or the errno that kept it from being read (nothing changed, nothing printed).
int SettingsFileRead(const char *path, Settings *read, FILE *err);

// The user's settings file: tessarin/tessarin.conf in the config folder (FOLDER_CONFIG). Returns -1
// when there is no such place (no home folder either) or the path does not fit.
int SettingsUserPath(char *path, size_t size);

// Every setting as a file that SettingsTextApply reads back to the same options, a comment line
// above each group.
int SettingsPrint(const Settings *settings, FILE *out);

// A setting's name as a file writes it ("volume", "key.fire"), in `out`.
const char *SettingsName(int setting, char *out, size_t size);
// Its value as a file writes it ("fullscreen", "LCONTROL, SPACE", "none"): the length, or -1 when
// it does not fit.
int SettingsValueFormat(int setting, const Settings *settings, char *out, size_t size);
// Nonzero when the two hold the same value for the setting.
int SettingsSame(int setting, const Settings *a, const Settings *b);

// Hands the settings to the modules that use them: the samples' volume, and except in a playback
// the keys and, when settings were read, the menu's lines naming them. A playback reads the
// recorded controls with the default keys, so Esc stops it and H pauses it whatever was bound.
int SettingsTake(const GameOptions *options);

// ---- Keeping the player's file (app/settingssave.cpp) ----
// Under --desktop, without --config, what the player changes in the game is written to the user's
// file; the plain game and --config never write a file. gameOptions holds the settings in force:
// whatever changes one there (the options screen, a switch of the display) then calls
// SettingsSave(&gameOptions).

// From now on SettingsSave keeps `path`; `inForce` is what the game started with, which the file
// (read now) is taken to hold. Returns -1, and keeps nothing, for no path.
int SettingsSaveBegin(const char *path, const Settings *inForce);
// Nothing is kept from now on.
int SettingsSaveStop();

// Writes the settings that differ from those the file last had: each changed value replaced in
// its line (the last good line of it), a new line appended for one with no line, and every other
// byte kept: comments, blank lines, order, unknown and bad lines. The file is read again first, so
// that what someone else wrote meanwhile stays; a setting both changed takes the game's value and
// is named. The write is atomic (platform/folders.h), the folder made when missing. Returns 0 when
// written or when there is nothing to write. A file that cannot be written: -1, with one line on
// standard error that is also in `message` (for the screen); the settings still apply, and the
// next call tries again. `message` is "" after a quiet success.
int SettingsSave(const Settings *settings, char *message, size_t messageSize);

// The merge alone: `text` with the settings that differ between `before` and `after` written as
// SettingsSave writes them. An empty text gets a comment line first.
std::string SettingsMerge(const std::string &text, const Settings *before, const Settings *after);
// The settings changed between `before` and `after` whose line someone else changed too (between
// the text `seen` and the text `now`) to another value than `after`'s: their names, ", " between.
std::string SettingsClashes(const std::string &seen, const std::string &now, const Settings *before,
                            const Settings *after);
