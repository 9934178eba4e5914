// SPDX-License-Identifier: MIT
// Headless test support: the library without a system driver, memory bitmaps for the display and
// the sheets, a scripted key array and a scripted clock.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sys/times.h>
#include <vector>

// Starts the library once per test binary (SYSTEM_NONE, 16-bit colour) and gives every shared
// bitmap a fresh memory bitmap: screen, backBuffer, spriteSheet, tileSheet, backdrop.
void TestLibraryStart();

// Puts every game table back as the process started with it and frees any weapon records.
void TestGameTablesFresh();

// The clock that gameClock reads in tests, and a hook called on every read (before the value is
// returned), so a test can advance time, press keys or count reads.
extern clock_t testClockNow;
extern std::function<void()> testClockHook;
// Called on every KeyPoll.
extern std::function<void()> testKeyHook;

// Releases every key, installs the test clock and key hooks, clears both hooks, and gives the
// waits the library's sleep back.
void TestInputReset();

// Sprite slots taken, of every type.
int TestSpritesInUse();

// The usual fixture: library started, input reset, sprite engine set up on the memory bitmaps.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// A HeadlessTest run inside a fresh, empty temporary folder, for code that opens its files by
// relative name; the folder and everything written into it are removed afterwards.
class TempFolderTest : public HeadlessTest {
protected:
    std::filesystem::path home;
    std::filesystem::path folder;

    void SetUp() override;
    void TearDown() override;
};

// What a 16-bit screen shows on a 32-bit display for each of the 65,536 16-bit pixels: the
// library's own converter, which its X11 driver runs on every update, on the raw pixel (its top
// five bits become bits 16 to 23).
std::vector<uint32_t> TestColoursShown32();

// Writes `bytes` to `path`, replacing any file there.
void TestBytesWrite(const char *path, const std::vector<uint8_t> &bytes);
// `bytes` with `value` written little-endian over `width` bytes from offset `at`.
std::vector<uint8_t> TestBytesPatched(std::vector<uint8_t> bytes, size_t at, uint32_t value,
                                      int width);
// `count` bytes that are no known file format.
std::vector<uint8_t> TestBytesGarbage(size_t count);
