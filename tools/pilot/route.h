// SPDX-License-Identifier: MIT
// Shortest ways for the ship through the room it is in: a breadth-first search over the room
// checker's model of PlayerStep, run against the live room map from the ship's live position. The
// map changes only when a room is entered or a block falls, so a route holds step for step until
// then; whoever follows one compares the real ship with it and searches again when they differ.
#pragma once

#include <cstring>
#include <vector>

#include "rooms/room.h"
#include "shell/player.h"
#include "tools/roomcheck/shipmodel.h"

constexpr int ROUTE_X_STEPS = (SHIP_FIELD_WIDTH - SHIP_SIZE) / SHIP_SPEED + 1;
constexpr int ROUTE_Y_STEPS = (SHIP_FIELD_HEIGHT - SHIP_SIZE) / SHIP_SPEED + 1;
constexpr int ROUTE_STATES = ROUTE_X_STEPS * ROUTE_Y_STEPS;   // the entry edge holds within a room

// Every position the ship can reach without leaving the room, each with the way there.
struct RouteField {
    unsigned char maps[3][MAP_CELLS];   // this room as it stands, then the next two as entered
    ShipState from;
    std::vector<int> distance;          // steps from `from`; -1: not reached
    std::vector<int> parent;            // the position one step before
    std::vector<unsigned char> input;   // the ShipInput that made that step
    std::vector<int> order;             // positions reached, nearest first
    int exitFrom = -1;                  // the nearest position with a step out of the room
    int exitInput = -1;                 // and that step's input
    ShipStep exitStep{};                // where that step lands
};

inline int RouteId(int x, int y)
{
    return y / SHIP_SPEED * ROUTE_X_STEPS + x / SHIP_SPEED;
}

inline int RouteX(int id)
{
    return id % ROUTE_X_STEPS * SHIP_SPEED;
}

inline int RouteY(int id)
{
    return id / ROUTE_X_STEPS * SHIP_SPEED;
}

// The ship as the game holds it, in the field's own room 0.
inline ShipState RouteShip()
{
    return ShipState{0, playerX, playerY, playerEntryEdge};
}

// Searches from the live ship against the live map; `reach` caps the steps searched (0: all).
inline void RouteFieldBuild(RouteField &f, int reach = 0)
{
    memcpy(f.maps[0], roomMap, MAP_CELLS);
    memcpy(f.maps[1], rooms[RoomMapIndex(roomIndex + 1)], MAP_CELLS);
    memcpy(f.maps[2], rooms[RoomMapIndex(roomIndex + 2)], MAP_CELLS);
    f.from = RouteShip();
    f.distance.assign(ROUTE_STATES, -1);
    f.parent.assign(ROUTE_STATES, -1);
    f.input.assign(ROUTE_STATES, 0);
    f.order.clear();
    f.exitFrom = f.exitInput = -1;
    const int start = RouteId(f.from.x, f.from.y);
    f.distance[start] = 0;
    f.order.push_back(start);
    for (size_t head = 0; head < f.order.size(); head++) {
        const int id = f.order[head];
        if (reach > 0 && f.distance[id] >= reach)
            break;
        const ShipState s = {0, RouteX(id), RouteY(id), f.from.entryEdge};
        for (int in = 0; in < SHIP_INPUTS; in++) {
            const ShipStep step = ShipModelStep(f.maps, s, in);
            if (step.exits) {
                if (f.exitFrom < 0) {
                    f.exitFrom = id;
                    f.exitInput = in;
                    f.exitStep = step;
                }
                continue;
            }
            const int to = RouteId(step.end.x, step.end.y);
            if (f.distance[to] >= 0)
                continue;
            f.distance[to] = f.distance[id] + 1;
            f.parent[to] = id;
            f.input[to] = static_cast<unsigned char>(in);
            f.order.push_back(to);
        }
    }
}

// The inputs that take the ship from the field's start to `id`; empty when it is not reached.
inline std::vector<int> RouteTo(const RouteField &f, int id)
{
    std::vector<int> inputs;
    if (id < 0 || id >= ROUTE_STATES || f.distance[id] < 0)
        return inputs;
    for (int at = id; f.parent[at] >= 0; at = f.parent[at])
        inputs.insert(inputs.begin(), f.input[at]);
    return inputs;
}

// The shortest way out of the room, its last input the one that leaves; empty when there is none.
inline std::vector<int> RouteOut(const RouteField &f)
{
    if (f.exitFrom < 0)
        return {};
    std::vector<int> inputs = RouteTo(f, f.exitFrom);
    inputs.push_back(f.exitInput);
    return inputs;
}

// What the model says one input does to the ship from `from`, against the field's maps.
inline ShipStep RouteStep(const RouteField &f, const ShipState &from, int input)
{
    return ShipModelStep(f.maps, from, input);
}

// For every position of the room, the steps still needed to leave it and the input that takes the
// first of them: a backward search from the steps that leave, so that a player anywhere in the
// room can be steered out one step at a time without searching again.
struct RouteHome {
    unsigned char map[MAP_CELLS];   // the map it was built on: rebuild when the live one differs
    int room = -1;
    int entryEdge = EDGE_NONE;
    std::vector<int> distance;            // -1: no way out from there
    std::vector<unsigned char> input;     // the input to take there
};

inline void RouteHomeBuild(RouteHome &h)
{
    RouteField f;
    memcpy(f.maps[0], roomMap, MAP_CELLS);
    memcpy(f.maps[1], rooms[RoomMapIndex(roomIndex + 1)], MAP_CELLS);
    memcpy(f.maps[2], rooms[RoomMapIndex(roomIndex + 2)], MAP_CELLS);
    memcpy(h.map, roomMap, MAP_CELLS);
    h.room = roomIndex;
    h.entryEdge = playerEntryEdge;
    h.distance.assign(ROUTE_STATES, -1);
    h.input.assign(ROUTE_STATES, 0);
    // Every position's successors, reversed into compressed rows.
    std::vector<int> next(ROUTE_STATES * SHIP_INPUTS), start(ROUTE_STATES + 1, 0);
    std::vector<int> queue;
    for (int id = 0; id < ROUTE_STATES; id++) {
        const ShipState s = {0, RouteX(id), RouteY(id), h.entryEdge};
        for (int in = 0; in < SHIP_INPUTS; in++) {
            const ShipStep step = ShipModelStep(f.maps, s, in);
            const int to = step.exits ? -1 : RouteId(step.end.x, step.end.y);
            next[id * SHIP_INPUTS + in] = to;
            if (to >= 0)
                start[to + 1]++;
            else if (h.distance[id] < 0) {
                h.distance[id] = 1;
                h.input[id] = static_cast<unsigned char>(in);
                queue.push_back(id);
            }
        }
    }
    for (int i = 0; i < ROUTE_STATES; i++)
        start[i + 1] += start[i];
    std::vector<int> fill(start.begin(), start.end() - 1), from(start[ROUTE_STATES]);
    for (int e = 0; e < ROUTE_STATES * SHIP_INPUTS; e++)
        if (next[e] >= 0)
            from[fill[next[e]]++] = e;   // the edge: its source is e / SHIP_INPUTS
    for (size_t head = 0; head < queue.size(); head++) {
        const int to = queue[head];
        for (int k = start[to]; k < start[to + 1]; k++) {
            const int id = from[k] / SHIP_INPUTS;
            if (h.distance[id] >= 0)
                continue;
            h.distance[id] = h.distance[to] + 1;
            h.input[id] = static_cast<unsigned char>(from[k] % SHIP_INPUTS);
            queue.push_back(id);
        }
    }
}

// The input that brings the live ship nearer the way out, building the field again whenever the
// room, its entry edge or its map changed; -1 when there is no way out from here.
inline int RouteHomeInput(RouteHome &h)
{
    if (h.room != roomIndex || h.entryEdge != playerEntryEdge || memcmp(h.map, roomMap, MAP_CELLS) != 0)
        RouteHomeBuild(h);
    const int id = RouteId(playerX, playerY);
    return h.distance[id] < 0 ? -1 : h.input[id];
}
