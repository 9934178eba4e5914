// SPDX-License-Identifier: MIT
// The state digest: 64-bit FNV-1a over every game table, field by field, so two runs of the
// game can be compared by one number, and a difference traced to the table that holds it.
#pragma once

#include <cstdint>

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

extern const char *const digestTableNames[DIGEST_TABLE_COUNT];   // demo/digestnames.cpp

constexpr uint64_t DIGEST_BASIS = 14695981039346656037ull;   // FNV-1a 64-bit offset basis
constexpr uint64_t DIGEST_PRIME = 1099511628211ull;

// Folds one int (4 bytes, little-endian two's complement) or one byte into a digest.
uint64_t DigestInt(uint64_t digest, int value);
uint64_t DigestByte(uint64_t digest, unsigned char value);

// One table's digest; 0 for an id outside DigestTableId.
uint64_t DigestTable(int table);
// All tables' digests, into `tables` (DIGEST_TABLE_COUNT entries).
int DigestTables(uint64_t *tables);
// The state digest: FNV-1a over the table digests in id order, each as 8 little-endian bytes.
uint64_t DigestCombine(const uint64_t *tables);
uint64_t DigestState();
