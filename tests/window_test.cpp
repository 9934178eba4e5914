// SPDX-License-Identifier: MIT
#include "platform/window.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/stop.h"
#include "tests/fixture.h"

namespace fs = std::filesystem;

namespace {

// The desktop stood in for: keys reach WindowKeyEvent as the library delivers them (the key array
// set first), switches are counted instead of made, and pictures go into the test's own home.
class WindowTest : public TempFolderTest {
protected:
    static inline int switches;
    static inline int targets;
    static inline int switchResult;
    std::string savedHome;
    bool hadHome = false;

    void SetUp() override
    {
        TempFolderTest::SetUp();
        switches = targets = switchResult = 0;
        windowSwitchHook = [](char *reason, size_t size) {
            switches++;
            snprintf(reason, size, "no 1920x1080 full screen: refused");
            return switchResult;
        };
        windowTargetHook = [] { targets++; };
        const char *before = getenv("HOME");
        hadHome = before != nullptr;
        if (before)
            savedHome = before;
        setenv("HOME", folder.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }

    void TearDown() override
    {
        if (hadHome)
            setenv("HOME", savedHome.c_str(), 1);
        else
            unsetenv("HOME");
        TempFolderTest::TearDown();
    }

    static void Press(int code)
    {
        key[code] = -1;
        WindowKeyEvent(code);
    }

    static void Release(int code)
    {
        key[code] = 0;
        WindowKeyEvent(code | 0x80);
    }

    int Pictures() const
    {
        const fs::path saved = folder / "Pictures" / "Tessarin";
        if (!fs::exists(saved))
            return 0;
        return static_cast<int>(
            std::distance(fs::directory_iterator(saved), fs::directory_iterator()));
    }
};

// A key event: the scancode, pressed (true) or released.
using Event = std::pair<int, bool>;

// Each sequence as a player's fingers make it, quick or held (the X server's autorepeat sends
// more presses without releases), served after every event as the game's waits do.
TEST_F(WindowTest, KeysAskForOneSwitchOrPicturePerPress)
{
    struct Case {
        const char *what;
        std::vector<Event> events;
        int switches, pictures;
        bool enterCounts;   // Enter is left as a press for the title's skip
    } cases[] = {
        {"quick Alt+Return", {{KEY_ALT, true}, {KEY_ENTER, true}, {KEY_ENTER, false},
                              {KEY_ALT, false}}, 1, 0, false},
        {"Alt let go first", {{KEY_ALT, true}, {KEY_ENTER, true}, {KEY_ALT, false},
                              {KEY_ENTER, false}}, 1, 0, false},
        {"AltGr and the keypad's Enter", {{KEY_ALTGR, true}, {KEY_ENTER_PAD, true}}, 1, 0, false},
        {"Alt held, Return twice", {{KEY_ALT, true}, {KEY_ENTER, true}, {KEY_ENTER, false},
                                    {KEY_ENTER, true}, {KEY_ENTER, false}}, 2, 0, false},
        {"Alt+Return held", {{KEY_ALT, true}, {KEY_ENTER, true}, {KEY_ENTER, true}}, 1, 0, false},
        {"Return before Alt", {{KEY_ENTER, true}, {KEY_ALT, true}, {KEY_ALT, false},
                               {KEY_ENTER, false}}, 0, 0, true},
        {"Return alone", {{KEY_ENTER, true}, {KEY_ENTER, false}}, 0, 0, true},
        {"F11 held", {{KEY_F11, true}, {KEY_F11, true}, {KEY_F11, true}, {KEY_F11, false}}, 1, 0,
         false},
        {"F11 twice", {{KEY_F11, true}, {KEY_F11, false}, {KEY_F11, true}, {KEY_F11, false}}, 2, 0,
         false},
        {"F12 held", {{KEY_F12, true}, {KEY_F12, true}, {KEY_F12, false}}, 0, 1, false},
        {"F12 three times", {{KEY_F12, true}, {KEY_F12, false}, {KEY_F12, true}, {KEY_F12, false},
                             {KEY_F12, true}}, 0, 3, false},
        {"Print Screen", {{KEY_PRTSCR, true}, {KEY_PRTSCR, false}}, 0, 1, false},
        {"F12 and F11 together", {{KEY_F12, true}, {KEY_F11, true}}, 1, 1, false},
        {"the game's keys", {{KEY_SPACE, true}, {KEY_H, true}, {KEY_ESC, true}}, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder / "Pictures");
        WindowEventsReset();
        key[KEY_ALT] = 0;
        key[KEY_ALTGR] = 0;
        switches = targets = 0;
        testing::internal::CaptureStdout();
        int switched = 0;
        for (const Event &e : c.events) {
            e.second ? Press(e.first) : Release(e.first);
            switched += WindowServe();
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(switches, c.switches);
        EXPECT_EQ(switched, c.switches);
        EXPECT_EQ(targets, c.switches) << "the game is told where to draw after each switch";
        EXPECT_EQ(Pictures(), c.pictures) << "each picture in a file of its own";
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), c.pictures) << out;
        const bool enter = WindowKeyPressTake(KEY_ENTER) || WindowKeyPressTake(KEY_ENTER_PAD);
        EXPECT_EQ(enter, c.enterCounts);
    }
}

// A mode that cannot be set leaves the game in the one before, with one line; the picture is
// drawn afresh there all the same.
TEST_F(WindowTest, RefusedSwitchStaysWithTheModeBeforeAndSaysSoOnce)
{
    switchResult = 1;
    Press(KEY_F11);
    testing::internal::CaptureStderr();
    EXPECT_EQ(WindowServe(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tessarin: cannot switch the display: no 1920x1080 full screen: refused; the game "
              "goes on as before\n");
    EXPECT_EQ(targets, 1);
}

// With neither the new mode nor the old one there is no screen left: the recording is saved and
// the program ends with one line and status 1.
TEST_F(WindowTest, NoModeToGoBackToEndsTheProgramAfterTheRescue)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    switchResult = -1;
    stopRescueHook = [] {
        fputs("rescued\n", stderr);
        return 0;
    };
    Press(KEY_F11);
    EXPECT_EXIT(WindowServe(), testing::ExitedWithCode(1),
                "^rescued\ntessarin: cannot switch the display \\(no 1920x1080 full screen: "
                "refused\\) nor go back\n$");
}

static void Say(const char *text)
{
    const ssize_t written = write(STDERR_FILENO, text, strlen(text));
    (void)written;
}

// A logout, kill or Ctrl+C rescues the recording in the handler and, once the game's thread serves
// the window, ends the program there by the same signal; before that, or for a second signal, the
// process ends at once.
TEST_F(WindowTest, StopSignalEndsTheProgramAtTheNextServeAfterTheRescue)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char *name;
        bool served;
        int signals;
        const char *said;
    };
    const Case cases[] = {
        {"before the events are installed", false, 1, "^rescued\n$"},
        {"served", true, 1, "^rescued\nwent on\nserving\n$"},
        {"a second signal before the serve", true, 2, "^rescued\nwent on\n$"},
    };
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", signal " + std::to_string(sig));
            const auto run = [&] {
                stopRescueHook = [] {
                    Say("rescued\n");
                    return 0;
                };
                StopSignalsCatch();
                if (c.served)
                    WindowEventsInstall();
                for (int i = 0; i < c.signals; i++) {
                    raise(sig);
                    Say("went on\n");
                }
                Say("serving\n");
                WindowServe();
                Say("the program went on\n");
                _exit(0);
            };
            EXPECT_EXIT(run(), testing::KilledBySignal(sig), c.said);
        }
}

// The library reports every change of focus twice; the flag follows the last one.
TEST_F(WindowTest, FocusFollowsTheLastChange)
{
    EXPECT_EQ(WindowFocusLost(), 0);
    WindowFocusOut();
    WindowFocusOut();
    EXPECT_EQ(WindowFocusLost(), 1);
    WindowFocusIn();
    EXPECT_EQ(WindowFocusLost(), 0);
    WindowFocusIn();
    EXPECT_EQ(WindowFocusLost(), 0);
}

}   // namespace
