// Placeholder until this module is written.
#include "shell/title.h"

BITMAP *menuLogo;

int ImageShowCentred(const char */*path*/) { return 0; }
int TitleShow() { return 0; }
// Until the menu exists the program plays a single game.
int MenuShow()
{
    static int shown;
    return shown++ == 0 ? MENU_PLAY : MENU_QUIT;
}
