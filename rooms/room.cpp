// SPDX-License-Identifier: MIT
// Room entry and the room picture: the map copy, the room's features, and the backdrop with tiles.
#include "rooms/room.h"

#include <cstring>

#include "platform/screen.h"
#include "platform/system.h"
#include "rooms/roomscript.h"
#include "sprite/sprite.h"

int RoomEnter(int index)
{
    memcpy(roomMap, rooms[RoomMapIndex(index)], MAP_CELLS);
    SpecialsParse(index, roomMap);
    RoomDraw(roomMap);
    return 0;
}

// Feature codes (128 and up) are left undrawn: the feature's sprite shows there.
static void RoomDrawTile(int code, int column, int row)
{
    if (code == TILE_EMPTY || code >= TILE_FEATURE)
        return;
    masked_blit(tileSheet, backBuffer, TILE_SHEET_PITCH * (code % 16),
                TILE_SHEET_PITCH * (code / 16), TILE_SIZE * column, TILE_SIZE * row, TILE_SIZE,
                TILE_SIZE);
}

int RoomDraw(const unsigned char *map)
{
    blit(backdrop, backBuffer, 0, 0, 0, 0, PLAYFIELD_WIDTH, PLAYFIELD_HEIGHT);
    for (int row = 0; row < MAP_ROWS; row++)
        for (int column = 0; column < MAP_COLUMNS; column++)
            RoomDrawTile(map[MAP_COLUMNS * row + column], column, row);
    blit(backBuffer, ScreenTarget(), 0, 0, 0, 0, PLAYFIELD_WIDTH, PLAYFIELD_HEIGHT);
    return 0;
}
