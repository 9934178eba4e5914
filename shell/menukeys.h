// SPDX-License-Identifier: MIT
// The menu's help lines naming the keys really bound, for a game started with settings: the
// plain menu's lines in their places, each saying which key does what.
#pragma once

#include "shell/title.h"

// How a line names its controls: `before`, the keys, `after`. A line of one control names all
// its keys, or only the first when they do not fit; a line of several names the first key of
// each, "A to E" when `span` and they follow one another. When the line does not fit its room
// (the characters up to the next line or the screen's edge), `afterShort` stands for `after`.
struct MenuKeyRow {
    const char *before;
    int first, last;   // the controls named; -1: the line says nothing
    const char *after;
    const char *afterShort;
    int room;
    int span;
};

extern const MenuKeyRow menuKeyRows[MENU_LINE_COUNT];   // data/menukeyrows.cpp

constexpr int MENU_KEY_TEXT_MAX = 64;
extern MenuLine menuKeyLines[MENU_LINE_COUNT];

// Builds menuKeyLines from keyBindings and has the menu show them.
int MenuKeysName();
