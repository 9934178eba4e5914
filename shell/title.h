// SPDX-License-Identifier: MIT
// The title sequence and the menu.
#pragma once

#include <allegro.h>

enum MenuResult {
    MENU_PLAY = 1,
    MENU_QUIT = 2,
    MENU_SETTINGS = 3,   // only when menuOffersSettings
    MENU_CONTINUE = 4    // only when menuContinueRoom >= 0
};

struct MenuLine {
    const char *text;
    int x, y;
};

constexpr int MENU_LINE_COUNT = 9;
extern const MenuLine menuLines[MENU_LINE_COUNT];   // data/menulines.cpp
// The lines the menu shows: menuLines, unless settings had the keys named (shell/menukeys.h).
extern const MenuLine *menuShown;

extern BITMAP *menuLogo;

// Unset in the plain game. Set (--desktop): S or a pad's Y opens the settings, said on a line of
// its own.
extern int menuOffersSettings;
// The room (numbered as roomIndex) a continue would enter, -1 for none: C or a pad's X then
// continues, said on a line of its own.
extern int menuContinueRoom;
// Where those lines stand: in the gap between the pause and quit line and the last one, in the
// columns of the pause and quit line.
extern const MenuLine menuSettingsLine;   // data/menulines.cpp
extern const MenuLine menuContinueLine;   // its text a format for the room

// 0 in the plain game, whose title always runs its ten seconds. Set (--desktop): in the title's
// waits, TitleSkipKeys skips the rest of the title; it answers for Space, Enter and Esc, and for a
// game controller's fire, pause or quit.
extern int titleSkip;
int TitleSkipKeys();

// Each returns 1 when the close button or titleSkip cut the title short, else 0.
int ImageShowCentred(const char *path);
int TitleShow();
// MENU_PLAY or MENU_QUIT (Esc, or the close button); MENU_SETTINGS and MENU_CONTINUE when offered.
int MenuShow();
