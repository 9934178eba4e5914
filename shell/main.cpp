// Tessarin: a flip-screen shoot-'em-up.
#include <allegro.h>

#include <cstdlib>
#include <ctime>

#include "shell/game.h"
#include "shell/shell.h"
#include "shell/sound.h"
#include "shell/title.h"

int main()
{
    srand(static_cast<unsigned>(time(nullptr)));
    ShellStartup();
    SoundStart();
    TitleShow();
    while (MenuShow() == MENU_PLAY)
        GamePlay();
    SoundStop();
    ShellShutdown();
    return 0;
}
END_OF_MAIN()
