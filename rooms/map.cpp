// SPDX-License-Identifier: MIT
// The current room's map, and the test of a sprite against it.
#include "rooms/map.h"

#include "sprite/sprite.h"

unsigned char roomMap[MAP_CELLS];

// The game asks for room 73 after the last room and never stops counting: every index past
// the table shows the last room, which is open all round, so the ship can fly on for ever.
int RoomMapIndex(int index)
{
    if (index < 0)
        return 0;
    if (index >= ROOM_COUNT)
        return ROOM_COUNT - 1;
    return index;
}

// A cell outside the grid is never read: it counts as solid, like the walls around every room.
static bool RoomCellSolid(long long column, long long row)
{
    if (column < 0 || column >= MAP_COLUMNS || row < 0 || row >= MAP_ROWS)
        return true;
    return roomMap[row * MAP_COLUMNS + column] != TILE_EMPTY;
}

int SpriteHitsMap(int handle, int x, int y)
{
    if (handle < 1 || handle > SPRITE_COUNT)
        return 1;
    const Sprite &s = sprites[handle - 1];
    // Integer division truncates toward zero, so x from -31 to -1 still falls in column 0.
    long long c0 = x / TILE_SIZE, c1 = ((long long)x + s.width - 1) / TILE_SIZE;
    long long r0 = y / TILE_SIZE, r1 = ((long long)y + s.height - 1) / TILE_SIZE;
    return RoomCellSolid(c0, r0) || RoomCellSolid(c0, r1) || RoomCellSolid(c1, r0) ||
           RoomCellSolid(c1, r1);
}
