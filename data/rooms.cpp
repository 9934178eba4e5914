// Placeholder maps until the rooms are designed: room 0 and open rooms after it.
#include "rooms/room.h"

// Lays out room maps as flat lists of cell numbers, 16 to a row and 10 rows, so column x of row y
// is cell y * 16 + x. This macro gives one whole braced map, walled with 1 except for the gap at
// columns 2 and 3 of the top and bottom rows, which lets rooms stacked on each other join up.
#define OPEN_ROOM                                           \
    {1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,        \
     1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,        \
     1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,        \
     1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,        \
     1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,        \
     1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,        \
     1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,        \
     1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,        \
     1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,        \
     1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}

// The index is the room number, so a designed map must replace the OPEN_ROOM in its own place;
// inserting one shifts every later room. Room 0 is closed along the top, and its bottom row has
// zeros at columns 2 and 3, cells 146 and 147, in line with the gap in OPEN_ROOM.
const unsigned char rooms[ROOM_COUNT][MAP_CELLS] = {
    {1, 2, 3, 4, 5, 1, 1, 6, 7, 8, 9, 7, 8, 6, 2, 1,
     2, 10, 11, 11, 11, 11, 11, 12, 0, 0, 0, 0, 0, 6, 1, 2,
     3, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 11, 14, 1, 1,
     4, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 2, 1, 1, 1,
     5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 1, 3, 1, 2,
     1, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 4, 1, 1, 1,
     2, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 11, 16, 1, 2,
     3, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 3, 4,
     4, 6, 0, 0, 17, 18, 19, 20, 21, 0, 22, 23, 18, 24, 11, 11,
     1, 6, 0, 0, 6, 1, 2, 3, 4, 5, 1, 4, 5, 1, 1, 2},   // room 0
    OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM,
    OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM,
    OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM,
    OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM,
    OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM,
    OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM,
    OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM,
    OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM,
    OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM, OPEN_ROOM,
};
