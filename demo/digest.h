// SPDX-License-Identifier: MIT
// The state digest: 64-bit FNV-1a over every table of the game's state, field by field, so two
// runs of the game can be compared by one number, and a difference traced to the part that holds
// it (the parts are the list's, in shell/gamestate.h).
#pragma once

#include <cstdint>

#include "shell/gamestate.h"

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
