// SPDX-License-Identifier: MIT
// Demos through the real loop: the step gates that record a game from the keyboard or play one
// back, and the outcome a played game comes to.
#include "demo/demoplay.h"

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/stop.h"
#include "platform/window.h"
#include "shell/continue.h"
#include "shell/game.h"
#include "shell/player.h"

DemoOutcome demoOutcomes[DEMO_GAME_MAX];

// ---- Outcome and the controls a step reads ----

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
static char recordRescueTemp[4096 + 16];
static FILE *recordFile;
static int recordWriteFailure;   // errno of the last try that failed, 0 once one succeeds
static int recordTriesFailed;    // failed tries so far: the close then says how it ended
static int recordCapNoted;
static int recordSteps;

// Who ends the file: the main thread's close, or the rescue after a signal or a lost display,
// whichever comes first; the other one then leaves the file alone.
enum RecordState {
    RECORD_IDLE,     // 0: no recording
    RECORD_ON,       // 1: recording
    RECORD_ENDING,   // 2: being closed or rescued
    RECORD_ENDED     // 3: closed or rescued
};
static std::atomic<int> recordState;

// The recording as the rescue may read it, published after each whole step in one word: the
// number of games, the runs of the last one and the steps of its last run. Everything else it
// reads stays unchanged once published, so it never reads what the game is still changing.
static std::atomic<uint64_t> recordShown;
constexpr int SHOWN_RUN_SHIFT = 7;
constexpr int SHOWN_STEP_SHIFT = 27;
static_assert(DEMO_GAME_MAX < 1 << SHOWN_RUN_SHIFT, "games fit their field");
static_assert(DEMO_RUN_MAX < 1 << (SHOWN_STEP_SHIFT - SHOWN_RUN_SHIFT), "runs fit their field");
static_assert(DEMO_STEP_MAX < 1L << (64 - SHOWN_STEP_SHIFT), "steps fit their field");
static_assert(std::atomic<uint64_t>::is_always_lock_free, "read from a signal handler");

// The steps of a game's last run so far; 0 before its first step.
static int DemoLastRunSteps(const DemoGame &g)
{
    return g.runCount > 0 ? demoRuns[g.firstRun + g.runCount - 1].steps : 0;
}

static void DemoRecordPublish()
{
    if (demoGameCount == 0)
        return;
    const DemoGame &g = demoGames[demoGameCount - 1];
    const int lastSteps = DemoLastRunSteps(g);
    recordShown.store(static_cast<uint64_t>(demoGameCount) |
                          static_cast<uint64_t>(g.runCount) << SHOWN_RUN_SHIFT |
                          static_cast<uint64_t>(lastSteps) << SHOWN_STEP_SHIFT,
                      std::memory_order_release);
}

// ---- The rescue: async-signal-safe from here to DemoRecordRescue ----

struct RescueOut {
    int fd;
    int failed;
    size_t used;
    char buffer[16384];
};
static RescueOut rescueOut;

static void RescueFlush()
{
    size_t done = 0;
    while (done < rescueOut.used && !rescueOut.failed) {
        const ssize_t n = write(rescueOut.fd, rescueOut.buffer + done, rescueOut.used - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n == 0 || errno != EINTR)
            rescueOut.failed = 1;
    }
    rescueOut.used = 0;
}

static char *RescueRoom()
{
    if (sizeof rescueOut.buffer - rescueOut.used < DEMO_LINE_MAX)
        RescueFlush();
    return rescueOut.buffer + rescueOut.used;
}

// One game: the last one with the runs and steps published, any earlier one whole.
static void RescueGame(int game, int runs, int lastSteps)
{
    const DemoGame &g = demoGames[game];
    int steps = 0;
    for (int i = 0; i < runs; i++)
        steps += i == runs - 1 ? lastSteps : demoRuns[g.firstRun + i].steps;
    if (steps == 0)
        return;   // begun but not one step in: nothing to play
    rescueOut.used += DemoGameLine(steps, RescueRoom());
    for (size_t at = 0; at < g.fromSize; at += DEMO_FROM_PIECE) {
        const size_t left = g.fromSize - at;
        rescueOut.used += DemoFromLinePiece(demoFrom + g.fromAt + at, left, at == 0,
                                            left <= DEMO_FROM_PIECE, RescueRoom());
    }
    for (int i = 0; i < runs; i++) {
        const DemoRun &run = demoRuns[g.firstRun + i];
        rescueOut.used +=
            DemoRunLine(i == runs - 1 ? lastSteps : run.steps, run.controls, RescueRoom());
    }
}

static int RescueWrite(int fd, uint64_t shown)
{
    const int games = static_cast<int>(shown & ((1u << SHOWN_RUN_SHIFT) - 1));
    const int runs = static_cast<int>((shown >> SHOWN_RUN_SHIFT) &
                                      ((1u << (SHOWN_STEP_SHIFT - SHOWN_RUN_SHIFT)) - 1));
    const int lastSteps = static_cast<int>(shown >> SHOWN_STEP_SHIFT);
    rescueOut.fd = fd;
    rescueOut.failed = 0;
    rescueOut.used = DemoHeaderLines(demoSeed, rescueOut.buffer);
    for (int game = 0; game + 1 < games; game++)
        RescueGame(game, demoGames[game].runCount, DemoLastRunSteps(demoGames[game]));
    if (games > 0)
        RescueGame(games - 1, runs, lastSteps);
    rescueOut.used += DemoEndLine(RescueRoom());
    RescueFlush();
    return rescueOut.failed ? -1 : 0;
}

static void RescueSay(const char *text)
{
    const ssize_t written = write(STDERR_FILENO, text, strlen(text));
    (void)written;   // nowhere left to report a failure
}

// The main thread may be closing the file itself; it never waits on the rescue, so this ends.
static void RescueWaitForClose()
{
    const struct timespec nap = {0, 1000000};
    for (int i = 0; i < 3000 && recordState.load() == RECORD_ENDING; i++)
        nanosleep(&nap, nullptr);
}

int DemoRecordRescue()
{
    int expected = RECORD_ON;
    if (!recordState.compare_exchange_strong(expected, RECORD_ENDING)) {
        RescueWaitForClose();
        return 0;
    }
    // A file of its own: the main thread may still be writing into the temporary one.
    const int fd = open(recordRescueTemp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    int failed = fd < 0 || RescueWrite(fd, recordShown.load(std::memory_order_acquire)) != 0;
    if (fd >= 0 && fsync(fd) != 0 && errno != EINVAL)
        failed = 1;
    if (fd >= 0 && close(fd) != 0)
        failed = 1;
    if (!failed && rename(recordRescueTemp, recordPath) != 0)
        failed = 1;
    if (failed) {
        unlink(recordRescueTemp);
        RescueSay("tessarin: ");
        RescueSay(recordPath);
        RescueSay(": the recording could not be saved\n");
    }
    unlink(recordTemp);
    recordState.store(RECORD_ENDED);
    return failed ? -1 : 0;
}

// ---- End of the async-signal-safe part ----

// An exit before the close (a start-up failure) played nothing: the file it was to replace stays.
static void DemoRecordExit()
{
    int expected = RECORD_ON;
    if (recordState.compare_exchange_strong(expected, RECORD_ENDED))
        unlink(recordTemp);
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
    snprintf(recordRescueTemp, sizeof recordRescueTemp, "%s~", recordTemp);
    static int exitHooked;
    if (!exitHooked && atexit(DemoRecordExit) == 0)
        exitHooked = 1;
    DemoClear(seed);
    GameLeftoversClear();
    recordShown.store(0);
    recordState.store(RECORD_ON);
    StopSignalsCatch();
    recordWriteFailure = DemoWriteHeader(recordFile, seed) != 0 ? DemoRecordErrno() : 0;
    recordTriesFailed = 0;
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
    else
        DemoRecordPublish();
    return 1;
}

// After a failed write the file holds an unknown part of the games: it is written anew from the
// start, from the games kept in memory. The stream's unwritten buffer is dropped first.
static int DemoRecordRewrite()
{
    clearerr(recordFile);
    __fpurge(recordFile);
    errno = 0;
    if (fseek(recordFile, 0, SEEK_SET) != 0)
        return DemoRecordErrno();
    if (DemoWriteHeader(recordFile, demoSeed) != 0)
        return DemoRecordErrno();
    for (int game = 0; game < demoGameCount; game++)
        if (DemoWriteGame(recordFile, game) != 0)
            return DemoRecordErrno();
    if (fflush(recordFile) != 0)
        return DemoRecordErrno();
    const long length = ftell(recordFile);
    if (length < 0 || ftruncate(fileno(recordFile), length) != 0)
        return DemoRecordErrno();
    return 0;
}

static void DemoRecordTryFailed(const char *when)
{
    recordTriesFailed++;
    fprintf(stderr,
            "tessarin: %s: cannot write the recording: %s; its %d game%s kept and tried "
            "again %s\n",
            recordPath, strerror(recordWriteFailure), demoGameCount,
            demoGameCount == 1 ? " is" : "s are", when);
}

// A game's end writes the game out, or, after a failed try, the whole recording again.
static void DemoRecordWriteOut(int recorded)
{
    errno = 0;
    if (recordWriteFailure)
        recordWriteFailure = DemoRecordRewrite();
    else if (recorded &&
             (DemoWriteGame(recordFile, demoGameCount - 1) != 0 || fflush(recordFile) != 0))
        recordWriteFailure = DemoRecordErrno();
    if (recordWriteFailure)
        DemoRecordTryFailed("after the next game and at the end");
}

// A continued game keeps the game it continues from in the demo, which then says version 2.
static int DemoRecordFrom(const unsigned char *bytes, size_t size)
{
    if (DemoGameFrom(bytes, size) != 0) {
        demoGames[--demoGameCount] = DemoGame{};
        DemoRecordCapNote("too many continued games");
        return -1;
    }
    if (DemoWriteHeaderAgain(recordFile, demoSeed) != 0 && !recordWriteFailure)
        recordWriteFailure = DemoRecordErrno();
    return 0;
}

// A new game, or with `from` the kept game continued.
static int DemoRecordPlay(const unsigned char *from, size_t fromSize)
{
    int recorded = recordFile && DemoGameBegin() == 0;
    if (recordFile && !recorded)
        DemoRecordCapNote("too many games");
    if (recorded && from && DemoRecordFrom(from, fromSize) != 0)
        recorded = 0;
    recordSteps = 0;
    if (recorded) {
        DemoRecordPublish();
        StopSignalsCatch();
        gameStepGate = DemoRecordGate;
    }
    if (from ? GameContinueFrom(from, fromSize) != 0 : GamePlay() != 0) {
        gameStepGate = nullptr;
        return -1;
    }
    gameStepGate = nullptr;
    DemoControlsRelease();
    if (recordFile)
        DemoRecordWriteOut(recorded);
    if (!recorded)
        return 0;
    DemoOutcome &outcome = demoOutcomes[demoGameCount - 1];
    DemoOutcomeTake(recordSteps, &outcome);
    DemoLinePrint(&outcome);
    return 0;
}

int DemoRecordGame()
{
    return DemoRecordPlay(nullptr, 0);
}

int DemoRecordContinue()
{
    size_t size = 0;
    const unsigned char *kept = ContinueKept(&size);
    return kept ? DemoRecordPlay(kept, size) : -1;
}

static int DemoRecordEnd()
{
    // By now errno is whatever the menu and the display left: each failure is told by its own.
    errno = 0;
    int failure = recordWriteFailure ? DemoRecordRewrite() : 0;
    if (!failure && (DemoWriteEnd(recordFile) != 0 || fflush(recordFile) != 0))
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
    return failure;
}

int DemoRecordClose(char *error, size_t errorSize)
{
    if (!recordFile)
        return 0;
    int expected = RECORD_ON;
    if (!recordState.compare_exchange_strong(expected, RECORD_ENDING)) {
        // Rescued already: what it saved stands, and this temporary file is gone.
        RescueWaitForClose();
        fclose(recordFile);
        recordFile = nullptr;
        return 0;
    }
    // Held back while the file is ended: a signal then finds it whole.
    StopSignalsHold(1);
    const int failure = DemoRecordEnd();
    recordState.store(RECORD_ENDED);
    StopSignalsHold(0);
    if (failure && recordTriesFailed > 0) {
        snprintf(error, errorSize, "%s: cannot record: %s; the file is not written", recordPath,
                 strerror(failure));
        return -1;
    }
    if (failure)
        return DemoRecordFail(error, errorSize, "", failure);
    if (recordTriesFailed > 0)
        fprintf(stderr, "tessarin: %s: written after all, with its %d game%s\n", recordPath,
                demoGameCount, demoGameCount == 1 ? "" : "s");
    return 0;
}

// ---- Playback ----

static const DemoGame *playGame;
static int playRun;
static int playRunStep;
static int playSteps;
static int playPace;
static int playStopped;

// Why a playback stopped before its end.
enum PlayStop {
    PLAY_ON,        // 0: played to the end
    PLAY_BY_ESC,    // 1: Esc on the keyboard
    PLAY_BY_CLOSE   // 2: the window's close button
};

// The recorded steps are run, all of them and no more, whatever the recorded quit key did: a
// game's last steps may have come after the quit was seen. Esc on the keyboard (or a pad's quit)
// stops at once.
static int DemoPlayGate(int due, int stepRan, int *quitRequested)
{
    if (InputLiveDown(CONTROL_QUIT)) {
        playStopped = PLAY_BY_ESC;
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
    if (playGame->fromSize &&
        GameContinueFrom(demoFrom + playGame->fromAt, playGame->fromSize) != 0) {
        gameStepGate = nullptr;
        fprintf(stderr, "tessarin: demo game %d continues from a game that cannot be put back\n",
                game + 1);
        return 1;
    }
    if (!playGame->fromSize)
        GamePlay();
    const double seconds = DemoSecondsNow() - start;
    // The game loop ends on the close button by itself, wherever the gate was.
    if (WindowCloseRequested() && playStopped == PLAY_ON)
        playStopped = PLAY_BY_CLOSE;
    gameStepGate = nullptr;
    DemoControlsRelease();
    if (pace == DEMO_NO_WAIT)
        printf("timedemo: %d steps in %.3f seconds: %.0f steps per second\n", playSteps, seconds,
               seconds > 0 ? playSteps / seconds : 0.0);
    DemoOutcomeTake(playSteps, outcome);
    DemoLinePrint(outcome);
    if (playStopped)
        fprintf(stderr, "tessarin: demo stopped by %s in game %d after %d of its %d steps\n",
                playStopped == PLAY_BY_ESC ? "Esc" : "the close button", game + 1, playSteps,
                playGame->steps);
    return playStopped != PLAY_ON;
}

int DemoPlayAll(int pace)
{
    GameLeftoversClear();
    srand(demoSeed);
    for (int g = 0; g < demoGameCount; g++)
        if (DemoPlayGame(g, pace, &demoOutcomes[g]) != 0)
            return 1;
    return 0;
}
