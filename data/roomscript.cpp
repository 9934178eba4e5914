// SPDX-License-Identifier: MIT
// The room specials stream: one list per room, each ended by SPECIAL_END, rooms 0 to 15.
#include "rooms/roomscript.h"

#include "rooms/aliens.h"

// Packs the specials of all the rooms into one run of ints, each record a SPECIAL_ code followed
// by its arguments: four for a wave, three for an animated tile or dropper, two for the others. No
// offsets are stored, so a room's place follows from the lengths before it: room 0 takes 3 + 4 + 4
// + 4 + 1 = 16 ints, so room 1 starts at index 16 and room 2 at 25. An empty room still needs its
// SPECIAL_END, or every later list would move up one room.
const int roomSpecials[ROOM_SPECIALS_LENGTH] = {
    SPECIAL_FOUNTAIN, 7, 8, SPECIAL_ANIM_TILE, 3, 2, 128, SPECIAL_ANIM_TILE, 5, 2, 128,
        SPECIAL_ANIM_TILE, 12, 7, 128, SPECIAL_END,                                  // room 0
    SPECIAL_WAVE, SPAWN_BOTTOM, 4, 4, 11, SPECIAL_PICKUP, 2, 6, SPECIAL_END,            // room 1
    SPECIAL_ANIM_TILE, 2, 4, 129, SPECIAL_ANIM_TILE, 6, 8, 129, SPECIAL_BLOCK_A, 11, 7,
        SPECIAL_END,                                                                   // room 2
    SPECIAL_DROPPER, 13, 7, 129, SPECIAL_DROPPER, 14, 7, 129, SPECIAL_END,             // room 3
    SPECIAL_END,                                                                       // room 4
    SPECIAL_WAVE, SPAWN_LEFT, 6, 2, 5, SPECIAL_DROPPER, 10, 2, 128, SPECIAL_END,       // room 5
    SPECIAL_FOUNTAIN, 3, 8, SPECIAL_END,                                               // room 6
    SPECIAL_BLOCK_B, 8, 7, SPECIAL_BLOCK_A, 14, 6, SPECIAL_END,                        // room 7
    SPECIAL_WAVE, SPAWN_RIGHT, 6, 4, 14, SPECIAL_END,                                  // room 8
    SPECIAL_END,                                                                       // room 9
    SPECIAL_END,                                                                       // room 10
    SPECIAL_END,                                                                       // room 11
    SPECIAL_END,                                                                       // room 12
    SPECIAL_END,                                                                       // room 13
    SPECIAL_END,                                                                       // room 14
    SPECIAL_END,                                                                       // room 15
};
