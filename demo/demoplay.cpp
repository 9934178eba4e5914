// Demos through the real loop: the step gates that record a game from the keyboard or play one
// back, and the outcome a played game comes to.
#include "demo/demoplay.h"

#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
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

DemoOutcome demoOutcomes[DEMO_GAME_MAX];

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
static int recordWriteFailed;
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
    recordWriteFailed = DemoWriteHeader(recordFile, seed) != 0;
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

// A recording step holds what the keyboard and the pads hold at its start, all through the step,
// and keeps it.
static int DemoRecordGate(int due, int, int *)
{
    if (!due)
        return 0;
    unsigned controls = 0;
    for (int c = 0; c < CONTROL_COUNT; c++)
        if (c != CONTROL_PAUSE && InputLiveDown(c))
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
    if (DemoWriteGame(recordFile, demoGameCount - 1) != 0 || fflush(recordFile) != 0)
        recordWriteFailed = 1;
    DemoOutcome &outcome = demoOutcomes[demoGameCount - 1];
    DemoOutcomeTake(recordSteps, &outcome);
    DemoLinePrint(&outcome);
    return 0;
}

int DemoRecordClose(char *error, size_t errorSize)
{
    if (!recordFile)
        return 0;
    int failure = 0;
    if (DemoWriteEnd(recordFile) != 0 || fflush(recordFile) != 0 || recordWriteFailed)
        failure = errno ? errno : EIO;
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
// game's last steps may have come after the quit was seen. Esc on the keyboard (or a pad's quit)
// stops at once.
static int DemoPlayGate(int due, int stepRan, int *quitRequested)
{
    if (InputLiveDown(CONTROL_QUIT)) {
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
