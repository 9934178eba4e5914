// SPDX-License-Identifier: MIT
#include "tests/fixture.h"

#include <allegro/internal/aintern.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "effects/explosion.h"
#include "platform/input.h"
#include "platform/pad.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/stop.h"
#include "platform/window.h"
#include "rooms/alienbullets.h"
#include "rooms/aliens.h"
#include "rooms/features.h"
#include "rooms/room.h"
#include "rooms/roomscript.h"
#include "shell/game.h"
#include "shell/gamestate.h"
#include "shell/player.h"
#include "shell/title.h"
#include "sprite/sprite.h"
#include "weapons/trail.h"
#include "weapons/weapon.h"

// Brings the game to the same known state before each test: library started headless, state tables
// restored byte for byte, and clock, keys and hooks under the test's control. The clock stands
// still at this value until a test or its hook changes it.
clock_t testClockNow;
// Runs on each clock read before the value is returned, so it can move the time on and let a
// waiting loop end.
std::function<void()> testClockHook;
std::function<void()> testKeyHook;

// Taken before main runs: the library's sleep, whatever a test puts there later.
static void (*const sleepSystem)(unsigned ms) = inputSleepHook;
static void (*const eventsSystem)() = inputEventsHook;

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

// Every table of the game's state as the process starts with it. Restored before each test, so
// that a test passes or fails alike whatever ran before it (gtest_shuffle included).
static std::vector<std::vector<unsigned char>> freshTables;

static void GameTablesFreshKeep()
{
    freshTables.resize(stateTableCount);
    for (int i = 0; i < stateTableCount; i++) {
        const auto *bytes = static_cast<const unsigned char *>(stateTables[i].table);
        freshTables[i].assign(bytes, bytes + stateTables[i].size);
    }
}

void TestGameTablesFresh()
{
    // Records are the one thing held outside the tables; give them back first.
    for (int i = 0; i < stateTableCount; i++) {
        const StateTable &t = stateTables[i];
        // Tables with a record size hold pointers to records from malloc. These are freed before
        // the copy below, which overwrites the pointers; freeing a null entry does nothing.
        if (t.recordSize == 0)
            continue;
        for (size_t at = 0; at < t.size; at += sizeof(void *)) {
            void *record;
            memcpy(&record, static_cast<const unsigned char *>(t.table) + at, sizeof record);
            free(record);
        }
    }
    for (int i = 0; i < stateTableCount; i++)
        memcpy(stateTables[i].table, freshTables[i].data(), stateTables[i].size);
    gameStepGate = nullptr;
    gameIdleHook = nullptr;
    keyControlsSource = nullptr;
    inputLowCpu = 0;
    gamePauseUnfocused = 0;
    titleSkip = 0;
    windowTargetHook = nullptr;
    stopRescueHook = nullptr;
    windowSwitchHook = ScreenToggle;
    WindowEventsReset();
}

void TestLibraryStart()
{
    static bool started;
    if (SystemHeadlessStart() != 0)
        abort();
    // Copied once, after the first start and before a test has changed anything; a later copy
    // would keep one test's leftovers as the starting state.
    if (!started) {
        GameTablesFreshKeep();
        started = true;
    }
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
    inputSleepHook = sleepSystem;
    inputEventsHook = eventsSystem;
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
    // Needs the copy that TestLibraryStart took, so the order of these two matters.
    TestGameTablesFresh();
    TestInputReset();
    SpriteInit(spriteSheet);
    SpriteSetTargets(screen, backBuffer);
}

void TempFolderTest::SetUp()
{
    HeadlessTest::SetUp();
    home = std::filesystem::current_path();
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char name[] = "/tmp/tessarin-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = name;
    std::filesystem::current_path(folder);
}

void TempFolderTest::TearDown()
{
    // Leaves the folder before removing it. TearDown runs even when SetUp failed; if no folder was
    // made, folder is empty and nothing is removed.
    std::filesystem::current_path(home);
    if (!folder.empty())
        std::filesystem::remove_all(folder);
}

std::vector<uint32_t> TestColoursShown32()
{
    // 256 by 256 pixels hold each 16-bit value once, so entry v of the result is the 32-bit colour
    // for v. The row lengths are 256 * 2 = 512 and 256 * 4 = 1024 bytes.
    std::vector<uint16_t> pixels(65536);
    for (size_t v = 0; v < pixels.size(); v++)
        pixels[v] = static_cast<uint16_t>(v);
    std::vector<uint32_t> shown(65536);
    COLORCONV_BLITTER_FUNC *convert = _get_colorconv_blitter(16, 32);
    GRAPHICS_RECT from = {256, 256, 512, pixels.data()};
    GRAPHICS_RECT to = {256, 256, 1024, shown.data()};
    convert(&from, &to);
    _release_colorconv_blitter(convert);
    return shown;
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
    // Lowest byte first: 0x1234 with width 2 becomes 0x34, 0x12. width must be at most 4, and at()
    // throws past the end.
    for (int i = 0; i < width; i++)
        bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

std::vector<uint8_t> TestBytesGarbage(size_t count)
{
    std::vector<uint8_t> bytes(count);
    // Same bytes on every run: 11, 48, 85 and so on, wrapping at 256.
    for (size_t i = 0; i < count; i++)
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    return bytes;
}
