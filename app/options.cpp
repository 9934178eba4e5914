// SPDX-License-Identifier: MIT
// The command-line options: GNU long options, each wrong argument named on one line.
#include "app/options.h"

#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#ifndef TESSARIN_VERSION
#define TESSARIN_VERSION "unknown"
#endif

GameOptions gameOptions;

// Long-only options get values above every character, so that getopt's optopt tells a known
// option given a value it does not take ("--window=1") from an unknown short one ("-x").
enum OptionId {
    OPTION_WINDOW = 256,
    OPTION_FULLSCREEN,
    OPTION_SCALE,
    OPTION_LOW_CPU,
    OPTION_NOSOUND,
    OPTION_RECORD,
    OPTION_PLAYDEMO,
    OPTION_TIMEDEMO,
    OPTION_CONFIG,
    OPTION_DESKTOP,
    OPTION_PRINT_SETTINGS,
    OPTION_HELP,
    OPTION_VERSION,
    OPTION_NOPAD,
    OPTION_TEST_PAD_SCRIPT
};

static const struct option optionTable[] = {
    {"window", no_argument, nullptr, OPTION_WINDOW},                   // GFX_AUTODETECT_WINDOWED
    {"fullscreen", no_argument, nullptr, OPTION_FULLSCREEN},           // GFX_AUTODETECT_FULLSCREEN
    {"scale", required_argument, nullptr, OPTION_SCALE},               // 1 to 8, or auto
    {"low-cpu", no_argument, nullptr, OPTION_LOW_CPU},                 // sleep instead of spinning
    {"nosound", no_argument, nullptr, OPTION_NOSOUND},                 // no sound start
    {"record", required_argument, nullptr, OPTION_RECORD},             // DEMO_RECORD
    {"playdemo", required_argument, nullptr, OPTION_PLAYDEMO},         // DEMO_PLAY
    {"timedemo", required_argument, nullptr, OPTION_TIMEDEMO},         // DEMO_TIME
    {"config", required_argument, nullptr, OPTION_CONFIG},             // a settings file, here
    {"desktop", no_argument, nullptr, OPTION_DESKTOP},                 // the desktop entry's way
    {"print-settings", no_argument, nullptr, OPTION_PRINT_SETTINGS},   // a file, status 0
    {"help", no_argument, nullptr, OPTION_HELP},                       // usage, status 0
    {"version", no_argument, nullptr, OPTION_VERSION},                 // one line, status 0
    {"nopad", no_argument, nullptr, OPTION_NOPAD},                     // no SDL start
    {"test-pad-script", required_argument, nullptr, OPTION_TEST_PAD_SCRIPT},   // a test hook
    {nullptr, 0, nullptr, 0}};

static const char *const usageText =
    "Usage: tessarin [OPTION]...\n"
    "Fly a small ship through 73 rooms of aliens, droppers and fountains.\n"
    "\n"
    "  --window         play in a window\n"
    "  --fullscreen     play on the full screen\n"
    "  --scale N        show the picture N times larger, N from 1 to 8\n"
    "  --scale auto     the largest N that fits the desktop\n"
    "  --low-cpu        sleep while waiting instead of keeping a processor busy\n"
    "  --nosound        play without sound\n"
    "  --nopad          ignore game controllers\n"
    "  --record FILE    record every game played into FILE\n"
    "  --playdemo FILE  play back the games recorded in FILE\n"
    "  --timedemo FILE  play them back as fast as possible and report the speed\n"
    "  --config FILE    read settings from FILE; the options after it override them\n"
    "  --desktop        --window --scale auto --low-cpu, pause while unfocused, a key\n"
    "                   skips the title, and the settings in\n"
    "                   ~/.config/tessarin/tessarin.conf if it exists\n"
    "  --print-settings print the settings in force as a file for --config, and exit\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n"
    "\n"
    "Only one of --record, --playdemo and --timedemo can be given.\n"
    "With no options the game opens at 512x384, in a window or on the full screen\n"
    "as the graphics library chooses.\n"
    "\n"
    "Keys: Left, Right and Up fly; Space fires (held: the special weapon);\n"
    "1 to 5 select Rockets, Mines, the Shield, Bouncers, Homers; H pauses;\n"
    "Esc ends the game, and on the menu quits. Alt+Enter or F11 switches between\n"
    "a window and the full screen; F12 or Print Screen saves the picture in the\n"
    "Tessarin folder of your pictures folder.\n"
    "\n"
    "Game controllers, plugged in at any time:\n"
    "  D-pad or left stick  fly left or right; up (or B) climbs\n"
    "  A or right trigger   fire; hold for the selected special weapon\n"
    "  shoulders            next (right) or previous (left) weapon\n"
    "  Start                pause; on the menu, begin (as A)\n"
    "  Back                 end the game; on the menu, quit\n";

static const char *const HINT = "; try 'tessarin --help'";

// The display option typed on the command line: two that disagree are a mistake, wherever they
// stand, while either overrides what a file or --desktop set before it.
static int displayTyped;
static int printSettings;
static int configGiven;

int OptionsReset()
{
    gameOptions = GameOptions{};
    gameOptions.demoMode = DEMO_NONE;
    SettingsDefaults(&gameOptions);
    return 0;
}

// The default keys and pad inputs are constant data, in place before any initialiser runs.
[[maybe_unused]] static const int optionsStart = OptionsReset();

static int UsageError(FILE *err, const char *what, const char *name)
{
    fprintf(err, "tessarin: %s '%s'%s\n", what, name, HINT);
    return OPTIONS_USAGE_ERROR;
}

static const char *OptionName(int id)
{
    for (const struct option *o = optionTable; o->name; o++)
        if (o->val == id)
            return o->name;
    return "?";
}

// "1" to "8" or "auto"; nothing else, not even a sign, a space or a leading zero.
static int ScaleParse(const char *text)
{
    if (strcmp(text, "auto") == 0)
        return SCALE_AUTO;
    if (text[0] >= '1' && text[0] <= '0' + SCALE_MAX && text[1] == 0)
        return text[0] - '0';
    return -1;
}

// The launcher runs the game from its data folder; a relative file the player named belongs to
// the folder the player was in, which the launcher passes in TESSARIN_CALLER_DIR.
static int CallerPathJoin(const char *path, char *joined)
{
    const char *caller = getenv("TESSARIN_CALLER_DIR");
    const bool join = path[0] != '/' && caller && caller[0] == '/';
    size_t callerLength = join ? strlen(caller) : 0;
    while (callerLength > 1 && caller[callerLength - 1] == '/')
        callerLength--;
    const bool slash = join && caller[callerLength - 1] != '/';
    const size_t length = callerLength + (slash ? 1 : 0) + strlen(path);
    if (length >= OPTIONS_PATH_MAX)
        return -1;
    const int written =
        snprintf(joined, OPTIONS_PATH_MAX, "%.*s%s%s", static_cast<int>(callerLength),
                 join ? caller : "", slash ? "/" : "", path);
    return written >= 0 && written < OPTIONS_PATH_MAX ? 0 : -1;
}

static int DemoOptionTake(int id, FILE *err)
{
    static_assert(OPTION_TIMEDEMO - OPTION_RECORD == DEMO_TIME - DEMO_RECORD, "same order");
    const int mode = DEMO_RECORD + (id - OPTION_RECORD);
    if (gameOptions.demoMode != DEMO_NONE && gameOptions.demoMode != mode) {
        fprintf(err, "tessarin: --%s cannot go with --%s%s\n", OptionName(id),
                OptionName(OPTION_RECORD + (gameOptions.demoMode - DEMO_RECORD)), HINT);
        return OPTIONS_USAGE_ERROR;
    }
    if (optarg[0] == 0) {
        fprintf(err, "tessarin: option '--%s' needs a file name%s\n", OptionName(id), HINT);
        return OPTIONS_USAGE_ERROR;
    }
    if (CallerPathJoin(optarg, gameOptions.demoPath) != 0) {
        fprintf(err, "tessarin: file name too long for '--%s'%s\n", OptionName(id), HINT);
        return OPTIONS_USAGE_ERROR;
    }
    gameOptions.demoMode = mode;
    return OPTIONS_PLAY;
}

// A test hook, so not in the usage text: the file is taken as given, relative to where the game runs.
static int PadScriptOptionTake(FILE *err)
{
    if (optarg[0] == 0 || strlen(optarg) >= OPTIONS_PATH_MAX) {
        fprintf(err, "tessarin: bad file name for '--test-pad-script'%s\n", HINT);
        return OPTIONS_USAGE_ERROR;
    }
    snprintf(gameOptions.padScript, OPTIONS_PATH_MAX, "%s", optarg);
    return OPTIONS_PLAY;
}

static int DisplayOptionTake(int id, FILE *err)
{
    const int mode = id == OPTION_WINDOW ? DISPLAY_WINDOW : DISPLAY_FULLSCREEN;
    if (displayTyped != DISPLAY_AUTO && displayTyped != mode) {
        fprintf(err, "tessarin: --%s cannot go with --%s%s\n", OptionName(id),
                OptionName(id == OPTION_WINDOW ? OPTION_FULLSCREEN : OPTION_WINDOW), HINT);
        return OPTIONS_USAGE_ERROR;
    }
    displayTyped = mode;
    gameOptions.displayMode = mode;
    return OPTIONS_PLAY;
}

// The file's settings over those in force: the file is read whole before any of it applies.
static int SettingsFileTake(const char *path, FILE *err)
{
    Settings read = gameOptions;
    const int failure = SettingsFileRead(path, &read, err);
    if (failure == 0)
        static_cast<Settings &>(gameOptions) = read;
    return failure;
}

// A file the player named must be there: without it the game would not be the one asked for.
static int ConfigOptionTake(FILE *err)
{
    char path[OPTIONS_PATH_MAX];
    if (optarg[0] == 0) {
        fprintf(err, "tessarin: option '--config' needs a file name%s\n", HINT);
        return OPTIONS_USAGE_ERROR;
    }
    if (CallerPathJoin(optarg, path) != 0) {
        fprintf(err, "tessarin: file name too long for '--config'%s\n", HINT);
        return OPTIONS_USAGE_ERROR;
    }
    const int failure = SettingsFileTake(path, err);
    if (failure != 0) {
        fprintf(err, "tessarin: cannot read %s: %s\n", path, strerror(failure));
        return OPTIONS_USAGE_ERROR;
    }
    gameOptions.settingsRead = 1;
    configGiven = 1;
    return OPTIONS_PLAY;
}

// The user's file is optional: without one, --desktop's own defaults stand, silently; one that is
// there but cannot be read is said and passed over, since the desktop shows no error.
static int DesktopOptionTake(FILE *err)
{
    gameOptions.displayMode = DISPLAY_WINDOW;
    gameOptions.scale = SCALE_AUTO;
    gameOptions.lowCpu = 1;
    gameOptions.pauseUnfocused = 1;
    gameOptions.desktop = 1;
    gameOptions.settingsRead = 1;
    char path[OPTIONS_PATH_MAX];
    if (SettingsUserPath(path, sizeof path) != 0)
        return OPTIONS_PLAY;
    snprintf(gameOptions.settingsPath, sizeof gameOptions.settingsPath, "%s", path);
    const int failure = SettingsFileTake(path, err);
    if (failure != 0 && failure != ENOENT && failure != ENOTDIR)
        fprintf(err, "tessarin: cannot read %s: %s; its settings are not used\n", path,
                strerror(failure));
    return OPTIONS_PLAY;
}

// What getopt refused: the argument as the player typed it, up to any "=value".
static int RefusedReport(int c, char **argv, FILE *err)
{
    const char *typed = argv[optind - 1];
    const char *equals = strchr(typed, '=');
    const int shown = equals ? static_cast<int>(equals - typed) : static_cast<int>(strlen(typed));
    if (c == ':') {
        fprintf(err, "tessarin: option '--%s' needs a value%s\n", OptionName(optopt), HINT);
    } else if (optopt >= OPTION_WINDOW) {
        fprintf(err, "tessarin: option '--%s' takes no value%s\n", OptionName(optopt), HINT);
    } else if (optopt != 0) {
        fprintf(err, "tessarin: unknown option '-%c'%s\n", optopt, HINT);
    } else {
        fprintf(err, "tessarin: unknown option '%.*s'%s\n", shown, typed, HINT);
    }
    return OPTIONS_USAGE_ERROR;
}

static int OptionTake(int c, char **argv, FILE *out, FILE *err)
{
    switch (c) {
    case OPTION_WINDOW:
    case OPTION_FULLSCREEN:
        return DisplayOptionTake(c, err);
    case OPTION_SCALE: {
        const int scale = ScaleParse(optarg);
        if (scale < 0) {
            fprintf(err, "tessarin: bad value '%s' for --scale (1 to %d or auto)%s\n", optarg,
                    SCALE_MAX, HINT);
            return OPTIONS_USAGE_ERROR;
        }
        gameOptions.scale = scale;
        return OPTIONS_PLAY;
    }
    case OPTION_LOW_CPU:
        gameOptions.lowCpu = 1;
        return OPTIONS_PLAY;
    case OPTION_NOSOUND:
        gameOptions.noSound = 1;
        return OPTIONS_PLAY;
    case OPTION_RECORD:
    case OPTION_PLAYDEMO:
    case OPTION_TIMEDEMO:
        return DemoOptionTake(c, err);
    case OPTION_CONFIG:
        return ConfigOptionTake(err);
    case OPTION_DESKTOP:
        return DesktopOptionTake(err);
    case OPTION_PRINT_SETTINGS:
        printSettings = 1;
        return OPTIONS_PLAY;
    case 'h':
    case OPTION_HELP:
        fputs(usageText, out);
        return 0;
    case 'V':
    case OPTION_VERSION:
        fprintf(out, "tessarin %s\n", TESSARIN_VERSION);
        return 0;
    case OPTION_NOPAD:
        gameOptions.noPad = 1;
        return OPTIONS_PLAY;
    case OPTION_TEST_PAD_SCRIPT:
        return PadScriptOptionTake(err);
    default:
        return RefusedReport(c, argv, err);
    }
}

int OptionsParse(int argc, char **argv, FILE *out, FILE *err)
{
    OptionsReset();
    displayTyped = DISPLAY_AUTO;
    printSettings = 0;
    configGiven = 0;
    optind = 0;   // glibc: 0 starts a fresh scan, forgetting any earlier one
    opterr = 0;   // the messages are ours, one line each
    for (;;) {
        // A leading ':' makes getopt report a missing value as ':' rather than '?'.
        const int c = getopt_long(argc, argv, ":hV", optionTable, nullptr);
        if (c == -1)
            break;
        const int status = OptionTake(c, argv, out, err);
        if (status != OPTIONS_PLAY)
            return status;
    }
    if (optind < argc)
        return UsageError(err, "unexpected argument", argv[optind]);
    if (gameOptions.noPad && gameOptions.padScript[0]) {
        fprintf(err, "tessarin: --test-pad-script cannot go with --nopad%s\n", HINT);
        return OPTIONS_USAGE_ERROR;
    }
    // A run with a file of its own writes none, not even the user's.
    if (configGiven)
        gameOptions.settingsPath[0] = 0;
    if (printSettings) {
        SettingsPrint(&gameOptions, out);
        return 0;
    }
    return OPTIONS_PLAY;
}

// ---- Standard output ----

// A stdio stream forgets why a write failed once it drops the buffer it could not write, so the
// program's standard output goes through one that keeps the reason of the first failure.
static int outputFailure;
static FILE *outputBefore;

static ssize_t OutputWrite(void *, const char *data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(STDOUT_FILENO, data + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (!outputFailure)
                outputFailure = n < 0 ? errno : EIO;
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
    }
    return static_cast<ssize_t>(size);
}

int OptionsOutputOpen()
{
    // A reader that closed the pipe makes the writes fail instead of ending the program, which
    // may be recording a game.
    signal(SIGPIPE, SIG_IGN);
    outputFailure = 0;
    FILE *out = fopencookie(nullptr, "w", {nullptr, OutputWrite, nullptr, nullptr});
    if (!out)
        return -1;
    if (isatty(STDOUT_FILENO))
        setvbuf(out, nullptr, _IOLBF, BUFSIZ);
    outputBefore = stdout;
    stdout = out;
    return 0;
}

int OptionsOutputClose(int status)
{
    if (outputBefore) {
        fclose(stdout);
        stdout = outputBefore;
        outputBefore = nullptr;
    } else if (fflush(stdout) != 0 && !outputFailure) {
        outputFailure = errno ? errno : EIO;
    }
    // A reader that stopped reading early (tessarin --help | head -n 1) asked for no more.
    if (outputFailure == 0 || outputFailure == EPIPE)
        return status;
    fprintf(stderr, "tessarin: write error: %s\n", strerror(outputFailure));
    return status != 0 ? status : 1;
}
