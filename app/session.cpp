// SPDX-License-Identifier: MIT
// The round of games the menu leads to, once the title is over.
#include "app/session.h"

#include "platform/window.h"
#include "shell/title.h"

int SessionMenuLoop(int (*play)())
{
    // The close button is looked at before the menu: a game it ended leaves no menu behind.
    while (!WindowCloseRequested() && MenuShow() == MENU_PLAY)
        play();
    return 0;
}
