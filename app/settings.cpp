// SPDX-License-Identifier: MIT
// The settings file: read line by line into the options, each bad line a warning and skipped,
// and written back by --print-settings.
#include "app/settings.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/options.h"
#include "platform/folders.h"
#include "platform/pad.h"
#include "platform/sound.h"
#include "shell/menukeys.h"

int SettingsDefaults(Settings *settings)
{
    settings->displayMode = DISPLAY_AUTO;
    settings->scale = 1;
    settings->lowCpu = 0;
    settings->noSound = 0;
    settings->pauseUnfocused = 0;
    settings->volume = SOUND_VOLUME_DEFAULT;
    settings->noPad = 0;
    settings->padDeadzone = PAD_DEADZONE_DEFAULT;
    KeyBindingsDefault(settings->keys);
    memcpy(settings->padInputs, padDefaults, sizeof settings->padInputs);
    return 0;
}

// ---- Warnings ----

// The file being applied, for the warnings, and the line of it that last set each control's keys
// and pad inputs (0: none of its lines), for the warning on an input bound to two controls.
static const char *readFile;
static FILE *readErr;
static int readLine;
static int readWarnings;
static int keyLines[CONTROL_COUNT];
static int padLines[PAD_CONTROL_COUNT];

// Counted always; said only with somewhere to say it.
__attribute__((format(printf, 1, 2))) static void Warn(const char *format, ...)
{
    readWarnings++;
    if (!readErr)
        return;
    fprintf(readErr, "tessarin: %s:%d: ", readFile, readLine);
    va_list args;
    va_start(args, format);
    vfprintf(readErr, format, args);
    va_end(args);
    fputc('\n', readErr);
}

// The file-wide refusals, said like a warning.
__attribute__((format(printf, 1, 2))) static void Refuse(const char *format, ...)
{
    if (!readErr)
        return;
    va_list args;
    va_start(args, format);
    vfprintf(readErr, format, args);
    va_end(args);
}

constexpr size_t SHOWN_MAX = 60;

// What the player wrote, safe to print on one line: control characters as '?', cut short (on a
// character boundary) with "..." when long.
static const char *Shown(const char *text)
{
    static char shown[SHOWN_MAX + 4];
    size_t n = 0;
    for (; text[n] && n < SHOWN_MAX; n++) {
        const unsigned char c = static_cast<unsigned char>(text[n]);
        shown[n] = c < 0x20 || c == 0x7f ? '?' : text[n];
    }
    if (text[n]) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xc0) == 0x80)
            n--;
        memcpy(shown + n, "...", 4);
    } else {
        shown[n] = 0;
    }
    return shown;
}

// ---- One line ----

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

static char *Trim(char *text)
{
    while (IsBlank(*text))
        text++;
    size_t n = strlen(text);
    while (n > 0 && IsBlank(text[n - 1]))
        text[--n] = 0;
    return text;
}

// Plain decimal digits, at most three, from low to high; -1 otherwise.
static int NumberParse(const char *text, int low, int high)
{
    const size_t n = strlen(text);
    if (n == 0 || n > 3 || strspn(text, "0123456789") != n)
        return -1;
    const int value = atoi(text);
    return value >= low && value <= high ? value : -1;
}

static int WordFind(const char *text, const char *const *words, int count)
{
    for (int i = 0; i < count; i++)
        if (strcasecmp(text, words[i]) == 0)
            return i;
    return -1;
}

static int ScalarParse(const SettingRow &row, const char *value)
{
    static const char *const yesNo[] = {"no", "yes"};
    switch (row.kind) {
    case SETTING_DISPLAY:
        return WordFind(value, settingDisplayNames, SETTING_DISPLAY_COUNT);
    case SETTING_SCALE:
        return strcasecmp(value, "auto") == 0 ? SCALE_AUTO : NumberParse(value, 1, SCALE_MAX);
    case SETTING_YES:
        return WordFind(value, yesNo, 2);
    case SETTING_NO: {
        const int yes = WordFind(value, yesNo, 2);
        return yes < 0 ? -1 : 1 - yes;
    }
    default:
        return NumberParse(value, row.low, row.high);
    }
}

static void ScalarApply(const SettingRow &row, const char *value, Settings *settings)
{
    const int parsed = ScalarParse(row, value);
    if (parsed >= 0) {
        settings->*row.field = parsed;
        return;
    }
    switch (row.kind) {
    case SETTING_DISPLAY:
        Warn("bad value '%s' for %s (auto, window or fullscreen)", Shown(value), row.name);
        break;
    case SETTING_SCALE:
        Warn("bad value '%s' for %s (1 to %d or auto)", Shown(value), row.name, SCALE_MAX);
        break;
    case SETTING_YES:
    case SETTING_NO:
        Warn("bad value '%s' for %s (yes or no)", Shown(value), row.name);
        break;
    default:
        Warn("bad value '%s' for %s (%d to %d)", Shown(value), row.name, row.low, row.high);
    }
}

// The items of a list value, trimmed in place: "none" is no item. -1 after a warning when an item
// is empty or there are more than `max`.
static int ListSplit(char *value, char **items, int max, const char *setting, const char *what)
{
    if (strcasecmp(value, "none") == 0)
        return 0;
    int count = 0;
    for (char *item = value;;) {
        char *comma = strchr(item, ',');
        if (comma)
            *comma = 0;
        char *name = Trim(item);
        if (!name[0]) {
            Warn("no %s named for %s (%s names, or none)", what, setting, what);
            return -1;
        }
        if (count == max) {
            Warn("more than %d %ss for %s", max, what, setting);
            return -1;
        }
        items[count++] = name;
        if (!comma)
            return count;
        item = comma + 1;
    }
}

static bool RowHas(const int *row, int count, int value)
{
    for (int i = 0; i < count; i++)
        if (row[i] == value)
            return true;
    return false;
}

constexpr int BINDING_WIDTH = KEY_BINDING_MAX;
static_assert(KEY_BINDING_MAX == PAD_BINDING_MAX, "one walk for both tables");

// The two kinds of list line: "key.CONTROL" and "pad.CONTROL".
struct BindingLine {
    const char *prefix;
    const char *item;                // what one entry is called in a warning
    int empty;                       // fills a row after its last entry
    int (*find)(const char *name);   // an entry's code by name, or `empty`
};

static int KeyFind(const char *name)
{
    return KeyNameFind(name);   // 0: no key
}

static int PadFind(const char *name)
{
    const int input = PadInputFind(name);
    return input < 0 ? PAD_NONE : input;
}

static const BindingLine keyLine = {"key.", "key", 0, KeyFind};
static const BindingLine padLine = {"pad.", "input", PAD_NONE, PadFind};

static int *BindingRow(const BindingLine &kind, Settings *settings, int control)
{
    return &kind == &keyLine ? settings->keys[control] : settings->padInputs[control];
}

// A line replaces the control's whole row, or nothing when any of it is wrong. F11 and F12 are
// the display's, whatever the file says; and the quit control keeps a key, or the game could not
// be left.
static void BindingLineApply(const BindingLine &kind, const SettingControl &control, char *value,
                             Settings *settings)
{
    char setting[32];
    snprintf(setting, sizeof setting, "%s%s", kind.prefix, control.name);
    char *items[BINDING_WIDTH];
    const int count = ListSplit(value, items, BINDING_WIDTH, setting, kind.item);
    if (count < 0)
        return;
    int codes[BINDING_WIDTH];
    for (int &code : codes)
        code = kind.empty;
    int kept = 0;
    for (int i = 0; i < count; i++) {
        const int code = kind.find(items[i]);
        if (code == kind.empty) {
            Warn("unknown %s '%s' for %s", kind.item, Shown(items[i]), setting);
            return;
        }
        if (&kind == &keyLine && (code == KEY_F11 || code == KEY_F12)) {
            Warn("%s cannot be bound: the game keeps it", KeyNameOf(code));
            return;
        }
        if (!RowHas(codes, kept, code))
            codes[kept++] = code;
    }
    if (&kind == &keyLine && kept == 0 && control.control == CONTROL_QUIT) {
        Warn("%s cannot be none: the game could not be left", setting);
        return;
    }
    memcpy(BindingRow(kind, settings, control.control), codes, sizeof codes);
    (&kind == &keyLine ? keyLines : padLines)[control.control] = readLine;
}

static const SettingControl *ControlFind(const char *name)
{
    for (const SettingControl &c : settingControls)
        if (strcasecmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

static const SettingControl *ControlOf(int control)
{
    for (const SettingControl &c : settingControls)
        if (c.control == control)
            return &c;
    return &settingControls[0];
}

// The setting a line names, or SETTING_LINE_BAD.
static int LineSetting(const char *name)
{
    for (int r = 0; r < SETTING_ROW_COUNT; r++)
        if (strcasecmp(settingRows[r].name, name) == 0)
            return r;
    const SettingControl *control = ControlFind(name + (strlen(name) > 4 ? 4 : 0));
    if (control && strncasecmp(name, "key.", 4) == 0 && control->control < CONTROL_COUNT)
        return SETTING_KEY_FIRST + control->control;
    if (control && strncasecmp(name, "pad.", 4) == 0)
        return SETTING_PAD_FIRST + control->control;
    return SETTING_LINE_BAD;
}

// Whatever follows a '#' is a comment: no value holds one. Returns the setting the line set,
// SETTING_LINE_BLANK, or SETTING_LINE_BAD after its warning.
static int LineApply(char *line, Settings *settings)
{
    char *hash = strchr(line, '#');
    if (hash)
        *hash = 0;
    char *text = Trim(line);
    char *equals = strchr(text, '=');
    if (!text[0])
        return SETTING_LINE_BLANK;
    if (!equals || equals == text) {
        Warn("'%s' is not a setting (NAME = VALUE)", Shown(text));
        return SETTING_LINE_BAD;
    }
    *equals = 0;
    char *name = Trim(text);
    char *value = Trim(equals + 1);
    const int setting = LineSetting(name);
    const int warningsBefore = readWarnings;
    if (setting == SETTING_LINE_BAD)
        Warn("unknown setting '%s'", Shown(name));
    else if (setting < SETTING_KEY_FIRST)
        ScalarApply(settingRows[setting], value, settings);
    else if (setting < SETTING_PAD_FIRST)
        BindingLineApply(keyLine, *ControlOf(setting - SETTING_KEY_FIRST), value, settings);
    else
        BindingLineApply(padLine, *ControlOf(setting - SETTING_PAD_FIRST), value, settings);
    return readWarnings == warningsBefore ? setting : SETTING_LINE_BAD;
}

// ---- Inputs bound twice ----

// One kind of binding: its rows, what fills a row after its last entry, the file line that set
// each row, and how its entries and controls are named.

struct BindingTable {
    const int (*rows)[BINDING_WIDTH];
    int count;
    int empty;
    const int *lines;
    const char *prefix;
    const char *(*entryName)(int entry);
};

static const char *KeyCodeName(int code)
{
    const char *name = KeyNameOf(code);
    return name ? name : "?";
}

static const char *PadInputName(int input)
{
    return padInputs[input].name;
}

static const char *ControlName(int control)
{
    for (const SettingControl &c : settingControls)
        if (c.control == control)
            return c.name;
    return "?";
}

static bool BindingHas(const BindingTable &t, int row, int entry)
{
    for (int i = 0; i < BINDING_WIDTH && t.rows[row][i] != t.empty; i++)
        if (t.rows[row][i] == entry)
            return true;
    return false;
}

// Each row this file set, in the order of its lines, against every row set before it (by an
// earlier line, an earlier file or the defaults): a shared entry is said once, at the later line.
static void BoundTwiceWarn(const BindingTable &t)
{
    int last = 0;
    for (;;) {
        int row = -1;
        for (int r = 0; r < t.count; r++)
            if (t.lines[r] > last && (row < 0 || t.lines[r] < t.lines[row]))
                row = r;
        if (row < 0)
            return;
        last = readLine = t.lines[row];
        const int *entries = t.rows[row];
        for (int i = 0; i < BINDING_WIDTH && entries[i] != t.empty; i++)
            for (int other = 0; other < t.count; other++)
                if (other != row && t.lines[other] < last && BindingHas(t, other, entries[i]))
                    Warn("%s is bound to both %s%s and %s%s", t.entryName(entries[i]), t.prefix,
                         ControlName(other), t.prefix, ControlName(row));
    }
}

// ---- The whole text ----

// A line of 1,000 characters takes at most 4,000 bytes of UTF-8; bytes that are no character
// of UTF-8 count as characters here, so no line passes that is longer than this.
static char lineBuffer[4 * SETTINGS_LINE_MAX + 1];

// The limits that make a file no settings file at all: said once, with the line.
static int TextRefuse(const char *text, size_t size, const char *file)
{
    if (size > SETTINGS_FILE_MAX) {
        Refuse("tessarin: %s: larger than 64 KiB; the file is ignored\n", file);
        return -1;
    }
    int line = 1;
    int characters = 0;
    size_t bytes = 0;
    for (size_t i = 0; i < size; i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            line++;
            characters = 0;
            bytes = 0;
            continue;
        }
        if (c == 0) {
            Refuse("tessarin: %s:%d: a NUL byte; the file is ignored\n", file, line);
            return -1;
        }
        // A CR is taken for part of the line's end, as it is in a file from Windows.
        characters += (c & 0xc0) != 0x80 && c != '\r';
        if (characters > SETTINGS_LINE_MAX || ++bytes >= sizeof lineBuffer) {
            Refuse("tessarin: %s:%d: a line longer than %d characters; the file is ignored\n", file,
                   line, SETTINGS_LINE_MAX);
            return -1;
        }
    }
    return 0;
}

int SettingsTextApply(const char *text, size_t size, const char *file, Settings *settings,
                      FILE *err)
{
    readFile = file;
    readErr = err;
    readWarnings = 0;
    readLine = 0;
    memset(keyLines, 0, sizeof keyLines);
    memset(padLines, 0, sizeof padLines);
    if (TextRefuse(text, size, file) != 0)
        return 1;
    // An editor's byte order mark is no part of the first line.
    size_t at = size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    while (at < size) {
        const char *end = static_cast<const char *>(memchr(text + at, '\n', size - at));
        const size_t length = (end ? static_cast<size_t>(end - text) : size) - at;
        memcpy(lineBuffer, text + at, length);
        lineBuffer[length] = 0;
        readLine++;
        LineApply(lineBuffer, settings);
        at += length + 1;
    }
    BoundTwiceWarn({settings->keys, CONTROL_COUNT, 0, keyLines, "key.", KeyCodeName});
    BoundTwiceWarn(
        {settings->padInputs, PAD_CONTROL_COUNT, PAD_NONE, padLines, "pad.", PadInputName});
    return readWarnings;
}

int SettingsTextCheck(const char *text, size_t size, const char *file, FILE *err)
{
    readErr = err;
    return TextRefuse(text, size, file);
}

int SettingsLineTake(const char *line, size_t length, Settings *settings)
{
    if (length >= sizeof lineBuffer || memchr(line, 0, length))
        return SETTING_LINE_BAD;
    memcpy(lineBuffer, line, length);
    lineBuffer[length] = 0;
    readErr = nullptr;
    return LineApply(lineBuffer, settings);
}

// ---- Files ----

static char fileText[SETTINGS_FILE_MAX + 1];

// Up to one byte past the cap, so that a file too large is told from one that just fits.
static int FileLoad(int fd, size_t *size)
{
    *size = 0;
    while (*size < sizeof fileText) {
        const ssize_t n = read(fd, fileText + *size, sizeof fileText - *size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        *size += static_cast<size_t>(n);
    }
    return 0;
}

int SettingsFileRead(const char *path, Settings *read, FILE *err)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno;
    struct stat st;
    int failure = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    size_t size = 0;
    if (!failure)
        failure = FileLoad(fd, &size);
    close(fd);
    if (!failure)
        SettingsTextApply(fileText, size, path, read, err);
    return failure;
}

int SettingsUserPath(char *path, size_t size)
{
    const std::filesystem::path config = FolderOf(FOLDER_CONFIG);
    if (config.empty())
        return -1;
    const std::string file = (config / "tessarin/tessarin.conf").string();
    if (file.size() >= size)
        return -1;
    memcpy(path, file.c_str(), file.size() + 1);
    return 0;
}

// ---- Printing ----

static const int *SettingRowOf(int setting, const Settings *settings, int *empty)
{
    *empty = setting < SETTING_PAD_FIRST ? 0 : PAD_NONE;
    return setting < SETTING_PAD_FIRST ? settings->keys[setting - SETTING_KEY_FIRST]
                                       : settings->padInputs[setting - SETTING_PAD_FIRST];
}

const char *SettingsName(int setting, char *out, size_t size)
{
    if (setting < 0 || setting >= SETTING_COUNT)
        snprintf(out, size, "?");
    else if (setting < SETTING_KEY_FIRST)
        snprintf(out, size, "%s", settingRows[setting].name);
    else if (setting < SETTING_PAD_FIRST)
        snprintf(out, size, "key.%s", ControlOf(setting - SETTING_KEY_FIRST)->name);
    else
        snprintf(out, size, "pad.%s", ControlOf(setting - SETTING_PAD_FIRST)->name);
    return out;
}

static const char *ScalarShown(const SettingRow &row, int value, char *number)
{
    if (row.kind == SETTING_DISPLAY && value >= 0 && value < SETTING_DISPLAY_COUNT)
        return settingDisplayNames[value];
    if (row.kind == SETTING_SCALE && value == SCALE_AUTO)
        return "auto";
    if (row.kind == SETTING_YES || row.kind == SETTING_NO)
        return (value != 0) == (row.kind == SETTING_YES) ? "yes" : "no";
    snprintf(number, 16, "%d", value);
    return number;
}

int SettingsValueFormat(int setting, const Settings *settings, char *out, size_t size)
{
    if (setting < 0 || setting >= SETTING_COUNT || size == 0)
        return -1;
    if (setting < SETTING_KEY_FIRST) {
        char number[16];
        const SettingRow &row = settingRows[setting];
        return snprintf(out, size, "%s", ScalarShown(row, settings->*row.field, number));
    }
    int empty;
    const int *entries = SettingRowOf(setting, settings, &empty);
    int written = snprintf(out, size, "%s", entries[0] == empty ? "none" : "");
    for (int i = 0; i < BINDING_WIDTH && entries[i] != empty; i++) {
        const char *name =
            setting < SETTING_PAD_FIRST ? KeyCodeName(entries[i]) : PadInputName(entries[i]);
        const size_t at = static_cast<size_t>(written) < size ? static_cast<size_t>(written) : size;
        written += snprintf(out + at, size - at, "%s%s", i ? ", " : "", name);
    }
    return static_cast<size_t>(written) < size ? written : -1;
}

int SettingsSame(int setting, const Settings *a, const Settings *b)
{
    if (setting < 0 || setting >= SETTING_COUNT)
        return 1;
    if (setting < SETTING_KEY_FIRST)
        return a->*settingRows[setting].field == b->*settingRows[setting].field;
    int empty;
    const int *one = SettingRowOf(setting, a, &empty);
    const int *other = SettingRowOf(setting, b, &empty);
    return memcmp(one, other, sizeof(int) * BINDING_WIDTH) == 0;
}

static void SettingPrint(int setting, const Settings *settings, FILE *out)
{
    char name[32];
    char value[128];
    SettingsValueFormat(setting, settings, value, sizeof value);
    fprintf(out, "%s = %s\n", SettingsName(setting, name, sizeof name), value);
}

int SettingsPrint(const Settings *settings, FILE *out)
{
    fputs("# Tessarin settings: read by tessarin --config FILE, and by tessarin --desktop from\n"
          "# ~/.config/tessarin/tessarin.conf. One setting a line; # starts a comment.\n",
          out);
    for (int g = 0; g < SETTING_GROUP_COUNT; g++) {
        fprintf(out, "\n%s\n", settingGroupComments[g]);
        for (int r = 0; r < SETTING_ROW_COUNT; r++)
            if (settingRows[r].group == g)
                SettingPrint(r, settings, out);
        // The lists in the order the file names the controls.
        for (const SettingControl &c : settingControls) {
            if (g == SETTING_GROUP_KEYS && c.control < CONTROL_COUNT)
                SettingPrint(SETTING_KEY_FIRST + c.control, settings, out);
            if (g == SETTING_GROUP_PAD)
                SettingPrint(SETTING_PAD_FIRST + c.control, settings, out);
        }
    }
    return 0;
}

// ---- Handing them over ----

int SettingsTake(const GameOptions *options)
{
    soundVolume = options->volume;
    if (options->demoMode == DEMO_PLAY || options->demoMode == DEMO_TIME)
        return 0;
    KeyBindingsSet(options->keys);
    if (options->settingsRead) {
        MenuKeysName();
        PadBindingsSet(options->padInputs);
        padDeadZonePercent = options->padDeadzone;
    }
    return 0;
}
