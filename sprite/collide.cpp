// SPDX-License-Identifier: MIT
// The collision tests against the playfield edges and another sprite; the room map's is the room's.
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
