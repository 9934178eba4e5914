// The title sequence and the menu.
#pragma once

#include <allegro.h>

enum MenuResult {
    MENU_PLAY = 1,
    MENU_QUIT = 2
};

extern BITMAP *menuLogo;

int ImageShowCentred(const char *path);
int TitleShow();
int MenuShow();
