// SPDX-License-Identifier: MIT
// A kept game's tables checked field by field before any is put back: every index, count, sprite
// handle, position and speed a step reads must lie where the game itself keeps it, so that bytes
// changed after their check was made (or a fault the check misses) are refused, not played.
#pragma once

#include <cstddef>

#include "shell/gamestate.h"

constexpr int KEPT_SLOTS_MAX = 256;      // slots of all the tables of records together
constexpr int KEPT_ROOM_MAX = 1 << 30;   // rooms a game can count to and still be kept

// Where each table's bytes and each record's stand in kept bytes that passed the whole-file
// check.
struct KeptTables {
    int room;                                      // the room the bytes say they were kept in
    const unsigned char *table[STATE_TABLE_MAX];   // by row of stateTables; nullptr: not kept
    int firstSlot[STATE_TABLE_MAX];                // a table of records: its first slot's place
    const unsigned char *slot[KEPT_SLOTS_MAX];     // a slot's record; nullptr: none there
};

// nullptr when every table holds what a game can hold, else one line saying what is wrong
// ("damaged: ...").
const char *KeptTablesCheck(const KeptTables &kept);
