// Demos: the tables a demo lives in, its text reader and writer, and the step gates that record a
// game from the keyboard or play one back through the real loop.
#include "shell/demo.h"

#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/game.h"
#include "shell/player.h"
#include "weapons/explosion.h"
#include "weapons/trail.h"
#include "weapons/weapon.h"

static_assert(DEMO_CONTROLS_MASK == (((1u << CONTROL_COUNT) - 1) & ~(1u << CONTROL_PAUSE)),
              "a demo step holds every control but the pause");
// The longest run line ("4320000 LRUFQ12345\n") times the run cap, with room for the game lines.
static_assert(DEMO_RUN_MAX * 20L + DEMO_GAME_MAX * 20L + 64 < DEMO_FILE_MAX,
              "every demo the recorder writes is one the reader takes");

unsigned demoSeed;
int demoGameCount;
DemoGame demoGames[DEMO_GAME_MAX];
int demoRunCount;
DemoRun demoRuns[DEMO_RUN_MAX];
DemoOutcome demoOutcomes[DEMO_GAME_MAX];

static const char DEMO_MAGIC[] = "tessarin-demo";

int DemoClear(unsigned seed)
{
    demoSeed = seed;
    demoGameCount = 0;
    demoRunCount = 0;
    return 0;
}

int DemoGameBegin()
{
    if (demoGameCount >= DEMO_GAME_MAX)
        return -1;
    demoGames[demoGameCount++] = DemoGame{demoRunCount, 0, 0};
    return 0;
}

int DemoStepAppend(unsigned controls)
{
    if (demoGameCount == 0)
        return -1;
    DemoGame &g = demoGames[demoGameCount - 1];
    if (g.steps >= DEMO_STEP_MAX)
        return -1;
    controls &= DEMO_CONTROLS_MASK;
    if (g.runCount > 0 && demoRuns[demoRunCount - 1].controls == controls) {
        demoRuns[demoRunCount - 1].steps++;
    } else {
        if (demoRunCount >= DEMO_RUN_MAX)
            return -1;
        demoRuns[demoRunCount++] = DemoRun{1, controls};
        g.runCount++;
    }
    g.steps++;
    return 0;
}

// ---- Reader ----

namespace {

// One line split into at most three fields; `extra` is set when a fourth one follows.
struct DemoLine {
    const char *field[3];
    size_t fieldLength[3];
    int fieldCount;
    int extra;
};

struct DemoReader {
    const char *name;
    char *error;
    size_t errorSize;
    int line;
    int runSteps;   // steps the runs of the latest game hold so far
};

}   // namespace

static int DemoFail(DemoReader &r, int withLine, const char *format, ...)
{
    char reason[DEMO_ERROR_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(reason, sizeof reason, format, args);
    va_end(args);
    if (withLine)
        snprintf(r.error, r.errorSize, "%s: line %d: %s", r.name, r.line, reason);
    else
        snprintf(r.error, r.errorSize, "%s: %s", r.name, reason);
    DemoClear(0);
    return -1;
}

static int DemoSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

static DemoLine DemoLineSplit(const char *text, size_t length)
{
    DemoLine l{};
    size_t i = 0;
    for (;;) {
        while (i < length && DemoSpace(text[i]))
            i++;
        if (i == length)
            return l;
        if (l.fieldCount == 3) {
            l.extra = 1;
            return l;
        }
        const size_t start = i;
        while (i < length && !DemoSpace(text[i]))
            i++;
        l.field[l.fieldCount] = text + start;
        l.fieldLength[l.fieldCount] = i - start;
        l.fieldCount++;
    }
}

static int DemoFieldIs(const DemoLine &l, int f, const char *word)
{
    return f < l.fieldCount && l.fieldLength[f] == strlen(word) &&
           memcmp(l.field[f], word, l.fieldLength[f]) == 0;
}

// A decimal number of digits only. Returns 0, -1 for no number, 1 for one above `max` (however
// many digits it has: the value stops growing once it passes `max`).
static int DemoNumber(const char *text, size_t length, uint64_t max, uint64_t *value)
{
    if (length == 0)
        return -1;
    uint64_t v = 0;
    for (size_t i = 0; i < length; i++) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        if (v <= max)
            v = v * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    *value = v;
    return v > max ? 1 : 0;
}

static int DemoControlBit(char letter)
{
    for (int c = 0; c < CONTROL_COUNT; c++)
        if (demoControlLetters[c] && demoControlLetters[c] == letter)
            return c;
    return -1;
}

// "-" for none, or the letters of the held controls, each at most once.
static int DemoControlsRead(DemoReader &r, const char *text, size_t length, unsigned *controls)
{
    *controls = 0;
    if (length == 1 && text[0] == '-')
        return 0;
    for (size_t i = 0; i < length; i++) {
        const int c = DemoControlBit(text[i]);
        if (c < 0)
            return DemoFail(r, 1, "unknown control '%c' (the controls are L R U F Q 1 2 3 4 5, "
                                  "or - for none)",
                            text[i] >= ' ' && text[i] <= '~' ? text[i] : '?');
        if (*controls & 1u << c)
            return DemoFail(r, 1, "control '%c' given twice", text[i]);
        *controls |= 1u << c;
    }
    return 0;
}

static int DemoHeaderRead(DemoReader &r, const DemoLine &l)
{
    uint64_t version = 0;
    if (!DemoFieldIs(l, 0, DEMO_MAGIC) || l.fieldCount != 2 || l.extra ||
        DemoNumber(l.field[1], l.fieldLength[1], 999999, &version) < 0)
        return DemoFail(r, 0, "not a Tessarin demo (the first line is not \"%s %d\")", DEMO_MAGIC,
                        DEMO_VERSION);
    if (version != DEMO_VERSION)
        return DemoFail(r, 0, "demo format version %.*s is not known (this game reads version %d)",
                        static_cast<int>(l.fieldLength[1] > 20 ? 20 : l.fieldLength[1]),
                        l.field[1], DEMO_VERSION);
    return 0;
}

static int DemoSeedRead(DemoReader &r, const DemoLine &l)
{
    uint64_t seed = 0;
    if (!DemoFieldIs(l, 0, "seed") || l.fieldCount != 2 || l.extra)
        return DemoFail(r, 1, "expected \"seed N\"");
    const int got = DemoNumber(l.field[1], l.fieldLength[1], UINT32_MAX, &seed);
    if (got < 0)
        return DemoFail(r, 1, "expected \"seed N\"");
    if (got > 0)
        return DemoFail(r, 1, "the seed is out of range (0 to %" PRIu32 ")", UINT32_MAX);
    demoSeed = static_cast<unsigned>(seed);
    return 0;
}

// A game must hold all the steps it announced before the next game or the end begins.
static int DemoGameComplete(DemoReader &r)
{
    if (demoGameCount == 0)
        return 0;
    const DemoGame &g = demoGames[demoGameCount - 1];
    if (r.runSteps < g.steps)
        return DemoFail(r, 1, "game %d has runs for only %d of its %d steps", demoGameCount,
                        r.runSteps, g.steps);
    return 0;
}

static int DemoGameRead(DemoReader &r, const DemoLine &l)
{
    uint64_t steps = 0;
    const int got = l.fieldCount == 2 && !l.extra
                        ? DemoNumber(l.field[1], l.fieldLength[1], DEMO_STEP_MAX, &steps)
                        : -1;
    if (got < 0)
        return DemoFail(r, 1, "expected \"game STEPS\"");
    if (got > 0)
        return DemoFail(r, 1, "a game of more steps than a demo may hold (%d)", DEMO_STEP_MAX);
    if (DemoGameComplete(r) != 0)
        return -1;
    if (demoGameCount >= DEMO_GAME_MAX)
        return DemoFail(r, 1, "more games than a demo may hold (%d)", DEMO_GAME_MAX);
    demoGames[demoGameCount++] = DemoGame{demoRunCount, 0, static_cast<int>(steps)};
    r.runSteps = 0;
    return 0;
}

static int DemoRunRead(DemoReader &r, const DemoLine &l)
{
    uint64_t steps = 0;
    const int got = l.fieldCount == 2 && !l.extra
                        ? DemoNumber(l.field[0], l.fieldLength[0], DEMO_STEP_MAX, &steps)
                        : -1;
    if (got < 0)
        return DemoFail(r, 1, "expected \"game STEPS\", a run \"STEPS CONTROLS\" or \"end\"");
    if (demoGameCount == 0)
        return DemoFail(r, 1, "a run before the first game");
    if (got > 0)
        return DemoFail(r, 1, "a run of more steps than a demo may hold (%d)", DEMO_STEP_MAX);
    if (steps == 0)
        return DemoFail(r, 1, "a run of no steps");
    unsigned controls = 0;
    if (DemoControlsRead(r, l.field[1], l.fieldLength[1], &controls) != 0)
        return -1;
    DemoGame &g = demoGames[demoGameCount - 1];
    if (static_cast<uint64_t>(r.runSteps) + steps > static_cast<uint64_t>(g.steps))
        return DemoFail(r, 1, "game %d has runs for more than its %d steps", demoGameCount,
                        g.steps);
    if (demoRunCount >= DEMO_RUN_MAX)
        return DemoFail(r, 1, "more runs than a demo may hold (%d)", DEMO_RUN_MAX);
    demoRuns[demoRunCount++] = DemoRun{static_cast<int>(steps), controls};
    g.runCount++;
    r.runSteps += static_cast<int>(steps);
    return 0;
}

// Blank lines and comments are passed over after the header.
static int DemoLineSkipped(const DemoLine &l)
{
    return l.fieldCount == 0 || l.field[0][0] == '#';
}

// A NUL or other control byte means the file is no text at all, wherever it appears.
static int DemoLineText(const char *text, size_t length)
{
    for (size_t i = 0; i < length; i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < ' ' && c != '\t' && c != '\r')
            return 0;
        if (c == 127)
            return 0;
    }
    return 1;
}

// After "end" only blank lines and comments may follow.
static int DemoLineRead(DemoReader &r, const DemoLine &l, int *ended)
{
    if (*ended)
        return DemoLineSkipped(l) ? 0 : DemoFail(r, 1, "text after \"end\"");
    if (r.line == 1)
        return DemoHeaderRead(r, l);
    if (r.line == 2)
        return DemoSeedRead(r, l);
    if (DemoLineSkipped(l))
        return 0;
    if (DemoFieldIs(l, 0, "game"))
        return DemoGameRead(r, l);
    if (DemoFieldIs(l, 0, "end")) {
        if (l.fieldCount != 1 || l.extra)
            return DemoFail(r, 1, "expected \"end\" alone");
        if (DemoGameComplete(r) != 0)
            return -1;
        *ended = 1;
        return 0;
    }
    return DemoRunRead(r, l);
}

int DemoParse(const char *text, size_t length, const char *name, char *error, size_t errorSize)
{
    DemoReader r{name, error, errorSize, 0, 0};
    DemoClear(0);
    if (length == 0)
        return DemoFail(r, 0, "empty file, not a Tessarin demo");
    int ended = 0;
    size_t at = 0;
    while (at < length) {
        const char *lineEnd = static_cast<const char *>(memchr(text + at, '\n', length - at));
        const size_t lineLength = lineEnd ? static_cast<size_t>(lineEnd - (text + at)) : length - at;
        r.line++;
        if (!DemoLineText(text + at, lineLength))
            return r.line == 1 ? DemoFail(r, 0, "not a Tessarin demo (the first line is not "
                                                "\"%s %d\")", DEMO_MAGIC, DEMO_VERSION)
                               : DemoFail(r, 1, "not text (a control byte)");
        if (DemoLineRead(r, DemoLineSplit(text + at, lineLength), &ended) != 0)
            return -1;
        at += lineLength + 1;
    }
    if (ended)
        return 0;
    if (r.line < 2)
        return DemoFail(r, 0, "truncated: no seed line");
    if (demoGameCount > 0 && r.runSteps < demoGames[demoGameCount - 1].steps)
        return DemoFail(r, 0, "truncated: game %d ends after %d of its %d steps", demoGameCount,
                        r.runSteps, demoGames[demoGameCount - 1].steps);
    return DemoFail(r, 0, "truncated: no \"end\" line after the last game");
}

int DemoLoad(const char *path, char *error, size_t errorSize)
{
    DemoClear(0);
    FILE *file = fopen(path, "rb");
    if (!file) {
        snprintf(error, errorSize, "%s: cannot open: %s", path, strerror(errno));
        return -1;
    }
    // One byte past the cap tells a file that is too large from one that just fits.
    char *text = static_cast<char *>(malloc(DEMO_FILE_MAX + 1));
    if (!text) {
        fclose(file);
        snprintf(error, errorSize, "%s: cannot read: out of memory", path);
        return -1;
    }
    const size_t got = fread(text, 1, DEMO_FILE_MAX + 1, file);
    const int failed = ferror(file);
    const int failure = errno;
    fclose(file);
    int result;
    if (failed) {
        snprintf(error, errorSize, "%s: cannot read: %s", path, strerror(failure));
        result = -1;
    } else if (got > static_cast<size_t>(DEMO_FILE_MAX)) {
        snprintf(error, errorSize, "%s: larger than a demo may be (%ld bytes)", path,
                 DEMO_FILE_MAX);
        result = -1;
    } else {
        result = DemoParse(text, got, path, error, errorSize);
    }
    free(text);
    return result;
}

// ---- Writer ----

int DemoWriteHeader(FILE *out, unsigned seed)
{
    return fprintf(out, "%s %d\nseed %u\n", DEMO_MAGIC, DEMO_VERSION, seed) < 0 ? -1 : 0;
}

static int DemoRunWrite(FILE *out, const DemoRun &run)
{
    char letters[CONTROL_COUNT + 1];
    int n = 0;
    for (int c = 0; c < CONTROL_COUNT; c++)
        if (run.controls & 1u << c && demoControlLetters[c])
            letters[n++] = demoControlLetters[c];
    if (n == 0)
        letters[n++] = '-';
    letters[n] = 0;
    return fprintf(out, "%d %s\n", run.steps, letters) < 0 ? -1 : 0;
}

int DemoWriteGame(FILE *out, int game)
{
    if (game < 0 || game >= demoGameCount)
        return -1;
    const DemoGame &g = demoGames[game];
    if (fprintf(out, "game %d\n", g.steps) < 0)
        return -1;
    for (int i = 0; i < g.runCount; i++)
        if (DemoRunWrite(out, demoRuns[g.firstRun + i]) != 0)
            return -1;
    return 0;
}

int DemoWriteEnd(FILE *out)
{
    return fprintf(out, "end\n") < 0 ? -1 : 0;
}

int DemoWrite(FILE *out)
{
    if (DemoWriteHeader(out, demoSeed) != 0)
        return -1;
    for (int g = 0; g < demoGameCount; g++)
        if (DemoWriteGame(out, g) != 0)
            return -1;
    return DemoWriteEnd(out);
}

// ---- Outcome and the controls a step reads ----

int DemoLeftoversClear()
{
    bulletToggle = 0;
    explosionTick = 0;
    for (Trail &t : trails)
        t.head = 0;
    return 0;
}

static unsigned stepControls;

int DemoControlsApply(unsigned controls)
{
    stepControls = controls & DEMO_CONTROLS_MASK;
    keyControlsSource = &stepControls;
    return 0;
}

int DemoControlsRelease()
{
    keyControlsSource = nullptr;
    return 0;
}

int DemoOutcomeTake(int steps, DemoOutcome *outcome)
{
    outcome->steps = steps;
    outcome->room = roomIndex;
    DigestTables(outcome->tables);
    outcome->state = DigestCombine(outcome->tables);
    return 0;
}

int DemoLinePrint(const DemoOutcome *outcome)
{
    printf("demo: %d steps, state %016" PRIX64 "\n", outcome->steps, outcome->state);
    fflush(stdout);
    return 0;
}

// ---- Recording ----

static char recordPath[4096];
static char recordTemp[4096 + 8];
static FILE *recordFile;
static int recordWriteFailure;   // errno of the first write that failed; the close reports it
static int recordCapNoted;
static int recordSteps;

static const int recordSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGABRT};
static struct sigaction recordSignalsBefore[sizeof recordSignals / sizeof recordSignals[0]];

// A kill or a crash leaves the file it was to replace alone; the half-written one goes. The
// handler that was there before (the library's, which shuts the display down) runs next, then the
// signal's default action ends the process as the signal would have.
static void DemoRecordSignal(int sig)
{
    if (recordTemp[0])
        unlink(recordTemp);
    recordTemp[0] = 0;
    for (size_t i = 0; i < sizeof recordSignals / sizeof recordSignals[0]; i++) {
        const struct sigaction &before = recordSignalsBefore[i];
        if (recordSignals[i] == sig && !(before.sa_flags & SA_SIGINFO) &&
            before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN &&
            before.sa_handler != DemoRecordSignal)
            before.sa_handler(sig);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

static void DemoRecordExit()
{
    if (recordTemp[0])
        unlink(recordTemp);
    recordTemp[0] = 0;
}

// Called again once the library is up, since it installs handlers of its own at start-up.
static void DemoRecordSignalsCatch()
{
    for (size_t i = 0; i < sizeof recordSignals / sizeof recordSignals[0]; i++) {
        struct sigaction now;
        sigaction(recordSignals[i], nullptr, &now);
        if (now.sa_handler == DemoRecordSignal)
            continue;
        recordSignalsBefore[i] = now;
        struct sigaction catcher {};
        catcher.sa_handler = DemoRecordSignal;
        sigemptyset(&catcher.sa_mask);
        sigaction(recordSignals[i], &catcher, nullptr);
    }
}

// The reason a stream write just failed; a stream may fail without saying why.
static int DemoRecordErrno()
{
    return errno ? errno : EIO;
}

static int DemoRecordFail(char *error, size_t errorSize, const char *what, int failure)
{
    snprintf(error, errorSize, "%s: cannot record: %s%s", recordPath, what, strerror(failure));
    return -1;
}

// The file must be one we can replace: writable if it is there already, and a plain file. The
// rename at the end would put a file in the place of a device or a pipe (as root, /dev/null).
static int DemoRecordTargetCheck(char *error, size_t errorSize)
{
    struct stat st;
    if (stat(recordPath, &st) != 0)
        return errno == ENOENT ? 0 : DemoRecordFail(error, errorSize, "", errno);
    if (S_ISDIR(st.st_mode))
        return DemoRecordFail(error, errorSize, "", EISDIR);
    if (!S_ISREG(st.st_mode)) {
        snprintf(error, errorSize, "%s: cannot record: not a regular file", recordPath);
        return -1;
    }
    if (access(recordPath, W_OK) != 0)
        return DemoRecordFail(error, errorSize, "", errno);
    return 0;
}

int DemoRecordOpen(const char *path, unsigned seed, char *error, size_t errorSize)
{
    if (strlen(path) == 0 || strlen(path) >= sizeof recordPath) {
        snprintf(error, errorSize, "%.64s: cannot record: %s", path,
                 strlen(path) == 0 ? "no file name" : strerror(ENAMETOOLONG));
        return -1;
    }
    snprintf(recordPath, sizeof recordPath, "%s", path);
    if (DemoRecordTargetCheck(error, errorSize) != 0)
        return -1;
    // Beside the file, so that the rename at the end stays within one file system.
    char temp[sizeof recordTemp];
    snprintf(temp, sizeof temp, "%s.XXXXXX", recordPath);
    const int fd = mkstemp(temp);
    if (fd < 0)
        return DemoRecordFail(error, errorSize, "", errno);
    // mkstemp makes the file private; a demo is as readable as any file the user creates.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    recordFile = fdopen(fd, "w");
    if (!recordFile) {
        const int failure = errno;
        close(fd);
        unlink(temp);
        return DemoRecordFail(error, errorSize, "", failure);
    }
    memcpy(recordTemp, temp, sizeof recordTemp);
    static int exitHooked;
    if (!exitHooked && atexit(DemoRecordExit) == 0)
        exitHooked = 1;
    DemoRecordSignalsCatch();
    DemoClear(seed);
    DemoLeftoversClear();
    recordWriteFailure = DemoWriteHeader(recordFile, seed) != 0 ? DemoRecordErrno() : 0;
    recordCapNoted = 0;
    return 0;
}

static void DemoRecordCapNote(const char *what)
{
    if (recordCapNoted)
        return;
    recordCapNoted = 1;
    fprintf(stderr, "tessarin: %s: the demo is full (%s); the rest is not recorded\n", recordPath,
            what);
}

// A recording step holds what the keyboard holds at its start, all through the step, and keeps it.
static int DemoRecordGate(int due, int, int *)
{
    if (!due)
        return 0;
    unsigned controls = 0;
    for (int c = 0; c < CONTROL_COUNT; c++)
        if (c != CONTROL_PAUSE && KeyboardDown(c))
            controls |= 1u << c;
    DemoControlsApply(controls);
    recordSteps++;
    if (DemoStepAppend(controls) != 0)
        DemoRecordCapNote(demoRunCount >= DEMO_RUN_MAX ? "too many runs" : "too long a game");
    return 1;
}

int DemoRecordGame()
{
    const int recorded = recordFile && DemoGameBegin() == 0;
    if (recordFile && !recorded)
        DemoRecordCapNote("too many games");
    recordSteps = 0;
    if (recorded) {
        DemoRecordSignalsCatch();
        gameStepGate = DemoRecordGate;
    }
    GamePlay();
    gameStepGate = nullptr;
    DemoControlsRelease();
    if (!recorded)
        return 0;
    if ((DemoWriteGame(recordFile, demoGameCount - 1) != 0 || fflush(recordFile) != 0) &&
        !recordWriteFailure)
        recordWriteFailure = DemoRecordErrno();
    DemoOutcome &outcome = demoOutcomes[demoGameCount - 1];
    DemoOutcomeTake(recordSteps, &outcome);
    DemoLinePrint(&outcome);
    return 0;
}

int DemoRecordClose(char *error, size_t errorSize)
{
    if (!recordFile)
        return 0;
    // By now errno is whatever the menu and the display left; a game lost on the way is told
    // by the reason it was lost.
    int failure = recordWriteFailure;
    if ((DemoWriteEnd(recordFile) != 0 || fflush(recordFile) != 0) && !failure)
        failure = DemoRecordErrno();
    if (fsync(fileno(recordFile)) != 0 && !failure && errno != EINVAL)
        failure = errno;
    if (fclose(recordFile) != 0 && !failure)
        failure = errno;
    recordFile = nullptr;
    if (!failure && rename(recordTemp, recordPath) != 0)
        failure = errno;
    if (failure)
        unlink(recordTemp);
    recordTemp[0] = 0;
    return failure ? DemoRecordFail(error, errorSize, "", failure) : 0;
}

// ---- Playback ----

static const DemoGame *playGame;
static int playRun;
static int playRunStep;
static int playSteps;
static int playPace;
static int playStopped;

// The recorded steps are run, all of them and no more, whatever the recorded quit key did: a
// game's last steps may have come after the quit was seen. Esc on the keyboard stops at once.
static int DemoPlayGate(int due, int stepRan, int *quitRequested)
{
    if (KeyboardDown(CONTROL_QUIT)) {
        playStopped = 1;
        *quitRequested = 1;
        return 0;
    }
    if (playSteps >= playGame->steps) {
        *quitRequested = 1;
        return 0;
    }
    if (playPace == DEMO_NO_WAIT)
        due = !stepRan;
    if (!due)
        return 0;
    const DemoRun &run = demoRuns[playGame->firstRun + playRun];
    DemoControlsApply(run.controls & ~(1u << CONTROL_QUIT));
    if (++playRunStep == run.steps) {
        playRun++;
        playRunStep = 0;
    }
    playSteps++;
    return 1;
}

static double DemoSecondsNow()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

int DemoPlayGame(int game, int pace, DemoOutcome *outcome)
{
    if (game < 0 || game >= demoGameCount)
        return -1;
    playGame = &demoGames[game];
    playRun = playRunStep = playSteps = 0;
    playPace = pace;
    playStopped = 0;
    gameStepGate = DemoPlayGate;
    const double start = DemoSecondsNow();
    GamePlay();
    const double seconds = DemoSecondsNow() - start;
    gameStepGate = nullptr;
    DemoControlsRelease();
    if (pace == DEMO_NO_WAIT)
        printf("timedemo: %d steps in %.3f seconds: %.0f steps per second\n", playSteps, seconds,
               seconds > 0 ? playSteps / seconds : 0.0);
    DemoOutcomeTake(playSteps, outcome);
    DemoLinePrint(outcome);
    if (playStopped)
        fprintf(stderr, "tessarin: demo stopped by Esc in game %d after %d of its %d steps\n",
                game + 1, playSteps, playGame->steps);
    return playStopped;
}

int DemoPlayAll(int pace)
{
    DemoLeftoversClear();
    srand(demoSeed);
    for (int g = 0; g < demoGameCount; g++)
        if (DemoPlayGame(g, pace, &demoOutcomes[g]) != 0)
            return 1;
    return 0;
}
