// SPDX-License-Identifier: MIT
// The kept demos guard the game's behaviour: each one, replayed headless through the real loop,
// must end in the steps, room and table digests its expect file names. A change that means to alter
// the game writes the expect files afresh (tessarin_pilot --expect demos) in the same commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/demofile.h"
#include "demo/demoplay.h"
#include "tests/fixture.h"
#include "tools/pilot/expect.h"
#include "tools/pilot/forked.h"

namespace {

std::vector<std::string> KeptDemos()
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(TESSARIN_DEMO_DIR))
        if (entry.path().extension() == ".demo")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Replays demo text in a child of this untouched process, as the replay tool does from its start.
// The outcome of its only game, or the reader's message in `fault`.
DemoOutcome Replay(const std::string &text, const std::string &name, std::string *fault)
{
    int status = 0;
    const std::string bytes = ForkedRun(
        [&](int fd) {
            char error[DEMO_ERROR_SIZE];
            if (DemoParse(text.data(), text.size(), name.c_str(), error, sizeof error) != 0) {
                ForkedWrite(fd, error, strlen(error));
                return 2;
            }
            testing::internal::CaptureStdout();   // the timing lines
            DemoPlayAll(DEMO_NO_WAIT);
            testing::internal::GetCapturedStdout();
            return ForkedWrite(fd, &demoOutcomes[0], sizeof(DemoOutcome)) ? 0 : 1;
        },
        &status);
    DemoOutcome o{};
    if (status != 0 || bytes.size() != sizeof o)
        *fault = name + ": the replay failed with status " + std::to_string(status) + ": " + bytes;
    else
        memcpy(&o, bytes.data(), sizeof o);
    return o;
}

std::string FileText(const std::string &path)
{
    std::string text;
    if (FILE *in = fopen(path.c_str(), "rb")) {
        char chunk[4096];
        for (size_t n; (n = fread(chunk, 1, sizeof chunk, in)) > 0;)
            text.append(chunk, n);
        fclose(in);
    }
    return text;
}

class KeptDemoTest : public HeadlessTest, public testing::WithParamInterface<std::string> {};

TEST_P(KeptDemoTest, ReplaysToItsExpectedEnd)
{
    const std::string base = std::string(TESSARIN_DEMO_DIR) + "/" + GetParam();
    DemoOutcome want;
    ASSERT_EQ(ExpectRead((base + ".expect").c_str(), &want), "");
    std::string fault;
    const DemoOutcome got = Replay(FileText(base + ".demo"), GetParam() + ".demo", &fault);
    ASSERT_EQ(fault, "");
    EXPECT_EQ(ExpectDiff(want, got), "")
        << GetParam() << ".demo no longer ends as " << GetParam() << ".expect says. If the game was "
        << "meant to change, run build/tools/pilot/tessarin_pilot --expect demos and commit the new "
        << "expect files with the change.";
}

INSTANTIATE_TEST_SUITE_P(Kept, KeptDemoTest, testing::ValuesIn(KeptDemos()),
                         [](const testing::TestParamInfo<std::string> &demo) { return demo.param; });

TEST(KeptDemos, ThereAreTheThreeFlights)
{
    const std::vector<std::string> names = KeptDemos();
    for (const char *name : {"mace", "tour", "waves"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// The demo with its first run one step shorter: that step held with other controls, or gone.
std::string FirstRunCut(const std::string &text, bool keepLength)
{
    const size_t game = text.find("\ngame ");
    const size_t run = text.find('\n', game + 1) + 1;
    const size_t runEnd = text.find('\n', run);
    const int gameSteps = std::stoi(text.substr(game + 6));
    const int steps = std::stoi(text.substr(run));
    const std::string controls = text.substr(text.find(' ', run) + 1, runEnd - text.find(' ', run) - 1);
    std::string lines = steps > 1 ? std::to_string(steps - 1) + " " + controls + "\n" : "";
    if (keepLength)
        lines += controls == "-" ? "1 U\n" : "1 -\n";
    std::string out = text.substr(0, game) + "\ngame " +
                      std::to_string(keepLength ? gameSteps : gameSteps - 1) + "\n" + lines +
                      text.substr(runEnd + 1);
    return out;
}

// The guard is only as good as its eye for change: one step played differently must show, named by
// what it changed.
TEST_F(HeadlessTest, OneStepPlayedDifferentlyShowsAndIsNamed)
{
    const std::string base = std::string(TESSARIN_DEMO_DIR) + "/mace";
    DemoOutcome want;
    ASSERT_EQ(ExpectRead((base + ".expect").c_str(), &want), "");
    const std::string text = FileText(base + ".demo");
    const struct {
        const char *what;
        bool keepLength;
        std::string shows;
    } cases[] = {
        {"its first step steered otherwise", true, "the digest differs in "},
        {"its first step left out", false,
         "runs " + std::to_string(want.steps - 1) + " steps, not " + std::to_string(want.steps)},
    };
    for (const auto &c : cases) {
        std::string fault;
        const DemoOutcome got = Replay(FirstRunCut(text, c.keepLength), "mace.demo", &fault);
        ASSERT_EQ(fault, "") << c.what;
        const std::string diff = ExpectDiff(want, got);
        EXPECT_NE(diff.find(c.shows), std::string::npos) << c.what << ": " << diff;
    }
}

TEST_F(TempFolderTest, BrokenExpectFilesAreNamed)
{
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"steps 3\nroom 1\n", "steps, room, state or a table is missing"},
        {"steps 3\nroom 1\nstate 1\ntable lava 1\n", ":4: no table is named lava"},
        {"steps 3\nwhatever\n", ":2: not an expect line"},
    };
    for (const auto &c : cases) {
        FILE *out = fopen("broken.expect", "w");
        ASSERT_NE(out, nullptr);
        fputs(c.text, out);
        fclose(out);
        DemoOutcome o;
        EXPECT_NE(ExpectRead("broken.expect", &o).find(c.message), std::string::npos) << c.text;
    }
    DemoOutcome o;
    EXPECT_NE(ExpectRead("missing.expect", &o).find("missing.expect: "), std::string::npos);
}

}   // namespace
