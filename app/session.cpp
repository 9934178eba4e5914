// SPDX-License-Identifier: MIT
// The round of games the menu leads to, once the title is over.
#include "app/session.h"

#include "app/options.h"
#include "app/setup.h"
#include "platform/window.h"
#include "shell/continue.h"
#include "shell/title.h"

int SessionMenuLoop(int (*play)(), int (*resume)())
{
    // The close button is looked at before the menu: a game it ended leaves no menu behind.
    while (!WindowCloseRequested()) {
        menuContinueRoom = resume ? continueRoom : -1;
        switch (MenuShow()) {
        case MENU_QUIT:
            return 0;
        case MENU_SETTINGS:
            SetupShow(&gameOptions);
            break;
        case MENU_CONTINUE:
            resume();
            break;
        default:
            play();
        }
    }
    return 0;
}
