// SPDX-License-Identifier: MIT
#include <allegro.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/settings.h"
#include "platform/screen.h"

namespace fs = std::filesystem;

namespace {

// Checks how settings changed in the game get back into the player's settings text, first on plain
// strings and then on real files in a temporary folder. Read turns text into settings by applying
// it over the defaults, so expected results can be compared both as bytes and as values. The file
// tests start with Begin, which hands the saving code the file and the settings in force. They
// then change a copy and call Save, and later saves build on what earlier ones left. The last test
// checks which command lines give a file to keep at all.
Settings Defaults()
{
    Settings settings;
    SettingsDefaults(&settings);
    return settings;
}

// The settings a text gives, applied to the defaults.
Settings Read(const std::string &text)
{
    // Settings that the text does not give, or gives only in bad lines, keep their defaults, so
    // two results can be compared setting by setting.
    Settings settings = Defaults();
    SettingsTextApply(text.data(), text.size(), "f", &settings, nullptr);
    return settings;
}

// The game's changes as the options screen or a display switch makes them.
void Volume50(Settings *s)
{
    s->volume = 50;
}

void FireOnControl(Settings *s)
{
    // Slot order is the order in the written list, hence `LCONTROL, SPACE` in the expected texts.
    s->keys[CONTROL_FIRE][0] = KEY_LCONTROL;
    s->keys[CONTROL_FIRE][1] = KEY_SPACE;
}

void FullScreen(Settings *s)
{
    s->displayMode = DISPLAY_FULLSCREEN;
}

// `change` runs on the settings that `text` gives, and `merged` is the whole text expected
// afterwards. A std::function lets a row name one of the helpers above or combine several in a
// lambda.
struct MergeCase {
    const char *what;
    std::string text;
    std::function<void(Settings *)> change;
    std::string merged;
};

// Only the changed values change, each in the line that gives it; every other byte stays.
TEST(SettingsMerge, ChangesOnlyTheValuesThatChangedWhereTheyStand)
{
    const std::string header =
        "# Tessarin settings, kept by tessarin --desktop: your own lines and comments stay as they "
        "are.\n# One setting a line; # starts a comment; tessarin --print-settings lists them all.\n";
    // Which line is rewritten follows from how the text is read. With `volume = 10` then `volume =
    // 70`, the later line counts, so only that one becomes 50; changing the first would still read
    // back as 70. With `volume = 70` then `volume = loud`, the bad line is skipped in reading, so
    // the 70 is what must change.
    const MergeCase cases[] = {
        {"comments, blanks, unknown and bad lines stay",
         "# mine\n\nvolume = 70   # loud\nshoes = red\nscale = 12\n", Volume50,
         "# mine\n\nvolume = 50   # loud\nshoes = red\nscale = 12\n"},
        {"the name's spelling and the blanks stay", "  VOLUME\t=\t70\t\n", Volume50,
         "  VOLUME\t=\t50\t\n"},
        {"of two lines the later one gives the value", "volume = 10\nvolume = 70\n", Volume50,
         "volume = 10\nvolume = 50\n"},
        {"a bad last line gives no value: the good one before it does",
         "volume = 70\nvolume = loud\n", Volume50, "volume = 50\nvolume = loud\n"},
        {"only bad lines: a new line", "volume = loud\n", Volume50,
         "volume = loud\nvolume = 50\n"},
        {"no line: appended", "# mine\ndisplay = window\n", Volume50,
         "# mine\ndisplay = window\nvolume = 50\n"},
        {"no newline at the end", "display = window", Volume50,
         "display = window\nvolume = 50\n"},
        {"CRLF kept in the line and used for a new one", "volume = 70\r\nscale = 2\r\n",
         [](Settings *s) {
             // Volume has a line and is replaced in place, while display has none, so its new line
             // must take the CRLF ending from the text.
             Volume50(s);
             FullScreen(s);
         },
         "volume = 50\r\nscale = 2\r\ndisplay = fullscreen\r\n"},
        {"a byte order mark stays", "\xEF\xBB\xBFvolume = 70\n", Volume50,
         "\xEF\xBB\xBFvolume = 50\n"},
        {"a list", "key.fire = SPACE # the big one\n", FireOnControl,
         "key.fire = LCONTROL, SPACE # the big one\n"},
        {"a list line with a bad key is no value", "key.fire = SPACE, NOKEY\n", FireOnControl,
         "key.fire = SPACE, NOKEY\nkey.fire = LCONTROL, SPACE\n"},
        {"two changes, appended in the order --print-settings has them", "pad = no\n",
         [](Settings *s) {
             // The keys are set before the display mode, yet display comes first in the result:
             // the order of new lines does not depend on the order of the changes.
             FireOnControl(s);
             FullScreen(s);
         },
         "pad = no\ndisplay = fullscreen\nkey.fire = LCONTROL, SPACE\n"},
        {"nothing changed: the text as it was", "volume = loud\n# x", [](Settings *) {},
         "volume = loud\n# x"},
        {"an empty file gets a comment first", "", Volume50, header + "volume = 50\n"},
    };
    for (const MergeCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Settings before = Read(c.text);
        Settings after = before;
        c.change(&after);
        const std::string merged = SettingsMerge(c.text, &before, &after);
        EXPECT_EQ(merged, c.merged);
        // Reading the merged text back compares every setting, so one that was lost or altered by
        // accident fails here as well as the changed one.
        const Settings back = Read(merged);
        for (int s = 0; s < SETTING_COUNT; s++)
            EXPECT_TRUE(SettingsSame(s, &back, &after)) << "setting " << s << " reads back other";
    }
}

// Someone else's change of the same setting to another value is named; one to the same value,
// or of another setting, is not.
TEST(SettingsMerge, ClashesAreTheSettingsBothChanged)
{
    const std::string seen = "volume = 70\nscale = 2\n";
    Settings before = Read(seen);
    Settings after = before;
    after.volume = 50;
    after.scale = 3;
    // Both sides left 70, for 80 and for 50, so volume clashes. Scale is still 2 in the other
    // text, so the game's 3 stands unopposed.
    EXPECT_EQ(SettingsClashes(seen, "volume = 80\nscale = 2\n", &before, &after), "volume");
    // Both sides now have volume 50, which is no clash; scale went from 2 to 4 there and to 3
    // here.
    EXPECT_EQ(SettingsClashes(seen, "volume = 50\nscale = 4\n", &before, &after), "scale");
    EXPECT_EQ(SettingsClashes(seen, "volume = 90\nscale = 4\n", &before, &after), "scale, volume");
    EXPECT_EQ(SettingsClashes(seen, "# new\nvolume = 70\nscale = 2\npad = no\n", &before, &after),
              "");
}

class SettingsSaveTest : public ::testing::Test {
protected:
    fs::path folder;
    fs::path file;

    void SetUp() override
    {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array and not
        // a string literal.
        char name[] = "/tmp/tessarin-save-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        // The two folders below the temporary one are not made here, so a test that does not call
        // Put leaves them for the save to create.
        file = folder / "config/tessarin/tessarin.conf";
    }

    void TearDown() override
    {
        SettingsSaveStop();
        // Removing the entries needs read, write and search permission on the folder.
        chmod(folder.c_str(), 0700);
        fs::remove_all(folder);
    }

    // A missing file gives an empty string, which lets Begin start without one.
    static std::string Text(const fs::path &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static void Put(const fs::path &path, const std::string &text)
    {
        fs::create_directories(path.parent_path());
        // The unnamed stream closes at the end of the statement, so the bytes are in the file
        // before the next call looks at it.
        std::ofstream(path, std::ios::binary) << text;
    }

    // Begins keeping `file` as it is now; returns what the game runs with.
    Settings Begin()
    {
        Settings inForce = Read(Text(file));
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and does not
        // compile in a function that returns Settings.
        EXPECT_EQ(SettingsSaveBegin(file.c_str(), &inForce), 0);
        return inForce;
    }

    // SettingsSave's result, message and standard error.
    struct Saved {
        int result;
        std::string message, err;
    };
    static Saved Save(const Settings &settings)
    {
        // The starting text tells a message that was set to empty from one that was never touched.
        char message[512] = "unset";
        testing::internal::CaptureStderr();
        const int result = SettingsSave(&settings, message, sizeof message);
        return {result, message, testing::internal::GetCapturedStderr()};
    }
};

// A missing file and its folders are made; a second change goes into the file the first made.
TEST_F(SettingsSaveTest, MakesTheFileAndKeepsItUpToDate)
{
    Settings settings = Begin();
    EXPECT_EQ(Save(settings).result, 0);
    EXPECT_FALSE(fs::exists(file)) << "nothing changed, nothing written";
    settings.volume = 50;
    const Saved first = Save(settings);
    EXPECT_EQ(first.result, 0);
    EXPECT_EQ(first.message, "");
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(Read(Text(file)).volume, 50);
    settings.displayMode = DISPLAY_FULLSCREEN;
    EXPECT_EQ(Save(settings).result, 0);
    const std::string text = Text(file);
    // The comment put at the top of a new file does not contain the word volume, so the search
    // lands on the first setting line.
    EXPECT_EQ(text.substr(text.find("volume")), "volume = 50\ndisplay = fullscreen\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1)
        << "no temporary file left";
}

// A file changed by someone else while the game runs keeps their lines; a setting both changed
// takes the game's value and is named.
TEST_F(SettingsSaveTest, AFileChangedMeanwhileIsMergedAndAClashNamed)
{
    Put(file, "volume = 70\n");
    Settings settings = Begin();
    Put(file, "# added by hand\nvolume = 70\npad = no\n");
    settings.scale = 3;
    EXPECT_EQ(Save(settings).err, "");
    EXPECT_EQ(Text(file), "# added by hand\nvolume = 70\npad = no\nscale = 3\n");

    // The text left by the save above is now the base: volume went from 70 to 20 in the file and
    // to 50 in the game.
    Put(file, "# added by hand\nvolume = 20\npad = no\nscale = 3\n");
    settings.volume = 50;
    const Saved clash = Save(settings);
    EXPECT_EQ(clash.result, 0);
    const std::string line = file.string() + " was changed while the game ran: the game's volume kept";
    EXPECT_EQ(clash.message, line);
    EXPECT_EQ(clash.err, "tessarin: " + line + "\n");
    EXPECT_EQ(Text(file), "# added by hand\nvolume = 50\npad = no\nscale = 3\n");
}

// What cannot be written is one line, the same on standard error and for the screen; the file the
// player had stays byte for byte, and the next save tries again.
TEST_F(SettingsSaveTest, AFileThatCannotBeWrittenIsNamedAndLeftAsItWas)
{
    const std::string kept = "# mine\nvolume = 70\n";
    struct Case {
        const char *what;
        // Runs after Begin, so the saving code has already accepted a good file when the trouble
        // appears.
        std::function<void()> breakIt;   // after the begin
        std::string reason;
        std::function<void()> mend;
    };
    const fs::path tessarin = file.parent_path();
    // The NUL case passes the length 13, which is 12 characters of text and the NUL; without it
    // the string would end before the NUL and the file would be a good one.
    const Case cases[] = {
        {"a file where the folder would be",
         [&] {
             fs::remove_all(tessarin);
             Put(tessarin, "not a folder");
         },
         "Not a directory", [&] { fs::remove(tessarin); }},
        {"a device in its place",
         [&] {
             fs::remove(file);
             // Writes to /dev/full fail for lack of space, but the expected reason is the file's
             // type, so the save has to refuse before it writes.
             fs::create_symlink("/dev/full", file);
         },
         "not a regular file", [&] { fs::remove(file); }},
        {"a file the game does not read", [&] { Put(file, std::string("volume = 70\n\0", 13)); },
         "the game does not read it (too large, a NUL byte or too long a line)",
         [&] { fs::remove(file); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Put(file, kept);
        Settings settings = Begin();
        c.breakIt();
        // Reading /dev/full yields zero bytes without end, so the text is taken only from a
        // regular file.
        const std::string before = fs::is_regular_file(file) ? Text(file) : "";
        settings.volume = 50;
        const Saved failed = Save(settings);
        const std::string line = "cannot save the settings in " + file.string() + ": " +
                                 c.reason + "; they apply until the game ends";
        EXPECT_EQ(failed.result, -1);
        EXPECT_EQ(failed.message, line);
        EXPECT_EQ(failed.err, "tessarin: " + line + "\n");
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(Text(file), before);
        }
        c.mend();
        // The settings are the same as in the failed save, so this writes 50 only if the failure
        // did not count them as saved.
        EXPECT_EQ(Save(settings).result, 0) << "tried again";
        EXPECT_EQ(Read(Text(file)).volume, 50);
    }
}

// A disk that fills up on the way: the old file whole, no temporary file left.
TEST_F(SettingsSaveTest, AFullDiskLeavesTheOldFileWhole)
{
    // 220 bytes in all, well over the limit of 64 set below, so the new text cannot be written
    // whole.
    const std::string kept = "# mine\nvolume = 70\n" + std::string(200, '#') + "\n";
    Put(file, kept);
    Settings settings = Begin();
    settings.volume = 50;
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with "File too large"
    // instead.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops. The hard one stays, because an unprivileged process could not
    // raise it again.
    const struct rlimit small = {64, saved.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    // gtest captures standard error in a file, which is under the same limit, so `err` would be
    // cut short here; only the message is compared.
    const Saved failed = Save(settings);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(failed.result, -1);
    EXPECT_EQ(failed.message, "cannot save the settings in " + file.string() +
                                  ": File too large; they apply until the game ends");
    EXPECT_EQ(Text(file), kept);
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1);
}

// --desktop keeps the user's file; --config, with or without --desktop, and the plain game
// keep none.
TEST_F(SettingsSaveTest, OnlyDesktopWithoutConfigKeepsAFile)
{
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    Put(folder / "other.conf", "");
    const std::string other = (folder / "other.conf").string();
    // The `--desktop` row comes before three that expect no file, so a path left over from an
    // earlier parse would show.
    struct Case {
        std::vector<std::string> args;
        std::string kept;
    } cases[] = {
        {{}, ""},
        {{"--desktop"}, file.string()},
        {{"--desktop", "--config", other}, ""},
        {{"--config", other, "--desktop"}, ""},
        {{"--config", other}, ""},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = {"tessarin"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char *> argv;
        // The pointers lead into the strings of `args`, which must not grow or change until the
        // parse is done.
        for (std::string &a : args)
            argv.push_back(a.data());
        EXPECT_EQ(OptionsParse(static_cast<int>(argv.size()), argv.data(), stdout, stderr),
                  OPTIONS_PLAY);
        EXPECT_EQ(gameOptions.settingsPath, c.kept);
    }
    unsetenv("XDG_CONFIG_HOME");
    // gameOptions outlives this test, so the last row's options must not reach the tests that
    // follow.
    OptionsReset();
}

}   // namespace
