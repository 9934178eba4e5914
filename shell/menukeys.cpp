// SPDX-License-Identifier: MIT
// The menu's help lines built from the keys bound, in the plain lines' places.
#include "shell/menukeys.h"

#include <cstdio>
#include <cstring>

#include "platform/input.h"

MenuLine menuKeyLines[MENU_LINE_COUNT];
static char menuKeyTexts[MENU_LINE_COUNT][MENU_KEY_TEXT_MAX];

// Appends to a line, never past its end.
static void TextAdd(char *text, const char *more)
{
    const size_t used = strlen(text);
    snprintf(text + used, MENU_KEY_TEXT_MAX - used, "%s", more);
}

static int FirstKey(int control)
{
    return keyBindings[control][0];
}

// Each control's first key in order and one after the other in the library's numbering, as
// 1 to 5 are.
static bool KeysInSequence(const MenuKeyRow &row)
{
    for (int c = row.first; c <= row.last; c++)
        if (FirstKey(c) == 0 || (c > row.first && FirstKey(c) != FirstKey(c - 1) + 1))
            return false;
    return row.last > row.first;
}

static void KeysName(const MenuKeyRow &row, bool all, char *text)
{
    text[0] = 0;
    if (row.span && KeysInSequence(row)) {
        TextAdd(text, KeyLabelOf(FirstKey(row.first)));
        TextAdd(text, " to ");
        TextAdd(text, KeyLabelOf(FirstKey(row.last)));
        return;
    }
    for (int c = row.first; c <= row.last; c++)
        for (int i = 0; i < (all ? KEY_BINDING_MAX : 1) && keyBindings[c][i] != 0; i++) {
            const char *label = KeyLabelOf(keyBindings[c][i]);
            if (!label)
                continue;
            if (text[0])
                TextAdd(text, "/");
            TextAdd(text, label);
        }
}

// The fullest wording that fits the line's room: every key, then each control's first key, then
// the short ending; a line that still does not fit is cut at its room.
static void LineBuild(const MenuKeyRow &row, char *text)
{
    text[0] = 0;
    if (row.first < 0)
        return;
    char keys[MENU_KEY_TEXT_MAX];
    for (int attempt = 0; attempt < 3; attempt++) {
        KeysName(row, attempt == 0 && row.first == row.last, keys);
        if (!keys[0])
            return;
        snprintf(text, MENU_KEY_TEXT_MAX, "%s%s%s", row.before, keys,
                 attempt == 2 ? row.afterShort : row.after);
        if (static_cast<int>(strlen(text)) <= row.room)
            return;
    }
    if (row.room >= 0 && row.room < MENU_KEY_TEXT_MAX)
        text[row.room] = 0;
}

int MenuKeysName()
{
    for (int i = 0; i < MENU_LINE_COUNT; i++) {
        LineBuild(menuKeyRows[i], menuKeyTexts[i]);
        menuKeyLines[i] = {menuKeyTexts[i], menuLines[i].x, menuLines[i].y};
    }
    menuShown = menuKeyLines;
    return 0;
}
