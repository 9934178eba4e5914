// SPDX-License-Identifier: MIT
// The round of games the menu leads to, once the title is over.
#include "app/session.h"

#include "platform/window.h"
#include "shell/continue.h"
#include "shell/title.h"

int SessionMenuLoop(int (*play)(), int (*continued)(), int (*settings)())
{
    // The close button is looked at before the menu: a game it ended leaves no menu behind.
    while (!WindowCloseRequested()) {
        menuContinueRoom = continued ? continueRoom : -1;
        switch (MenuShow()) {
        case MENU_PLAY:
            play();
            break;
        case MENU_CONTINUE:
            if (continued)
                continued();
            break;
        case MENU_SETTINGS:
            if (settings)
                settings();
            break;
        default:
            return 0;
        }
    }
    return 0;
}
