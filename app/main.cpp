// SPDX-License-Identifier: MIT
// Tessarin: a flip-screen shoot-'em-up.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/options.h"
#include "app/session.h"
#include "app/settings.h"
#include "demo/demofile.h"
#include "demo/demoplay.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/input.h"
#include "platform/pad.h"
#include "platform/padscript.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/stop.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/continue.h"
#include "shell/game.h"
#include "shell/player.h"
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

// Whether the screen was a window at start-up or after the last switch.
static int displayWindowed;

// A switch between a window and the full screen (the library's or the window manager's) changes
// where the game draws; under --desktop the player's file keeps the new mode.
static void DisplaySwitched()
{
    SpriteSetTargets(ScreenTarget(), backBuffer);
    if ((ScreenFullShown() == 0) == (displayWindowed != 0))
        return;   // refused, or only resized: the mode before stands
    displayWindowed = !ScreenFullShown();
    gameOptions.displayMode = displayWindowed ? DISPLAY_WINDOW : DISPLAY_FULLSCREEN;
    SettingsSave(&gameOptions, nullptr, 0);
}

// Under --desktop a full screen is the window manager's: the game opens in a window and asks for
// it, or for the library's where no window manager has one.
static bool FullScreenManaged()
{
    return gameOptions.desktop && gameOptions.displayMode == DISPLAY_FULLSCREEN;
}

static void FullScreenManagedAsk()
{
    char reason[192];
    if (ScreenToggleManaged(reason, sizeof reason) > 0)
        fprintf(stderr, "tessarin: cannot switch the display: %s; the game goes on as before\n",
                reason);
    SpriteSetTargets(ScreenTarget(), backBuffer);
}

// The desktop's requests answered in every mode; the pause in the background as set; --desktop
// adds the title a key skips and the window manager's own full screen.
static void DesktopHooksSet()
{
    displayWindowed = !ScreenFullShown();
    windowTargetHook = DisplaySwitched;
    gamePauseUnfocused = gameOptions.pauseUnfocused;
    titleSkip = gameOptions.desktop;
    menuOffersSettings = gameOptions.desktop;
    gamePauseShown = gameOptions.desktop;
    if (gameOptions.desktop) {
        windowSwitchHook = ScreenToggleManaged;
        ScreenManagedSet();
    }
}

// Under --desktop without --config the game is kept at each room's entry in the player's state
// folder, and the one kept last is offered on the menu. A file that cannot be read is one line.
static void ContinueBegin()
{
    const char *state = FolderResolved(FOLDER_STATE);
    if (!gameOptions.settingsPath[0] || !state[0])
        return;
    snprintf(continuePath, sizeof continuePath, "%s/tessarin/continue", state);
    continueKeepOn = 1;
    char error[CONTINUE_ERROR_SIZE];
    if (ContinueLoad(error, sizeof error) < 0)
        fprintf(stderr, "tessarin: no game to continue: %s\n", error);
}

static int Play()
{
    // Looked up now, while a lookup is safe: a signal handler may need a folder later.
    FolderResolveAll();
    SettingsSaveBegin(gameOptions.settingsPath, &gameOptions);
    const unsigned seed = static_cast<unsigned>(time(nullptr));
    RandomOwn();
    srand(seed);
    char padScriptError[OPTIONS_PATH_MAX + 64];
    if (gameOptions.padScript[0] &&
        PadScriptOpen(gameOptions.padScript, padScriptError, sizeof padScriptError) != 0) {
        fprintf(stderr, "tessarin: %s\n", padScriptError);
        return 2;
    }
    // A recording is saved by whatever ends the program, from the moment its file exists.
    stopRescueHook = DemoRecordRescue;
    StopSignalsCatch();
    if (DemoFileOpen(seed) != 0)
        return 2;
    SettingsTake(&gameOptions);
    // A timedemo runs its steps without waiting, so there is nothing to sleep through, and no
    // frame that anyone waits for.
    if (gameOptions.demoMode == DEMO_TIME)
        screenFlushEach = 0;
    if (gameOptions.lowCpu && gameOptions.demoMode != DEMO_TIME) {
        inputLowCpu = 1;
        // Ticks whose edges are known, so that the idle sleep ends when the step falls due.
        gameClock = ClockTicks;
        gameIdleHook = InputIdle;
    }
    const bool managedFull = FullScreenManaged();
    SystemStartup(managedFull ? DISPLAY_WINDOW : gameOptions.displayMode, gameOptions.scale);
    SpriteInit(spriteSheet);
    SpriteSetTargets(ScreenTarget(), backBuffer);
    DesktopHooksSet();
    if (managedFull)
        FullScreenManagedAsk();
    if (!gameOptions.noSound)
        SoundStart();
    char soundSocket[512];
    if (!gameOptions.noSound && gameOptions.desktop &&
        SoundServerSocket(soundSocket, sizeof soundSocket) == 0)
        SoundServerWatch(soundSocket);
    // After the library: SDL must leave the stop signals to the window, not take them.
    if (!gameOptions.noPad)
        PadStart();
    inputWeaponSelected = PlayerWeaponControl;
    if (gameOptions.demoMode == DEMO_PLAY || gameOptions.demoMode == DEMO_TIME) {
        DemoPlayAll(gameOptions.demoMode == DEMO_TIME ? DEMO_NO_WAIT : DEMO_REAL_TIME);
    } else {
        ContinueBegin();
        TitleShow();
        // The close button quits from the title or the menu, and after a game it ended.
        if (gameOptions.demoMode == DEMO_RECORD)
            SessionMenuLoop(DemoRecordGame, DemoRecordContinue);
        else
            SessionMenuLoop(GamePlay, GameContinue);
        ContinueFinish();
    }
    // Anything a failed write left unsaved is tried once more.
    SettingsSave(&gameOptions, nullptr, 0);
    PadScriptClose();
    PadStop();
    if (!gameOptions.noSound)
        SoundStop();
    SystemShutdown();
    return DemoFileClose() == 0 ? 0 : 2;
}

int main(int argc, char **argv)
{
    OptionsOutputOpen();
    // Before the library starts: a wrong argument must not open a window first.
    const int status = OptionsParse(argc, argv, stdout, stderr);
    return OptionsOutputClose(status != OPTIONS_PLAY ? status : Play());
}
END_OF_MAIN()
