// SPDX-License-Identifier: MIT
// The three collision tests: against the playfield edges, the room map and another sprite.
#include "rooms/room.h"
#include "sprite/sprite.h"

// Handles outside the table name no sprite; the tests answer for them without reading the table.
static bool SpriteHandleValid(int handle)
{
    return handle >= 1 && handle <= SPRITE_COUNT;
}

// Sums are taken in 64 bits so that no position a caller passes can overflow.
int SpriteOffField(int handle, int x, int y)
{
    if (!SpriteHandleValid(handle))
        return 1;
    const Sprite &s = sprites[handle - 1];
    return x < 0 || y < 0 || (long long)x + s.width > PLAYFIELD_WIDTH ||
           (long long)y + s.height > PLAYFIELD_HEIGHT;
}

// A cell outside the grid is never read: it counts as solid, like the walls around every room.
static bool SpriteCellSolid(long long column, long long row)
{
    if (column < 0 || column >= MAP_COLUMNS || row < 0 || row >= MAP_ROWS)
        return true;
    return roomMap[row * MAP_COLUMNS + column] != TILE_EMPTY;
}

int SpriteHitsMap(int handle, int x, int y)
{
    if (!SpriteHandleValid(handle))
        return 1;
    const Sprite &s = sprites[handle - 1];
    // Integer division truncates toward zero, so x from -31 to -1 still falls in column 0.
    long long c0 = x / TILE_SIZE, c1 = ((long long)x + s.width - 1) / TILE_SIZE;
    long long r0 = y / TILE_SIZE, r1 = ((long long)y + s.height - 1) / TILE_SIZE;
    return SpriteCellSolid(c0, r0) || SpriteCellSolid(c0, r1) || SpriteCellSolid(c1, r0) ||
           SpriteCellSolid(c1, r1);
}

// On a tie b is taken as the left (upper) one; only that sprite's size enters the comparison.
int SpriteOverlap(int a, int b)
{
    if (!SpriteHandleValid(a) || !SpriteHandleValid(b))
        return 0;
    const Sprite &sa = sprites[a - 1], &sb = sprites[b - 1];
    const Sprite &left = sa.x < sb.x ? sa : sb, &right = sa.x < sb.x ? sb : sa;
    if ((long long)left.x + left.width < right.x)
        return 0;
    const Sprite &top = sa.y < sb.y ? sa : sb, &under = sa.y < sb.y ? sb : sa;
    if ((long long)top.y + top.height < under.y)
        return 0;
    return 1;
}
