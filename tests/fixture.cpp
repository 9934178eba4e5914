#include "tests/fixture.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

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

void TempFolderTest::SetUp()
{
    HeadlessTest::SetUp();
    home = std::filesystem::current_path();
    char name[] = "/tmp/tessarin-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = name;
    std::filesystem::current_path(folder);
}

void TempFolderTest::TearDown()
{
    std::filesystem::current_path(home);
    if (!folder.empty())
        std::filesystem::remove_all(folder);
}

void TestBytesWrite(const char *path, const std::vector<uint8_t> &bytes)
{
    FILE *file = fopen(path, "wb");
    ASSERT_NE(file, nullptr) << path;
    if (!bytes.empty())   // fwrite must not be given the null data of an empty vector
        fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

std::vector<uint8_t> TestBytesPatched(std::vector<uint8_t> bytes, size_t at, uint32_t value,
                                      int width)
{
    for (int i = 0; i < width; i++)
        bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

std::vector<uint8_t> TestBytesGarbage(size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; i++)
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    return bytes;
}
