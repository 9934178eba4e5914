// SPDX-License-Identifier: MIT
// The settings screen: its rows changed by key or pad presses, what a change sets going at once,
// and the picture drawn at 512x384 with the game's font, as the menu is.
#include "app/setup.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/settings.h"
#include "platform/input.h"
#include "platform/pad.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "shell/game.h"

SetupState setupState;

constexpr int SCALE_CHOICES = SCALE_MAX + 1;   // 1 to SCALE_MAX, then auto
constexpr clock_t WAIT_TICKS = 500;            // a wait for a key given up after 5 s

int SetupBegin(const Settings *settings, int windowed)
{
    setupState.settings = *settings;
    setupState.row = 0;
    setupState.column = SETUP_COLUMN_KEYS;
    setupState.mode = SETUP_BROWSE;
    setupState.windowed = windowed != 0;
    setupState.altHeld = 0;
    setupState.message[0] = 0;
    return 0;
}

__attribute__((format(printf, 1, 2))) static void Say(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(setupState.message, sizeof setupState.message, format, args);
    va_end(args);
}

static const SetupRow &Chosen()
{
    return setupRows[setupState.row];
}

static bool HasKeys(const SetupRow &row)
{
    return row.control < CONTROL_COUNT;
}

// ---- Values ----

// Onto the steps: a value between two of them (a file may hold 75) goes to the next one that way.
static int NumberStepped(const SetupRow &row, int value, int direction)
{
    const int next = direction > 0 ? (value / row.step + 1) * row.step
                                   : ((value + row.step - 1) / row.step - 1) * row.step;
    return std::clamp(next, row.low, row.high);
}

static int ScaleStepped(int scale, int direction)
{
    const int at = scale == SCALE_AUTO ? SCALE_MAX : scale - 1;
    const int next = (at + direction + SCALE_CHOICES) % SCALE_CHOICES;
    return next == SCALE_MAX ? SCALE_AUTO : next + 1;
}

// What --scale auto would open on this desktop is the largest the row offers.
static int ScaleLargestOffered(int windowed, int desktopWidth, int desktopHeight)
{
    ScreenMode fitting;
    if (desktopWidth <= 0 || desktopHeight <= 0 ||
        ScreenModeChoose(windowed ? DISPLAY_WINDOW : DISPLAY_FULLSCREEN, SCALE_AUTO, desktopWidth,
                         desktopHeight, &fitting) != 0)
        return SCALE_MAX;
    return fitting.scale;
}

int SetupScaleNext(int scale, int direction, int windowed, int desktopWidth, int desktopHeight)
{
    const int largest = ScaleLargestOffered(windowed, desktopWidth, desktopHeight);
    int next = scale;
    // A kept scale too large for this desktop is left by the first step; auto is 0, so it stays.
    do
        next = ScaleStepped(next, direction < 0 ? -1 : 1);
    while (next > largest);
    return next;
}

// Measured at each step, as a switch measures it: the desktop may have changed size since.
static int ScaleChange(int scale, int direction)
{
    int width, height;
    ScreenDesktopMeasure(&width, &height);
    return SetupScaleNext(scale, direction, setupState.windowed, width, height);
}

static int ValueChange(int direction)
{
    const SetupRow &row = Chosen();
    int &value = setupState.settings.*row.field;
    const int before = value;
    switch (row.kind) {
    case SETUP_DISPLAY:
        // Only asked for: the row and the setting follow the screen once it has switched.
        return SETUP_CHANGED;
    case SETUP_SCALE:
        setupState.scaleBefore = value;
        value = ScaleChange(value, direction);
        break;
    case SETUP_NUMBER:
        value = NumberStepped(row, value, direction);
        break;
    default:
        value = value ? 0 : 1;
    }
    return value == before ? SETUP_STAY : SETUP_CHANGED;
}

// ---- Bindings ----

// A control's row of keys or pad inputs, and what fills it after its last entry.
struct Binding {
    int *entries;
    int empty;
};

static Binding BindingOf(int control, int column)
{
    if (column == SETUP_COLUMN_KEYS)
        return {setupState.settings.keys[control], 0};
    return {setupState.settings.padInputs[control], PAD_NONE};
}

static_assert(KEY_BINDING_MAX == PAD_BINDING_MAX, "one width for both rows");

// The new entry first, the others after it in their order, the last dropped when the row is full.
static bool BindingAdd(Binding b, int entry)
{
    int row[KEY_BINDING_MAX];
    int count = 0;
    row[count++] = entry;
    for (int i = 0; i < KEY_BINDING_MAX && b.entries[i] != b.empty; i++)
        if (b.entries[i] != entry && count < KEY_BINDING_MAX)
            row[count++] = b.entries[i];
    while (count < KEY_BINDING_MAX)
        row[count++] = b.empty;
    const bool changed = memcmp(row, b.entries, sizeof row) != 0;
    memcpy(b.entries, row, sizeof row);
    return changed;
}

// Only the first entry stays: a control never loses its last key this way, nor quit its way out.
static bool BindingKeepFirst(Binding b)
{
    bool changed = false;
    for (int i = 1; i < KEY_BINDING_MAX; i++) {
        changed |= b.entries[i] != b.empty;
        b.entries[i] = b.empty;
    }
    return changed;
}

static bool BindingHas(Binding b, int entry)
{
    for (int i = 0; i < KEY_BINDING_MAX && b.entries[i] != b.empty; i++)
        if (b.entries[i] == entry)
            return true;
    return false;
}

static const char *ControlLabel(int control)
{
    for (const SetupRow &row : setupRows)
        if (row.kind == SETUP_CONTROL && row.control == control)
            return row.label;
    return "?";
}

static const char *EntryLabel(int column, int entry)
{
    if (column == SETUP_COLUMN_PAD)
        return padInputLabels[entry];
    const char *label = KeyLabelOf(entry);
    return label ? label : "?";
}

// The first other control with the entry, or -1: both keep it, as a settings file allows.
static int SharedWith(int control, int column, int entry)
{
    const int count = column == SETUP_COLUMN_KEYS ? CONTROL_COUNT : PAD_CONTROL_COUNT;
    for (int other = 0; other < count; other++)
        if (other != control && BindingHas(BindingOf(other, column), entry))
            return other;
    return -1;
}

static int Bind(int entry)
{
    setupState.altHeld = 0;
    const int control = Chosen().control;
    const int column = setupState.column;
    setupState.mode = SETUP_BROWSE;
    const bool changed = BindingAdd(BindingOf(control, column), entry);
    const int other = SharedWith(control, column, entry);
    if (other >= 0)
        Say("%s is %s's too: both work", EntryLabel(column, entry), ControlLabel(other));
    else
        Say("%s: %s", Chosen().label, EntryLabel(column, entry));
    return changed ? SETUP_CHANGED : SETUP_STAY;
}

static int KeepFirst()
{
    setupState.mode = SETUP_BROWSE;
    const Binding b = BindingOf(Chosen().control, setupState.column);
    if (b.entries[0] != b.empty)
        Say("%s: only %s", Chosen().label, EntryLabel(setupState.column, b.entries[0]));
    return BindingKeepFirst(b) ? SETUP_CHANGED : SETUP_STAY;
}

int SetupCancel()
{
    if (setupState.mode != SETUP_BROWSE)
        Say("%s: unchanged", Chosen().label);
    setupState.mode = SETUP_BROWSE;
    return SETUP_STAY;
}

// ---- Browsing ----

enum Move {
    MOVE_UP,
    MOVE_DOWN,
    MOVE_LEFT,
    MOVE_RIGHT,
    MOVE_SET,
    MOVE_BACK,
    MOVE_KEEP_FIRST,
    MOVE_NONE
};

static int ControlMove(int move)
{
    switch (move) {
    case MOVE_LEFT:
    case MOVE_RIGHT:
        setupState.column =
            move == MOVE_RIGHT || !HasKeys(Chosen()) ? SETUP_COLUMN_PAD : SETUP_COLUMN_KEYS;
        return SETUP_STAY;
    case MOVE_SET:
        setupState.mode = setupState.column == SETUP_COLUMN_KEYS ? SETUP_WAIT_KEY : SETUP_WAIT_PAD;
        Say("%s: press the new %s (Esc: cancel)", Chosen().label,
            setupState.column == SETUP_COLUMN_KEYS ? "key" : "pad input");
        return SETUP_STAY;
    case MOVE_KEEP_FIRST:
        return KeepFirst();
    default:
        return SETUP_STAY;
    }
}

static int Browse(int move)
{
    if (move == MOVE_UP || move == MOVE_DOWN) {
        setupState.row =
            (setupState.row + (move == MOVE_DOWN ? 1 : SETUP_ROW_COUNT - 1)) % SETUP_ROW_COUNT;
        if (!HasKeys(Chosen()))
            setupState.column = SETUP_COLUMN_PAD;
        setupState.message[0] = 0;
        return SETUP_STAY;
    }
    if (move == MOVE_BACK)
        return SETUP_LEAVE;
    if (Chosen().kind == SETUP_CONTROL)
        return ControlMove(move);
    if (move == MOVE_LEFT)
        return ValueChange(-1);
    if (move == MOVE_RIGHT || move == MOVE_SET)
        return ValueChange(1);
    return SETUP_STAY;
}

// What each key and pad input does while browsing; the others do nothing.
struct MoveOf {
    int press;   // a key code, or a PadInput
    int move;
};

static const MoveOf keyMoves[] = {
    {KEY_UP, MOVE_UP},                  // Up
    {KEY_DOWN, MOVE_DOWN},              // Down
    {KEY_LEFT, MOVE_LEFT},              // Left
    {KEY_RIGHT, MOVE_RIGHT},            // Right
    {KEY_ENTER, MOVE_SET},              // Enter
    {KEY_ENTER_PAD, MOVE_SET},          // Enter on the keypad
    {KEY_SPACE, MOVE_SET},              // Space
    {KEY_ESC, MOVE_BACK},               // Esc
    {KEY_DEL, MOVE_KEEP_FIRST},         // Delete
    {KEY_BACKSPACE, MOVE_KEEP_FIRST},   // Backspace
};

static const MoveOf padMoves[] = {
    {PAD_DPUP, MOVE_UP},            // d-pad up
    {PAD_LEFTY_MINUS, MOVE_UP},     // stick up
    {PAD_DPDOWN, MOVE_DOWN},        // d-pad down
    {PAD_LEFTY_PLUS, MOVE_DOWN},    // stick down
    {PAD_DPLEFT, MOVE_LEFT},        // d-pad left
    {PAD_LEFTX_MINUS, MOVE_LEFT},   // stick left
    {PAD_DPRIGHT, MOVE_RIGHT},      // d-pad right
    {PAD_LEFTX_PLUS, MOVE_RIGHT},   // stick right
    {PAD_A, MOVE_SET},              // A
    {PAD_B, MOVE_BACK},             // B
    {PAD_BACK, MOVE_BACK},          // Back
    {PAD_X, MOVE_KEEP_FIRST},       // X
};

template <size_t N>
static int MoveFind(const MoveOf (&moves)[N], int press)
{
    for (const MoveOf &m : moves)
        if (m.press == press)
            return m.move;
    return MOVE_NONE;
}

static int KeyMove(int code)
{
    return MoveFind(keyMoves, code);
}

static int PadMove(int input)
{
    return MoveFind(padMoves, input);
}

int SetupKeyPress(int code)
{
    if (setupState.mode == SETUP_BROWSE)
        return Browse(KeyMove(code));
    const int move = KeyMove(code);
    if (move == MOVE_BACK)
        return SetupCancel();
    if (move == MOVE_KEEP_FIRST)
        return KeepFirst();
    if (setupState.mode != SETUP_WAIT_KEY || !KeyLabelOf(code))
        return SETUP_STAY;
    // The display's keys stay the display's, as a settings file cannot take them either.
    if (code == KEY_F11 || code == KEY_F12) {
        Say("%s stays the game's own: press another key", KeyLabelOf(code));
        return SETUP_STAY;
    }
    // Alt may begin an Alt+Enter, which stays the display's: it is bound once let go alone.
    if (code == KEY_ALT || code == KEY_ALTGR) {
        setupState.altHeld = code;
        return SETUP_STAY;
    }
    return Bind(code);
}

int SetupAltLetGo(int withEnter)
{
    const int code = setupState.altHeld;
    setupState.altHeld = 0;
    if (!code || withEnter || setupState.mode != SETUP_WAIT_KEY)
        return SETUP_STAY;
    return Bind(code);
}

int SetupPadPress(int input)
{
    if (input < 0 || input >= PAD_INPUT_COUNT)
        return SETUP_STAY;
    if (setupState.mode == SETUP_BROWSE)
        return Browse(PadMove(input));
    if (setupState.mode == SETUP_WAIT_PAD)
        return Bind(input);
    return PadMove(input) == MOVE_BACK ? SetupCancel() : SETUP_STAY;
}

// ---- The picture ----

constexpr int TITLE_Y = 12;
constexpr int VALUE_ROW_Y = 36;   // the first value row; one each 14 pixels
constexpr int VALUE_ROW_GAP = 14;
constexpr int HEADING_Y = 128;       // "Keys" and "Pad" above the controls
constexpr int CONTROL_ROW_Y = 142;   // the first control row; one each 12 pixels
constexpr int CONTROL_ROW_GAP = 12;
constexpr int MESSAGE_Y = 304;   // two lines, 11 pixels apart
constexpr int MESSAGE_GAP = 11;
constexpr int HELP_Y = 330;   // three lines, 16 pixels apart
constexpr int CURSOR_X = 4;
constexpr int LABEL_X = 16;
constexpr int VALUE_X = 176;
constexpr int KEYS_COLUMN_X = 96;   // room for 4 key labels of 6 characters, '/' between
constexpr int PAD_COLUMN_X = 320;   // and for 4 pad labels of 5
constexpr int TEXT_MAX = 64;        // characters across the screen

static const char *const helpLines[] = {
    "Up/Down: choose  Left/Right: change  Enter: set",       // the keys
    "Delete: keep only the first  Esc: save and leave",      // the rest of them
    "Pad: stick or d-pad, A: set, X: keep first, B: back",   // the pad's
};

static void ValueText(const SetupRow &row, char *text, size_t size)
{
    static const char *const yesNo[] = {"no", "yes"};
    const int value = setupState.settings.*row.field;
    switch (row.kind) {
    case SETUP_DISPLAY:
        snprintf(text, size, "%s", setupState.windowed ? "window" : "full screen");
        break;
    case SETUP_SCALE:
        if (value == SCALE_AUTO)
            snprintf(text, size, "auto");
        else
            snprintf(text, size, "%dx", value);
        break;
    case SETUP_YES:
        snprintf(text, size, "%s", yesNo[value != 0]);
        break;
    case SETUP_NO:
        snprintf(text, size, "%s", value ? "off" : "on");
        break;
    default:
        snprintf(text, size, row.field == &Settings::padDeadzone ? "%d%%" : "%d", value);
    }
}

static void BindingText(int control, int column, char *text, size_t size)
{
    text[0] = 0;
    const Binding b = BindingOf(control, column);
    for (int i = 0; i < KEY_BINDING_MAX && b.entries[i] != b.empty; i++) {
        const size_t used = strlen(text);
        snprintf(text + used, size - used, "%s%s", i ? "/" : "", EntryLabel(column, b.entries[i]));
    }
    if (!text[0])
        snprintf(text, size, "none");
}

// The chosen value black on white; a value waiting for its key shows as "...".
static void CellDraw(int x, int y, const char *text, bool chosen)
{
    if (!chosen) {
        TextDraw(x, y, text);
        return;
    }
    TextDrawInverse(x, y, setupState.mode == SETUP_BROWSE ? text : "...");
}

static void RowDraw(int index)
{
    const SetupRow &row = setupRows[index];
    const bool chosen = index == setupState.row;
    char text[TEXT_MAX + 1];
    if (row.kind != SETUP_CONTROL) {
        const int y = VALUE_ROW_Y + VALUE_ROW_GAP * index;
        if (chosen)
            TextDraw(CURSOR_X, y, ">");
        TextDraw(LABEL_X, y, row.label);
        ValueText(row, text, sizeof text);
        CellDraw(VALUE_X, y, text, chosen);
        return;
    }
    const int y = CONTROL_ROW_Y + CONTROL_ROW_GAP * (index - SETUP_VALUE_ROWS);
    if (chosen)
        TextDraw(CURSOR_X, y, ">");
    TextDraw(LABEL_X, y, row.label);
    if (HasKeys(row)) {
        BindingText(row.control, SETUP_COLUMN_KEYS, text, sizeof text);
        CellDraw(KEYS_COLUMN_X, y, text, chosen && setupState.column == SETUP_COLUMN_KEYS);
    }
    BindingText(row.control, SETUP_COLUMN_PAD, text, sizeof text);
    CellDraw(PAD_COLUMN_X, y, text, chosen && setupState.column == SETUP_COLUMN_PAD);
}

// Up to two lines, cut where a word ends: a failed save names the file's whole path.
static void MessageDraw()
{
    const char *text = setupState.message;
    constexpr int width = TEXT_MAX - 2 * (LABEL_X / 8);
    for (int line = 0; line < 2 && *text; line++) {
        int n = static_cast<int>(strlen(text));
        if (n > width) {
            n = width;
            while (n > width / 2 && text[n] != ' ')
                n--;
        }
        char part[TEXT_MAX + 1];
        snprintf(part, sizeof part, "%.*s", n, text);
        TextDraw(LABEL_X, MESSAGE_Y + MESSAGE_GAP * line, part);
        text += n;
        while (*text == ' ')
            text++;
    }
}

int SetupDraw()
{
    ScreenClear();
    TextDraw((SCREEN_WIDTH - 8 * 8) / 2, TITLE_Y, "Settings");
    for (int i = 0; i < SETUP_ROW_COUNT; i++)
        RowDraw(i);
    TextDraw(KEYS_COLUMN_X, HEADING_Y, "Keys");
    TextDraw(PAD_COLUMN_X, HEADING_Y, "Pad");
    MessageDraw();
    for (size_t i = 0; i < sizeof helpLines / sizeof helpLines[0]; i++)
        TextDraw(LABEL_X, HELP_Y + 16 * static_cast<int>(i), helpLines[i]);
    ScreenPresent();
    return 0;
}

// ---- What a change sets going ----

// A scale the screen refuses (one line on standard error says why) is no change: the row and
// the file keep the one the window has.
static void ScaleApply()
{
    if (WindowRescale(setupState.settings.scale))
        return;
    setupState.settings.scale = setupState.scaleBefore;
    Say("Scale: refused, see the terminal");
}

static void EffectApply(int effect)
{
    const Settings &settings = setupState.settings;
    switch (effect) {
    case SETUP_EFFECT_DISPLAY:
        WindowSwitchAsk();
        break;
    case SETUP_EFFECT_SCALE:
        ScaleApply();
        break;
    case SETUP_EFFECT_SOUND:
        SoundPlay(SOUND_SHOOT);
        break;
    case SETUP_EFFECT_FOCUS:
        gamePauseUnfocused = settings.pauseUnfocused;
        break;
    case SETUP_EFFECT_PAD:
        if (settings.noPad)
            PadStop();
        else if (!PadStarted())
            PadStart();
        break;
    default:
        break;
    }
}

// The keys, the pad's bindings, its dead zone and the volume all come from the settings.
static void ChangeApply(GameOptions *options)
{
    static_cast<Settings &>(*options) = setupState.settings;
    SettingsTake(options);
    EffectApply(Chosen().effect);
    static_cast<Settings &>(*options) = setupState.settings;
}

// ---- The loop ----

// Presses from before the screen opened (the S that opened it) are no choices on it.
static void KeyPressesDrop()
{
    for (int code = 1; code < KEY_MAX; code++)
        WindowKeyPressTake(code);
}

// What one press asked for, carried out: 1 when the screen should be left.
static int ResultTake(int result, GameOptions *options)
{
    if (result == SETUP_CHANGED)
        ChangeApply(options);
    return result == SETUP_LEAVE;
}

// Every key and pad input pressed since the last pass, in turn, and an Alt let go. Returns 1
// when one of them leaves the screen; *pressed says whether there were any.
static int PressesTake(GameOptions *options, unsigned *padHeld, int *altWithEnter, int *pressed)
{
    for (int code = 1; code < KEY_MAX; code++)
        if (WindowKeyPressTake(code)) {
            *pressed = 1;
            if (ResultTake(SetupKeyPress(code), options))
                return 1;
        }
    *altWithEnter = setupState.altHeld && (*altWithEnter || key[KEY_ENTER] || key[KEY_ENTER_PAD]);
    if (setupState.altHeld && !key[setupState.altHeld]) {
        *pressed = 1;
        ResultTake(SetupAltLetGo(*altWithEnter), options);
        *altWithEnter = 0;
    }
    const unsigned held = PadInputsDown();
    const unsigned fresh = held & ~*padHeld;
    *padHeld = held;
    for (int input = 0; input < PAD_INPUT_COUNT; input++)
        if (fresh & PadBit(input)) {
            *pressed = 1;
            if (ResultTake(SetupPadPress(input), options))
                return 1;
        }
    return 0;
}

// A save that fails keeps the screen, saying why; leaving once more goes without it. The file
// keeps only what differs from what it holds, so an unchanged screen writes nothing.
static int Leave(int *failedOnce)
{
    if (*failedOnce ||
        SettingsSave(&setupState.settings, setupState.message, sizeof setupState.message) == 0)
        return 1;
    *failedOnce = 1;
    return 0;
}

// A switch, from the display row, F11 or Alt+Enter, shows on the row and sets the display mode
// as a switch in a game does; one refused changes nothing. Returns 1 when the screen is now the
// other one.
static int DisplayFollowed(GameOptions *options)
{
    if (ScreenWindowed() == setupState.windowed)
        return 0;
    setupState.windowed = ScreenWindowed();
    setupState.settings.displayMode = setupState.windowed ? DISPLAY_WINDOW : DISPLAY_FULLSCREEN;
    static_cast<Settings &>(*options) = setupState.settings;
    return 1;
}

int SetupShow(GameOptions *options)
{
    SetupBegin(options, ScreenWindowed());
    // With --config no file is written: the player hears it before changing anything.
    if (!options->settingsPath[0])
        Say("Changes last until the game ends: no file is written");
    KeyPressesDrop();
    unsigned padHeld = PadInputsDown();
    int altWithEnter = 0;
    int failed = 0;
    clock_t waitStart = 0;
    SetupDraw();
    for (;;) {
        const int modeBefore = setupState.mode;
        InputWaitPoll();
        int pressed = 0;
        if (DisplayFollowed(options))
            pressed = 1;
        const int leave =
            WindowCloseRequested() || PressesTake(options, &padHeld, &altWithEnter, &pressed);
        // The close button leaves whatever the save did.
        if (leave && (Leave(&failed) || WindowCloseRequested()))
            return failed ? -1 : 0;
        if (setupState.mode != SETUP_BROWSE && modeBefore == SETUP_BROWSE)
            waitStart = gameClock();
        if (setupState.mode != SETUP_BROWSE &&
            GameTicksSince(waitStart, gameClock()) >= WAIT_TICKS) {
            SetupCancel();
            pressed = 1;
        }
        if (pressed || leave)
            SetupDraw();
    }
}
