// SPDX-License-Identifier: MIT
// rand()'s state in the program's buffer. glibc keeps where the draws stand in the buffer's first
// word, written when another buffer is selected: selecting the buffer again writes it, and putting
// a state back goes through a second buffer so that the first word read is the one put back.
#include "platform/random.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// The kind glibc starts with: 31 words of state and the word that says where the draws stand.
constexpr int32_t RANDOM_KIND = 3;
constexpr int32_t RANDOM_KINDS = 5;
constexpr int32_t RANDOM_DEGREE = 31;

alignas(int32_t) static char randomState[RANDOM_STATE_SIZE];
alignas(int32_t) static char randomAside[RANDOM_STATE_SIZE];
static int randomOwned;

int RandomOwn()
{
    if (!randomOwned)
        initstate(1, randomState, sizeof randomState);
    randomOwned = 1;
    return 0;
}

int RandomStateGet(unsigned char *out)
{
    if (!randomOwned)
        return -1;
    setstate(randomState);
    memcpy(out, randomState, RANDOM_STATE_SIZE);
    return 0;
}

// The first word holds the rear index times the number of kinds, plus the kind.
static bool RandomStateValid(const unsigned char *state)
{
    int32_t head;
    memcpy(&head, state, sizeof head);
    return head >= 0 && head % RANDOM_KINDS == RANDOM_KIND && head / RANDOM_KINDS < RANDOM_DEGREE;
}

int RandomStateCheck(const unsigned char *state)
{
    return RandomStateValid(state) ? 0 : -1;
}

// What rand() held before is replaced whole, so the buffer may be taken over here.
int RandomStatePut(const unsigned char *state)
{
    if (RandomStateCheck(state) != 0)
        return -1;
    RandomOwn();
    memset(randomAside, 0, sizeof randomAside);
    setstate(randomAside);
    memcpy(randomState, state, RANDOM_STATE_SIZE);
    setstate(randomState);
    return 0;
}
