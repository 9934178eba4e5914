// SPDX-License-Identifier: MIT
// The pad poll that KeyPoll makes every step: SDL's device events and every connected pad's
// inputs read, with none, one and two virtual pads plugged in (their sticks pushed, a button
// held). A fixed number of polls, so that callgrind's total for PadPoll divides into one poll
// (bench/figures.sh).
#include <benchmark/benchmark.h>

#include "platform/pad.h"
#include "platform/padvirtual.h"

constexpr int BENCH_PAD_POLLS = 10000;

static void BM_PadPoll(benchmark::State &state)
{
    if (PadStart() != 0) {
        state.SkipWithError("SDL's controller system did not start");
        return;
    }
    for (int i = 0; i < state.range(0); i++) {
        const int slot = PadVirtualAttach("Bench pad");
        PadVirtualSet(slot, "leftx", -20000);
        PadVirtualSet(slot, "lefty", 9000);
        PadVirtualSet(slot, "a", 1);
    }
    PadPoll();   // takes the pads in (and names them)
    for (auto _ : state)
        PadPoll();
    state.counters["pads"] = static_cast<double>(PadCount());
    PadVirtualDetachAll();
    PadPoll();
}
BENCHMARK(BM_PadPoll)->Arg(0)->Arg(1)->Arg(2)->Iterations(BENCH_PAD_POLLS);
