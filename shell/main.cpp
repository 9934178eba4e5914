// Tessarin: a flip-screen shoot-'em-up.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "shell/game.h"
#include "shell/options.h"
#include "shell/shell.h"
#include "shell/sound.h"
#include "shell/title.h"

int main(int argc, char **argv)
{
    // Before the library starts: a wrong argument must not open a window first.
    const int status = OptionsParse(argc, argv, stdout, stderr);
    if (status != OPTIONS_PLAY)
        return status;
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
