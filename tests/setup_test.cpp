// SPDX-License-Identifier: MIT
#include "app/setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/settings.h"
#include "platform/input.h"
#include "platform/pad.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "shell/game.h"
#include "tests/fixture.h"

// The screen's logic alone: presses in, settings and the line under the rows out.
class SetupTest : public ::testing::Test {
protected:
    // The defaults as the test holds them, apart from setupState.settings. Several tests end with
    // a memcmp of the two, which shows that no field changed, whichever one a stray press might
    // have touched.
    Settings start;

    void SetUp() override
    {
        SettingsDefaults(&start);
        // The 1 says that the game is in a window; DisplayAsksForTheSwitchOnly reads it back as
        // setupState.windowed.
        SetupBegin(&start, 1);
    }

    // Rows are found by their label, so the tests hold no row numbers of their own and go on
    // working when rows are added or moved.
    static int RowOf(const char *label)
    {
        for (int i = 0; i < SETUP_ROW_COUNT; i++)
            if (strcmp(setupRows[i].label, label) == 0)
                return i;
        // A fatal assertion returns no value and cannot stand in a function that returns int. The
        // failure is recorded instead, and row 0 keeps the caller's index within setupRows.
        ADD_FAILURE() << "no row " << label;
        return 0;
    }

    // Puts the screen straight on a row, without the navigation, and ends any wait by setting the
    // mode back to browsing. Settings are left as they were, so a loop whose cases change them
    // must call SetupBegin or write the row itself before the next case.
    static void Choose(const char *label, int column = SETUP_COLUMN_KEYS)
    {
        setupState.row = RowOf(label);
        setupState.column = column;
        setupState.mode = SETUP_BROWSE;
    }

    // The keys bound to a control in their order, without the empty slots, which hold 0:
    // {KEY_SPACE, KEY_A, 0, 0} gives {KEY_SPACE, KEY_A}. An empty slot between two keys would not
    // show here.
    static std::vector<int> Keys(int control)
    {
        std::vector<int> row;
        for (int k : setupState.settings.keys[control])
            if (k != 0)
                row.push_back(k);
        return row;
    }

    // The same for a control's pad inputs, where PAD_NONE marks the empty slot.
    static std::vector<int> PadRow(int control)
    {
        std::vector<int> row;
        for (int input : setupState.settings.padInputs[control])
            if (input != PAD_NONE)
                row.push_back(input);
        return row;
    }
};

// Every control of the settings file has its row, in the file's order, and every row fits the
// screen's columns with its longest labels.
TEST_F(SetupTest, RowsCoverEveryControlOfTheFile)
{
    // The control rows start right after the SETUP_VALUE_ROWS value rows, so control c of the file
    // is row SETUP_VALUE_ROWS + c. A control added to one table and not to the other, or in
    // another place, fails here.
    for (int c = 0; c < PAD_CONTROL_COUNT; c++) {
        const SetupRow &row = setupRows[SETUP_VALUE_ROWS + c];
        EXPECT_EQ(row.kind, SETUP_CONTROL) << row.label;
        EXPECT_EQ(row.control, settingControls[c].control) << row.label;
    }
    // The other half of the layout: no control may stand among the value rows, or the offset above
    // would point at the wrong rows.
    for (int i = 0; i < SETUP_VALUE_ROWS; i++)
        EXPECT_NE(setupRows[i].kind, SETUP_CONTROL) << setupRows[i].label;
    for (const char *label : padInputLabels)
        EXPECT_LE(strlen(label), static_cast<size_t>(PAD_LABEL_MAX)) << label;
}

TEST_F(SetupTest, NavigationWrapsAndKeepsToTheColumnsARowHas)
{
    const int last = SETUP_ROW_COUNT - 1;
    const int fire = RowOf("Fire");
    // A row with pad inputs and no keys. The case that enters it from above starts at next - 1 in
    // the keys column, so the row before it must be one that can be in that column.
    const int next = RowOf("Weapon +");
    struct Case {
        const char *what;
        int row, column;
        bool pad;      // a pad input, else a key
        int press;
        // The column may change without being asked to: Up from row 0 in the keys column lands on
        // the last row in the pad column, since that row has no keys. Going down again to row 0
        // keeps the pad column.
        int wantRow, wantColumn;
    } cases[] = {
        {"up from the first row wraps to the last", 0, SETUP_COLUMN_KEYS, false, KEY_UP, last,
         SETUP_COLUMN_PAD},
        {"down from the last row wraps to the first", last, SETUP_COLUMN_PAD, false, KEY_DOWN, 0,
         SETUP_COLUMN_PAD},
        {"right on a control goes to its pad inputs", fire, SETUP_COLUMN_KEYS, false, KEY_RIGHT,
         fire, SETUP_COLUMN_PAD},
        {"left comes back to its keys", fire, SETUP_COLUMN_PAD, false, KEY_LEFT, fire,
         SETUP_COLUMN_KEYS},
        {"a pad-only control has no keys to go to", next, SETUP_COLUMN_PAD, false, KEY_LEFT, next,
         SETUP_COLUMN_PAD},
        {"onto a pad-only control: its pad inputs", next - 1, SETUP_COLUMN_KEYS, false, KEY_DOWN,
         next, SETUP_COLUMN_PAD},
        {"the d-pad moves down", 0, SETUP_COLUMN_KEYS, true, PAD_DPDOWN, 1, SETUP_COLUMN_KEYS},
        {"the stick moves up", 1, SETUP_COLUMN_KEYS, true, PAD_LEFTY_MINUS, 0, SETUP_COLUMN_KEYS},
        {"the stick moves across", fire, SETUP_COLUMN_KEYS, true, PAD_LEFTX_PLUS, fire,
         SETUP_COLUMN_PAD},
        {"an unbound key does nothing", fire, SETUP_COLUMN_KEYS, false, KEY_Q, fire,
         SETUP_COLUMN_KEYS},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Row and column are written for each case, so no case depends on where the one before it
        // ended.
        setupState.row = c.row;
        setupState.column = c.column;
        const int result = c.pad ? SetupPadPress(c.press) : SetupKeyPress(c.press);
        EXPECT_EQ(result, SETUP_STAY);
        EXPECT_EQ(setupState.row, c.wantRow);
        EXPECT_EQ(setupState.column, c.wantColumn);
        EXPECT_EQ(setupState.mode, SETUP_BROWSE);
    }
    // One check after the loop is enough: none of the cases writes a setting, so a change made by
    // any of them would still be there.
    EXPECT_EQ(memcmp(&setupState.settings, &start, sizeof start), 0) << "moving changed a setting";
}

TEST_F(SetupTest, LeavingByEscOrThePad)
{
    EXPECT_EQ(SetupKeyPress(KEY_ESC), SETUP_LEAVE);
    // Leaving is only an answer to the caller. The state is not closed by it, so the next press
    // can be tried without another SetupBegin.
    EXPECT_EQ(SetupPadPress(PAD_B), SETUP_LEAVE);
    EXPECT_EQ(SetupPadPress(PAD_BACK), SETUP_LEAVE);
    // The count serves as a number just past the real inputs. It must be ignored, neither moving
    // the row nor leaving the screen.
    EXPECT_EQ(SetupPadPress(PAD_INPUT_COUNT), SETUP_STAY) << "no such input";
}

// Lists go round; numbers stop at their ends and step onto their steps from a value between.
TEST_F(SetupTest, ValuesWrapOrStopAtTheirLimits)
{
    struct Case {
        const char *label;
        // A pointer to the member under test, so that one table and one loop serve settings of
        // different names.
        int Settings::*field;
        int from;
        int press;
        // Volume goes in steps of 10 and lands on multiples of them: 75 goes to 80 or to 70, not
        // to 85 or 65, and 5 goes down to 0 instead of below it. Scale is a list, so SCALE_MAX is
        // followed by SCALE_AUTO and that by 1.
        int want;
        // SETUP_CHANGED tells the caller that there is something to apply. A press at the end of a
        // range, such as Right at volume 100, must answer SETUP_STAY, as the value is the same as
        // before.
        int result;
    } cases[] = {
        {"Volume", &Settings::volume, 50, KEY_RIGHT, 60, SETUP_CHANGED},
        {"Volume", &Settings::volume, 50, KEY_LEFT, 40, SETUP_CHANGED},
        {"Volume", &Settings::volume, 75, KEY_RIGHT, 80, SETUP_CHANGED},
        {"Volume", &Settings::volume, 75, KEY_LEFT, 70, SETUP_CHANGED},
        {"Volume", &Settings::volume, 100, KEY_RIGHT, 100, SETUP_STAY},
        {"Volume", &Settings::volume, 0, KEY_LEFT, 0, SETUP_STAY},
        {"Volume", &Settings::volume, 5, KEY_LEFT, 0, SETUP_CHANGED},
        {"Volume", &Settings::volume, 90, KEY_ENTER, 100, SETUP_CHANGED},
        {"Pad dead zone", &Settings::padDeadzone, 25, KEY_RIGHT, 30, SETUP_CHANGED},
        {"Pad dead zone", &Settings::padDeadzone, 90, KEY_RIGHT, 90, SETUP_STAY},
        {"Pad dead zone", &Settings::padDeadzone, 0, KEY_LEFT, 0, SETUP_STAY},
        {"Scale", &Settings::scale, 1, KEY_RIGHT, 2, SETUP_CHANGED},
        {"Scale", &Settings::scale, SCALE_MAX, KEY_RIGHT, SCALE_AUTO, SETUP_CHANGED},
        {"Scale", &Settings::scale, SCALE_AUTO, KEY_RIGHT, 1, SETUP_CHANGED},
        {"Scale", &Settings::scale, 1, KEY_LEFT, SCALE_AUTO, SETUP_CHANGED},
        {"Scale", &Settings::scale, SCALE_AUTO, KEY_LEFT, SCALE_MAX, SETUP_CHANGED},
        {"Pause unfocused", &Settings::pauseUnfocused, 0, KEY_ENTER, 1, SETUP_CHANGED},
        {"Pause unfocused", &Settings::pauseUnfocused, 1, KEY_LEFT, 0, SETUP_CHANGED},
        {"Game controller", &Settings::noPad, 0, KEY_RIGHT, 1, SETUP_CHANGED},
        {"Game controller", &Settings::noPad, 1, KEY_SPACE, 0, SETUP_CHANGED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.label) + " from " + std::to_string(c.from) + " by key " +
                     std::to_string(c.press));
        Choose(c.label);
        // Written past the screen's own steps, which is how a value between two of them, such as
        // 75, gets into the row.
        setupState.settings.*c.field = c.from;
        // Enter and Space step forward like Right: Enter takes the volume from 90 to 100, and
        // Space turns noPad from 1 round to 0.
        EXPECT_EQ(SetupKeyPress(c.press), c.result);
        EXPECT_EQ(setupState.settings.*c.field, c.want);
    }
}

// The scale row offers 1x, the scales that fit and auto. 1600x1200 fits 2x in a window (its
// title bar and panels need room) but 3x on the full screen; 1366x768 fits only 1x in a window.
TEST(SetupScaleTest, StepsOnlyThroughTheScalesThatFit)
{
    constexpr int W = 1, F = 0;   // window, full screen
    constexpr int A = SCALE_AUTO;
    struct Case {
        const char *what;
        // The size of the desktop, against a game picture of 512x384. On 1920x1080, 2x is 1024x768
        // and fits, while 3x is 1536x1152 and is too high. On 3840x2160, 5x is 2560x1920 and fits,
        // while 6x would be 2304 high. A 0 in either number means that the size is not known, and
        // then no scale is left out.
        int width, height;
        int windowed;
        // The direction is 1 for the next entry and -1 for the one before. The starting scale need
        // not be one that fits: from 5x on 1920x1080, back goes to 2x, the largest that does, and
        // on goes to auto. 1x stays on offer even where the desktop is smaller than the game.
        int from, direction;
        int want;
    } cases[] = {
        {"up to the largest window", 1920, 1080, W, 1, 1, 2},
        {"past the largest to auto", 1920, 1080, W, 2, 1, A},
        {"auto wraps round to 1x", 1920, 1080, W, A, 1, 1},
        {"1x wraps back to auto", 1920, 1080, W, 1, -1, A},
        {"auto back to the largest, not 8x", 1920, 1080, W, A, -1, 2},
        {"a window needs room around it", 1600, 1200, W, 2, 1, A},
        {"the full screen needs none", 1600, 1200, F, 2, 1, 3},
        {"full screen: auto back to its largest", 1600, 1200, F, A, -1, 3},
        {"a laptop's window: 1x on to auto", 1366, 768, W, 1, 1, A},
        {"a laptop's window: auto back to 1x", 1366, 768, W, A, -1, 1},
        {"a laptop's full screen fits 2x", 1366, 768, F, 1, 1, 2},
        {"smaller than the game: 1x stays", 400, 300, W, A, -1, 1},
        {"smaller than the game: and auto", 400, 300, F, 1, 1, A},
        {"a large desktop", 3840, 2160, W, A, -1, 5},
        {"never past 8x", 8000, 8000, W, A, -1, SCALE_MAX},
        {"unmeasured: every scale", 0, 0, W, A, -1, SCALE_MAX},
        {"unmeasured: 1x to 2x", 0, 0, F, 1, 1, 2},
        {"unmeasured: 8x to auto", 0, 0, W, SCALE_MAX, 1, A},
        {"half measured is unmeasured", 1920, 0, W, 4, 1, 5},
        {"a kept 5x too large: on to auto", 1920, 1080, W, 5, 1, A},
        {"a kept 5x too large: back to 2x", 1920, 1080, W, 5, -1, 2},
        {"a kept 8x on a laptop: back to 1x", 1366, 768, W, SCALE_MAX, -1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The function takes the desktop's size as arguments, so these cases need neither a
        // display nor the state that SetupTest prepares.
        EXPECT_EQ(SetupScaleNext(c.from, c.direction, c.windowed, c.width, c.height), c.want);
    }
}

// The display row asks for the switch and changes nothing itself: it shows the screen as it is.
TEST_F(SetupTest, DisplayAsksForTheSwitchOnly)
{
    Choose("Display");
    for (int press : {KEY_RIGHT, KEY_LEFT, KEY_ENTER}) {
        EXPECT_EQ(SetupKeyPress(press), SETUP_CHANGED);
        // Still 1 after each press, though every one of them asked for the switch. The caller
        // makes the switch, and it may be refused, so a row that turned over by itself could show
        // a display the player does not have.
        EXPECT_EQ(setupState.windowed, 1);
    }
    EXPECT_EQ(SetupPadPress(PAD_A), SETUP_CHANGED);
    EXPECT_EQ(memcmp(&setupState.settings, &start, sizeof start), 0);
}

// A row of keys is a short list with the newest in front. Binding puts the key in the first slot
// and moves the others back; a key already in the row moves to the front instead of standing there
// twice, and a full row loses its last. So A, B, C, D with E pressed becomes E, A, B, C.
TEST_F(SetupTest, RebindingPutsTheNewKeyFirstAndKeepsTheOthers)
{
    struct Case {
        const char *what;
        std::vector<int> before;
        int press;
        std::vector<int> after;
        int result;
    } cases[] = {
        {"a new key", {KEY_SPACE}, KEY_LCONTROL, {KEY_LCONTROL, KEY_SPACE}, SETUP_CHANGED},
        {"a key it has comes first", {KEY_A, KEY_SPACE}, KEY_SPACE, {KEY_SPACE, KEY_A},
         SETUP_CHANGED},
        {"its first key again", {KEY_SPACE, KEY_A}, KEY_SPACE, {KEY_SPACE, KEY_A}, SETUP_STAY},
        {"a full row drops its last", {KEY_A, KEY_B, KEY_C, KEY_D}, KEY_E,
         {KEY_E, KEY_A, KEY_B, KEY_C}, SETUP_CHANGED},
        {"Enter is a key like the others", {KEY_SPACE}, KEY_ENTER, {KEY_ENTER, KEY_SPACE},
         SETUP_CHANGED},
        {"a control with none", {}, KEY_Z, {KEY_Z}, SETUP_CHANGED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Choose("Fire");
        int *row = setupState.settings.keys[CONTROL_FIRE];
        // Writes all the slots, with 0 after the given keys, because the keys bound by the case
        // before are still in the settings.
        for (int i = 0; i < KEY_BINDING_MAX; i++)
            row[i] = i < static_cast<int>(c.before.size()) ? c.before[i] : 0;
        // The first Enter only opens the wait, so it changes no setting. Enter pressed once more
        // is taken as the key to bind, which the Enter case relies on.
        EXPECT_EQ(SetupKeyPress(KEY_ENTER), SETUP_STAY);
        EXPECT_EQ(setupState.mode, SETUP_WAIT_KEY);
        EXPECT_EQ(SetupKeyPress(c.press), c.result);
        // The wait ends even when the pressed key was already first and the answer was SETUP_STAY.
        EXPECT_EQ(setupState.mode, SETUP_BROWSE);
        EXPECT_EQ(Keys(CONTROL_FIRE), c.after);
    }
}

TEST_F(SetupTest, RebindingIsCancelledOrRefusedForTheGamesOwnKeys)
{
    struct Case {
        const char *what;
        std::vector<int> presses;
        std::vector<int> after;
        // Tells an ended wait from one that goes on. Esc, Delete and Backspace end it; a refused
        // key, or a code outside the range of keys, leaves it open for another press.
        int mode;
        const char *message;
    } cases[] = {
        {"Esc cancels", {KEY_ESC}, {KEY_SPACE, KEY_A}, SETUP_BROWSE, "Fire: unchanged"},
        {"F12 stays the picture's", {KEY_F12}, {KEY_SPACE, KEY_A}, SETUP_WAIT_KEY,
         "F12 stays the game's own: press another key"},
        {"F11 stays the display's", {KEY_F11}, {KEY_SPACE, KEY_A}, SETUP_WAIT_KEY,
         "F11 stays the game's own: press another key"},
        {"refused, then another key", {KEY_F12, KEY_B}, {KEY_B, KEY_SPACE, KEY_A}, SETUP_BROWSE,
         "Fire: B"},
        {"Delete keeps the first", {KEY_DEL}, {KEY_SPACE}, SETUP_BROWSE, "Fire: only Space"},
        {"Backspace too", {KEY_BACKSPACE}, {KEY_SPACE}, SETUP_BROWSE, "Fire: only Space"},
        {"a code that is no key is no answer", {0, KEY_MAX + 5}, {KEY_SPACE, KEY_A},
         SETUP_WAIT_KEY, "Fire: press the new key (Esc: cancel)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Choose("Fire");
        // Two keys, so that Delete has one to drop and one to keep, and so that a cancelled wait
        // can be told from one that cut the row short.
        const int keys[KEY_BINDING_MAX] = {KEY_SPACE, KEY_A, 0, 0};
        memcpy(setupState.settings.keys[CONTROL_FIRE], keys, sizeof keys);
        SetupKeyPress(KEY_ENTER);
        for (int press : c.presses)
            SetupKeyPress(press);
        EXPECT_EQ(Keys(CONTROL_FIRE), c.after);
        EXPECT_EQ(setupState.mode, c.mode);
        // The message after the last press of the case. With F12 and then B, the refusal has to
        // give way to "Fire: B".
        EXPECT_STREQ(setupState.message, c.message);
    }
}

// Alt may begin an Alt+Enter: it waits to be let go, and is bound only when Enter did not come.
TEST_F(SetupTest, AltIsBoundOnlyWhenLetGoAlone)
{
    for (const bool withEnter : {false, true}) {
        SCOPED_TRACE(withEnter ? "Alt+Enter" : "Alt alone");
        // Started afresh in each round, or the Alt bound in the first round would still be in the
        // row in the second.
        SetupBegin(&start, 1);
        Choose("Fire");
        SetupKeyPress(KEY_ENTER);
        // Alt is remembered and not yet bound: the answer is SETUP_STAY, and the row below is
        // still the one it had.
        EXPECT_EQ(SetupKeyPress(KEY_ALT), SETUP_STAY);
        EXPECT_EQ(Keys(CONTROL_FIRE), std::vector<int>{KEY_SPACE}) << "bound while still held";
        // The argument says whether Enter was pressed while Alt was down. If so, the remembered
        // Alt is dropped and the wait goes on; if not, it is bound now and the wait ends.
        EXPECT_EQ(SetupAltLetGo(withEnter), withEnter ? SETUP_STAY : SETUP_CHANGED);
        const std::vector<int> want =
            withEnter ? std::vector<int>{KEY_SPACE} : std::vector<int>{KEY_ALT, KEY_SPACE};
        EXPECT_EQ(Keys(CONTROL_FIRE), want);
        EXPECT_EQ(setupState.mode, withEnter ? SETUP_WAIT_KEY : SETUP_BROWSE);
    }
    // Another key while Alt is held is the one bound; Alt let go then changes nothing.
    SetupBegin(&start, 1);
    Choose("Fire");
    SetupKeyPress(KEY_ENTER);
    SetupKeyPress(KEY_ALTGR);
    // X ends the wait and the remembered AltGr is dropped with it. Had AltGr been bound when it
    // went down, X would have come after the wait and the row would begin with AltGr.
    SetupKeyPress(KEY_X);
    EXPECT_EQ(SetupAltLetGo(0), SETUP_STAY);
    // The extra parentheses are for the preprocessor, which would take the comma between the
    // braces as the start of another macro argument.
    EXPECT_EQ(Keys(CONTROL_FIRE), (std::vector<int>{KEY_X, KEY_SPACE}));
}

// Quit keeps a key whatever is pressed: Delete leaves its first, a new key comes before the old.
TEST_F(SetupTest, QuitNeverLosesItsLastKey)
{
    Choose("Quit");
    // With Esc as the one key of the row, Delete has nothing to take away, so nothing needs
    // applying.
    EXPECT_EQ(SetupKeyPress(KEY_DEL), SETUP_STAY);
    EXPECT_EQ(Keys(CONTROL_QUIT), std::vector<int>{KEY_ESC});
    SetupKeyPress(KEY_ENTER);
    SetupKeyPress(KEY_Q);
    // The row is now Q, Esc. Backspace keeps the first, Q, and drops Esc, so the key that stays is
    // the one the player chose last.
    EXPECT_EQ(SetupKeyPress(KEY_BACKSPACE), SETUP_CHANGED);
    EXPECT_EQ(Keys(CONTROL_QUIT), std::vector<int>{KEY_Q});
    SetupKeyPress(KEY_ENTER);
    EXPECT_EQ(SetupKeyPress(KEY_DEL), SETUP_STAY) << "Delete while waiting keeps the first too";
    EXPECT_EQ(Keys(CONTROL_QUIT), std::vector<int>{KEY_Q});
    EXPECT_EQ(setupState.mode, SETUP_BROWSE);
}

// A key or pad input another control has is named, and stays with both, as in a settings file.
TEST_F(SetupTest, ATakenKeyIsNamedAndBothKeepIt)
{
    Choose("Up");
    SetupKeyPress(KEY_ENTER);
    // A key used twice is a warning and no refusal: the binding is made and answered with
    // SETUP_CHANGED, and the message names the other control.
    EXPECT_EQ(SetupKeyPress(KEY_SPACE), SETUP_CHANGED);
    EXPECT_STREQ(setupState.message, "Space is Fire's too: both work");
    EXPECT_EQ(Keys(CONTROL_UP), (std::vector<int>{KEY_SPACE, KEY_UP}));
    EXPECT_EQ(Keys(CONTROL_FIRE), std::vector<int>{KEY_SPACE});

    Choose("Weapon -", SETUP_COLUMN_PAD);
    SetupKeyPress(KEY_ENTER);
    // Fatal, because outside a wait Start would be taken as a press for browsing, and the checks
    // after it would say nothing about binding.
    ASSERT_EQ(setupState.mode, SETUP_WAIT_PAD);
    EXPECT_EQ(SetupPadPress(PAD_START), SETUP_CHANGED);
    EXPECT_STREQ(setupState.message, "Start is Pause's too: both work");
    EXPECT_EQ(PadRow(PAD_PREVIOUS_WEAPON), (std::vector<int>{PAD_START, PAD_LEFTSHOULDER}));
    EXPECT_EQ(PadRow(CONTROL_PAUSE), std::vector<int>{PAD_START});
}

TEST_F(SetupTest, PadInputsAreBoundFromThePad)
{
    struct Case {
        const char *what;
        // The first press acts on the row: A or Enter opens the wait, and X drops all inputs but
        // the first. A press after that answers the wait, where B is an input like any other and
        // does not leave the screen.
        std::vector<std::pair<bool, int>> presses;   // (pad, press)
        std::vector<int> after;
        int mode;
    } cases[] = {
        {"A chooses, then any input joins", {{true, PAD_A}, {true, PAD_Y}},
         {PAD_Y, PAD_A, PAD_RIGHTTRIGGER}, SETUP_BROWSE},
        {"even A itself, or B", {{true, PAD_A}, {true, PAD_B}}, {PAD_B, PAD_A, PAD_RIGHTTRIGGER},
         SETUP_BROWSE},
        {"keys do not join pad inputs", {{false, KEY_ENTER}, {false, KEY_X}},
         {PAD_A, PAD_RIGHTTRIGGER}, SETUP_WAIT_PAD},
        {"Esc cancels", {{true, PAD_A}, {false, KEY_ESC}}, {PAD_A, PAD_RIGHTTRIGGER},
         SETUP_BROWSE},
        {"X keeps the first", {{true, PAD_X}}, {PAD_A}, SETUP_BROWSE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the defaults before each case, since the bindings of the case before would
        // otherwise still be in the row.
        SetupBegin(&start, 1);
        Choose("Fire", SETUP_COLUMN_PAD);
        for (const auto &[pad, press] : c.presses)
            pad ? SetupPadPress(press) : SetupKeyPress(press);
        EXPECT_EQ(PadRow(CONTROL_FIRE), c.after);
        EXPECT_EQ(setupState.mode, c.mode);
        EXPECT_EQ(Keys(CONTROL_FIRE), std::vector<int>{KEY_SPACE}) << "the keys stay";
    }
    // Waiting for a key, the pad's B gives up; its other inputs are no keys.
    Choose("Fire");
    SetupKeyPress(KEY_ENTER);
    // A pad input cannot become a key, so Y is passed over and the wait stays open. B is the way
    // out for a hand on the pad, unlike in a wait for a pad input, where it is bound.
    EXPECT_EQ(SetupPadPress(PAD_Y), SETUP_STAY);
    EXPECT_EQ(setupState.mode, SETUP_WAIT_KEY);
    EXPECT_EQ(SetupPadPress(PAD_B), SETUP_STAY);
    EXPECT_EQ(setupState.mode, SETUP_BROWSE);
}

// The whole screen, driven through the window's key callback one press a poll: a change applies
// while the screen still shows, and the save on leaving goes to the player's file; one that fails
// keeps the screen with the reason, and Esc again leaves without it.
class SetupShowTest : public TempFolderTest {
protected:
    std::vector<int> presses;   // one a poll; 0 presses nothing
    size_t polls = 0;
    // Called with the number of the poll before that poll's press is sent, so it sees the screen
    // as the earlier presses left it. A test reads the result of press n at poll n + 1 or later.
    std::function<void(size_t)> atPoll;

    void SetUp() override
    {
        TempFolderTest::SetUp();
        WindowEventsReset();
        testKeyHook = [this] {
            // SetupShow runs its own loop until it is left. If the script ends without leaving, 50
            // empty polls are allowed and then the exception breaks the loop, so the test fails
            // instead of hanging.
            if (polls >= presses.size() + 50)
                throw std::runtime_error("the screen was never left");
            if (atPoll)
                atPoll(polls);
            const int code = polls < presses.size() ? presses[polls] : 0;
            polls++;
            if (code) {
                WindowKeyEvent(code);
                // The same code with its high bit set is the key going up. Press and release come
                // in the same poll, so no scripted key stays held into the next one.
                WindowKeyEvent(code | 0x80);
            }
        };
    }

    void TearDown() override
    {
        // Saving stops before the base class takes down the folder that holds the settings file.
        // What follows puts back globals that the screen writes when it applies a change, or a
        // volume or a binding would reach the next test.
        SettingsSaveStop();
        KeyBindingsReset();
        soundVolume = SOUND_VOLUME_DEFAULT;
        gamePauseUnfocused = 0;
        WindowEventsReset();
        TempFolderTest::TearDown();
    }

    // The whole file as bytes, so that comments, spacing and line ends are compared too. A file
    // that cannot be opened gives an empty string.
    static std::string Text(const std::filesystem::path &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(SetupShowTest, AppliesAtOnceAndSavesOnLeaving)
{
    const std::filesystem::path file = folder / "tessarin.conf";
    std::ofstream(file) << "# mine\nkey.fire = SPACE # shoot\n";
    GameOptions options{};
    SettingsDefaults(&options);
    ASSERT_EQ(SettingsSaveBegin(file.c_str(), &options), 0);
    // Down to the pause in the background and on, down to fire, a second key for it, then out.
    presses = {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN,
               KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_LCONTROL, 0, KEY_ESC};
    int boundBeforeLeaving = 0;
    atPoll = [&](size_t poll) {
        // The poll that sends Esc, seen just before it is sent. Fire's binding read here can come
        // only from the change itself and not from the leaving.
        if (poll == presses.size() - 1)
            boundBeforeLeaving = keyBindings[CONTROL_FIRE][0];
    };
    snprintf(options.settingsPath, sizeof options.settingsPath, "%s", file.c_str());
    EXPECT_EQ(SetupShow(&options), 0);
    EXPECT_EQ(boundBeforeLeaving, KEY_LCONTROL) << "the key did not apply while on the screen";
    EXPECT_EQ(options.keys[CONTROL_FIRE][0], KEY_LCONTROL);
    EXPECT_EQ(gamePauseUnfocused, 1);
    // The player's comments and spelling survive. Fire's line gets the new key in front of the old
    // one, the changed pause setting is added at the end, and the settings left alone are not
    // written out.
    EXPECT_EQ(Text(file), "# mine\nkey.fire = LCONTROL, SPACE # shoot\npause-unfocused = yes\n");
}

TEST_F(SetupShowTest, AFailedSaveIsShownAndTheNextEscLeaves)
{
    const std::filesystem::path file = folder / "tessarin.conf";
    std::filesystem::create_directory(file);   // no file can be written there
    GameOptions options{};
    SettingsDefaults(&options);
    ASSERT_EQ(SettingsSaveBegin(file.c_str(), &options), 0);
    // Two rows down is Volume, and Left takes it to 90. Esc at poll 3 tries to save and fails; the
    // two empty polls give the message time to be seen, and Esc at poll 6 leaves.
    presses = {KEY_DOWN, KEY_DOWN, KEY_LEFT, KEY_ESC, 0, 0, KEY_ESC};
    std::string shown;
    // The counter runs on through the whole program, so the test looks at its growth from here.
    const int shots = soundRequests[SOUND_SHOOT];
    int volumeOfTheShot = -1;
    atPoll = [&](size_t poll) {
        // The press that changed the volume was sent at poll 2, so its sound has been asked for by
        // now. Any number of new shots but one leaves -1, which fails the check below.
        if (poll == 3)
            volumeOfTheShot = soundRequests[SOUND_SHOOT] == shots + 1 ? soundVolume : -1;
        if (poll == 5)
            shown = setupState.message;
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(SetupShow(&options), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(options.volume, 90) << "the volume still applies";
    EXPECT_EQ(volumeOfTheShot, 90) << "one shot sound, at the new volume";
    EXPECT_NE(shown.find("cannot save the settings in"), std::string::npos) << shown;
    // All seven polls were used. Had the first Esc left the screen, the count would have stopped
    // at 4.
    EXPECT_EQ(polls, presses.size()) << "the first Esc left the screen";
    EXPECT_EQ(err, "tessarin: " + shown + "\n") << "one line on standard error, the screen's";
}

// Alt+Enter while waiting for a key switches the display and binds nothing: the wait goes on
// and the next key is the one bound. Alt alone, let go, is bound.
TEST_F(SetupShowTest, AltEnterWhileWaitingSwitchesAndBindsNothing)
{
    GameOptions options{};
    SettingsDefaults(&options);
    // Static, as the lambda captures nothing and can still reach such a variable. It is set to 0
    // separately because an initialiser would run once only, even if the test were repeated in one
    // run.
    static int switches;
    switches = 0;
    windowSwitchHook = [](char *, size_t) {
        switches++;
        return 0;
    };
    constexpr int ALT_ENTER = -1;   // Alt held for polls, Enter pressed within
    // Nine rows down is Fire, and Enter at poll 9 opens the wait. X at poll 16 is bound after the
    // switch; Enter at poll 18 opens a second wait for Alt alone.
    presses = {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN,
               KEY_DOWN, KEY_ENTER, ALT_ENTER, 0, 0, 0, 0, 0, KEY_X, 0, KEY_ENTER, KEY_ALT, 0,
               KEY_ESC};
    const size_t altAt = 10;
    // The fixture's hook is copied into the lambda before the variable is overwritten. It goes on
    // doing the ordinary presses and counting the polls.
    testKeyHook = [&, hook = testKeyHook] {
        // Alt down over five polls from altAt, Enter pressed in the third of them.
        const bool altDown = polls >= altAt && polls < altAt + 5;
        // The table of held keys and the key events are both driven, so that code reading either
        // sees the same: Alt down at polls 10 to 14, Enter at poll 12.
        key[KEY_ALT] = altDown;
        key[KEY_ENTER] = polls == altAt + 2;
        // Returns without calling the fixture's hook, because the entry at this place is the
        // marker -1, which is no key code. The poll therefore has to be counted here.
        if (polls == altAt) {
            WindowKeyEvent(KEY_ALT);
            polls++;
            return;
        }
        if (polls == altAt + 2) {
            WindowKeyEvent(KEY_ENTER);
            WindowKeyEvent(KEY_ENTER | 0x80);
        }
        if (polls == altAt + 5)
            WindowKeyEvent(KEY_ALT | 0x80);
        hook();
    };
    EXPECT_EQ(SetupShow(&options), 0);
    windowSwitchHook = ScreenToggle;
    key[KEY_ALT] = 0;
    key[KEY_ENTER] = 0;
    EXPECT_EQ(switches, 1);
    // Newest first: Alt from the second wait, X from the first, then the default Space. An Alt
    // bound by mistake during Alt+Enter would have ended the first wait, and X would be missing.
    EXPECT_EQ(options.keys[CONTROL_FIRE][0], KEY_ALT) << "Alt alone, let go, is bound";
    EXPECT_EQ(options.keys[CONTROL_FIRE][1], KEY_X) << "the wait ended at Alt+Enter";
    EXPECT_EQ(options.keys[CONTROL_FIRE][2], KEY_SPACE);
    EXPECT_EQ(options.keys[CONTROL_FIRE][3], 0);
}

// Without a display mode the scale and the display are refused: the rows keep what the screen
// has, the file keeps nothing, and standard error says why.
TEST_F(SetupShowTest, ARefusedScaleOrSwitchLeavesTheRowAsTheScreenIs)
{
    const std::filesystem::path file = folder / "tessarin.conf";
    std::ofstream(file) << "scale = 1\n";
    GameOptions options{};
    SettingsDefaults(&options);
    ASSERT_EQ(SettingsSaveBegin(file.c_str(), &options), 0);
    static int switches;
    switches = 0;
    // Stands in for a display that cannot be switched: it writes a reason within the given size
    // and returns nonzero, where the hook for a successful switch returns 0.
    windowSwitchHook = [](char *reason, size_t size) {
        switches++;
        snprintf(reason, size, "refused");
        return 1;
    };
    // Right on the first row asks for another scale; one row down, Right asks for the display
    // switch. The empty poll after each leaves time for the refusal to be handled before the next
    // press.
    presses = {KEY_RIGHT, 0, KEY_DOWN, KEY_RIGHT, 0, KEY_ESC};
    std::string said;
    atPoll = [&](size_t poll) {
        if (poll == 5)
            said = setupState.message;
    };
    testing::internal::CaptureStderr();
    // A refused change is no failed save, so leaving still answers 0.
    EXPECT_EQ(SetupShow(&options), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    windowSwitchHook = ScreenToggle;
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(options.displayMode, DISPLAY_AUTO) << "a refused switch changed the display mode";
    EXPECT_EQ(options.scale, 1);
    EXPECT_EQ(Text(file), "scale = 1\n");
    EXPECT_EQ(said, "Scale: refused, see the terminal");
    EXPECT_NE(err.find("cannot switch the display: refused"), std::string::npos) << err;
    EXPECT_NE(err.find("cannot change the scale"), std::string::npos) << err;
}

// With --config (no file of the player's kept) the screen says at once that nothing is written.
TEST_F(SetupShowTest, WithoutAFileToKeepTheScreenSaysSo)
{
    GameOptions options{};
    SettingsDefaults(&options);
    std::string said;
    presses = {0, 0, KEY_ESC};
    atPoll = [&](size_t poll) {
        // Read before any key has been sent, so the message comes from opening the screen and not
        // from a press.
        if (poll == 1)
            said = setupState.message;
    };
    EXPECT_EQ(SetupShow(&options), 0);
    EXPECT_EQ(said, "Changes last until the game ends: no file is written");
}

// A wait for a key gives up after 5 s, so that a player with only a pad is not stuck in it; a
// key pressed after that binds nothing.
TEST_F(SetupShowTest, AWaitForAKeyGivesUpAfterFiveSeconds)
{
    GameOptions options{};
    SettingsDefaults(&options);
    // Enter at poll 9 opens the wait for Fire. X comes at poll 13, after the clock has been moved
    // past the limit, so it must meet a screen that is browsing again.
    presses = {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN,
               KEY_DOWN, KEY_ENTER, 0, 0, 0, KEY_X, 0, KEY_ESC};
    std::string said;
    int modeBefore = -1;   // after 4.99 s
    atPoll = [&](size_t poll) {
        if (poll == 11)
            testClockNow += 499;   // ticks of 10 ms: not yet
        if (poll == 12) {
            // The mode is read first, with 499 ticks gone; one more tick then makes 500, which at
            // 10 ms each is the full 5 s. Moving the clock before reading would miss a wait that
            // ends too early.
            modeBefore = setupState.mode;
            testClockNow += 1;
        }
        if (poll == 13)
            said = setupState.message;
    };
    EXPECT_EQ(SetupShow(&options), 0);
    EXPECT_EQ(modeBefore, SETUP_WAIT_KEY) << "gave up before 5 s";
    EXPECT_EQ(said, "Fire: unchanged");
    EXPECT_EQ(options.keys[CONTROL_FIRE][0], KEY_SPACE);
    EXPECT_EQ(options.keys[CONTROL_FIRE][1], 0) << "X was bound after the wait gave up";
}
