// Tessarin: a flip-screen shoot-'em-up.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/options.h"
#include "app/settings.h"
#include "demo/demofile.h"
#include "demo/demoplay.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "shell/game.h"
#include "shell/title.h"
#include "sprite/sprite.h"

// A demo file to read or to create is tried before the window opens: a bad one ends the program
// with one line and status 2, and nothing is shown.
static int DemoFileOpen(unsigned seed)
{
    char error[DEMO_ERROR_SIZE];
    int result = 0;
    if (gameOptions.demoMode == DEMO_RECORD)
        result = DemoRecordOpen(gameOptions.demoPath, seed, error, sizeof error);
    else if (gameOptions.demoMode == DEMO_PLAY || gameOptions.demoMode == DEMO_TIME)
        result = DemoLoad(gameOptions.demoPath, error, sizeof error);
    if (result != 0)
        fprintf(stderr, "tessarin: %s\n", error);
    return result;
}

static int DemoFileClose()
{
    char error[DEMO_ERROR_SIZE];
    if (gameOptions.demoMode != DEMO_RECORD || DemoRecordClose(error, sizeof error) == 0)
        return 0;
    fprintf(stderr, "tessarin: %s\n", error);
    return -1;
}

int main(int argc, char **argv)
{
    // Before the library starts: a wrong argument must not open a window first.
    const int status = OptionsParse(argc, argv, stdout, stderr);
    if (status != OPTIONS_PLAY)
        return status;
    const unsigned seed = static_cast<unsigned>(time(nullptr));
    srand(seed);
    if (DemoFileOpen(seed) != 0)
        return 2;
    SettingsTake(&gameOptions);
    // A timedemo runs its steps without waiting, so there is nothing to sleep through.
    if (gameOptions.lowCpu && gameOptions.demoMode != DEMO_TIME) {
        inputLowCpu = 1;
        gameIdleHook = InputIdle;
    }
    SystemStartup(gameOptions.displayMode, gameOptions.scale);
    SpriteInit(spriteSheet);
    SpriteSetTargets(ScreenTarget(), backBuffer);
    if (!gameOptions.noSound)
        SoundStart();
    if (gameOptions.demoMode == DEMO_PLAY || gameOptions.demoMode == DEMO_TIME) {
        DemoPlayAll(gameOptions.demoMode == DEMO_TIME ? DEMO_NO_WAIT : DEMO_REAL_TIME);
    } else {
        TitleShow();
        while (MenuShow() == MENU_PLAY) {
            if (gameOptions.demoMode == DEMO_RECORD)
                DemoRecordGame();
            else
                GamePlay();
        }
    }
    if (!gameOptions.noSound)
        SoundStop();
    SystemShutdown();
    return DemoFileClose() == 0 ? 0 : 2;
}
END_OF_MAIN()
