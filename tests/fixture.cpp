#include "tests/fixture.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "shell/game.h"
#include "shell/input.h"
#include "shell/shell.h"
#include "sprite/sprite.h"

clock_t testClockNow;
std::function<void()> testClockHook;
std::function<void()> testKeyHook;

static clock_t TestClockRead()
{
    if (testClockHook)
        testClockHook();
    return testClockNow;
}

static void TestKeyPoll()
{
    if (testKeyHook)
        testKeyHook();
}

static void BitmapFresh(BITMAP **bitmap, int width, int height)
{
    if (*bitmap && (*bitmap)->w == width && (*bitmap)->h == height) {
        clear_bitmap(*bitmap);
        return;
    }
    if (*bitmap)
        destroy_bitmap(*bitmap);
    *bitmap = create_bitmap(width, height);
    clear_bitmap(*bitmap);
}

void TestLibraryStart()
{
    static bool started;
    if (!started) {
        if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
            abort();
        set_color_depth(16);
        started = true;
    }
    BitmapFresh(&screen, SCREEN_WIDTH, SCREEN_HEIGHT);
    BitmapFresh(&backBuffer, SCREEN_WIDTH, SCREEN_HEIGHT);
    BitmapFresh(&spriteSheet, 272, 512);
    BitmapFresh(&tileSheet, 576, 216);
    BitmapFresh(&backdrop, 512, 320);
}

void TestInputReset()
{
    for (int i = 0; i < KEY_MAX; i++)
        key[i] = 0;
    testClockNow = 0;
    testClockHook = nullptr;
    testKeyHook = nullptr;
    gameClock = TestClockRead;
    keyPollHook = TestKeyPoll;
}

int TestSpritesInUse()
{
    int n = 0;
    for (const Sprite &s : sprites)
        n += s.type != -1;
    return n;
}

void HeadlessTest::SetUp()
{
    TestLibraryStart();
    TestInputReset();
    SpriteInit(spriteSheet);
    SpriteSetTargets(screen, backBuffer);
}
