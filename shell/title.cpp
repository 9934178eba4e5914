// The title sequence shown once after start-up, and the menu shown before every game.
#include "shell/title.h"

#include <cstdio>

#include "platform/input.h"
#include "platform/screen.h"

constexpr int SCREEN_HOLD_MS = 2000;

BITMAP *menuLogo;
const MenuLine *menuShown = menuLines;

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
    rest(SCREEN_HOLD_MS);
    ScreenClear();
    return 0;
}

static void TitleCredit(const char *role, const char *name)
{
    ScreenClear();
    TextDraw(200, 160, role);
    TextDraw(200, 180, name);
    ScreenPresent();
    rest(SCREEN_HOLD_MS);
}

int TitleShow()
{
    ImageShowCentred("calyxlogo.bmp");
    TextDraw(200, 180, "Presents");
    ScreenPresent();
    rest(SCREEN_HOLD_MS);
    ScreenClear();
    ScreenClear();
    ImageShowCentred("tessarinlogo.bmp");
    TitleCredit("Coding", "The Tessarin team");
    TitleCredit("Graphics", "The Tessarin team");
    return 0;
}

// A Space or Esc still held from the title or the game just ended must not count as a choice.
static void MenuWaitRelease()
{
    for (;;) {
        InputWaitPoll();
        if (!KeyDown(CONTROL_FIRE) && !KeyDown(CONTROL_QUIT))
            return;
    }
}

static int MenuWaitChoice()
{
    for (;;) {
        InputWaitPoll();
        if (KeyDown(CONTROL_FIRE))
            return MENU_PLAY;
        if (KeyDown(CONTROL_QUIT))
            return MENU_QUIT;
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
    ScreenPresent();
    MenuWaitRelease();
    return MenuWaitChoice();
}
