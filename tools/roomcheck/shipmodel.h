// SPDX-License-Identifier: MIT
// One game step of the ship's movement against a row of room maps, with the arithmetic of
// PlayerStep (2-pixel moves, left then right, then climb or sink, exits refused through the entry
// edge), so that the room checker can walk every position the ship can reach.
#pragma once

#include "rooms/room.h"
#include "shell/player.h"

constexpr int SHIP_SIZE = 32;
constexpr int SHIP_SPEED = 2;
constexpr int SHIP_FIELD_WIDTH = MAP_COLUMNS * TILE_SIZE;
constexpr int SHIP_FIELD_HEIGHT = MAP_ROWS * TILE_SIZE;

// Inputs of one step: any of left and right, with up held or not (no up means sinking).
enum ShipInput {
    SHIP_INPUT_LEFT = 1,
    SHIP_INPUT_RIGHT = 2,
    SHIP_INPUT_UP = 4,
    SHIP_INPUTS = 8
};

struct ShipState {
    int room;
    int x, y;
    int entryEdge;
};

// A step passes through at most two room changes; each one places the ship in a room.
struct ShipStep {
    ShipState end;
    int exits;
    ShipState entered[2];
};

// The corner-cell test of SpriteHitsMap for a 32x32 rectangle inside the playfield.
inline bool ShipModelHitsMap(const unsigned char *map, int x, int y)
{
    int c0 = x / TILE_SIZE, c1 = (x + SHIP_SIZE - 1) / TILE_SIZE;
    int r0 = y / TILE_SIZE, r1 = (y + SHIP_SIZE - 1) / TILE_SIZE;
    return map[MAP_COLUMNS * r0 + c0] || map[MAP_COLUMNS * r1 + c0] ||
           map[MAP_COLUMNS * r0 + c1] || map[MAP_COLUMNS * r1 + c1];
}

inline bool ShipModelOffField(int x, int y)
{
    return x < 0 || y < 0 || x + SHIP_SIZE > SHIP_FIELD_WIDTH || y + SHIP_SIZE > SHIP_FIELD_HEIGHT;
}

// maps[n] is what the ship meets in room n; it must hold the room after next too.
inline void ShipModelMove(const unsigned char (*maps)[MAP_CELLS], ShipStep *step, int dx, int dy,
                          int refusedEdge, int newEntryEdge)
{
    ShipState &s = step->end;
    int x = s.x + dx, y = s.y + dy;
    if (ShipModelOffField(x, y)) {
        if (s.entryEdge == refusedEdge)
            return;
        s.room++;
        if (dx < 0)
            s.x = SHIP_FIELD_WIDTH - SHIP_SIZE;
        else if (dx > 0)
            s.x = 0;
        if (dy < 0)
            s.y = SHIP_FIELD_HEIGHT - SHIP_SIZE;
        else if (dy > 0)
            s.y = 0;
        s.entryEdge = newEntryEdge;
        step->entered[step->exits++] = s;
        return;
    }
    if (!ShipModelHitsMap(maps[s.room], x, y)) {
        s.x = x;
        s.y = y;
    }
}

inline ShipStep ShipModelStep(const unsigned char (*maps)[MAP_CELLS], ShipState from, int input)
{
    ShipStep step = {from, 0, {}};
    if (input & SHIP_INPUT_LEFT)
        ShipModelMove(maps, &step, -SHIP_SPEED, 0, EDGE_LEFT, EDGE_RIGHT);
    if (input & SHIP_INPUT_RIGHT)
        ShipModelMove(maps, &step, SHIP_SPEED, 0, EDGE_RIGHT, EDGE_LEFT);
    if (input & SHIP_INPUT_UP)
        ShipModelMove(maps, &step, 0, -SHIP_SPEED, EDGE_TOP, EDGE_BOTTOM);
    else
        ShipModelMove(maps, &step, 0, SHIP_SPEED, EDGE_BOTTOM, EDGE_TOP);
    return step;
}
