// SPDX-License-Identifier: MIT
#include "platform/stop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

namespace {

void Say(const char *text)
{
    const ssize_t written = write(STDERR_FILENO, text, strlen(text));
    (void)written;
}

int Rescued()
{
    Say("rescued\n");
    return 0;
}

// A fault keeps the handler that was there before (the library's), after the rescue, and still
// ends by its own signal; one caught twice runs that handler once.
TEST(Stop, FaultRescuesThenRunsTheHandlerBeforeAndEndsByTheSignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int sig : {SIGQUIT, SIGABRT}) {
        SCOPED_TRACE(sig);
        const auto run = [sig] {
            signal(sig, [](int) { Say("library\n"); });
            stopRescueHook = Rescued;
            StopSignalsCatch();
            StopSignalsCatch();
            raise(sig);
            Say("went on\n");
            _exit(0);
        };
        EXPECT_EXIT(run(), testing::KilledBySignal(sig), "^rescued\nlibrary\n$");
    }
}

// Held back, a stop waits until let through; the end at once says its line after the rescue.
TEST(Stop, HeldSignalsWaitAndTheEndNowRescuesFirst)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto held = [] {
        stopRescueHook = Rescued;
        StopSignalsCatch();
        StopSignalsHold(1);
        raise(SIGTERM);
        Say("held\n");
        StopSignalsHold(0);
        Say("went on\n");
        _exit(0);
    };
    EXPECT_EXIT(held(), testing::KilledBySignal(SIGTERM), "^held\nrescued\n$");
    const auto now = [] {
        stopRescueHook = Rescued;
        StopNow("tessarin: gone");
    };
    EXPECT_EXIT(now(), testing::ExitedWithCode(1), "^rescued\ntessarin: gone\n$");
}

}   // namespace
