// SPDX-License-Identifier: MIT
// The list of the game's state holds every table a game changes: each kept demo is played in a
// child of an untouched process, and every global or static of the game library whose bytes it
// changed must lie in a table of the list, or be one of the few below that are no part of a game.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demofile.h"
#include "demo/demoplay.h"
#include "shell/gamestate.h"
#include "ship/ship.h"
#include "tests/fixture.h"
#include "tools/pilot/forked.h"

namespace {

// What a game changes that is not its state, and why (a module's own statics by their symbols).
const char *const notState[] = {
    "demoOutcomes",                     // the outcome the playback reports
    "_ZL7playRun",                      // playRun, playGame, playPace, playSteps: where the
    "_ZL8playGame",                     // playback stands in the demo it plays
    "_ZL8playPace",                     //
    "_ZL9playSteps",                    //
    "_ZZ13SpriteDrawAllvE6placed",      // the draw pass's scratch list, made afresh each frame
};

struct Global {
    std::string name;
    uintptr_t address;
    size_t size;
};

// The library's globals where they lie in this program, placed by playerX's address.
std::vector<Global> LibraryGlobals()
{
    std::vector<Global> globals;
    std::ifstream in(TESSARIN_STATE_SYMBOLS);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Global g;
        std::string address, size;
        if (fields >> g.name >> address >> size) {
            g.address = std::stoull(address, nullptr, 16);
            g.size = std::stoull(size, nullptr, 16);
            globals.push_back(g);
        }
    }
    uintptr_t bias = 0;
    for (const Global &g : globals)
        if (g.name == "playerX")
            bias = reinterpret_cast<uintptr_t>(&playerX) - g.address;
    if (bias == 0)
        return {};
    for (Global &g : globals)
        g.address += bias;
    return globals;
}

// Under AddressSanitizer a global's symbol may take in the guard bytes after it: read as raw memory.
__attribute__((no_sanitize_address)) void BytesCopy(unsigned char *to, uintptr_t from, size_t size)
{
    const auto *bytes = reinterpret_cast<const volatile unsigned char *>(from);
    for (size_t i = 0; i < size; i++)
        to[i] = bytes[i];
}

std::vector<unsigned char> Bytes(const Global &g)
{
    std::vector<unsigned char> bytes(g.size);
    BytesCopy(bytes.data(), g.address, g.size);
    return bytes;
}

bool InTheList(const Global &g)
{
    for (int i = 0; i < stateTableCount; i++) {
        const auto start = reinterpret_cast<uintptr_t>(stateTables[i].table);
        if (g.address >= start && g.address < start + stateTables[i].size)
            return true;
    }
    for (const char *name : notState)
        if (g.name == name)
            return true;
    return false;
}

std::string FileText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class StateListTest : public HeadlessTest, public testing::WithParamInterface<const char *> {};

TEST_P(StateListTest, HoldsEveryTableTheGameChanges)
{
    const std::vector<Global> globals = LibraryGlobals();
    ASSERT_GT(globals.size(), 50u) << "the symbols of " << TESSARIN_STATE_SYMBOLS;
    const std::string name = std::string(GetParam()) + ".demo";
    const std::string text = FileText(std::string(TESSARIN_DEMO_DIR) + "/" + name);
    int status = 0;
    const std::string missing = ForkedRun(
        [&](int fd) {
            char error[DEMO_ERROR_SIZE];
            if (DemoParse(text.data(), text.size(), name.c_str(), error, sizeof error) != 0)
                return 2;
            std::vector<std::vector<unsigned char>> before;
            for (const Global &g : globals)
                before.push_back(Bytes(g));
            testing::internal::CaptureStdout();   // the timing lines
            DemoPlayAll(DEMO_NO_WAIT);
            testing::internal::GetCapturedStdout();
            std::string names;
            for (size_t i = 0; i < globals.size(); i++)
                if (Bytes(globals[i]) != before[i] && !InTheList(globals[i]))
                    names += globals[i].name + " ";
            return ForkedWrite(fd, names.data(), names.size()) ? 0 : 1;
        },
        &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(missing, "") << "changed by " << name << " but not in the list in data/gamestate.cpp";
}

INSTANTIATE_TEST_SUITE_P(Kept, StateListTest, testing::Values("mace", "tour", "waves"));

}   // namespace
