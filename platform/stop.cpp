// SPDX-License-Identifier: MIT
// The program's ends from outside: signals caught, a rescue before any end, and the stop carried
// out by the game's own thread where nothing is half drawn.
#include "platform/stop.h"

#include <allegro.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>

int (*stopRescueHook)();

static std::atomic<int> endingNow;
static std::atomic<int> stopSignal;
static std::atomic<int> stopServed;

// Served by the game's thread: the library's own handlers shut the display down inside the
// signal, which crashes when the signal lands in the middle of a frame.
static const int STOP_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
// Faults: the library's handler still runs after the rescue.
static const int FAULT_SIGNALS[] = {SIGQUIT, SIGABRT};
constexpr int FAULT_COUNT = sizeof FAULT_SIGNALS / sizeof FAULT_SIGNALS[0];
static struct sigaction faultBefore[FAULT_COUNT];

static_assert(std::atomic<int>::is_always_lock_free, "set from signal handlers");

static void StopSay(const char *text)
{
    const ssize_t written = write(STDERR_FILENO, text, strlen(text));
    (void)written;   // nowhere left to report a failure
}

// ---- Async-signal-safe from here to the end of StopFaultCaught ----

// Another thread may hold the library's lock, or be half way through a call to the X server,
// and never come back.
void StopNow(const char *message)
{
    if (endingNow.exchange(1)) {
        for (;;)
            pause();   // the thread that came first ends the process
    }
    if (stopRescueHook)
        stopRescueHook();
    StopSay(message);
    StopSay("\n");
    _exit(1);
}

// Until the game's thread serves stops nothing would carry the stop out, so the signal takes
// its own course; the catcher is reset on entry, so a second one does too.
static void StopCaught(int sig)
{
    if (stopRescueHook)
        stopRescueHook();
    if (stopServed) {
        stopSignal = sig;
        return;
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

static void StopFaultCaught(int sig)
{
    if (stopRescueHook)
        stopRescueHook();
    for (int i = 0; i < FAULT_COUNT; i++) {
        const struct sigaction &before = faultBefore[i];
        if (FAULT_SIGNALS[i] == sig && !(before.sa_flags & SA_SIGINFO) &&
            before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN &&
            before.sa_handler != StopFaultCaught)
            before.sa_handler(sig);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

// ---- End of the async-signal-safe part ----

int StopSignalsCatch()
{
    for (int sig : STOP_SIGNALS) {
        struct sigaction catcher {};
        catcher.sa_handler = StopCaught;
        catcher.sa_flags = SA_RESETHAND;
        sigemptyset(&catcher.sa_mask);
        sigaction(sig, &catcher, nullptr);
    }
    for (int i = 0; i < FAULT_COUNT; i++) {
        struct sigaction now;
        sigaction(FAULT_SIGNALS[i], nullptr, &now);
        if (now.sa_handler == StopFaultCaught)
            continue;
        faultBefore[i] = now;
        struct sigaction catcher {};
        catcher.sa_handler = StopFaultCaught;
        sigemptyset(&catcher.sa_mask);
        sigaction(FAULT_SIGNALS[i], &catcher, nullptr);
    }
    return 0;
}

int StopServeStart()
{
    stopServed = 1;
    return 0;
}

// From the game's thread between frames: the library shuts the display down where nothing is
// half drawn, and the process then ends by the signal, as its sender expects.
int StopServe()
{
    const int sig = stopSignal;
    if (!sig)
        return 0;
    fflush(nullptr);
    allegro_exit();
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);
}

int StopSignalsHold(int hold)
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : STOP_SIGNALS)
        sigaddset(&set, sig);
    for (int sig : FAULT_SIGNALS)
        sigaddset(&set, sig);
    pthread_sigmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
    return 0;
}
