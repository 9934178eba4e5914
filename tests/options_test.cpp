// SPDX-License-Identifier: MIT
#include "app/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One run of the parser over `args` (without the program name), with what it printed.
struct Parsed {
    // What OptionsParse returned: OPTIONS_PLAY, OPTIONS_USAGE_ERROR, or 0 after help or version
    // text.
    int status;
    std::string out, err;
};

// Runs OptionsParse with memory streams in place of standard output and standard error. The parsed
// settings are not in the result: they land in the global gameOptions, so a test must look at them
// before its next call.
Parsed Parse(const std::vector<const char *> &args)
{
    // getopt permutes argv, so the parser gets its own writable copies.
    std::vector<std::string> storage{"tessarin"};
    // All strings must be in place before the loop below takes their addresses, since a vector
    // that grows moves its elements and would leave argv dangling.
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &s : storage)
        argv.push_back(s.data());
    // The argument vector ends in a null pointer that the count leaves out: for --scale 3 there
    // are four pointers and a count of 3.
    argv.push_back(nullptr);

    char *outText = nullptr, *errText = nullptr;
    size_t outSize = 0, errSize = 0;
    FILE *out = open_memstream(&outText, &outSize);
    FILE *err = open_memstream(&errText, &errSize);
    Parsed parsed;
    parsed.status = OptionsParse(static_cast<int>(argv.size() - 1), argv.data(), out, err);
    // The stream's text and size are only sure to be up to date after a flush or close, so both
    // streams are closed before the text is copied. The buffers come from malloc and stay the
    // caller's to free.
    fclose(out);
    fclose(err);
    parsed.out = outText;
    parsed.err = errText;
    free(outText);
    free(errText);
    return parsed;
}

// TESSARIN_CALLER_DIR set for one test and put back afterwards.
class OptionsTest : public ::testing::Test {
protected:
    std::string saved;
    // Tells a variable that was unset from one set to an empty string, which saved alone cannot
    // do.
    bool hadCaller = false;

    void SetUp() override
    {
        const char *caller = getenv("TESSARIN_CALLER_DIR");
        hadCaller = caller != nullptr;
        // Copied at once, because the pointer from getenv may not survive a later setenv or
        // unsetenv.
        if (caller)
            saved = caller;
        // Without this, a value inherited from the shell would be joined to the relative demo
        // names, and a row expecting "game.dem" would fail.
        unsetenv("TESSARIN_CALLER_DIR");
    }
    void TearDown() override
    {
        if (hadCaller)
            setenv("TESSARIN_CALLER_DIR", saved.c_str(), 1);
        else
            unsetenv("TESSARIN_CALLER_DIR");
        // gameOptions outlives the test, so the last parse must not be left for whichever test
        // runs next.
        OptionsReset();
    }
};

// One command line and the settings it must leave in gameOptions. Rows are filled by position, so
// the order of the fields matters.
struct Accepted {
    std::vector<const char *> args;
    int displayMode, scale, lowCpu, noSound, demoMode;
    const char *demoPath;
    // Stands last with a default, so that only the rows that use --desktop need to give it.
    int desktop = 0;
};

// Everything the game can be started with; each list starts from a parse that set other fields,
// so a field that a later parse forgets to reset shows up.
TEST_F(OptionsTest, AcceptedArgumentsFillTheOptions)
{
    // The order of the rows matters, since they all parse into the same gameOptions. The closing
    // empty row follows one that set the display mode, scale, low-cpu, sound, demo and desktop
    // fields, and must find each back at its default.
    const Accepted cases[] = {
        {{}, DISPLAY_AUTO, 1, 0, 0, DEMO_NONE, ""},
        {{"--window"}, DISPLAY_WINDOW, 1, 0, 0, DEMO_NONE, ""},
        {{"--fullscreen"}, DISPLAY_FULLSCREEN, 1, 0, 0, DEMO_NONE, ""},
        {{"--window", "--window"}, DISPLAY_WINDOW, 1, 0, 0, DEMO_NONE, ""},
        {{"--scale", "1"}, DISPLAY_AUTO, 1, 0, 0, DEMO_NONE, ""},
        {{"--scale", "8"}, DISPLAY_AUTO, 8, 0, 0, DEMO_NONE, ""},
        {{"--scale=3"}, DISPLAY_AUTO, 3, 0, 0, DEMO_NONE, ""},
        {{"--scale", "auto"}, DISPLAY_AUTO, SCALE_AUTO, 0, 0, DEMO_NONE, ""},
        {{"--scale", "2", "--scale", "5"}, DISPLAY_AUTO, 5, 0, 0, DEMO_NONE, ""},   // last wins
        {{"--low-cpu"}, DISPLAY_AUTO, 1, 1, 0, DEMO_NONE, ""},
        {{"--nosound"}, DISPLAY_AUTO, 1, 0, 1, DEMO_NONE, ""},
        {{"--win", "--sc", "4", "--low"}, DISPLAY_WINDOW, 4, 1, 0, DEMO_NONE, ""},   // GNU prefixes
        {{"--record", "game.dem"}, DISPLAY_AUTO, 1, 0, 0, DEMO_RECORD, "game.dem"},
        {{"--playdemo=/tmp/a b.dem"}, DISPLAY_AUTO, 1, 0, 0, DEMO_PLAY, "/tmp/a b.dem"},
        {{"--timedemo", "t.dem", "--timedemo", "u.dem"}, DISPLAY_AUTO, 1, 0, 0, DEMO_TIME, "u.dem"},
        {{"--record", "-"}, DISPLAY_AUTO, 1, 0, 0, DEMO_RECORD, "-"},
        {{"--fullscreen", "--scale", "auto", "--nosound", "--low-cpu", "--playdemo", "d"},
         DISPLAY_FULLSCREEN, SCALE_AUTO, 1, 1, DEMO_PLAY, "d"},
        {{"--window", "--"}, DISPLAY_WINDOW, 1, 0, 0, DEMO_NONE, ""},
        // --desktop sets its parts where it stands: the options after it override them.
        {{"--desktop"}, DISPLAY_WINDOW, SCALE_AUTO, 1, 0, DEMO_NONE, "", 1},
        {{"--desktop", "--fullscreen"}, DISPLAY_FULLSCREEN, SCALE_AUTO, 1, 0, DEMO_NONE, "", 1},
        {{"--fullscreen", "--desktop"}, DISPLAY_WINDOW, SCALE_AUTO, 1, 0, DEMO_NONE, "", 1},
        {{"--desktop", "--scale", "3"}, DISPLAY_WINDOW, 3, 1, 0, DEMO_NONE, "", 1},
        {{"--scale", "1", "--desktop"}, DISPLAY_WINDOW, SCALE_AUTO, 1, 0, DEMO_NONE, "", 1},
        {{"--desk", "--nosound", "--record", "d"}, DISPLAY_WINDOW, SCALE_AUTO, 1, 1, DEMO_RECORD,
         "d", 1},
        {{}, DISPLAY_AUTO, 1, 0, 0, DEMO_NONE, ""},
    };
    for (const Accepted &c : cases) {
        std::string shown;
        for (const char *a : c.args)
            shown += std::string(a) + " ";
        SCOPED_TRACE("arguments: " + shown);
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.status, OPTIONS_PLAY);
        // Joined so that one check proves both streams silent.
        EXPECT_EQ(p.out + p.err, "");
        EXPECT_EQ(gameOptions.displayMode, c.displayMode);
        EXPECT_EQ(gameOptions.scale, c.scale);
        EXPECT_EQ(gameOptions.lowCpu, c.lowCpu);
        EXPECT_EQ(gameOptions.noSound, c.noSound);
        EXPECT_EQ(gameOptions.demoMode, c.demoMode);
        // Compares the text, where a plain equality would compare addresses.
        EXPECT_STREQ(gameOptions.demoPath, c.demoPath);
        EXPECT_EQ(gameOptions.desktop, c.desktop);
    }
}

// A command line and the whole message it must produce, with the closing newline.
struct Refused {
    std::vector<const char *> args;
    const char *err;
};

// Each wrong argument: exactly one line on standard error naming it, nothing on standard output,
// status 2.
TEST_F(OptionsTest, WrongArgumentsAreNamedOnOneLineWithStatus2)
{
    // The scale rows each rule out a lazier check: "22" one that reads a single digit, "2x" one
    // that ignores what follows the number, "AUTO" one that ignores case. "--scale" lacks a value
    // while "--scale=" has an empty one, and the messages differ. In a conflict the later option
    // is named first. With --window, --desktop, --fullscreen the explicit --window still counts,
    // although --desktop alone lets --fullscreen override it.
    const Refused cases[] = {
        {{"--bogus"}, "tessarin: unknown option '--bogus'; try 'tessarin --help'\n"},
        {{"--bogus=1"}, "tessarin: unknown option '--bogus'; try 'tessarin --help'\n"},
        {{"-w"}, "tessarin: unknown option '-w'; try 'tessarin --help'\n"},
        {{"--window", "-"}, "tessarin: unexpected argument '-'; try 'tessarin --help'\n"},
        {{"level3"}, "tessarin: unexpected argument 'level3'; try 'tessarin --help'\n"},
        {{"--", "--window"}, "tessarin: unexpected argument '--window'; try 'tessarin --help'\n"},
        {{"--scale"}, "tessarin: option '--scale' needs a value; try 'tessarin --help'\n"},
        {{"--record"}, "tessarin: option '--record' needs a value; try 'tessarin --help'\n"},
        {{"--window=yes"}, "tessarin: option '--window' takes no value; try 'tessarin --help'\n"},
        {{"--help=me"}, "tessarin: option '--help' takes no value; try 'tessarin --help'\n"},
        {{"--scale", "0"},
         "tessarin: bad value '0' for --scale (1 to 8 or auto); try 'tessarin --help'\n"},
        {{"--scale", "9"},
         "tessarin: bad value '9' for --scale (1 to 8 or auto); try 'tessarin --help'\n"},
        {{"--scale", "x"},
         "tessarin: bad value 'x' for --scale (1 to 8 or auto); try 'tessarin --help'\n"},
        {{"--scale", "-1"},
         "tessarin: bad value '-1' for --scale (1 to 8 or auto); try 'tessarin --help'\n"},
        {{"--scale", "22"},
         "tessarin: bad value '22' for --scale (1 to 8 or auto); try 'tessarin --help'\n"},
        {{"--scale", "2x"},
         "tessarin: bad value '2x' for --scale (1 to 8 or auto); try 'tessarin --help'\n"},
        {{"--scale", "AUTO"},
         "tessarin: bad value 'AUTO' for --scale (1 to 8 or auto); try 'tessarin --help'\n"},
        {{"--scale="},
         "tessarin: bad value '' for --scale (1 to 8 or auto); try 'tessarin --help'\n"},
        {{"--record", ""},
         "tessarin: option '--record' needs a file name; try 'tessarin --help'\n"},
        {{"--window", "--fullscreen"},
         "tessarin: --fullscreen cannot go with --window; try 'tessarin --help'\n"},
        {{"--fullscreen", "--window"},
         "tessarin: --window cannot go with --fullscreen; try 'tessarin --help'\n"},
        {{"--window", "--desktop", "--fullscreen"},
         "tessarin: --fullscreen cannot go with --window; try 'tessarin --help'\n"},
        {{"--desktop=1"}, "tessarin: option '--desktop' takes no value; try 'tessarin --help'\n"},
        {{"-H"}, "tessarin: unknown option '-H'; try 'tessarin --help'\n"},
        {{"--record", "a", "--playdemo", "b"},
         "tessarin: --playdemo cannot go with --record; try 'tessarin --help'\n"},
        {{"--timedemo", "a", "--record", "b"},
         "tessarin: --record cannot go with --timedemo; try 'tessarin --help'\n"},
        {{"--playdemo", "a", "--timedemo=b"},
         "tessarin: --timedemo cannot go with --playdemo; try 'tessarin --help'\n"},
        // The first fault is the one reported, and nothing after it is read.
        {{"--scale", "0", "--bogus"},
         "tessarin: bad value '0' for --scale (1 to 8 or auto); try 'tessarin --help'\n"},
    };
    for (const Refused &c : cases) {
        // The expected message labels a failure, as it is different enough from row to row to find
        // the case.
        SCOPED_TRACE(c.err);
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.status, OPTIONS_USAGE_ERROR);
        EXPECT_EQ(p.err, c.err);
        EXPECT_EQ(p.out, "");
    }
}

// A file name too long for the record is refused rather than cut short, which would write or
// read some other file.
TEST_F(OptionsTest, OverlongDemoFileIsRefused)
{
    // The limit includes the terminating null, so a name of OPTIONS_PATH_MAX - 1 characters is the
    // longest that fits and one more is refused.
    const std::string longest(OPTIONS_PATH_MAX - 1, 'd');
    EXPECT_EQ(Parse({"--record", longest.c_str()}).status, OPTIONS_PLAY);
    // An accepted status alone would not show a name that was cut short; the full text does.
    EXPECT_EQ(gameOptions.demoPath, longest);

    const std::string tooLong(OPTIONS_PATH_MAX, 'd');
    const Parsed p = Parse({"--record", tooLong.c_str()});
    EXPECT_EQ(p.status, OPTIONS_USAGE_ERROR);
    EXPECT_EQ(p.err, "tessarin: file name too long for '--record'; try 'tessarin --help'\n");

    // The limit applies to the joined path. The folder has OPTIONS_PATH_MAX - 7 characters and
    // fits by itself, as does the file name, but with a slash and the 8 characters of "game.dem"
    // the path comes to OPTIONS_PATH_MAX + 2.
    setenv("TESSARIN_CALLER_DIR", ("/" + std::string(OPTIONS_PATH_MAX - 8, 'c')).c_str(), 1);
    EXPECT_EQ(Parse({"--playdemo", "game.dem"}).status, OPTIONS_USAGE_ERROR);
}

// The launcher runs the game from its data folder and says in TESSARIN_CALLER_DIR where the
// player was; a relative demo file is the player's, an absolute one is kept as it is.
TEST_F(OptionsTest, RelativeDemoFileIsTakenFromTheCallersFolder)
{
    // The joined path has one slash between folder and file however many end the folder, and for
    // "/" the root's own slash is that one. A ".." is kept as typed, not resolved. With an unset,
    // empty or relative folder the name stays as given.
    struct Case {
        const char *caller;   // nullptr: unset
        std::vector<const char *> args;
        const char *path;
    } cases[] = {
        {nullptr, {"--record", "a.dem"}, "a.dem"},
        {"/home/pat/games", {"--record", "a.dem"}, "/home/pat/games/a.dem"},
        {"/home/pat/games/", {"--playdemo", "a.dem"}, "/home/pat/games/a.dem"},
        {"/home/pat//", {"--timedemo", "sub/a.dem"}, "/home/pat/sub/a.dem"},
        {"/", {"--record", "a.dem"}, "/a.dem"},
        {"/home/my games", {"--record", "../a b.dem"}, "/home/my games/../a b.dem"},
        {"/home/pat", {"--record", "/tmp/a.dem"}, "/tmp/a.dem"},
        {"relative/dir", {"--record", "a.dem"}, "a.dem"},   // not absolute: ignored
        {"", {"--record", "a.dem"}, "a.dem"},
        {"/home/pat", {"--window"}, ""},   // no demo: nothing to join
    };
    for (const Case &c : cases) {
        // Uses the last argument as the label, so each row needs at least one.
        SCOPED_TRACE(std::string(c.caller ? c.caller : "(unset)") + " + " + c.args.back());
        // The environment carries over from row to row, so a null caller has to unset the variable
        // actively. TearDown restores the value from before the test.
        if (c.caller)
            setenv("TESSARIN_CALLER_DIR", c.caller, 1);
        else
            unsetenv("TESSARIN_CALLER_DIR");
        EXPECT_EQ(Parse(c.args).status, OPTIONS_PLAY);
        EXPECT_STREQ(gameOptions.demoPath, c.path);
    }
}

// --help and --version (and -h and -V, as GNU programs take them) print on standard output and
// end with status 0, whatever else is given. The help names every option and every key.
TEST_F(OptionsTest, HelpAndVersionPrintOnStandardOutput)
{
    const Parsed help = Parse({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(help.out.rfind("Usage: tessarin [OPTION]...\n", 0), 0u) << help.out;
    // An option must begin a line after two blanks and be followed by a blank. A mention in the
    // middle of a sentence does not count, nor does a longer word that merely starts the same.
    for (const char *option : {"--window", "--fullscreen", "--scale N", "--scale auto", "--low-cpu",
                               "--nosound", "--nopad", "--record FILE", "--playdemo FILE",
                               "--timedemo FILE", "--config FILE", "--desktop",
                               "--print-settings", "-h, --help", "-V, --version"})
        EXPECT_NE(help.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    // The keys may stand anywhere in the text, so they are searched for without the line start.
    for (const char *key : {"Left", "Space", "1 to 5", "H pauses", "Esc", "Alt+Enter", "F11",
                            "F12", "Print Screen"})
        EXPECT_NE(help.out.find(key), std::string::npos) << key;
    // Walks the text line by line. next - at is the length without the newline, so a line from
    // position 0 with its newline at 80 has 80 characters and just passes.
    for (size_t at = 0, next; at < help.out.size(); at = next + 1) {
        next = help.out.find('\n', at);
        EXPECT_LE(next - at, 80u) << help.out.substr(at, next - at);
    }
    // The scale of 0 would be refused on its own, but --help comes before it and ends the parse
    // with success.
    EXPECT_EQ(Parse({"--window", "--help", "--scale", "0"}).status, 0);
    const Parsed shortHelp = Parse({"-h"});
    EXPECT_EQ(shortHelp.status, 0);
    EXPECT_EQ(shortHelp.out, help.out);

    const Parsed version = Parse({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out.rfind("tessarin 1.", 0), 0u) << version.out;
    // The first newline is also the last character, which proves exactly one line, properly ended.
    EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << version.out;
    const Parsed shortVersion = Parse({"-V"});
    EXPECT_EQ(shortVersion.status, 0);
    EXPECT_EQ(shortVersion.out, version.out);
}

// --nopad and the pad script hook; the hook drives pads, so it cannot go without them.
TEST_F(OptionsTest, PadOptionsAndTheirConflict)
{
    EXPECT_EQ(Parse({"--nopad", "--window"}).status, OPTIONS_PLAY);
    EXPECT_EQ(gameOptions.noPad, 1);
    EXPECT_STREQ(gameOptions.padScript, "");
    // This parse does not give --nopad, so noPad must fall back to 0 from the parse before.
    EXPECT_EQ(Parse({"--test-pad-script", "pad.fifo"}).status, OPTIONS_PLAY);
    EXPECT_EQ(gameOptions.noPad, 0);
    EXPECT_STREQ(gameOptions.padScript, "pad.fifo");
    // The same for the script name, which an empty command line must clear.
    EXPECT_EQ(Parse({}).status, OPTIONS_PLAY);
    EXPECT_STREQ(gameOptions.padScript, "");
    // Unlike the display and demo conflicts, the message here leads with the option that was given
    // first. An empty script name also has its own wording, different from the one for --record.
    const Refused cases[] = {
        {{"--test-pad-script", "p", "--nopad"},
         "tessarin: --test-pad-script cannot go with --nopad; try 'tessarin --help'\n"},
        {{"--test-pad-script="},
         "tessarin: bad file name for '--test-pad-script'; try 'tessarin --help'\n"},
        {{"--nopad=1"}, "tessarin: option '--nopad' takes no value; try 'tessarin --help'\n"},
    };
    for (const Refused &c : cases) {
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.status, OPTIONS_USAGE_ERROR);
        EXPECT_EQ(p.err, c.err);
    }
    // The hook works but must stay out of the help text.
    EXPECT_EQ(Parse({"--help"}).out.find("test-pad"), std::string::npos) << "a hook, not an option";
}

// Each parse starts afresh: getopt's position from the last parse must not skip arguments.
TEST_F(OptionsTest, RepeatedParsesStartAfresh)
{
    // Sets three fields away from their defaults; the checks at the end of the test look for
    // traces of them.
    EXPECT_EQ(Parse({"--window", "--scale", "3", "--nosound"}).status, OPTIONS_PLAY);
    // An early refusal leaves getopt's position wherever the fault was found, which is what the
    // next parse must not inherit.
    EXPECT_EQ(Parse({"--bogus"}).status, OPTIONS_USAGE_ERROR);
    // A parse left in the middle of a list of short options, then a fresh list.
    EXPECT_EQ(Parse({"-xy"}).status, OPTIONS_USAGE_ERROR);
    // The refusal of "-xy" comes at its first letter with the second unread. getopt keeps its
    // place inside such an argument between calls, and here that place lies in strings Parse has
    // already destroyed. This parse must start at its own first argument, or --low-cpu would be
    // missed or misread.
    const Parsed p = Parse({"--low-cpu"});
    EXPECT_EQ(p.status, OPTIONS_PLAY);
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(gameOptions.lowCpu, 1);
    // The scale of 3, the window and the muted sound all came from the first parse and must be
    // gone, while lowCpu shows that the new argument was read.
    EXPECT_EQ(gameOptions.scale, 1);
    EXPECT_EQ(gameOptions.displayMode, DISPLAY_AUTO);
    EXPECT_EQ(gameOptions.noSound, 0);
}

}   // namespace
