// SPDX-License-Identifier: MIT
#include "app/session.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include "platform/screen.h"
#include "platform/window.h"
#include "shell/continue.h"
#include "shell/title.h"
#include "tests/fixture.h"

namespace {

// Each game stands in for a real one: it leaves a white frame on the screen, as a game leaves its
// last frame, and the case says whether the close button ended it (else Esc did).
bool closeInGame;
int games;

int GameLeavingAFrame()
{
    games++;
    rectfill(screen, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, makecol(255, 255, 255));
    if (closeInGame)
        WindowCloseButton();
    return 0;
}

// The menu is shown once, Space plays; after a game the close button ended the program quits and
// its last frame stays (no menu drawn over it), while after Esc the menu comes back and Esc there
// quits.
TEST(SessionMenuLoop, TheCloseButtonInAGameQuitsWithoutTheMenu)
{
    const struct {
        bool close;
        bool frameStays;
    } cases[] = {{true, true}, {false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.close ? "closed in the game" : "Esc in the game");
        TestLibraryStart();
        TestInputReset();
        WindowEventsReset();
        closeInGame = c.close;
        games = 0;
        int polls = 0;
        testKeyHook = [&] {
            polls++;
            key[KEY_SPACE] = games == 0 && polls > 2;
            key[KEY_ESC] = games > 0 && polls % 4 == 0;
        };
        EXPECT_EQ(SessionMenuLoop(GameLeavingAFrame), 0);
        testKeyHook = nullptr;
        EXPECT_EQ(games, 1);
        EXPECT_EQ(getpixel(screen, 0, SCREEN_HEIGHT - 1) == makecol(255, 255, 255), c.frameStays);
        key[KEY_SPACE] = 0;
        key[KEY_ESC] = 0;
        WindowEventsReset();
    }
}

// Under --desktop S opens the settings screen, whose Esc comes back to the menu; the next Esc
// there quits. No game is played.
TEST(SessionMenuLoop, SettingsComeBackToTheMenu)
{
    TestLibraryStart();
    TestInputReset();
    WindowEventsReset();
    menuOffersSettings = 1;
    games = 0;
    int polls = 0;
    int shown = 0;   // polls with the settings screen's title drawn
    testKeyHook = [&] {
        polls++;
        for (int x = 224; x < 288; x++)
            if (getpixel(screen, x, 14) != makecol(0, 0, 0)) {
                shown++;
                break;
            }
        key[KEY_S] = polls == 3;
        // Esc leaves the screen by its press, and is still held when the menu comes back.
        if (polls == 10)
            WindowKeyEvent(KEY_ESC);
        if (polls == 14)
            WindowKeyEvent(KEY_ESC | 0x80);
        key[KEY_ESC] = (polls >= 10 && polls < 14) || polls > 30;
    };
    EXPECT_EQ(SessionMenuLoop(GameLeavingAFrame), 0);
    testKeyHook = nullptr;
    menuOffersSettings = 0;
    key[KEY_S] = 0;
    key[KEY_ESC] = 0;
    WindowEventsReset();
    EXPECT_EQ(games, 0);
    EXPECT_GT(shown, 0) << "no settings screen";
    EXPECT_GT(polls, 30) << "the Esc that left the screen also quit the menu";
}

int continues;

int GameContinued()
{
    continues++;
    return 0;
}

// C plays the game kept last, and only when one is kept and the program continues games at all
// (the plain game and --config pass no way to).
TEST(SessionMenuLoop, CContinuesOnlyAGameKept)
{
    const struct {
        int room;
        int (*continued)();
        int played;
    } cases[] = {{3, GameContinued, 1}, {-1, GameContinued, 0}, {3, nullptr, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.room);
        TestLibraryStart();
        TestInputReset();
        WindowEventsReset();
        continueRoom = c.room;
        continues = 0;
        int polls = 0;
        testKeyHook = [&] {
            polls++;
            key[KEY_C] = polls > 2 && polls < 8 && continues == 0;
            key[KEY_ESC] = polls > 12 && polls % 4 == 0;
        };
        EXPECT_EQ(SessionMenuLoop(GameLeavingAFrame, c.continued), 0);
        testKeyHook = nullptr;
        EXPECT_EQ(continues, c.played);
        EXPECT_EQ(menuContinueRoom, c.continued ? c.room : -1);
        key[KEY_C] = 0;
        key[KEY_ESC] = 0;
        continueRoom = -1;
        menuContinueRoom = -1;
        WindowEventsReset();
    }
}

}   // namespace
