// SPDX-License-Identifier: MIT
// The room specials script: one list of feature records per room, read in room order.
#pragma once

enum SpecialOp {
    SPECIAL_END = 0,
    SPECIAL_FOUNTAIN = 1,
    SPECIAL_ANIM_TILE = 2,
    SPECIAL_PICKUP = 3,
    SPECIAL_WAVE = 16,
    SPECIAL_BLOCK_A = 32,
    SPECIAL_BLOCK_B = 33,
    SPECIAL_DROPPER = 64
};

constexpr int ROOM_SPECIALS_LENGTH = 81;
extern const int roomSpecials[ROOM_SPECIALS_LENGTH];   // data/roomscript.cpp
extern int specialsCursor;

// Reads the list of the room being entered; room 0 restarts the stream. Rooms past the last list
// find the stream used up and start nothing. Returns 1 after a malformed record, else 0.
int SpecialsParse(int roomIndex, unsigned char *map);
int SpecialsClear(int roomIndex);
int SpecialsUpdate(int roomIndex);
