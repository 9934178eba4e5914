// SPDX-License-Identifier: MIT
// The state of rand(), held in a buffer of the program's own so that it can be kept and put back
// exactly. srand and rand go on as before: the buffer is of the size and kind glibc starts with,
// so the numbers drawn are the same.
#pragma once

#include <cstddef>

constexpr size_t RANDOM_STATE_SIZE = 128;

// Gives rand() the program's buffer, seeded with 1 as rand() is before any srand. Call it before
// the first srand; once is enough, later calls change nothing. Returns 0.
int RandomOwn();
// The state now, RANDOM_STATE_SIZE bytes, into `out`. Returns 0, or -1 before RandomOwn.
int RandomStateGet(unsigned char *out);
// 0 when the bytes are a state RandomStatePut takes, -1 when they are not.
int RandomStateCheck(const unsigned char *state);
// Puts back a state RandomStateGet gave, owning rand() from then on if it was not yet. Returns 0,
// or -1 for bytes that are no state of this kind (the draws then go on unchanged).
int RandomStatePut(const unsigned char *state);
