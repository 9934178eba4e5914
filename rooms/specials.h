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
extern const int roomSpecials[ROOM_SPECIALS_LENGTH];   // data/specials.cpp
extern int specialsCursor;

int SpecialsParse(int roomIndex, unsigned char *map);
int SpecialsClear(int roomIndex);
int SpecialsUpdate(int roomIndex);
