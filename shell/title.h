// The title sequence and the menu.
#pragma once

#include <allegro.h>

enum MenuResult {
    MENU_PLAY = 1,
    MENU_QUIT = 2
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

int ImageShowCentred(const char *path);
int TitleShow();
int MenuShow();
