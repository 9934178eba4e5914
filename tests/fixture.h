// Headless test support: the library without a system driver, memory bitmaps for the display and
// the sheets, a scripted key array and a scripted clock.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <functional>
#include <sys/times.h>

// Starts the library once per test binary (SYSTEM_NONE, 16-bit colour) and gives every shared
// bitmap a fresh memory bitmap: screen, backBuffer, spriteSheet, tileSheet, backdrop.
void TestLibraryStart();

// The clock that gameClock reads in tests, and a hook called on every read (before the value is
// returned), so a test can advance time, press keys or count reads.
extern clock_t testClockNow;
extern std::function<void()> testClockHook;
// Called on every KeyPoll.
extern std::function<void()> testKeyHook;

// Releases every key, installs the test clock and key hooks, and clears both hooks.
void TestInputReset();

// Sprite slots taken, of every type.
int TestSpritesInUse();

// The usual fixture: library started, input reset, sprite engine set up on the memory bitmaps.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
};
