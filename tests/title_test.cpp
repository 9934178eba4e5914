// SPDX-License-Identifier: MIT
#include "shell/title.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "shell/menukeys.h"
#include "tests/fixture.h"

namespace fs = std::filesystem;

// Runs each test in an empty temporary folder (the title and menu open their images by relative
// name) and records the screen every time it is about to be cleared, so the pictures that the
// title shows for its two seconds each can be inspected although `rest` returns at once here.
class TitleTest : public TempFolderTest {
protected:
    static inline std::vector<BITMAP *> *clears;
    static inline void (*clearOriginal)(BITMAP *, int);

    GFX_VTABLE screenTable;
    GFX_VTABLE *screenTableOriginal = nullptr;
    std::vector<BITMAP *> snapshots;

    static void ClearRecorded(BITMAP *bitmap, int colour)
    {
        BITMAP *copy = create_bitmap(bitmap->w, bitmap->h);
        blit(bitmap, copy, 0, 0, 0, 0, bitmap->w, bitmap->h);
        clears->push_back(copy);
        clearOriginal(bitmap, colour);
    }

    void SetUp() override
    {
        TempFolderTest::SetUp();
        MenuLogoForget();
        screenTableOriginal = screen->vtable;
        screenTable = *screenTableOriginal;
        clearOriginal = screenTable.clear_to_color;
        screenTable.clear_to_color = ClearRecorded;
        screen->vtable = &screenTable;
        clears = &snapshots;
    }

    void TearDown() override
    {
        screen->vtable = screenTableOriginal;
        for (BITMAP *b : snapshots)
            destroy_bitmap(b);
        MenuLogoForget();
        menuOffersSettings = 0;
        menuContinueRoom = -1;
        TempFolderTest::TearDown();
    }

    static void MenuLogoForget()
    {
        if (menuLogo)
            destroy_bitmap(menuLogo);
        menuLogo = nullptr;
    }

    // A picture whose every column and row differ from their neighbours, so an offset by one
    // pixel shows, with a mask-pink top-left pixel; saved as a BMP.
    static void ImageWrite(const char *path, int w, int h)
    {
        BITMAP *image = create_bitmap(w, h);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                putpixel(image, x, y, makecol(x * 8 % 256, y * 4 % 256, 100));
        putpixel(image, 0, 0, makecol(255, 0, 255));
        ASSERT_EQ(save_bitmap(path, image, nullptr), 0);
        destroy_bitmap(image);
    }

    static BITMAP *BlackScreen()
    {
        BITMAP *b = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
        clear_to_color(b, makecol(0, 0, 0));
        return b;
    }

    // The expected picture of `path` drawn with its corner at (x, y) on a black screen.
    static BITMAP *ImageScreen(const char *path, int x, int y)
    {
        BITMAP *b = BlackScreen();
        BITMAP *image = load_bitmap(path, nullptr);
        if (image) {
            masked_blit(image, b, 0, 0, x, y, image->w, image->h);
            destroy_bitmap(image);
        }
        return b;
    }

    static void TextPut(BITMAP *b, int x, int y, const char *text)
    {
        textout_ex(b, font, text, x, y, makecol(255, 255, 255), makecol(0, 0, 0));
    }

    // The first differing pixel in the area, or "" when the two pictures agree there.
    static std::string Difference(BITMAP *actual, BITMAP *expected, int left = 0, int top = 0,
                                  int right = SCREEN_WIDTH, int bottom = SCREEN_HEIGHT)
    {
        for (int y = top; y < bottom; y++)
            for (int x = left; x < right; x++)
                if (getpixel(actual, x, y) != getpixel(expected, x, y))
                    return "first difference at (" + std::to_string(x) + "," + std::to_string(y) +
                           ")";
        return "";
    }

    static bool IsBlack(BITMAP *b)
    {
        for (int y = 0; y < b->h; y++)
            for (int x = 0; x < b->w; x++)
                if (getpixel(b, x, y) != makecol(0, 0, 0))
                    return false;
        return true;
    }

    // The screen as shown during the two seconds of an ImageShowCentred: just before its last clear.
    BITMAP *ShownByImageShowCentred(const char *path)
    {
        size_t before = snapshots.size();
        ImageShowCentred(path);
        EXPECT_GE(snapshots.size(), before + 2);
        return snapshots.back();
    }
};

TEST_F(TitleTest, ImageShowCentredTruncatesTowardZero)
{
    struct Case {
        int w, h, x, y;
    } cases[] = {
        {300, 100, 106, 142},
        {301, 101, 105, 141},
        {512, 384, 0, 0},
        {600, 400, -44, -8},   // larger than the screen: cut evenly by its edges
        {601, 401, -44, -8},   // -89/2 and -17/2 truncate to -44 and -8, not down to -45 and -9
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ImageWrite("logo.bmp", c.w, c.h);
        clear_to_color(screen, makecol(255, 255, 255));
        BITMAP *expected = ImageScreen("logo.bmp", c.x, c.y);
        EXPECT_EQ(Difference(ShownByImageShowCentred("logo.bmp"), expected), "");
        destroy_bitmap(expected);
        EXPECT_TRUE(IsBlack(screen)) << "the screen is cleared after the image";
    }
}

// Damage that the library's BMP reader does not survive on its own (a header claiming a huge
// picture crashed it) must count as an image that does not load.
TEST_F(TitleTest, MissingOrDamagedImageIsReportedAndLeavesTheScreenBlack)
{
    ImageWrite("good.bmp", 40, 30);
    std::vector<uint8_t> good;
    {
        FILE *file = fopen("good.bmp", "rb");
        ASSERT_NE(file, nullptr);
        for (int c; (c = fgetc(file)) != EOF;)
            good.push_back(static_cast<uint8_t>(c));
        fclose(file);
    }
    auto withInt32 = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
        return TestBytesPatched(std::move(bytes), at, value, 4);
    };

    struct Case {
        const char *what;
        bool write;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"missing", false, {}},
        {"empty", true, {}},
        {"header cut short", true, std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"not a BMP", true, TestBytesGarbage(600)},
        {"70000x70000", true, withInt32(withInt32(good, 18, 70000), 22, 70000)},
        {"width 2^31-1", true, withInt32(good, 18, 0x7FFFFFFF)},
        {"negative height", true, withInt32(good, 22, static_cast<uint32_t>(-30))},
        {"zero width", true, withInt32(good, 18, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("title.bmp");
        if (c.write)
            TestBytesWrite("title.bmp", c.bytes);
        clear_to_color(screen, makecol(255, 255, 255));
        testing::internal::CaptureStderr();
        BITMAP *shown = ShownByImageShowCentred("title.bmp");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Loading title.bmp file failed\n");
        EXPECT_TRUE(IsBlack(shown));
    }
}

TEST_F(TitleTest, TitleSequenceShowsItsScreensInOrderAndGoesOnWithoutTheGroupLogo)
{
    ImageWrite("tessarinlogo.bmp", 300, 100);   // calyxlogo.bmp is missing
    testing::internal::CaptureStderr();
    EXPECT_EQ(TitleShow(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Loading calyxlogo.bmp file failed\n");

    BITMAP *presents = BlackScreen();
    TextPut(presents, 200, 180, "Presents");
    BITMAP *logo = ImageScreen("tessarinlogo.bmp", 106, 142);
    BITMAP *coding = BlackScreen();
    TextPut(coding, 200, 160, "Coding");
    TextPut(coding, 200, 180, "The Tessarin team");
    BITMAP *graphics = BlackScreen();
    TextPut(graphics, 200, 160, "Graphics");
    TextPut(graphics, 200, 180, "The Tessarin team");

    // Every non-black picture the title showed, in order; the last one stays on the screen.
    std::vector<BITMAP *> shown;
    bool blackBeforePresents = false;
    for (BITMAP *b : snapshots) {
        if (!IsBlack(b))
            shown.push_back(b);
        else if (shown.empty())
            blackBeforePresents = true;
    }
    EXPECT_TRUE(blackBeforePresents) << "the missing logo's two seconds are black";
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(Difference(shown[0], presents), "");
    EXPECT_EQ(Difference(shown[1], logo), "");
    EXPECT_EQ(Difference(shown[2], coding), "");
    EXPECT_EQ(Difference(screen, graphics), "");
    for (BITMAP *b : {presents, logo, coding, graphics})
        destroy_bitmap(b);
}

// The title waits in naps of 10 ms, 200 to a screen, each one a KeyPoll. The close button cuts it
// short anywhere; with titleSkip (--desktop) so do Space, Enter and Esc (one pressed as the
// window opened too), but not Alt+Enter; without the hook the plain game's title runs whole.
TEST_F(TitleTest, TitleIsCutShortByTheCloseButtonOrWhenAskedByAKey)
{
    windowSwitchHook = [](char *, size_t) { return 0; };
    struct Case {
        const char *what;
        bool skipHook;
        int pressAt;   // the poll at which the key goes down and up
        int code;      // a scancode, or 0 for the close button
        int result, polls;
    } cases[] = {
        {"plain game: Space", false, 250, KEY_SPACE, 0, 1000},
        {"plain game: close button", false, 650, 0, 1, 650},
        {"--desktop: Space", true, 250, KEY_SPACE, 1, 250},
        {"--desktop: Enter", true, 450, KEY_ENTER, 1, 450},
        {"--desktop: Esc", true, 999, KEY_ESC, 1, 999},
        {"--desktop: close button", true, 10, 0, 1, 10},
        {"--desktop: Space before the title", true, 0, KEY_SPACE, 1, 1},
        {"--desktop: Alt+Enter", true, 250, KEY_ALT, 0, 1000},
        {"--desktop: F11", true, 250, KEY_F11, 0, 1000},
        {"--desktop: H", true, 250, KEY_H, 0, 1000},
    };
    auto tap = [](int code) {
        if (code == KEY_ALT) {
            key[KEY_ALT] = -1;
            WindowKeyEvent(KEY_ALT);
            code = KEY_ENTER;
        }
        WindowKeyEvent(code);
        WindowKeyEvent(code | 0x80);
        key[KEY_ALT] = 0;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WindowEventsReset();
        titleSkip = c.skipHook ? 1 : 0;
        int polls = 0;
        testKeyHook = [&] {
            if (++polls != c.pressAt)
                return;
            if (c.code == 0)
                WindowCloseButton();
            else
                tap(c.code);
        };
        if (c.pressAt == 0)
            tap(c.code);
        testing::internal::CaptureStderr();
        EXPECT_EQ(TitleShow(), c.result);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(polls, c.polls);
    }
}

// The close button on the menu quits as Esc does, also while a key from the title is still held.
TEST_F(TitleTest, CloseButtonOnTheMenuQuits)
{
    for (bool spaceHeld : {false, true}) {
        SCOPED_TRACE(spaceHeld);
        WindowEventsReset();
        int polls = 0;
        testKeyHook = [&] {
            key[KEY_SPACE] = spaceHeld;
            if (++polls == 5)
                WindowCloseButton();
        };
        EXPECT_EQ(MenuShow(), MENU_QUIT);
        EXPECT_LE(polls, 6) << "at once";
    }
}

// Feeds the key array one state per KeyPoll (the last one repeats) and counts the polls.
struct KeyScript {
    struct State {
        bool space, esc;
    };
    std::vector<State> states;
    int polls = 0;

    void Install()
    {
        testKeyHook = [this] {
            if (polls > 10000)
                throw std::runtime_error("the menu never decided");
            const State &s = states[std::min<size_t>(polls, states.size() - 1)];
            key[KEY_SPACE] = s.space;
            key[KEY_ESC] = s.esc;
            polls++;
        };
    }
};

TEST_F(TitleTest, MenuWaitsForBothKeysReleasedThenSpaceWins)
{
    constexpr KeyScript::State NONE{false, false}, SPACE{true, false}, ESC{false, true},
        BOTH{true, true};
    struct Case {
        const char *what;
        std::vector<KeyScript::State> states;
        int result;
        int decidedAt;   // index of the first state that may decide
    } cases[] = {
        {"space", {NONE, SPACE}, MENU_PLAY, 1},
        {"esc", {NONE, NONE, ESC}, MENU_QUIT, 2},
        {"space and esc together", {NONE, BOTH}, MENU_PLAY, 1},
        {"esc from the game still held, then space", {ESC, ESC, ESC, NONE, SPACE}, MENU_PLAY, 4},
        {"esc still held is not a quit", {ESC, ESC, NONE, ESC}, MENU_QUIT, 3},
        {"space from the title still held, then esc", {SPACE, SPACE, NONE, ESC}, MENU_QUIT, 3},
        {"both held, one let go is not enough", {BOTH, SPACE, ESC, NONE, SPACE}, MENU_PLAY, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KeyScript script{c.states};
        script.Install();
        EXPECT_EQ(MenuShow(), c.result);
        EXPECT_GT(script.polls, c.decidedAt);
    }
}

TEST_F(TitleTest, MenuDrawsTheHelpLinesByteForByte)
{
    KeyScript script{{{false, false}, {true, false}}};
    script.Install();
    clear_to_color(screen, makecol(255, 255, 255));
    ASSERT_EQ(MenuShow(), MENU_PLAY);

    BITMAP *expected = BlackScreen();
    struct Line {
        int x, y;
        const char *text;
    } lines[] = {
        {140, 150, "Q - Up"},
        {140, 168, "O - Left"},
        {260, 150, "A - Down"},
        {260, 168, "P - Right"},
        {196, 186, "Space - Shoot"},
        {160, 204, "1 to 5 - Select Weapon"},
        {140, 240, "H - Pause"},
        {260, 240, "Esc - Quit"},
        {160, 276, "Press Space to begin"},
    };
    for (const Line &l : lines)
        TextPut(expected, l.x, l.y, l.text);
    EXPECT_EQ(Difference(screen, expected), "");
    destroy_bitmap(expected);
}

// The keys bound, a row of up to four a control, as a settings file sets them.
struct Binding {
    int control;
    std::vector<int> keys;
};

static std::vector<std::string> NamedLines(const std::vector<Binding> &bindings)
{
    int table[CONTROL_COUNT][KEY_BINDING_MAX];
    for (int c = 0; c < CONTROL_COUNT; c++)
        for (int i = 0; i < KEY_BINDING_MAX; i++)
            table[c][i] = i == 0 ? keyMap[c] : 0;
    for (const Binding &b : bindings)
        for (int i = 0; i < KEY_BINDING_MAX; i++)
            table[b.control][i] = i < static_cast<int>(b.keys.size()) ? b.keys[i] : 0;
    KeyBindingsSet(table);
    MenuKeysName();
    std::vector<std::string> lines;
    for (const MenuLine &line : menuKeyLines)
        lines.push_back(line.text);
    KeyBindingsReset();
    return lines;
}

// Each line names what its controls are bound to, in the words that fit its room; the places
// are the plain lines'.
TEST_F(TitleTest, NamedLinesSayWhichKeysDoWhat)
{
    struct Case {
        const char *what;
        std::vector<Binding> bindings;
        std::vector<std::string> lines;
    } cases[] = {
        {"the default keys", {},
         {"Up - Climb", "Left/Right - Fly", "", "", "Space - Shoot", "1 to 5 - Select Weapon",
          "H - Pause", "Esc - Quit", "Press Space to begin"}},
        {"fire on Left Control, right on D, climbing on two keys",
         {{CONTROL_FIRE, {KEY_LCONTROL}}, {CONTROL_RIGHT, {KEY_D}}, {CONTROL_UP, {KEY_UP, KEY_W}}},
         {"Up/W - Climb", "Left/D - Fly", "", "", "L Ctrl - Shoot", "1 to 5 - Select Weapon",
          "H - Pause", "Esc - Quit", "Press L Ctrl to begin"}},
        {"only the first key where all do not fit",
         {{CONTROL_PAUSE, {KEY_PAUSE, KEY_P, KEY_H}}, {CONTROL_LEFT, {KEY_A, KEY_LEFT}},
          {CONTROL_QUIT, {KEY_ESC, KEY_Q}}},
         {"Up - Climb", "A/Right - Fly", "", "", "Space - Shoot", "1 to 5 - Select Weapon",
          "Pause - Pause", "Esc/Q - Quit", "Press Space to begin"}},
        {"weapons on F1 to F5",
         {{CONTROL_WEAPON1, {KEY_F1}}, {CONTROL_WEAPON2, {KEY_F2}}, {CONTROL_WEAPON3, {KEY_F3}},
          {CONTROL_WEAPON4, {KEY_F4}}, {CONTROL_WEAPON5, {KEY_F5}}},
         {"Up - Climb", "Left/Right - Fly", "", "", "Space - Shoot", "F1 to F5 - Select Weapon",
          "H - Pause", "Esc - Quit", "Press Space to begin"}},
        {"weapons out of order, one unbound",
         {{CONTROL_WEAPON1, {KEY_Z}}, {CONTROL_WEAPON2, {KEY_X}}, {CONTROL_WEAPON3, {}},
          {CONTROL_WEAPON4, {KEY_C}}},
         {"Up - Climb", "Left/Right - Fly", "", "", "Space - Shoot", "Z/X/C/5 - Select Weapon",
          "H - Pause", "Esc - Quit", "Press Space to begin"}},
        {"the longest labels take the short ending",
         {{CONTROL_WEAPON1, {KEY_LSHIFT}}, {CONTROL_WEAPON2, {KEY_RSHIFT}},
          {CONTROL_WEAPON3, {KEY_PGUP}}, {CONTROL_WEAPON4, {KEY_PGDN}},
          {CONTROL_WEAPON5, {KEY_ENTER_PAD}}},
         {"Up - Climb", "Left/Right - Fly", "", "", "Space - Shoot",
          "LShift/RShift/PgUp/PgDn/PadEnt - Weapons", "H - Pause", "Esc - Quit",
          "Press Space to begin"}},
        {"no fire key: nothing to name",
         {{CONTROL_FIRE, {}}, {CONTROL_UP, {}}},
         {"", "Left/Right - Fly", "", "", "", "1 to 5 - Select Weapon", "H - Pause", "Esc - Quit",
          ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NamedLines(c.bindings), c.lines);
        for (int i = 0; i < MENU_LINE_COUNT; i++) {
            EXPECT_EQ(menuKeyLines[i].x, menuLines[i].x);
            EXPECT_EQ(menuKeyLines[i].y, menuLines[i].y);
        }
    }
}

// With the longest label on every key, no named line runs into the next one on its row or off
// the screen.
TEST_F(TitleTest, NamedLinesFitTheirPlaces)
{
    for (int i = 0; i < MENU_LINE_COUNT; i++) {
        const MenuKeyRow &row = menuKeyRows[i];
        SCOPED_TRACE(menuLines[i].text);
        int limit = SCREEN_WIDTH;
        for (int j = 0; j < MENU_LINE_COUNT; j++)
            if (menuLines[j].y == menuLines[i].y && menuLines[j].x > menuLines[i].x &&
                menuKeyRows[j].first >= 0)
                limit = std::min(limit, menuLines[j].x - 8);
        EXPECT_LE(menuLines[i].x + 8 * row.room, limit);
    }
    for (const KeyName &k : keyNames) {
        std::vector<Binding> all;
        for (int c = 0; c < CONTROL_COUNT; c++)
            all.push_back({c, {k.code, KEY_LSHIFT, KEY_RSHIFT, KEY_ENTER_PAD}});
        const std::vector<std::string> lines = NamedLines(all);
        for (int i = 0; i < MENU_LINE_COUNT; i++) {
            EXPECT_LE(static_cast<int>(lines[i].size()), menuKeyRows[i].room) << lines[i];
            if (menuKeyRows[i].first >= 0) {
                EXPECT_NE(lines[i].find(k.label), std::string::npos) << lines[i];
            }
        }
    }
}

// Once named, the menu draws the named lines in the plain lines' places, and the plain ones no
// more.
TEST_F(TitleTest, MenuDrawsTheNamedLines)
{
    NamedLines({{CONTROL_FIRE, {KEY_LCONTROL}}});
    KeyScript script{{{false, false}, {true, false}}};
    script.Install();
    ASSERT_EQ(MenuShow(), MENU_PLAY);
    BITMAP *expected = BlackScreen();
    for (const MenuLine &line : menuKeyLines)
        TextPut(expected, line.x, line.y, line.text);
    EXPECT_EQ(Difference(screen, expected), "");
    destroy_bitmap(expected);
    EXPECT_EQ(std::string(menuKeyLines[8].text), "Press L Ctrl to begin");
}

TEST_F(TitleTest, MenuLogoIsRetriedWhileMissingThenKeptInMemory)
{
    KeyScript script{{{false, false}, {true, false}}};
    auto show = [&] {
        script.polls = 0;
        script.Install();
        clear_to_color(screen, makecol(255, 255, 255));
        ASSERT_EQ(MenuShow(), MENU_PLAY);
    };
    // Everything above the first help line (y 150): the logo's place and around it.
    BITMAP *none = BlackScreen();
    auto logoArea = [&](BITMAP *expected) { return Difference(screen, expected, 0, 0, 512, 150); };

    show();
    EXPECT_EQ(menuLogo, nullptr);
    EXPECT_EQ(logoArea(none), "");

    show();   // still missing: tried again, still nothing
    EXPECT_EQ(menuLogo, nullptr);

    ImageWrite("tessarinlogo.bmp", 300, 100);
    BITMAP *logo = ImageScreen("tessarinlogo.bmp", 106, 50);
    show();
    ASSERT_NE(menuLogo, nullptr);
    EXPECT_EQ(logoArea(logo), "");
    EXPECT_EQ(getpixel(screen, 106, 50), makecol(0, 0, 0)) << "mask colour shows the black";

    BITMAP *loaded = menuLogo;
    fs::remove("tessarinlogo.bmp");
    show();   // drawn from memory, not reloaded
    EXPECT_EQ(menuLogo, loaded);
    EXPECT_EQ(logoArea(logo), "");
    destroy_bitmap(none);
    destroy_bitmap(logo);
}

// One set of keys held per KeyPoll (the last one repeats).
struct HeldKeys {
    std::vector<std::vector<int>> states;
    int polls = 0;

    void Install()
    {
        testKeyHook = [this] {
            if (polls > 10000)
                throw std::runtime_error("the menu never decided");
            for (int k : {KEY_SPACE, KEY_ESC, KEY_S, KEY_C, KEY_LCONTROL})
                key[k] = 0;
            for (int k : states[std::min<size_t>(polls, states.size() - 1)])
                key[k] = 1;
            polls++;
        };
    }
};

// The settings and the continue are offered only when set: otherwise S and C mean nothing, as
// in the plain menu. Fire and quit keep their keys' meaning before either.
TEST_F(TitleTest, MenuOffersSettingsAndContinueOnlyWhenSet)
{
    struct Case {
        const char *what;
        int offers, room;
        std::vector<std::vector<int>> states;
        int result;
        int decidedAt;
    } cases[] = {
        {"S opens the settings", 1, -1, {{}, {KEY_S}}, MENU_SETTINGS, 1},
        {"C continues", 0, 12, {{}, {KEY_C}}, MENU_CONTINUE, 1},
        {"not offered: S and C mean nothing", 0, -1, {{}, {KEY_S}, {KEY_C}, {KEY_ESC}}, MENU_QUIT, 3},
        {"no room: C means nothing", 1, -1, {{}, {KEY_C}, {KEY_SPACE}}, MENU_PLAY, 2},
        {"S still held from before is no choice", 1, 3, {{KEY_S}, {KEY_S}, {}, {KEY_C}},
         MENU_CONTINUE, 3},
        {"Space with S: the game", 1, 3, {{}, {KEY_S, KEY_SPACE}}, MENU_PLAY, 1},
        {"Esc with C: quit", 1, 3, {{}, {KEY_C, KEY_ESC}}, MENU_QUIT, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        menuOffersSettings = c.offers;
        menuContinueRoom = c.room;
        HeldKeys script{c.states};
        script.Install();
        EXPECT_EQ(MenuShow(), c.result);
        EXPECT_GT(script.polls, c.decidedAt);
    }
    // Fire bound to S: S begins the game.
    int table[CONTROL_COUNT][KEY_BINDING_MAX];
    KeyBindingsDefault(table);
    table[CONTROL_FIRE][0] = KEY_S;
    KeyBindingsSet(table);
    menuOffersSettings = 1;
    HeldKeys script{{{}, {KEY_S}}};
    script.Install();
    EXPECT_EQ(MenuShow(), MENU_PLAY);
    KeyBindingsReset();
}

// The two lines in the gap above the last line, in the pause and quit line's columns; the plain
// lines stay where they were.
TEST_F(TitleTest, MenuDrawsTheOfferedLinesInTheirGap)
{
    menuOffersSettings = 1;
    menuContinueRoom = 40;
    HeldKeys script{{{}, {KEY_SPACE}}};
    script.Install();
    ASSERT_EQ(MenuShow(), MENU_PLAY);
    BITMAP *expected = BlackScreen();
    for (const MenuLine &line : menuLines)
        TextPut(expected, line.x, line.y, line.text);
    TextPut(expected, 140, 258, "S - Settings");
    TextPut(expected, 260, 258, "C - Continue in room 40");
    EXPECT_EQ(Difference(screen, expected), "");
    destroy_bitmap(expected);
}
