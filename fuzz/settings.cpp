// SPDX-License-Identifier: MIT
// The settings reader, on any bytes: every warning is one line naming the file, every setting
// stays in its range, and what it took prints as a file that reads back to the same settings,
// warning of nothing but the keys it binds twice. The writer's merge of two changes into the same
// bytes reads back to the changed settings, and keeps every line that gave neither of them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/settings.h"
#include "fuzz/fuzzmemory.h"

// Runs arbitrary bytes through the settings parser, printer and merge, and stops at FuzzFail when
// a property does not hold. The input is applied to default options, and the result is
// range-checked, printed, read back and printed again. A second parse of the same bytes gives
// MergeCheck its starting options. Text comes out of memory streams whose malloc buffers Captured
// copies and frees, which is right only after fclose has settled pointer and size.
static std::string Captured(char *text, size_t size)
{
    std::string s(text, size);
    free(text);
    return s;
}

static std::string Printed(const GameOptions &options)
{
    char *text = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    if (!out || SettingsPrint(&options, out) != 0 || fclose(out) != 0)
        FuzzFail("the settings printer failed on a memory stream");
    return Captured(text, size);
}

// Parses on top of what *options already holds, so callers set the defaults first. *warnings is
// replaced, not added to.
static int Applied(const char *text, size_t size, GameOptions *options, std::string *warnings)
{
    char *err = nullptr;
    size_t errSize = 0;
    FILE *out = open_memstream(&err, &errSize);
    if (!out)
        FuzzFail("no memory stream");
    const int count = SettingsTextApply(text, size, "fuzz.conf", options, out);
    fclose(out);
    *warnings = Captured(err, errSize);
    return count;
}

static void WarningsCheck(const std::string &warnings, int count)
{
    int lines = 0;
    for (size_t at = 0; at < warnings.size(); lines++) {
        const size_t end = warnings.find('\n', at);
        // 19 is the length of the prefix. A last line without its newline fails here too, so end +
        // 1 below never wraps round from npos.
        if (end == std::string::npos || warnings.compare(at, 19, "tessarin: fuzz.conf") != 0)
            FuzzFail("a warning is not one line naming the file");
        at = end + 1;
    }
    // One counted warning may print several lines, so only too few lines is an error.
    if (lines < count)
        FuzzFail("fewer warning lines than warnings counted");
}

static void RangesCheck(const GameOptions &o)
{
    if (o.displayMode < 0 || o.displayMode > DISPLAY_FULLSCREEN || o.scale < 0 ||
        o.scale > SCALE_MAX || o.volume < 0 || o.volume > 100 || o.padDeadzone < 0 ||
        o.padDeadzone > 90)
        FuzzFail("a setting out of its range");
    // A 0 passes here as a slot without a key; only the quit control is held to more, in its first
    // slot.
    for (int c = 0; c < CONTROL_COUNT; c++)
        for (int i = 0; i < KEY_BINDING_MAX; i++)
            if (o.keys[c][i] < 0 || o.keys[c][i] >= KEY_MAX || o.keys[c][i] == KEY_F11 ||
                o.keys[c][i] == KEY_F12)
                FuzzFail("a key that is no key, or one the game keeps");
    if (o.keys[CONTROL_QUIT][0] == 0)
        FuzzFail("the quit control lost its keys");
    for (int c = 0; c < PAD_CONTROL_COUNT; c++)
        for (int i = 0; i < PAD_BINDING_MAX; i++)
            if (o.padInputs[c][i] < PAD_NONE || o.padInputs[c][i] >= PAD_INPUT_COUNT)
                FuzzFail("a pad input that is no input");
}

// "a" and "a\n" both give one line. Without a newline, min turns npos into the text's size, so the
// next step lands past the end and the loop stops.
static std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

static int VolumeSetting()
{
    for (int r = 0; r < SETTING_ROW_COUNT; r++)
        if (settingRows[r].field == &Settings::volume)
            return r;
    return -1;
}

// `before` must be what `data` gives on top of the defaults, because the merged text is read back
// over defaults too.
static void MergeCheck(const char *data, size_t size, const GameOptions &before)
{
    const std::string text(data, size);
    if (SettingsTextCheck(text.data(), text.size(), "fuzz.conf", nullptr) != 0)
        return;
    GameOptions after = before;
    // From 0 to 100 the result stays in range and differs from the old volume: 95 gives 105 % 101
    // = 4. The fire key also moves to one it was not, so both settings really change.
    after.volume = (before.volume + 10) % 101;
    after.keys[CONTROL_FIRE][0] = before.keys[CONTROL_FIRE][0] == KEY_Z ? KEY_X : KEY_Z;
    const std::string merged = SettingsMerge(text, &before, &after);
    if (merged.size() > SETTINGS_FILE_MAX)
        return;
    GameOptions back{};
    SettingsDefaults(&back);
    std::string warnings;
    Applied(merged.data(), merged.size(), &back, &warnings);
    for (int s = 0; s < SETTING_COUNT; s++)
        if (!SettingsSame(s, &back, &after))
            FuzzFail("the merged file reads back to other settings");
    const std::vector<std::string> was = Lines(text);
    const std::vector<std::string> now = Lines(merged);
    // Two changes may add a line each; an empty input may gain two lines more, four in all.
    if (now.size() < was.size() || now.size() > was.size() + 2 + (text.empty() ? 2 : 0))
        FuzzFail("the merge lost lines or added more than one a change");
    // The size check above makes now[i] valid for each old line. Comparing by index also means
    // that an added line must not push an unchanged one down.
    for (size_t i = 0; i < was.size() && !text.empty(); i++) {
        Settings scratch;
        SettingsDefaults(&scratch);
        const int setting = SettingsLineTake(was[i].data(), was[i].size(), &scratch);
        const bool changed = setting == VolumeSetting() || setting == SETTING_KEY_FIRST + CONTROL_FIRE;
        // A last line with no newline gets the file's own line end, which may be CRLF.
        const bool unended = i + 1 == was.size() && text.back() != '\n';
        const std::string kept = unended && now[i] == was[i] + "\r" ? was[i] : now[i];
        // A first line that starts with the UTF-8 byte order mark may come back different.
        if (!changed && kept != was[i] && !(i == 0 && was[i].compare(0, 3, "\xEF\xBB\xBF") == 0))
            FuzzFail("the merge changed a line that gave neither setting");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    GameOptions options{};
    SettingsDefaults(&options);
    std::string warnings;
    const int count = Applied(reinterpret_cast<const char *>(data), size, &options, &warnings);
    WarningsCheck(warnings, count);
    RangesCheck(options);

    const std::string printed = Printed(options);
    GameOptions again{};
    SettingsDefaults(&again);
    Applied(printed.data(), printed.size(), &again, &warnings);
    // Applied has replaced the first parse's warnings, so these come from the printed text alone.
    for (size_t at = 0; at < warnings.size(); at = warnings.find('\n', at) + 1)
        if (warnings.substr(at, warnings.find('\n', at) - at).find(" is bound to both ") ==
            std::string::npos)
            FuzzFail("the printed settings give warnings when read back");
    if (Printed(again) != printed)
        FuzzFail("the printed settings read back to other settings");

    GameOptions before{};
    SettingsDefaults(&before);
    Applied(reinterpret_cast<const char *>(data), size, &before, &warnings);
    MergeCheck(reinterpret_cast<const char *>(data), size, before);
    return 0;
}
