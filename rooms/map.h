// SPDX-License-Identifier: MIT
// The built-in room maps, the current room's map, and the test of a sprite against it.
#pragma once

constexpr int ROOM_COUNT = 73;
constexpr int MAP_COLUMNS = 16;
constexpr int MAP_ROWS = 10;
constexpr int MAP_CELLS = MAP_COLUMNS * MAP_ROWS;
constexpr int TILE_SIZE = 32;
constexpr int TILE_SHEET_PITCH = 36;

constexpr unsigned char TILE_EMPTY = 0;
constexpr unsigned char TILE_FEATURE = 128;   // codes from here up are never drawn
constexpr unsigned char TILE_ANIMATED = 129;
constexpr unsigned char TILE_BLOCK = 130;

constexpr int TILE_CODES = 93;   // codes 0 to 92 appear in the built-in maps

extern const unsigned char rooms[ROOM_COUNT][MAP_CELLS];   // data/rooms.cpp
extern const char *const tileNames[TILE_CODES];            // data/tiles.cpp
extern unsigned char roomMap[MAP_CELLS];

// The row of rooms[] shown for a room index: indices past the last room show the last room.
int RoomMapIndex(int index);
// The sprite at (x, y) against the current room map; a cell off the grid counts as solid.
int SpriteHitsMap(int handle, int x, int y);
