// SPDX-License-Identifier: MIT
#include "app/settings.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/input.h"
#include "platform/pad.h"
#include "platform/sound.h"
#include "shell/title.h"

namespace {

// What a stream written by the code under test holds.
struct Captured {
    // The initialisers run in declaration order, so text and size hold their starting values
    // before open_memstream is given their addresses. The stream then writes through those
    // addresses, so a Captured must stay where it was built: a copy would share the stream, but
    // its own text and size would never be filled in.
    char *text = nullptr;
    size_t size = 0;
    FILE *file = open_memstream(&text, &size);

    // Ends the capture and can be called once only: it closes the stream and frees the buffer,
    // leaving text dangling and file closed. The code under test must have finished writing by
    // then.
    std::string Take()
    {
        // The closing flushes what is still buffered and brings text and size up to date; read
        // before it, they could miss the end of the output. The buffer comes from malloc and
        // belongs to the caller, hence the free below.
        fclose(file);
        // Built from the size rather than up to the first NUL, so a stray zero byte in the output
        // would show in a comparison instead of hiding what follows it.
        std::string s(text, size);
        free(text);
        return s;
    }
};

std::string Printed(const GameOptions &options)
{
    Captured out;
    SettingsPrint(&options, out.file);
    return out.Take();
}

// Splits at newlines and drops them. A final newline adds no empty line, but blank lines inside
// the text are kept: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

GameOptions Defaults()
{
    // The braces matter: a plain struct starts with its fields at zero, so one that
    // SettingsDefaults might leave alone still has a known value. PrintedSettingsReadBackTheSame
    // compares whole structs byte by byte and would be unsteady without that.
    GameOptions options{};
    SettingsDefaults(&options);
    return options;
}

// A text applied to the defaults: the printed lines that changed, and the warnings.
struct Applied {
    // Listed in the order SettingsPrint writes them, which need not be the order of the lines in
    // the text applied.
    std::vector<std::string> changed;
    std::string warnings;
    GameOptions options;
};

// Finds the changes by printing the settings before and after and keeping the lines that the
// defaults do not print. A setting given its default value, or put back to it by a later line,
// therefore does not appear: "display = window" followed by "display = auto" yields an empty list.
Applied Apply(const std::string &text)
{
    Applied applied{{}, "", Defaults()};
    Captured err;
    // The name "f" is what the warnings call the file, so a complaint about the second line starts
    // with "tessarin: f:2:".
    SettingsTextApply(text.data(), text.size(), "f", &applied.options, err.file);
    applied.warnings = err.Take();
    const std::vector<std::string> before = Lines(Printed(Defaults()));
    // Lines are looked up by their text, not by their position. That is enough because each
    // setting's line carries its own name, so a changed value cannot be mistaken for another
    // setting's unchanged line.
    const std::set<std::string> unchanged(before.begin(), before.end());
    for (const std::string &line : Lines(Printed(applied.options)))
        if (!unchanged.count(line))
            applied.changed.push_back(line);
    return applied;
}

struct TextCase {
    const char *what;
    std::string text;
    std::vector<std::string> changed;   // the printed lines that differ from the defaults
    // The entire warning output, compared exactly; an empty string demands silence.
    std::string warnings;
};

// Uses EXPECT rather than ASSERT so that one failing case reports both its changes and its
// warnings, and the loops calling this go on to the next case.
void Check(const TextCase &c)
{
    SCOPED_TRACE(c.what);
    const Applied applied = Apply(c.text);
    EXPECT_EQ(applied.changed, c.changed);
    EXPECT_EQ(applied.warnings, c.warnings);
}

TEST(SettingsText, EverySettingTakesItsValues)
{
    // The expected lines are in printed form, not as typed: names and values come back in their
    // standard spelling, "050" as 50 and "a, A" as a single A. The last case swaps two keys, and
    // for a moment UP is on both key.up and key.fire; it expects no warning because only the state
    // after the last line counts. Its results list key.up first, as the printing does.
    const TextCase cases[] = {
        {"display window", "display = window\n", {"display = window"}, ""},
        {"display in any case", "DISPLAY = FullScreen\n", {"display = fullscreen"}, ""},
        {"the later line wins", "display = window\ndisplay = auto\n", {}, ""},
        {"scale", "scale = 8\n", {"scale = 8"}, ""},
        {"scale auto", "scale = Auto\n", {"scale = auto"}, ""},
        {"low-cpu", "low-cpu = yes\n", {"low-cpu = yes"}, ""},
        {"pause-unfocused", "pause-unfocused = YES\n", {"pause-unfocused = yes"}, ""},
        {"sound off", "sound = no\n", {"sound = no"}, ""},
        {"volume 0", "volume = 0\n", {"volume = 0"}, ""},
        {"volume 50", "volume = 050\n", {"volume = 50"}, ""},
        {"pad off", "pad = no\n", {"pad = no"}, ""},
        {"deadzone bounds", "pad.deadzone = 0\n", {"pad.deadzone = 0"}, ""},
        {"deadzone top", "pad.deadzone = 90\n", {"pad.deadzone = 90"}, ""},
        {"one key", "key.fire = LCONTROL\n", {"key.fire = LCONTROL"}, ""},
        {"keys in any case, spaces anywhere", "  Key.FIRE\t=\tlcontrol ,space  \r\n",
         {"key.fire = LCONTROL, SPACE"}, ""},
        {"a key named twice counts once", "key.fire = a, A\n", {"key.fire = A"}, ""},
        {"four keys", "key.up = UP, W, 8_PAD, ENTER_PAD\n", {"key.up = UP, W, 8_PAD, ENTER_PAD"},
         ""},
        {"Enter alone is fine", "key.fire = ENTER\n", {"key.fire = ENTER"}, ""},
        {"no key", "key.weapon3 = NONE\n", {"key.weapon3 = none"}, ""},
        {"pad inputs in any case", "pad.left = LeftX-, DPLEFT\n", {"pad.left = leftx-, dpleft"}, ""},
        {"pad-only controls", "pad.next-weapon = y\npad.previous-weapon = x\n",
         {"pad.next-weapon = y", "pad.previous-weapon = x"}, ""},
        {"pad quit can be none", "pad.quit = none\n", {"pad.quit = none"}, ""},
        {"comments, blank lines, a last line without newline",
         "# mine\n\n   \n\t# indented\nscale = 2 # large\n#scale = 4\nvolume = 7", {"scale = 2",
         "volume = 7"}, ""},
        {"an editor's byte order mark", "\xEF\xBB\xBFscale = 3\n", {"scale = 3"}, ""},
        {"swapped keys overlap nowhere", "key.fire = UP\nkey.up = SPACE\n",
         {"key.up = SPACE", "key.fire = UP"}, ""},
    };
    for (const TextCase &c : cases)
        Check(c);
}

// Each bad line is one warning naming the file and the line; the line is skipped and the others
// apply.
TEST(SettingsText, BadLinesWarnAndAreSkipped)
{
    // A bad line is dropped whole: "A, B, C, D, E" leaves key.fire at its default instead of
    // taking the first four. Blank lines count towards the line number, as in "scale 9", reported
    // at f:2. The "bell" literal is split because b and e are hex digits and would be swallowed by
    // the \x01 escape. Long names are cut at 60 bytes without splitting a character: 59 letters
    // and a two-byte one make 61, so the cut falls after the 59th.
    const TextCase cases[] = {
        {"unknown setting", "colour = red\nscale = 2\n", {"scale = 2"},
         "tessarin: f:1: unknown setting 'colour'\n"},
        {"no equals sign", "scale 2\n", {}, "tessarin: f:1: 'scale 2' is not a setting (NAME = VALUE)\n"},
        {"no name", "= 2\n", {}, "tessarin: f:1: '= 2' is not a setting (NAME = VALUE)\n"},
        {"display", "display = big\n", {},
         "tessarin: f:1: bad value 'big' for display (auto, window or fullscreen)\n"},
        {"scale 0", "scale = 0\n", {}, "tessarin: f:1: bad value '0' for scale (1 to 8 or auto)\n"},
        {"scale 9", "\nscale = 9\n", {}, "tessarin: f:2: bad value '9' for scale (1 to 8 or auto)\n"},
        {"scale empty", "scale =\n", {}, "tessarin: f:1: bad value '' for scale (1 to 8 or auto)\n"},
        {"yes or no", "low-cpu = 1\n", {}, "tessarin: f:1: bad value '1' for low-cpu (yes or no)\n"},
        {"sound", "sound = off\n", {}, "tessarin: f:1: bad value 'off' for sound (yes or no)\n"},
        {"volume over", "volume = 101\n", {}, "tessarin: f:1: bad value '101' for volume (0 to 100)\n"},
        {"volume sign", "volume = -1\n", {}, "tessarin: f:1: bad value '-1' for volume (0 to 100)\n"},
        {"volume spaced", "volume = 5 0\n", {},
         "tessarin: f:1: bad value '5 0' for volume (0 to 100)\n"},
        {"volume long", "volume = 0001\n", {},
         "tessarin: f:1: bad value '0001' for volume (0 to 100)\n"},
        {"deadzone", "pad.deadzone = 91\n", {},
         "tessarin: f:1: bad value '91' for pad.deadzone (0 to 90)\n"},
        {"unknown key, the line's other keys too", "key.fire = SPACE, CTRL\n", {},
         "tessarin: f:1: unknown key 'CTRL' for key.fire\n"},
        {"F11 is the display's", "key.pause = H, F11\n", {},
         "tessarin: f:1: F11 cannot be bound: the game keeps it\n"},
        {"F12 in any case", "key.fire = f12\n", {}, "tessarin: f:1: F12 cannot be bound: the game keeps it\n"},
        {"too many keys", "key.fire = A, B, C, D, E\n", {},
         "tessarin: f:1: more than 4 keys for key.fire\n"},
        {"no keys", "key.fire =\n", {}, "tessarin: f:1: no key named for key.fire (key names, or none)\n"},
        {"an empty key", "key.fire = A,,B\n", {},
         "tessarin: f:1: no key named for key.fire (key names, or none)\n"},
        {"none among keys", "key.fire = none, A\n", {},
         "tessarin: f:1: unknown key 'none' for key.fire\n"},
        {"quit keeps a key", "key.quit = none\n", {},
         "tessarin: f:1: key.quit cannot be none: the game could not be left\n"},
        {"no such control", "key.jump = A\n", {}, "tessarin: f:1: unknown setting 'key.jump'\n"},
        {"the pad's own controls are no keys", "key.next-weapon = N\n", {},
         "tessarin: f:1: unknown setting 'key.next-weapon'\n"},
        {"a bare prefix", "key. = A\n", {}, "tessarin: f:1: unknown setting 'key.'\n"},
        {"a control without prefix", "fire = A\n", {}, "tessarin: f:1: unknown setting 'fire'\n"},
        {"unknown input", "pad.fire = trigger\n", {},
         "tessarin: f:1: unknown input 'trigger' for pad.fire\n"},
        {"too many inputs", "pad.up = a, b, x, y, start\n", {},
         "tessarin: f:1: more than 4 inputs for pad.up\n"},
        {"control characters shown as ?", "\x01" "bell\x7f = 1\n", {},
         "tessarin: f:1: unknown setting '?bell?'\n"},
        {"a long name cut short", std::string(70, 'n') + " = 1\n", {},
         "tessarin: f:1: unknown setting '" + std::string(60, 'n') + "...'\n"},
        {"cut on a character", std::string(59, 'n') + "\xC3\xA9 = 1\n", {},
         "tessarin: f:1: unknown setting '" + std::string(59, 'n') + "...'\n"},
    };
    for (const TextCase &c : cases)
        Check(c);
}

// A key on two controls holds both, said once at the line that made it so: not when a later line
// undoes it, and not for what the defaults or an earlier file did.
TEST(SettingsText, KeyOnTwoControlsHoldsBothWithAWarning)
{
    const TextCase cases[] = {
        {"onto a default key", "key.fire = LEFT\n", {"key.fire = LEFT"},
         "tessarin: f:1: LEFT is bound to both key.left and key.fire\n"},
        {"two lines of the file", "key.fire = A\nscale = 2\nkey.up = B, A\n",
         {"scale = 2", "key.up = B, A", "key.fire = A"},
         "tessarin: f:3: A is bound to both key.fire and key.up\n"},
        {"undone by a later line", "key.fire = LEFT\nkey.left = A\n",
         {"key.left = A", "key.fire = LEFT"}, ""},
        {"pad inputs too", "pad.fire = b\n", {"pad.fire = b"},
         "tessarin: f:1: b is bound to both pad.up and pad.fire\n"},
    };
    for (const TextCase &c : cases)
        Check(c);

    const Applied both = Apply("key.fire = LEFT\n");
    // Setting the library's key array by hand stands in for holding the key down. One physical key
    // must then report both controls as down, which shows that the warning does not undo the
    // binding.
    key[KEY_LEFT] = 1;
    KeyBindingsSet(both.options.keys);
    EXPECT_TRUE(KeyboardDown(CONTROL_LEFT));
    EXPECT_TRUE(KeyboardDown(CONTROL_FIRE));
    // The key array and the bindings are shared by the whole test program, so both are put back
    // for the tests that follow.
    key[KEY_LEFT] = 0;
    KeyBindingsReset();
}

// A file past the caps, or with a NUL byte, is likely no settings file: one warning, and none of
// its lines apply.
TEST(SettingsText, FilesPastTheCapsAreIgnoredWhole)
{
    const std::string scale = "scale = 2\n";
    // Sized so that the scale line, this filling and one more byte make exactly SETTINGS_FILE_MAX.
    // The scale line takes 10 bytes, so the filling must reach 65536 - 11 = 65525: 655 lines of
    // 100 bytes make 65500, and a last one of 24 marks and a newline adds the missing 25. The case
    // with "#" appended then just fits, and the one with "##" is a byte over.
    std::string fill;   // comment lines up to a byte short of the cap
    while (fill.size() + scale.size() + 1 < SETTINGS_FILE_MAX)
        fill += std::string(std::min<size_t>(99, SETTINGS_FILE_MAX - scale.size() - 2 - fill.size()),
                            '#') + "\n";
    // The mark and 999 letters make 1000 characters, the longest line allowed. The case using it
    // ends in "\r\n", which shows that the line ending is not counted.
    const std::string comment1000 = "#" + std::string(SETTINGS_LINE_MAX - 1, 'x');
    // The same 1000 characters, but 999 of them take two bytes, so the line is 1999 bytes long. It
    // must still be accepted, because the limit counts characters and not bytes.
    std::string e1000 = "#";
    for (int i = 1; i < SETTINGS_LINE_MAX; i++)
        e1000 += "\xC3\xA9";
    // Each text starts with a good scale line, so an empty list of changes proves that lines
    // before the offending one are not applied either. The NUL is built with a count because a
    // literal would end at it. In the last case the 5000 bytes are all UTF-8 continuation bytes: a
    // count that simply skipped those would find no characters at all and let the line through.
    const TextCase cases[] = {
        {"exactly 64 KiB", scale + fill + "#", {"scale = 2"}, ""},
        {"a byte more", scale + fill + "##", {},
         "tessarin: f: larger than 64 KiB; the file is ignored\n"},
        {"a NUL byte", scale + "#\n" + std::string(1, '\0') + "\n", {},
         "tessarin: f:3: a NUL byte; the file is ignored\n"},
        {"a line of 1000 characters", scale + comment1000 + "\r\n", {"scale = 2"}, ""},
        {"1000 characters of two bytes", scale + e1000, {"scale = 2"}, ""},
        {"1001 characters", scale + comment1000 + "x\n", {},
         "tessarin: f:2: a line longer than 1000 characters; the file is ignored\n"},
        {"bytes that are no characters", scale + std::string(5000, '\x80'), {},
         "tessarin: f:2: a line longer than 1000 characters; the file is ignored\n"},
    };
    for (const TextCase &c : cases)
        Check(c);
}

// The printed settings read back to the same settings and the same text: the defaults, and a
// file that changes every one of them.
TEST(SettingsText, PrintedSettingsReadBackTheSame)
{
    // Each value differs from its default, since the test counts one changed line per setting; a
    // new setting needs a line here too. No key or pad input may serve two controls, or the text
    // would draw a warning. Some lists are filled to the limit of four and others are none, to
    // cover both ends.
    const char *everything =
        "display = fullscreen\nscale = auto\nlow-cpu = yes\npause-unfocused = yes\nsound = no\n"
        "volume = 35\npad = no\npad.deadzone = 10\n"
        "key.left = A, LEFT\nkey.right = D, RIGHT\nkey.up = W, UP, SPACE\nkey.fire = LCONTROL\n"
        "key.pause = P, PAUSE\nkey.quit = Q, ESC\nkey.weapon1 = F1\nkey.weapon2 = F2\n"
        "key.weapon3 = none\nkey.weapon4 = F4, TILDE\nkey.weapon5 = ENTER_PAD\n"
        "pad.left = leftx-\npad.right = leftx+\npad.up = a, lefty-\npad.fire = x, y, "
        "righttrigger, lefttrigger\npad.pause = back\npad.quit = start\npad.weapon1 = dpup\n"
        "pad.weapon2 = dpright\npad.weapon3 = dpdown\npad.weapon4 = dpleft\npad.weapon5 = b\n"
        "pad.next-weapon = none\npad.previous-weapon = leftshoulder, rightshoulder\n";
    const Applied all = Apply(everything);
    EXPECT_EQ(all.warnings, "");
    EXPECT_EQ(all.changed.size(), static_cast<size_t>(SETTING_COUNT)) << "every setting changed";

    const GameOptions &o = all.options;
    EXPECT_EQ(o.displayMode, DISPLAY_FULLSCREEN);
    EXPECT_EQ(o.scale, SCALE_AUTO);
    EXPECT_EQ(o.lowCpu, 1);
    EXPECT_EQ(o.pauseUnfocused, 1);
    // The file says "sound = no" while the field is noSound, so the meaning is turned round: no
    // becomes 1. The same holds for pad and noPad.
    EXPECT_EQ(o.noSound, 1);
    EXPECT_EQ(o.volume, 35);
    EXPECT_EQ(o.noPad, 1);
    EXPECT_EQ(o.padDeadzone, 10);
    // Keys keep the order of the file, and a list shorter than four ends with 0. "W, UP, SPACE"
    // puts W at index 0, SPACE at 2 and the 0 at 3, while none puts the 0 at index 0. Pad inputs
    // end with PAD_NONE instead; pad.fire names four and has no end mark, so readers must also
    // stop at the array's limit.
    EXPECT_EQ(o.keys[CONTROL_UP][0], KEY_W);
    EXPECT_EQ(o.keys[CONTROL_UP][2], KEY_SPACE);
    EXPECT_EQ(o.keys[CONTROL_UP][3], 0);
    EXPECT_EQ(o.keys[CONTROL_WEAPON3][0], 0);
    EXPECT_EQ(o.keys[CONTROL_QUIT][0], KEY_Q);
    EXPECT_EQ(o.keys[CONTROL_PAUSE][1], KEY_PAUSE);
    EXPECT_EQ(o.padInputs[CONTROL_FIRE][3], PAD_LEFTTRIGGER);
    EXPECT_EQ(o.padInputs[PAD_NEXT_WEAPON][0], PAD_NONE);
    EXPECT_EQ(o.padInputs[PAD_PREVIOUS_WEAPON][1], PAD_RIGHTSHOULDER);
    EXPECT_EQ(o.padInputs[CONTROL_QUIT][0], PAD_START);

    // Both rounds read into fresh defaults. In the second one every setting therefore has to come
    // through the printed text, as none of them already holds the right value.
    for (const GameOptions &start : {Defaults(), all.options}) {
        const std::string printed = Printed(start);
        GameOptions read = Defaults();
        Captured err;
        EXPECT_EQ(SettingsTextApply(printed.data(), printed.size(), "p", &read, err.file), 0);
        EXPECT_EQ(err.Take(), "");
        EXPECT_EQ(Printed(read), printed);
        // Stricter than comparing the printed text: it also catches differences that printing
        // would not show, such as stale entries behind the end of a key list.
        EXPECT_EQ(memcmp(&read, &start, sizeof read), 0) << printed;
    }
}

// The default bindings as the pad is to have them, and every line a comment or a setting.
TEST(SettingsText, DefaultsPrintTheDocumentedBindings)
{
    const std::string printed = Printed(Defaults());
    // Each line is searched for with a newline on both sides, so it has to match whole. Without
    // them "key.weapon1 = 1" would also be found at the start of a longer list of keys.
    for (const char *line :
         {"key.left = LEFT", "key.right = RIGHT", "key.up = UP", "key.fire = SPACE", "key.pause = H",
          "key.quit = ESC", "key.weapon1 = 1", "key.weapon5 = 5", "pad = yes",
          "pad.left = dpleft, leftx-", "pad.right = dpright, leftx+", "pad.up = dpup, lefty-, b",
          "pad.fire = a, righttrigger", "pad.pause = start", "pad.quit = back",
          "pad.weapon1 = none", "pad.weapon5 = none", "pad.next-weapon = rightshoulder",
          "pad.previous-weapon = leftshoulder", "pad.deadzone = 25", "volume = 100"})
        EXPECT_NE(printed.find(std::string("\n") + line + "\n"), std::string::npos) << line;
    int comments = 0;
    for (const std::string &line : Lines(printed)) {
        comments += !line.empty() && line[0] == '#';
        EXPECT_TRUE(line.empty() || line[0] == '#' || line.find(" = ") != std::string::npos) << line;
        // A printed line over the limit would make the whole file be ignored when it is read back.
        EXPECT_LE(line.size(), static_cast<size_t>(SETTINGS_LINE_MAX));
    }
    EXPECT_EQ(comments, 2 + SETTING_GROUP_COUNT) << "two lines of heading, one a group";
}

// Every key of the library once, by its own name; the names are what the file is read by.
TEST(KeyNames, EveryKeyOnceWithAShortLabel)
{
    // Sets drop duplicates, so a set as large as the table proves that no code and no name occurs
    // twice.
    std::set<int> codes;
    std::set<std::string> names, labels;
    for (const KeyName &k : keyNames) {
        SCOPED_TRACE(k.name);
        codes.insert(k.code);
        names.insert(k.name);
        // The lookup is tried in both directions for each entry, which would also reveal two names
        // that differ only in case, since the search ignores case.
        EXPECT_EQ(KeyNameFind(k.name), k.code);
        EXPECT_STREQ(KeyNameOf(k.code), k.name);
        EXPECT_LE(strlen(k.label), static_cast<size_t>(KEY_LABEL_MAX));
        EXPECT_GT(strlen(k.label), 0u);
    }
    EXPECT_EQ(codes.size(), static_cast<size_t>(KEY_NAME_COUNT));
    EXPECT_EQ(names.size(), static_cast<size_t>(KEY_NAME_COUNT));
    // Codes run from 1 to KEY_MAX - 1. 0 is no key: KeyNameFind returns it for a name it does not
    // know, and the binding lists use it as their end mark.
    EXPECT_EQ(*codes.begin(), 1);
    EXPECT_EQ(*codes.rbegin(), KEY_MAX - 1);
    EXPECT_EQ(KeyNameFind("lcontrol"), KEY_LCONTROL);
    // Names are written without the library's KEY_ prefix, so the constant's own spelling is not
    // accepted.
    EXPECT_EQ(KeyNameFind("KEY_A"), 0);
    EXPECT_EQ(KeyNameFind(""), 0);
    EXPECT_EQ(KeyNameOf(0), nullptr);
    EXPECT_EQ(KeyNameOf(KEY_MAX), nullptr);
}

// ---- Files and the command line ----

namespace fs = std::filesystem;

// A private folder for the files, the environment the user file is found by, and the options put
// back afterwards.
class SettingsFileTest : public ::testing::Test {
protected:
    fs::path folder;
    // Variables that had a value, with that value. Those that were not set are kept apart in
    // unsetEnv, because restoring them as empty strings would not be the same as removing them.
    std::vector<std::pair<std::string, std::string>> savedEnv;
    std::vector<std::string> unsetEnv;

    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so the name has to be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/tessarin-settings-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        // The old values are recorded before the lines below change them; in the other order
        // TearDown would restore the test's values.
        for (const char *var : {"XDG_CONFIG_HOME", "HOME", "TESSARIN_CALLER_DIR"}) {
            const char *value = getenv(var);
            if (value)
                savedEnv.push_back({var, value});
            else
                unsetEnv.push_back(var);
        }
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("TESSARIN_CALLER_DIR");
        // Points into the private folder so that the settings of whoever runs the tests are not
        // read. The home folder is not created here, so until UserFile writes one there is no user
        // file.
        setenv("HOME", (folder / "home").c_str(), 1);
    }

    void TearDown() override
    {
        for (const auto &[var, value] : savedEnv)
            setenv(var.c_str(), value.c_str(), 1);
        for (const std::string &var : unsetEnv)
            unsetenv(var.c_str());
        fs::remove_all(folder);
        // Parse and SettingsTake leave their results in variables of the whole program. These
        // resets keep a test's options, keys, volume and menu text from reaching the next one.
        OptionsReset();
        KeyBindingsReset();
        soundVolume = 100;
        menuShown = menuLines;
    }

    // Creates the missing parent folders and replaces any earlier content. The stream is a
    // temporary, closed at the end of its statement, so the file is complete when the path is
    // returned.
    std::string Write(const fs::path &path, const std::string &text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Writes the file that --desktop finds through HOME as SetUp leaves it. A test that changes
    // HOME or sets XDG_CONFIG_HOME sends the search elsewhere.
    std::string UserFile(const std::string &text)
    {
        return Write(folder / "home/.config/tessarin/tessarin.conf", text);
    }

    struct Parsed {
        int status;
        std::string out, err;
    };

    // Runs OptionsParse as main would and returns its status and output; the options themselves
    // land in gameOptions. Tests call this repeatedly and count on each parse starting over, with
    // nothing left of the previous command line.
    Parsed Parse(std::vector<std::string> args)
    {
        args.insert(args.begin(), "tessarin");
        // argv points straight into the strings of args, so the program name is inserted first;
        // growing the vector afterwards could leave the pointers dangling.
        std::vector<char *> argv;
        for (std::string &s : args)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        Captured out, err;
        Parsed p;
        // One less than the vector's size, because the closing null pointer is not an argument:
        // {"--desktop"} gives an argc of 2 and three entries.
        p.status = OptionsParse(static_cast<int>(argv.size() - 1), argv.data(), out.file, err.file);
        p.out = out.Take();
        p.err = err.Take();
        return p;
    }
};

// --config applies at its place: what comes before it yields to the file, what comes after
// overrides it. --desktop is its defaults, then the user's file, then the options after it.
TEST_F(SettingsFileTest, DesktopTheFileAndLaterOptionsTakeTurns)
{
    // The two files set different things, so the results show where each value came from. For
    // "--desktop --scale 4 --low-cpu", --desktop gives a window, automatic scale, low-cpu and
    // pause-unfocused; the user's file changes that to scale 2, low-cpu off and volume 40; the
    // later options make it scale 4 and low-cpu on. With --desktop last, a --scale 4 before it is
    // lost and the file's 2 stands.
    const std::string big = Write(folder / "big.conf", "display = fullscreen\nscale = 3\nsound = yes\n");
    UserFile("scale = 2\nlow-cpu = no\nvolume = 40\n");
    struct Case {
        std::vector<std::string> args;
        int displayMode, scale, lowCpu, pauseUnfocused, noSound, volume, settingsRead;
    } cases[] = {
        {{"--scale", "5", "--config", big}, DISPLAY_FULLSCREEN, 3, 0, 0, 0, 100, 1},
        {{"--config", big, "--scale", "5"}, DISPLAY_FULLSCREEN, 5, 0, 0, 0, 100, 1},
        {{"--window", "--config", big}, DISPLAY_FULLSCREEN, 3, 0, 0, 0, 100, 1},
        {{"--config", big, "--window"}, DISPLAY_WINDOW, 3, 0, 0, 0, 100, 1},
        {{"--nosound", "--config", big}, DISPLAY_FULLSCREEN, 3, 0, 0, 0, 100, 1},
        {{"--config", big, "--nosound"}, DISPLAY_FULLSCREEN, 3, 0, 0, 1, 100, 1},
        {{"--desktop"}, DISPLAY_WINDOW, 2, 0, 1, 0, 40, 1},
        {{"--desktop", "--scale", "4", "--low-cpu"}, DISPLAY_WINDOW, 4, 1, 1, 0, 40, 1},
        {{"--scale", "4", "--fullscreen", "--desktop"}, DISPLAY_WINDOW, 2, 0, 1, 0, 40, 1},
        {{"--desktop", "--fullscreen"}, DISPLAY_FULLSCREEN, 2, 0, 1, 0, 40, 1},
        {{"--desktop", "--config", big}, DISPLAY_FULLSCREEN, 3, 0, 1, 0, 40, 1},
        {{"--window", "--scale", "3"}, DISPLAY_WINDOW, 3, 0, 0, 0, 100, 0},
    };
    for (const Case &c : cases) {
        std::string shown;
        for (const std::string &a : c.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.status, OPTIONS_PLAY);
        EXPECT_EQ(p.err, "");
        EXPECT_EQ(gameOptions.displayMode, c.displayMode);
        EXPECT_EQ(gameOptions.scale, c.scale);
        EXPECT_EQ(gameOptions.lowCpu, c.lowCpu);
        EXPECT_EQ(gameOptions.pauseUnfocused, c.pauseUnfocused);
        EXPECT_EQ(gameOptions.noSound, c.noSound);
        EXPECT_EQ(gameOptions.volume, c.volume);
        EXPECT_EQ(gameOptions.settingsRead, c.settingsRead);
    }
    // Two display options on the command line still disagree, file or not.
    EXPECT_EQ(Parse({"--config", big, "--window", "--fullscreen"}).err,
              "tessarin: --fullscreen cannot go with --window; try 'tessarin --help'\n");

    // Without a user file --desktop is its own defaults, silently.
    fs::remove_all(folder / "home");
    // With the user's file gone, scale is automatic and low-cpu is on, which confirms that the 2
    // and the 0 in the table above came from that file.
    const Parsed bare = Parse({"--desktop"});
    EXPECT_EQ(bare.status, OPTIONS_PLAY);
    EXPECT_EQ(bare.err, "");
    EXPECT_EQ(gameOptions.scale, SCALE_AUTO);
    EXPECT_EQ(gameOptions.lowCpu, 1);
    EXPECT_EQ(gameOptions.volume, 100);
}

TEST_F(SettingsFileTest, UserFileFollowsTheXdgRules)
{
    const struct passwd *entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    // Copied into a string at once, because getpwuid returns storage that a later call may
    // overwrite.
    const std::string account = std::string(entry->pw_dir) + "/.config/tessarin/tessarin.conf";
    // Trailing slashes are dropped before the rest is appended, so "/x/conf//" gives one separator
    // and "/" gives "/tessarin/tessarin.conf" rather than a double slash. An empty or relative
    // XDG_CONFIG_HOME counts as unset and the search goes on to HOME, to which the same test of
    // being absolute applies.
    struct Case {
        const char *xdg;    // nullptr: unset
        const char *home;   // nullptr: unset
        const char *path;   // nullptr: no user file
    } cases[] = {
        {"/x/conf", "/home/pat", "/x/conf/tessarin/tessarin.conf"},
        {"/x/conf//", "/home/pat", "/x/conf/tessarin/tessarin.conf"},
        {"/", "/home/pat", "/tessarin/tessarin.conf"},
        {nullptr, "/home/pat", "/home/pat/.config/tessarin/tessarin.conf"},
        {"", "/home/pat/", "/home/pat/.config/tessarin/tessarin.conf"},
        {"relative/conf", "/home/pat", "/home/pat/.config/tessarin/tessarin.conf"},
        // No HOME that is a path: the password database's folder, as for every other folder.
        {"", "relative", account.c_str()},
        {nullptr, nullptr, account.c_str()},
        {"x", "", account.c_str()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + ", " + (c.home ? c.home : "(unset)"));
        c.xdg ? setenv("XDG_CONFIG_HOME", c.xdg, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        char path[OPTIONS_PATH_MAX];
        const int result = SettingsUserPath(path, sizeof path);
        EXPECT_EQ(result, c.path ? 0 : -1);
        // The buffer is compared only after a success; it starts uninitialised, and a failed call
        // need not have written to it.
        if (c.path && result == 0) {
            EXPECT_STREQ(path, c.path);
        }
    }
    // This HOME alone is longer than the buffer, before anything is appended. The call must fail
    // rather than hand back a shortened path, which would name a different file.
    setenv("HOME", ("/" + std::string(OPTIONS_PATH_MAX, 'h')).c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    char path[OPTIONS_PATH_MAX];
    EXPECT_EQ(SettingsUserPath(path, sizeof path), -1) << "too long to fit";

    // Read from XDG_CONFIG_HOME when set, and never from HOME then.
    UserFile("volume = 10\n");
    // HOME still holds the overlong path from the check above and has to be put back. Both places
    // now have a file, 10 under HOME and 20 under XDG_CONFIG_HOME, so the volume tells which one
    // was read.
    setenv("HOME", (folder / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / "xdg").c_str(), 1);
    Write(folder / "xdg/tessarin/tessarin.conf", "volume = 20\n");
    EXPECT_EQ(Parse({"--desktop"}).status, OPTIONS_PLAY);
    EXPECT_EQ(gameOptions.volume, 20);
}

// A file the player named must be read; the user's file may be missing. Warnings never stop the
// game.
TEST_F(SettingsFileTest, UnreadableFilesAndWarnings)
{
    // Serves two cases: a file missing from an existing folder, and the folder itself given as the
    // file. On Linux a directory can be opened for reading and only the read fails, so the second
    // covers an error that checking the open alone would miss.
    const std::string dir = (folder / "dir").string();
    fs::create_directories(dir);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"--config", dir + "/none.conf"}, OPTIONS_USAGE_ERROR,
         "tessarin: cannot read " + dir + "/none.conf: No such file or directory\n"},
        {{"--config", dir}, OPTIONS_USAGE_ERROR, "tessarin: cannot read " + dir + ": Is a directory\n"},
        {{"--config", ""}, OPTIONS_USAGE_ERROR,
         "tessarin: option '--config' needs a file name; try 'tessarin --help'\n"},
        {{"--config"}, OPTIONS_USAGE_ERROR,
         "tessarin: option '--config' needs a value; try 'tessarin --help'\n"},
        {{"--config", Write(folder / "bad.conf", "scale = 2\nvolume = loud\n")}, OPTIONS_PLAY,
         "tessarin: " + (folder / "bad.conf").string() + ":2: bad value 'loud' for volume (0 to 100)\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.err);
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.status, c.status);
        EXPECT_EQ(p.err, c.err);
        EXPECT_EQ(p.out, "");
    }
    // Looks at what the last case of the table left in gameOptions, so the case with bad.conf has
    // to stay last.
    EXPECT_EQ(gameOptions.scale, 2) << "the good line of the file with a bad one";

    // A user file that is there but cannot be read is said once; the game still starts.
    fs::create_directories(folder / "home/.config/tessarin/tessarin.conf");
    // A directory now stands where the user's file should be. The same obstacle that ends a
    // --config run with a usage error only adds a message here, and the status is still
    // OPTIONS_PLAY.
    const Parsed desk = Parse({"--desktop"});
    EXPECT_EQ(desk.status, OPTIONS_PLAY);
    EXPECT_EQ(desk.err, "tessarin: cannot read " + (folder / "home/.config/tessarin/tessarin.conf").string() +
                            ": Is a directory; its settings are not used\n");
    // ~/.config being a file is no user file at all.
    fs::remove_all(folder / "home/.config");
    // With a plain file in place of the .config folder, the path below it cannot exist. That
    // counts as a missing user file, so nothing is printed.
    Write(folder / "home/.config", "");
    EXPECT_EQ(Parse({"--desktop"}).err, "");

    // A relative file is the caller's, as a demo is.
    Write(folder / "caller/mine.conf", "scale = 6\n");
    // SetUp removed this variable; here it gives the folder from which the relative name
    // "mine.conf" is resolved.
    setenv("TESSARIN_CALLER_DIR", (folder / "caller").c_str(), 1);
    EXPECT_EQ(Parse({"--config", "mine.conf"}).status, OPTIONS_PLAY);
    EXPECT_EQ(gameOptions.scale, 6);
}

// --print-settings prints what the whole command line came to, as a file --config reads back.
TEST_F(SettingsFileTest, PrintSettingsIsWhatTheArgumentsCameTo)
{
    UserFile("key.fire = LCONTROL\nvolume = 60\n");
    // The option comes first on purpose: the output must still contain what --desktop, the user's
    // file and --scale add after it, so printing has to wait for the end of the command line.
    const Parsed p = Parse({"--print-settings", "--desktop", "--scale", "3"});
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.err, "");
    for (const char *line : {"display = window", "scale = 3", "low-cpu = yes",
                             "pause-unfocused = yes", "volume = 60", "key.fire = LCONTROL"})
        EXPECT_NE(p.out.find(std::string("\n") + line + "\n"), std::string::npos) << line;

    const std::string printed = Write(folder / "printed.conf", p.out);
    // Read back without --desktop, the file must give the same text. That works only if the values
    // --desktop brought in are printed as ordinary settings.
    const Parsed again = Parse({"--config", printed, "--print-settings"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, p.out);

    // A mistake after --print-settings is still an error, again because the whole line is parsed
    // before the option takes effect.
    EXPECT_EQ(Parse({"--print-settings", "--scale", "0"}).status, OPTIONS_USAGE_ERROR);
}

// ---- Handing the settings over ----

// A recording reads the rebound keys; a playback the defaults, so that Esc stops it and H pauses
// it whatever the file said.
TEST_F(SettingsFileTest, PlaybackKeepsTheDefaultKeys)
{
    const std::string rebound = Write(folder / "r.conf", "key.quit = Q\nkey.pause = P\nvolume = 30\n");
    for (int mode : {DEMO_NONE, DEMO_RECORD, DEMO_PLAY, DEMO_TIME}) {
        SCOPED_TRACE(mode);
        // Parsed afresh for each mode, so every round hands SettingsTake the same rebound keys
        // whatever the round before did.
        ASSERT_EQ(Parse({"--config", rebound}).status, OPTIONS_PLAY);
        gameOptions.demoMode = mode;
        SettingsTake(&gameOptions);
        const bool playback = mode == DEMO_PLAY || mode == DEMO_TIME;
        EXPECT_EQ(keyBindings[CONTROL_QUIT][0], playback ? KEY_ESC : KEY_Q);
        EXPECT_EQ(keyBindings[CONTROL_PAUSE][0], playback ? KEY_H : KEY_P);
        // Only the keys depend on the mode: the file's volume applies to a playback as well.
        EXPECT_EQ(soundVolume, 30);
        // Compares pointers: menuLines is the standard text, so menuShown pointing elsewhere means
        // that a menu naming the rebound keys is in use.
        EXPECT_EQ(menuShown != menuLines, !playback) << "the menu names the keys it reads";
        // Back to the defaults before the next mode, so that no round can pass on bindings left
        // over from the previous one.
        KeyBindingsReset();
        menuShown = menuLines;
    }
}

// The pad's defaults as a file lists them are the bindings the pad holds. A file's pad lines
// become the pad's bindings, in a game and on the menu (where Start still begins); a playback
// keeps the defaults.
TEST_F(SettingsFileTest, PadLinesBecomeThePadsBindings)
{
    // Turns each default list into a mask with one bit per input, the form in which the pad keeps
    // its bindings. "dpup, lefty-, b" for pad.up becomes three bits joined together, and the order
    // is lost. This runs before the first SettingsTake, so it compares the table with the pad's
    // own starting values.
    for (int a = 0; a < PAD_CONTROL_COUNT; a++) {
        unsigned mask = 0;
        for (int i = 0; i < PAD_BINDING_MAX && padDefaults[a][i] != PAD_NONE; i++)
            mask |= PadBit(padDefaults[a][i]);
        EXPECT_EQ(mask, padBindings[PAD_CONTEXT_PLAY][a]) << settingControls[a].name;
    }
    // Kept from before any file is applied, to show later that a control the file does not mention
    // keeps its binding.
    const unsigned defaultLeft = padBindings[PAD_CONTEXT_PLAY][CONTROL_LEFT];
    const std::string file = Write(folder / "p.conf", "pad.fire = X, lefttrigger\npad.quit = Y\n"
                                                      "pad.next-weapon = dpdown\npad.deadzone = 40\n");
    ASSERT_EQ(Parse({"--config", file}).status, OPTIONS_PLAY);
    // The same parsed options are handed over twice, first as a playback and then as a game, so
    // any difference comes from the mode alone. As a playback, fire stays on A and the right
    // trigger and the dead zone at 25, although the file asks for X, the left trigger and 40.
    gameOptions.demoMode = DEMO_PLAY;
    SettingsTake(&gameOptions);
    EXPECT_EQ(padBindings[PAD_CONTEXT_PLAY][CONTROL_FIRE], PadBit(PAD_A) | PadBit(PAD_RIGHTTRIGGER));
    EXPECT_EQ(padDeadZonePercent, 25);

    gameOptions.demoMode = DEMO_NONE;
    SettingsTake(&gameOptions);
    // The file's list replaces the default one instead of adding to it: A and the right trigger
    // must be gone from the play bindings.
    const unsigned fire = PadBit(PAD_X) | PadBit(PAD_LEFTTRIGGER);
    EXPECT_EQ(padBindings[PAD_CONTEXT_PLAY][CONTROL_FIRE], fire);
    EXPECT_EQ(padBindings[PAD_CONTEXT_PLAY][CONTROL_QUIT], PadBit(PAD_Y));
    EXPECT_EQ(padBindings[PAD_CONTEXT_PLAY][PAD_NEXT_WEAPON], PadBit(PAD_DPDOWN));
    EXPECT_EQ(padBindings[PAD_CONTEXT_PLAY][CONTROL_LEFT], defaultLeft);
    // The menu takes the file's fire inputs and adds Start to them, so a player who rebinds fire
    // can still begin a game with Start.
    EXPECT_EQ(padBindings[PAD_CONTEXT_MENU][CONTROL_FIRE], fire | PadBit(PAD_START));
    EXPECT_EQ(padBindings[PAD_CONTEXT_MENU][CONTROL_QUIT], PadBit(PAD_Y));
    EXPECT_EQ(padDeadZonePercent, 40);
}

}   // namespace
