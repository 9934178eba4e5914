// SPDX-License-Identifier: MIT
// Game controllers, driven through SDL's virtual pads (no hardware, no display): what each input
// holds, the weapon steps, pads and keys together, pads that come and go, the focus, the menu's
// own bindings, recordings of pad play, the test hook's script, and a controller system that
// does not start.
#include "platform/pad.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/setup.h"
#include "demo/demofile.h"
#include "demo/demoplay.h"
#include "platform/input.h"
#include "platform/padscript.h"
#include "platform/padvirtual.h"
#include "platform/sound.h"
#include "shell/game.h"
#include "shell/pausenote.h"
#include "shell/player.h"
#include "shell/title.h"
#include "tests/fixture.h"
#include "weapons/weapon.h"

namespace {

// An axis value at `percent` of its travel.
int At(double percent)
{
    return static_cast<int>(std::lround(percent / 100.0 * (percent < 0 ? 32768 : 32767)));
}

unsigned Controls(std::initializer_list<int> controls)
{
    unsigned bits = 0;
    for (int c : controls)
        bits |= 1u << c;
    return bits;
}

// Every control KeyDown reports held, as bits.
unsigned HeldNow()
{
    unsigned bits = 0;
    for (int c = 0; c < CONTROL_COUNT; c++)
        if (KeyDown(c))
            bits |= 1u << c;
    return bits;
}

using Settings = std::vector<std::pair<const char *, int>>;

class PadTest : public HeadlessTest {
protected:
    unsigned savedBindings[PAD_CONTEXT_COUNT][PAD_ACTION_COUNT];
    int savedDeadZone = 0;

    void SetUp() override
    {
        HeadlessTest::SetUp();
        ASSERT_EQ(PadStart(), 0) << SDL_GetError();
        PadContextSet(PAD_CONTEXT_PLAY);
        PadFocusChange(1);
        inputWeaponSelected = PlayerWeaponControl;
        memcpy(savedBindings, padBindings, sizeof padBindings);
        savedDeadZone = padDeadZonePercent;
    }

    void TearDown() override
    {
        PadVirtualDetachAll();
        Poll();
        inputWeaponSelected = nullptr;
        memcpy(padBindings, savedBindings, sizeof padBindings);
        padDeadZonePercent = savedDeadZone;
    }

    // One KeyPoll; returns what it printed (the connect and disconnect lines).
    static std::string Poll()
    {
        testing::internal::CaptureStdout();
        KeyPoll();
        return testing::internal::GetCapturedStdout();
    }

    static int Attach(const char *name)
    {
        const int slot = PadVirtualAttach(name);
        EXPECT_GE(slot, 0) << SDL_GetError();
        return slot;
    }

    static void Set(int slot, const Settings &settings)
    {
        for (const auto &[input, value] : settings)
            ASSERT_EQ(PadVirtualSet(slot, input, value), 0) << input;
    }

    // Every input back at rest.
    static void Rest(int slot)
    {
        for (const char *input : {"a", "b", "x", "y", "back", "guide", "start", "leftshoulder",
                                  "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", "leftx",
                                  "lefty", "rightx", "righty", "lefttrigger", "righttrigger"})
            PadVirtualSet(slot, input, 0);
    }
};

struct InputCase {
    const char *what;
    Settings settings;
    unsigned held;
};

const InputCase inputCases[] = {
    {"nothing", {}, 0},
    {"a fires", {{"a", 1}}, Controls({CONTROL_FIRE})},
    {"b climbs", {{"b", 1}}, Controls({CONTROL_UP})},
    {"start pauses", {{"start", 1}}, Controls({CONTROL_PAUSE})},
    {"back quits", {{"back", 1}}, Controls({CONTROL_QUIT})},
    {"dpad left", {{"dpleft", 1}}, Controls({CONTROL_LEFT})},
    {"dpad right", {{"dpright", 1}}, Controls({CONTROL_RIGHT})},
    {"dpad up", {{"dpup", 1}}, Controls({CONTROL_UP})},
    {"dpad down: the ship sinks by itself", {{"dpdown", 1}}, 0},
    {"x, y and guide mean nothing", {{"x", 1}, {"y", 1}, {"guide", 1}}, 0},
    {"shoulders are weapon steps, no control", {{"leftshoulder", 1}, {"rightshoulder", 1}}, 0},
    {"right trigger below half", {{"righttrigger", At(49)}}, 0},
    {"right trigger past half", {{"righttrigger", At(51)}}, Controls({CONTROL_FIRE})},
    {"right trigger full", {{"righttrigger", At(100)}}, Controls({CONTROL_FIRE})},
    {"left trigger", {{"lefttrigger", At(100)}}, 0},
    {"stick at 0%", {{"leftx", 0}, {"lefty", 0}}, 0},
    {"stick 20% left", {{"leftx", At(-20)}}, 0},
    {"stick 20% right", {{"leftx", At(20)}}, 0},
    {"stick 20% up", {{"lefty", At(-20)}}, 0},
    {"stick 30% left", {{"leftx", At(-30)}}, Controls({CONTROL_LEFT})},
    {"stick 30% right", {{"leftx", At(30)}}, Controls({CONTROL_RIGHT})},
    {"stick 30% up", {{"lefty", At(-30)}}, Controls({CONTROL_UP})},
    {"stick 30% down", {{"lefty", At(30)}}, 0},
    {"stick 100% left", {{"leftx", At(-100)}}, Controls({CONTROL_LEFT})},
    {"stick 100% right", {{"leftx", At(100)}}, Controls({CONTROL_RIGHT})},
    {"stick 100% up", {{"lefty", At(-100)}}, Controls({CONTROL_UP})},
    {"stick 100% down", {{"lefty", At(100)}}, 0},
    // Radial: 20% on both axes is 28% from the centre, out of the dead zone; 15% on both is 21%.
    {"diagonal 20% up-left", {{"leftx", At(-20)}, {"lefty", At(-20)}},
     Controls({CONTROL_LEFT, CONTROL_UP})},
    {"diagonal 15% up-right", {{"leftx", At(15)}, {"lefty", At(-15)}}, 0},
    {"full up-right", {{"leftx", At(100)}, {"lefty", At(-100)}},
     Controls({CONTROL_RIGHT, CONTROL_UP})},
    // Within 22.5 degrees of an axis the stick points along it alone.
    {"right, 17 degrees up", {{"leftx", At(100)}, {"lefty", At(-30)}}, Controls({CONTROL_RIGHT})},
    {"right, 27 degrees up", {{"leftx", At(100)}, {"lefty", At(-50)}},
     Controls({CONTROL_RIGHT, CONTROL_UP})},
    {"up, 17 degrees left", {{"leftx", At(-30)}, {"lefty", At(-100)}}, Controls({CONTROL_UP})},
    {"the right stick means nothing", {{"rightx", At(-100)}, {"righty", At(-100)}}, 0},
    {"everything at once", {{"dpleft", 1}, {"leftx", At(100)}, {"b", 1}, {"a", 1}, {"start", 1}},
     Controls({CONTROL_LEFT, CONTROL_RIGHT, CONTROL_UP, CONTROL_FIRE, CONTROL_PAUSE})},
};

TEST_F(PadTest, EachInputHoldsItsControls)
{
    const int pad = Attach("Table pad");
    Poll();
    for (const InputCase &c : inputCases) {
        Rest(pad);
        Set(pad, c.settings);
        Poll();
        EXPECT_EQ(HeldNow(), c.held) << c.what;
    }
    Rest(pad);
    Poll();
    EXPECT_EQ(HeldNow(), 0u);
}

// The table and the dead zone are read afresh, so a settings file can replace them at run time.
TEST_F(PadTest, BindingsAndTheDeadZoneAreReplaceable)
{
    const int pad = Attach("Rebound pad");
    padBindings[PAD_CONTEXT_PLAY][CONTROL_FIRE] = PadBit(PadInputFind("x"));
    padDeadZonePercent = 40;
    Set(pad, {{"a", 1}, {"x", 1}, {"leftx", At(-35)}});
    Poll();
    EXPECT_EQ(HeldNow(), Controls({CONTROL_FIRE})) << "x fires, a does not, 35% is in the zone";
    Set(pad, {{"leftx", At(-45)}});
    Poll();
    EXPECT_EQ(HeldNow(), Controls({CONTROL_FIRE, CONTROL_LEFT}));
}

// Each name is SDL's own for the button or axis the row reads.
TEST(PadInputs, NamesAreSdlsOwnAndFindable)
{
    for (int i = 0; i < PAD_INPUT_COUNT; i++) {
        const PadInputSource &source = padInputs[i];
        EXPECT_EQ(PadInputFind(source.name), i) << source.name;
        std::string name = source.name;
        if (source.kind == PAD_SOURCE_BUTTON) {
            EXPECT_EQ(SDL_GameControllerGetButtonFromString(name.c_str()), source.sdlIndex) << name;
            continue;
        }
        if (source.kind == PAD_SOURCE_STICK) {
            EXPECT_EQ(name.back(), source.sign < 0 ? '-' : '+') << name;
            name.pop_back();
        }
        EXPECT_EQ(SDL_GameControllerGetAxisFromString(name.c_str()), source.sdlIndex) << name;
    }
    EXPECT_EQ(PadInputFind("guide"), -1);
    EXPECT_EQ(PadInputFind("leftx"), -1);
}

struct WeaponCase {
    int from;
    const char *shoulder;
    int to;
};

const WeaponCase weaponCases[] = {
    {WEAPON_ROCKET, "rightshoulder", WEAPON_MINE},     // 1 -> 2
    {WEAPON_BOUNCER, "rightshoulder", WEAPON_HOMER},   // 4 -> 5
    {WEAPON_HOMER, "rightshoulder", WEAPON_ROCKET},    // 5 -> 1
    {WEAPON_ROCKET, "leftshoulder", WEAPON_HOMER},     // 1 -> 5
    {WEAPON_SHIELD, "leftshoulder", WEAPON_MINE},      // 3 -> 2
};

// A press is one step to the next or previous weapon, across the ends; held on, it does no more.
TEST_F(PadTest, ShouldersStepTheWeaponOncePerPressAcrossTheEnds)
{
    GameStart();
    const int pad = Attach("Weapon pad");
    Poll();
    for (const WeaponCase &c : weaponCases) {
        WeaponSelect(c.from);
        Set(pad, {{c.shoulder, 1}});
        GameStep();
        EXPECT_EQ(currentWeapon, c.to) << c.shoulder << " from " << c.from;
        GameStep();
        GameStep();
        EXPECT_EQ(currentWeapon, c.to) << "held on, " << c.shoulder << " steps no further";
        Set(pad, {{c.shoulder, 0}});
        GameStep();
    }
    // Held as the weapon's key for one KeyPoll, as a key held for one step.
    WeaponSelect(WEAPON_ROCKET);
    Set(pad, {{"rightshoulder", 1}});
    Poll();
    EXPECT_EQ(HeldNow(), Controls({CONTROL_WEAPON2}));
    Poll();
    EXPECT_EQ(HeldNow(), 0u);
    // Both at once cancel.
    Set(pad, {{"rightshoulder", 0}});
    Poll();
    Set(pad, {{"rightshoulder", 1}, {"leftshoulder", 1}});
    Poll();
    EXPECT_EQ(HeldNow(), 0u);
}

TEST_F(PadTest, PadAndKeyboardHoldTogether)
{
    const int pad = Attach("Shared pad");
    key[KEY_LEFT] = 1;
    Set(pad, {{"a", 1}, {"dpleft", 1}});
    Poll();
    EXPECT_EQ(HeldNow(), Controls({CONTROL_LEFT, CONTROL_FIRE}));
    key[KEY_LEFT] = 0;
    EXPECT_EQ(HeldNow(), Controls({CONTROL_LEFT, CONTROL_FIRE})) << "the pad still holds Left";
    Set(pad, {{"dpleft", 0}, {"a", 0}});
    key[KEY_SPACE] = 1;
    Poll();
    EXPECT_EQ(HeldNow(), Controls({CONTROL_FIRE})) << "the key still holds Fire";
    key[KEY_SPACE] = 0;
    EXPECT_EQ(HeldNow(), 0u);
}

// Connected and removed pads are named on stdout; a pad pulled out while holding lets go of all of
// it, and the other pad goes on.
TEST_F(PadTest, PadsComeAndGoAndAnyOfThemDrives)
{
    const int first = Attach("First pad");
    const int second = Attach("Second pad");
    const std::string connected = Poll();
    EXPECT_NE(connected.find("tessarin: game controller connected: First pad\n"), std::string::npos)
        << connected;
    EXPECT_NE(connected.find("tessarin: game controller connected: Second pad\n"), std::string::npos)
        << connected;
    EXPECT_EQ(PadCount(), 2);

    Set(first, {{"a", 1}, {"dpright", 1}});
    Set(second, {{"a", 1}, {"b", 1}});
    Poll();
    EXPECT_EQ(HeldNow(), Controls({CONTROL_FIRE, CONTROL_RIGHT, CONTROL_UP}));
    Set(second, {{"a", 0}});
    Poll();
    EXPECT_EQ(HeldNow(), Controls({CONTROL_FIRE, CONTROL_RIGHT, CONTROL_UP})) << "first holds Fire";

    PadVirtualDetach(first);
    EXPECT_EQ(Poll(), "tessarin: game controller disconnected: First pad\n");
    EXPECT_EQ(PadCount(), 1);
    EXPECT_EQ(HeldNow(), Controls({CONTROL_UP})) << "Fire and Right went with the first pad";

    // Pulled out in the middle of a game with fire held: the next step holds nothing.
    GameStart();
    Set(second, {{"a", 1}});
    GameStep();
    EXPECT_TRUE(KeyDown(CONTROL_FIRE));
    PadVirtualDetach(second);
    testing::internal::CaptureStdout();
    GameStep();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(HeldNow(), 0u);
    EXPECT_EQ(PadCount(), 0);

    const int again = Attach("First pad");
    Poll();
    Set(again, {{"dpleft", 1}});
    Poll();
    EXPECT_EQ(HeldNow(), Controls({CONTROL_LEFT})) << "a pad plugged in again drives again";
}

// Unfocused, a pad holds nothing; what it still holds when the focus comes back counts once it is
// let go and pressed again, as the keyboard's keys would.
TEST_F(PadTest, UnfocusedWindowReleasesThePad)
{
    const int pad = Attach("Focus pad");
    Set(pad, {{"dpright", 1}});
    Poll();
    EXPECT_EQ(HeldNow(), Controls({CONTROL_RIGHT}));
    PadFocusChange(0);
    Poll();
    EXPECT_EQ(HeldNow(), 0u);
    Set(pad, {{"rightshoulder", 1}});
    Poll();
    EXPECT_EQ(HeldNow(), 0u) << "no weapon step either";
    PadFocusChange(1);
    Poll();
    EXPECT_EQ(HeldNow(), 0u);
    Set(pad, {{"dpright", 0}, {"rightshoulder", 0}});
    Poll();
    Set(pad, {{"dpright", 1}});
    Poll();
    EXPECT_EQ(HeldNow(), Controls({CONTROL_RIGHT}));
}

// On the menu A and Start begin, Back quits; the Start that began the game does not pause it, and
// the Back that ended it does not quit the menu.
TEST_F(PadTest, MenuHasItsOwnBindingsAndTheHandOverNeedsARelease)
{
    const int pad = Attach("Menu pad");
    Poll();
    int polls = 0;
    testKeyHook = [&] { PadVirtualSet(pad, "start", ++polls >= 3); };
    EXPECT_EQ(MenuShow(), MENU_PLAY);
    EXPECT_EQ(HeldNow(), 0u) << "Start still held into the game is no pause";
    testKeyHook = nullptr;
    Set(pad, {{"start", 0}});
    Poll();
    Set(pad, {{"start", 1}});
    Poll();
    EXPECT_EQ(HeldNow(), Controls({CONTROL_PAUSE})) << "pressed again, it pauses";

    // Back ends the game and stays held into the menu; the menu waits for it to be let go.
    Set(pad, {{"start", 0}, {"back", 1}});
    Poll();
    polls = 0;
    testKeyHook = [&] { PadVirtualSet(pad, "back", polls < 5 || polls > 8); ++polls; };
    testing::internal::CaptureStdout();
    EXPECT_EQ(MenuShow(), MENU_QUIT);
    testing::internal::GetCapturedStdout();
    EXPECT_GT(polls, 8) << "the held Back was not taken as the quit";

    polls = 0;
    testKeyHook = [&] { PadVirtualSet(pad, "a", ++polls > 2); };
    EXPECT_EQ(MenuShow(), MENU_PLAY) << "A begins too";
    testKeyHook = [&] { PadVirtualSet(pad, "dpleft", 1); PadVirtualSet(pad, "a", ++polls > 40); };
    polls = 0;
    EXPECT_EQ(MenuShow(), MENU_PLAY);
    EXPECT_GT(polls, 40) << "nothing else begins or quits";
    testKeyHook = nullptr;
}

// A PadTest with a private temporary folder.
class PadFolderTest : public PadTest {
protected:
    std::string home;
    std::string folder;

    void SetUp() override
    {
        PadTest::SetUp();
        char name[] = "/tmp/tessarin-pad-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override
    {
        PadTest::TearDown();
        std::filesystem::remove_all(folder);
    }
};

// A game played from a pad is recorded as the controls it held, weapon steps as one-step weapon
// keys, and plays back headless to the same state.
TEST_F(PadFolderTest, PadPlayIsRecordedAndPlaysBack)
{
    const std::string path = folder + "/pad.demo";
    char error[DEMO_ERROR_SIZE];
    ASSERT_EQ(DemoRecordOpen(path.c_str(), 77, error, sizeof error), 0) << error;
    srand(77);
    const int pad = Attach("Recording pad");
    Poll();
    // Ticks, two to a step: left out of room 0, fire mashed, a climb, two weapon steps, Back.
    testClockNow = 0;
    testClockHook = [pad] {
        const clock_t t = ++testClockNow;
        PadVirtualSet(pad, "leftx", t < 64 ? At(-100) : 0);
        PadVirtualSet(pad, "righttrigger", t % 40 >= 20 && t % 40 < 32 ? At(100) : 0);
        PadVirtualSet(pad, "b", t >= 300 && t < 330);
        PadVirtualSet(pad, "rightshoulder", (t >= 200 && t < 210) || (t >= 240 && t < 250));
        PadVirtualSet(pad, "back", t >= 600);
    };
    testing::internal::CaptureStdout();
    DemoRecordGame();
    const std::string recorded = testing::internal::GetCapturedStdout();
    testClockHook = nullptr;
    ASSERT_EQ(DemoRecordClose(error, sizeof error), 0) << error;
    Rest(pad);
    Poll();
    EXPECT_EQ(currentWeapon, WEAPON_SHIELD) << "two steps on from Rockets";

    std::ifstream in(path);
    const std::string file(std::istreambuf_iterator<char>(in), {});
    for (const char *run : {" L\n", " F\n", " U\n", "\n1 2\n", "\n1 3\n", " Q\n"})
        EXPECT_NE(file.find(run), std::string::npos) << "no run '" << run << "' in\n" << file;

    ASSERT_EQ(DemoLoad(path.c_str(), error, sizeof error), 0) << error;
    testing::internal::CaptureStdout();
    EXPECT_EQ(DemoPlayAll(DEMO_NO_WAIT), 0);
    const std::string played = testing::internal::GetCapturedStdout();
    const size_t at = recorded.find("demo: ");
    ASSERT_NE(at, std::string::npos) << recorded;
    EXPECT_NE(played.find(recorded.substr(at)), std::string::npos) << played;
}

// The test hook's script: commands as they come, wrong lines named and skipped.
TEST_F(PadFolderTest, ScriptDrivesVirtualPadsAndNamesWrongLines)
{
    const std::string path = folder + "/pad.script";
    std::ofstream(path) << "# a comment\n\nattach Script pad\nset 1 a 1\nset 1 leftx -32768\n"
                           "set 2 a 1\nset 1 trigger 5\nset 1 a\nfly 1\ndetach 9\n";
    char error[256];
    ASSERT_EQ(PadScriptOpen(path.c_str(), error, sizeof error), 0) << error;
    testing::internal::CaptureStderr();
    const std::string out = Poll();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "tessarin: game controller connected: Script pad\n");
    EXPECT_EQ(HeldNow(), Controls({CONTROL_FIRE, CONTROL_LEFT}));
    const std::string p = "tessarin: " + path + ": line ";
    EXPECT_EQ(err, p + "6: no such pad, input or value: set 2 a 1\n" +
                       p + "7: no such pad, input or value: set 1 trigger 5\n" +
                       p + "8: expected set N INPUT VALUE: set 1 a\n" +
                       p + "9: unknown command: fly 1\n" +
                       p + "10: no such pad: detach 9\n");
    std::ofstream(path, std::ios::app) << "detach 1\n";
    EXPECT_EQ(Poll(), "tessarin: game controller disconnected: Script pad\n");
    PadScriptClose();

    EXPECT_EQ(PadScriptOpen(folder.c_str(), error, sizeof error), -1);
    EXPECT_EQ(std::string(error), folder + ": cannot read the pad script: Is a directory");
    EXPECT_EQ(PadScriptOpen((folder + "/none").c_str(), error, sizeof error), -1);
    EXPECT_EQ(std::string(error), folder + "/none: cannot read the pad script: No such file or directory");
}

// The script reaches every one of the eight slots and no more: the eighth pad steers and can be
// pulled out, a ninth cannot be plugged in, and there are no pads 0 and 9.
TEST_F(PadFolderTest, ScriptReachesAllEightSlotsAndNoMore)
{
    const std::string path = folder + "/pad.script";
    std::string script, connected;
    for (int i = 1; i <= 9; i++)
        script += "attach Pad " + std::to_string(i) + "\n";
    for (int i = 1; i <= 8; i++)
        connected += "tessarin: game controller connected: Pad " + std::to_string(i) + "\n";
    std::ofstream(path) << script << "set 8 a 1\nset 9 a 1\nset 0 a 1\n";
    char error[256];
    ASSERT_EQ(PadScriptOpen(path.c_str(), error, sizeof error), 0) << error;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Poll(), connected);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(HeldNow(), Controls({CONTROL_FIRE})) << "pad 8 fires";
    const std::string p = "tessarin: " + path + ": line ";
    EXPECT_EQ(err, p + "9: cannot attach a pad: attach Pad 9\n" +
                       p + "11: no such pad, input or value: set 9 a 1\n" +
                       p + "12: no such pad, input or value: set 0 a 1\n");
    std::ofstream(path, std::ios::app) << "detach 8\n";
    EXPECT_EQ(Poll(), "tessarin: game controller disconnected: Pad 8\n");
    EXPECT_EQ(HeldNow(), Controls({}));
    PadScriptClose();
}

// The controllers never make libdbus autolaunch a session bus: an address the user set stays;
// without one, the user's bus socket in the runtime folder is named, escaped as D-Bus wants; and
// with none there, no bus at all.
TEST_F(PadFolderTest, NoSessionBusIsEverAutolaunched)
{
    const std::string runtime = folder + "/run time";
    std::filesystem::create_directory(runtime);
    const std::string socketPath = runtime + "/bus";
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    snprintf(where.sun_path, sizeof where.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&where), sizeof where), 0);
    std::ofstream(folder + "/bus");   // a plain file is no bus
    const char *before = getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = before ? before : "";
    const char *runtimeBefore = getenv("XDG_RUNTIME_DIR");
    const std::string runtimeSaved = runtimeBefore ? runtimeBefore : "";
    const struct {
        const char *address;   // set before the start, or nullptr
        std::string runtime;   // XDG_RUNTIME_DIR, or "" for none
        std::string want;
    } cases[] = {
        {"unix:path=/run/user/7/bus", runtime, "unix:path=/run/user/7/bus"},
        {nullptr, runtime, "unix:path=" + folder + "/run%20time/bus"},
        {nullptr, folder, "disabled:"},
        {nullptr, "", "disabled:"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.want);
        PadStop();
        if (c.address)
            setenv("DBUS_SESSION_BUS_ADDRESS", c.address, 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (c.runtime.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", c.runtime.c_str(), 1);
        ASSERT_EQ(PadStart(), 0) << SDL_GetError();
        const char *now = getenv("DBUS_SESSION_BUS_ADDRESS");
        EXPECT_EQ(now ? now : "(unset)", c.want);
    }
    close(fd);
    if (runtimeBefore)
        setenv("XDG_RUNTIME_DIR", runtimeSaved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    if (before)
        setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// When the controller system does not start the game goes on with the keyboard, one line said.
TEST_F(PadTest, ControllerSystemThatFailsLeavesTheKeyboard)
{
    PadStop();
    setenv("TESSARIN_PAD_FAIL", "1", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(PadStart(), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("TESSARIN_PAD_FAIL");
    EXPECT_EQ(err, "tessarin: no game controllers (TESSARIN_PAD_FAIL is set); the keyboard plays\n");
    EXPECT_FALSE(PadStarted());
    EXPECT_EQ(PadVirtualAttach("Nowhere"), -1);
    key[KEY_UP] = 1;
    Poll();
    EXPECT_EQ(HeldNow(), Controls({CONTROL_UP}));
    key[KEY_UP] = 0;
    ASSERT_EQ(PadStart(), 0);
}

}  // namespace

// Under --desktop the menu's free buttons open the settings (Y) and continue (X); the plain
// menu gives them no meaning.
TEST_F(PadTest, MenuFreeButtonsOpenTheSettingsAndContinue)
{
    const int pad = Attach("Menu pad");
    Poll();
    struct Case {
        const char *what;
        int offers, room;
        const char *button;
        int result;
    } cases[] = {
        {"Y opens the settings", 1, -1, "y", MENU_SETTINGS},
        {"X continues", 1, 5, "x", MENU_CONTINUE},
        {"not offered: Y and X, then A", 0, -1, nullptr, MENU_PLAY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        menuOffersSettings = c.offers;
        menuContinueRoom = c.room;
        int polls = 0;
        testKeyHook = [&] {
            ++polls;
            if (c.button) {
                PadVirtualSet(pad, c.button, polls >= 3);
                return;
            }
            PadVirtualSet(pad, "y", polls >= 3 && polls < 6);
            PadVirtualSet(pad, "x", polls >= 6 && polls < 9);
            PadVirtualSet(pad, "a", polls >= 12);
        };
        EXPECT_EQ(MenuShow(), c.result);
        testKeyHook = nullptr;
        Rest(pad);
        Poll();
    }
    menuOffersSettings = 0;
    menuContinueRoom = -1;
}

// The settings screen from a pad: a press is one move however many polls it is held, the stick
// moves as the d-pad does, and B leaves.
TEST_F(PadTest, SettingsScreenTakesEachPadPressOnce)
{
    const int pad = Attach("Screen pad");
    Poll();
    struct Hold {
        const char *input;
        int value;
    };
    // Each hold lasts four polls, with four at rest after it.
    const std::vector<Hold> holds = {
        {"dpdown", 1}, {"lefty", At(100)}, {"dpleft", 1}, {"leftx", At(-100)}, {"b", 1}};
    int polls = 0;
    testKeyHook = [&] {
        const size_t at = static_cast<size_t>(polls / 8);
        Rest(pad);
        if (at < holds.size() && polls % 8 < 4)
            PadVirtualSet(pad, holds[at].input, holds[at].value);
        if (++polls > 200)
            throw std::runtime_error("the screen was never left");
    };
    GameOptions options{};
    SettingsDefaults(&options);
    EXPECT_EQ(SetupShow(&options), 0);
    testKeyHook = nullptr;
    EXPECT_EQ(setupState.row, 2) << "two presses down: the volume";
    EXPECT_EQ(options.volume, 80) << "two presses left from 100";
    KeyBindingsReset();
    soundVolume = SOUND_VOLUME_DEFAULT;
}

// With a pad plugged in the pause also names its pause input, as bound.
TEST_F(PadTest, PauseNoteNamesThePadsPauseInput)
{
    char first[PAUSE_NOTE_TEXT_MAX];
    char second[PAUSE_NOTE_TEXT_MAX];
    PauseNoteText(GAME_PAUSE_KEY, first, second);
    EXPECT_STREQ(second, "H to go on") << "no pad yet";
    Attach("Pause pad");
    Poll();
    PauseNoteText(GAME_PAUSE_KEY, first, second);
    EXPECT_STREQ(second, "H or Start to go on");
    padBindings[PAD_CONTEXT_PLAY][CONTROL_PAUSE] = PadBit(PAD_Y);
    PauseNoteText(GAME_PAUSE_KEY, first, second);
    EXPECT_STREQ(second, "H or Y to go on");
}
