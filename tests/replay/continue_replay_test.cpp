// SPDX-License-Identifier: MIT
// A game continued from where it was kept plays on as the game it was kept from: each kept demo's
// game is played step by step, kept at every entry into a room; then, for each room, a process
// that played something else first puts that kept game back, is fed the steps that followed, and
// must end in the same state as the whole game did.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demofile.h"
#include "demo/demoplay.h"
#include "demo/digest.h"
#include "platform/random.h"
#include "ship/ship.h"
#include "shell/continue.h"
#include "shell/game.h"
#include "tests/fixture.h"
#include "tools/pilot/expect.h"
#include "tools/pilot/forked.h"

namespace {

std::string FileText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The controls of every step of the demo's first game, in order.
std::vector<unsigned> StepControls()
{
    std::vector<unsigned> steps;
    const DemoGame &g = demoGames[0];
    for (int r = g.firstRun; r < g.firstRun + g.runCount; r++)
        steps.insert(steps.end(), static_cast<size_t>(demoRuns[r].steps), demoRuns[r].controls);
    return steps;
}

// Steps from `from` on; the quit held in the last one ends the game there.
void StepsPlay(const std::vector<unsigned> &controls, size_t from)
{
    for (size_t s = from; s < controls.size(); s++) {
        DemoControlsApply(controls[s]);
        GameStep();
    }
    DemoControlsRelease();
}

struct Kept {
    std::vector<unsigned char> bytes;
    size_t nextStep;   // the first step after the one that entered the room
    int room;
    uint64_t digest;
};

// What each room's continue came to, one line each that went wrong.
std::string ContinueEveryRoom(const std::string &name, const std::string &text, uint64_t expected,
                              int *rooms)
{
    char error[DEMO_ERROR_SIZE];
    if (DemoParse(text.data(), text.size(), name.c_str(), error, sizeof error) != 0)
        return error;
    testing::internal::CaptureStdout();   // the table-full messages a game may print
    RandomOwn();
    GameLeftoversClear();
    srand(demoSeed);
    GameStart();
    const std::vector<unsigned> controls = StepControls();
    std::vector<Kept> kept;
    for (size_t s = 0; s < controls.size(); s++) {
        const int room = roomIndex;
        DemoControlsApply(controls[s]);
        GameStep();
        if (roomIndex == room)
            continue;
        Kept k{std::vector<unsigned char>(CONTINUE_SIZE_MAX), s + 1, roomIndex, DigestState()};
        k.bytes.resize(ContinueTake(k.bytes.data()));
        kept.push_back(k);
    }
    DemoControlsRelease();
    const uint64_t end = DigestState();
    std::string faults;
    if (end != expected)
        faults += "the whole game, step by step, ends otherwise than its expect file says\n";
    for (const Kept &k : kept) {
        // Something else played first: the continue must not lean on what the process holds.
        GameStart();
        StepsPlay(std::vector<unsigned>(40, 1u << CONTROL_FIRE | 1u << CONTROL_UP), 0);
        char why[CONTINUE_ERROR_SIZE];
        const std::string at = "room " + std::to_string(k.room) + ": ";
        if (k.bytes.empty() || ContinuePut(k.bytes.data(), k.bytes.size(), why, sizeof why) != 0) {
            faults += at + "not put back: " + why + "\n";
            continue;
        }
        if (DigestState() != k.digest)
            faults += at + "put back otherwise than it was kept\n";
        StepsPlay(controls, k.nextStep);
        if (DigestState() != end)
            faults += at + "played on to another end\n";
    }
    testing::internal::GetCapturedStdout();
    *rooms = static_cast<int>(kept.size());
    return faults;
}

class ContinueReplayTest : public HeadlessTest, public testing::WithParamInterface<const char *> {};

TEST_P(ContinueReplayTest, EveryRoomContinuesToTheGamesEnd)
{
    const std::string base = std::string(TESSARIN_DEMO_DIR) + "/" + GetParam();
    const std::string text = FileText(base + ".demo");
    DemoOutcome want;
    ASSERT_EQ(ExpectRead((base + ".expect").c_str(), &want), "");
    int status = 0;
    const std::string out = ForkedRun(
        [&](int fd) {
            int rooms = 0;
            const std::string faults =
                ContinueEveryRoom(std::string(GetParam()) + ".demo", text, want.state, &rooms);
            const std::string report = std::to_string(rooms) + "\n" + faults;
            return ForkedWrite(fd, report.data(), report.size()) ? 0 : 1;
        },
        &status);
    ASSERT_EQ(status, 0) << out;
    const size_t line = out.find('\n');
    ASSERT_NE(line, std::string::npos) << out;
    EXPECT_GE(std::stoi(out.substr(0, line)), 2) << "the demo passes through too few rooms";
    EXPECT_EQ(out.substr(line + 1), "");
}

INSTANTIATE_TEST_SUITE_P(Kept, ContinueReplayTest, testing::Values("mace", "tour", "waves"));

}   // namespace
