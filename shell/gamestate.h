// SPDX-License-Identifier: MIT
// The game's state: every table a game reads or changes, listed once in data/gamestate.cpp with what
// a new game does to it. A new game, the digest, the tests' fresh start and the kept state of a game
// all go by this list, so a new table is one row there.
#pragma once

#include <cstddef>

// The parts the state digest folds the tables into and reports by name.
enum DigestTableId {
    DIGEST_SPRITES,    // 0  the sprite table, without the draw pass's own bookkeeping
    DIGEST_FEATURES,   // 1  fountain, animated tiles, pick-ups, blocks, droppers
    DIGEST_ALIENS,     // 2  the wave and its aliens
    DIGEST_BULLETS,    // 3  alien bullets
    DIGEST_WEAPONS,    // 4  weapon slots with their records, bullet toggle, selected weapon
    DIGEST_TRAILS,     // 5
    DIGEST_EFFECTS,    // 6  explosions and debris, their count and tick
    DIGEST_PLAYER,     // 7  the ship's globals
    DIGEST_AMMO,       // 8
    DIGEST_ROOM,       // 9  room index
    DIGEST_SCRIPT,     // 10 room script cursor
    DIGEST_MAP,        // 11 the current room map
    DIGEST_TABLE_COUNT
};
constexpr int DIGEST_NONE = -1;   // not folded: the same in every game, or not the game's own

// What a new game does to a table. After the first two come GameStart's steps in the order it
// takes them; a step runs when some table is started by it.
enum StateStart {
    STATE_KEPT,                // 0  left alone: the player's settings and the program's own
    STATE_LEFTOVER,            // 1  left as the last game left it; GameLeftoversClear clears it
    STATE_TRAILS_FREED,        // 2  every trail freed
    STATE_WEAPONS_REMOVED,     // 3  every weapon removed and its record freed
    STATE_SPECIALS_CLEARED,    // 4  the room's features ended, the wave and its bullets with them
    STATE_AMMO_FILLED,         // 5  the counts from ammoStart
    STATE_SPRITES_RESET,       // 6  every sprite free
    STATE_ROCKET_SELECTED,     // 7  the Rocket selected, the status lines drawn
    STATE_ROOM_ZERO_ENTERED,   // 8  room 0 entered: its map, its script and its features
    STATE_SHIP_PLACED,         // 9  the ship at its start, with a new sprite
    STATE_EFFECTS_EMPTIED,     // 10 no explosion or debris, the Mace's sine and cosine tables made
    STATE_START_COUNT
};

struct StateTable {
    const char *name;
    void *table;
    size_t size;
    int start;           // StateStart
    int digest;          // DigestTableId, or DIGEST_NONE
    const int *when;     // means something only while this is nonzero; nullptr: always
    size_t recordSize;   // nonzero: a table of pointers to malloc'd records of this size
};

constexpr int STATE_TABLE_MAX = 96;      // rows the list may grow to
extern const StateTable stateTables[];   // data/gamestate.cpp
extern const int stateTableCount;

// 1 when some table is started by `start`, else 0.
int GameStateStartedBy(int start);
