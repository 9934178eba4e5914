// SPDX-License-Identifier: MIT
// The title sequence shown once after start-up, and the menu shown before every game.
#include "shell/title.h"

#include <cstdio>

#include "platform/input.h"
#include "platform/pad.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "shell/game.h"

constexpr int SCREEN_HOLD_MS = 2000;
constexpr int HOLD_NAP_MS = 10;
constexpr clock_t HOLD_TICKS = SCREEN_HOLD_MS / 10;   // the game clock's 100 ticks a second

BITMAP *menuLogo;
const MenuLine *menuShown = menuLines;
int titleSkip;
int menuOffersSettings;
int menuContinueRoom = -1;

int TitleSkipKeys()
{
    // All three are taken, so that none is left over for a later look.
    const int space = WindowKeyPressTake(KEY_SPACE);
    const int enter = WindowKeyPressTake(KEY_ENTER) | WindowKeyPressTake(KEY_ENTER_PAD);
    const int escape = WindowKeyPressTake(KEY_ESC);
    // A pad's fire, pause or quit too; the menu then lets go of what is still held.
    const int pad = PadDown(CONTROL_FIRE) | PadDown(CONTROL_PAUSE) | PadDown(CONTROL_QUIT);
    return space | enter | escape | pad;
}

// Two seconds, asleep as before but in naps, so that the window still answers; the close button,
// or a key when titleSkip says so, cuts them short. The nap count bounds the wait where the
// clock stands still (tests).
static int TitleHold()
{
    const clock_t start = gameClock();
    for (int nap = 0; nap < SCREEN_HOLD_MS / HOLD_NAP_MS; nap++) {
        if (GameTicksSince(start, gameClock()) >= HOLD_TICKS)
            break;
        InputWaitPass(HOLD_NAP_MS);
        if (WindowCloseRequested() || (titleSkip && TitleSkipKeys()))
            return 1;
    }
    return 0;
}

int ImageShowCentred(const char *path)
{
    ScreenClear();
    int w = 0;
    int h = 0;
    BITMAP *image = ImageLoad(path, &w, &h);
    if (!image) {
        fprintf(stderr, "Loading %s file failed\n", path);
    } else {
        // Truncating division: an image larger than the screen is cut evenly by its edges.
        ImageDraw(image, (SCREEN_WIDTH - w) / 2, (SCREEN_HEIGHT - h) / 2);
        destroy_bitmap(image);
    }
    ScreenPresent();
    const int cut = TitleHold();
    ScreenClear();
    return cut;
}

static int TitleCredit(const char *role, const char *name)
{
    ScreenClear();
    TextDraw(200, 160, role);
    TextDraw(200, 180, name);
    ScreenPresent();
    return TitleHold();
}

static int TitlePresents()
{
    if (ImageShowCentred("calyxlogo.bmp"))
        return 1;
    TextDraw(200, 180, "Presents");
    ScreenPresent();
    const int cut = TitleHold();
    ScreenClear();
    ScreenClear();
    return cut;
}

int TitleShow()
{
    if (TitlePresents() || ImageShowCentred("tessarinlogo.bmp") ||
        TitleCredit("Coding", "The Tessarin team"))
        return 1;
    return TitleCredit("Graphics", "The Tessarin team");
}


// The keys the menu gives no meaning, and a pad's buttons it leaves free, when offered. A key
// bound to fire or quit keeps that meaning: those are read first.
static int MenuOfferTaken()
{
    if (menuOffersSettings && (key[KEY_S] || (PadInputsDown() & PadBit(PAD_Y))))
        return MENU_SETTINGS;
    if (menuContinueRoom >= 0 && (key[KEY_C] || (PadInputsDown() & PadBit(PAD_X))))
        return MENU_CONTINUE;
    return 0;
}

// A Space or Esc still held from the title or the game just ended must not count as a choice.
static void MenuWaitRelease()
{
    for (;;) {
        InputWaitPoll();
        if ((!KeyDown(CONTROL_FIRE) && !KeyDown(CONTROL_QUIT) && !MenuOfferTaken()) ||
            WindowCloseRequested())
            return;
    }
}

// The close button quits as Esc does.
static int MenuWaitChoice()
{
    for (;;) {
        InputWaitPoll();
        if (WindowCloseRequested())
            return MENU_QUIT;
        if (KeyDown(CONTROL_FIRE))
            return MENU_PLAY;
        if (KeyDown(CONTROL_QUIT))
            return MENU_QUIT;
        if (const int offer = MenuOfferTaken())
            return offer;
    }
}

static void MenuOffersDraw()
{
    if (menuOffersSettings)
        TextDraw(menuSettingsLine.x, menuSettingsLine.y, menuSettingsLine.text);
    if (menuContinueRoom >= 0) {
        char text[48];
        snprintf(text, sizeof text, menuContinueLine.text, menuContinueRoom);
        TextDraw(menuContinueLine.x, menuContinueLine.y, text);
    }
}

int MenuShow()
{
    ScreenClear();
    if (!menuLogo) {
        int w = 0;
        int h = 0;
        menuLogo = ImageLoad("tessarinlogo.bmp", &w, &h);
    }
    if (menuLogo)
        ImageDraw(menuLogo, 106, 50);
    for (int i = 0; i < MENU_LINE_COUNT; i++)
        TextDraw(menuShown[i].x, menuShown[i].y, menuShown[i].text);
    MenuOffersDraw();
    ScreenPresent();
    PadContextSet(PAD_CONTEXT_MENU);
    MenuWaitRelease();
    const int choice = MenuWaitChoice();
    PadContextSet(PAD_CONTEXT_PLAY);
    return choice;
}
