// SPDX-License-Identifier: MIT
// Proves the built-in rooms playable: every tile code used and used as its name says, the
// feature cells of the rooms' scripts fitting the maps, and, by walking every position the ship
// can reach with the movement of PlayerStep, that no room traps the ship and no exit drops it
// into rock, and, by flying every wave's paths from every spawn cell, that the aliens fly their
// scripts in open space. With --dump it prints the maps; with --report the figures per room.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "rooms/aliens.h"
#include "rooms/room.h"
#include "rooms/roomscript.h"
#include "shell/player.h"
#include "tools/roomcheck/flightmodel.h"
#include "tools/roomcheck/shipmodel.h"

// Room 73 and the one after it show room 72's map and hold no features.
constexpr int CHECK_MAPS = ROOM_COUNT + 2;
constexpr int CHECK_X_STEPS = (SHIP_FIELD_WIDTH - SHIP_SIZE) / SHIP_SPEED + 1;
constexpr int CHECK_Y_STEPS = (SHIP_FIELD_HEIGHT - SHIP_SIZE) / SHIP_SPEED + 1;
constexpr int CHECK_EDGES = 5;
constexpr int CHECK_STATES = CHECK_EDGES * CHECK_Y_STEPS * CHECK_X_STEPS;
constexpr int CHECK_FAULTS_SHOWN = 6;

static unsigned char checkMaps[CHECK_MAPS][MAP_CELLS];
static int checkFaults;

static const char *const edgeNames[CHECK_EDGES] = {"none", "left", "right", "top", "bottom"};

// Faults are all counted; only the first few of each room are named.
static void RoomCheckFail(int room, const std::string &message)
{
    static int shown[ROOM_COUNT + 1];
    checkFaults++;
    int &count = shown[room < 0 ? ROOM_COUNT : room];
    if (count++ < CHECK_FAULTS_SHOWN)
        printf("room %d: %s\n", room, message.c_str());
}

static std::string Cell(int column, int row)
{
    return "(" + std::to_string(column) + "," + std::to_string(row) + ")";
}

static std::string Position(int x, int y)
{
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

static int MapAt(const unsigned char *map, int column, int row)
{
    return map[MAP_COLUMNS * row + column];
}

static bool CellInside(int column, int row)
{
    return column >= 0 && column < MAP_COLUMNS && row >= 0 && row < MAP_ROWS;
}

// ---- the script's features ----

struct ScriptRecord {
    int op;
    int args[4];
};

static int ScriptArgCount(int op)
{
    switch (op) {
    case SPECIAL_FOUNTAIN: case SPECIAL_PICKUP: case SPECIAL_BLOCK_A: case SPECIAL_BLOCK_B: return 2;
    case SPECIAL_ANIM_TILE: case SPECIAL_DROPPER: return 3;
    case SPECIAL_WAVE: return 4;
    default: return -1;
    }
}

// The records of each room's list, read the way SpecialsParse reads the stream.
static std::vector<ScriptRecord> scriptRecords[ROOM_COUNT];

static void ScriptRead()
{
    int cursor = 0;
    for (int room = 0; room < ROOM_COUNT && cursor < ROOM_SPECIALS_LENGTH; room++) {
        while (cursor < ROOM_SPECIALS_LENGTH) {
            int op = roomSpecials[cursor++];
            if (op == SPECIAL_END)
                break;
            int count = ScriptArgCount(op);
            if (count < 0 || cursor + count > ROOM_SPECIALS_LENGTH) {
                RoomCheckFail(room, "the script holds a broken record");
                return;
            }
            ScriptRecord record = {op, {}};
            for (int i = 0; i < count; i++)
                record.args[i] = roomSpecials[cursor++];
            scriptRecords[room].push_back(record);
        }
    }
}

static void MapsBuild()
{
    for (int n = 0; n < CHECK_MAPS; n++)
        memcpy(checkMaps[n], rooms[n < ROOM_COUNT ? n : ROOM_COUNT - 1], MAP_CELLS);
    for (int room = 0; room < ROOM_COUNT; room++)
        for (const ScriptRecord &r : scriptRecords[room]) {
            int c = r.args[0], row = r.args[1];
            if (r.op == SPECIAL_ANIM_TILE && CellInside(c, row))
                checkMaps[room][MAP_COLUMNS * row + c] = TILE_ANIMATED;
            if ((r.op == SPECIAL_BLOCK_A || r.op == SPECIAL_BLOCK_B) && CellInside(c, row) &&
                CellInside(c + 1, row + 1))
                for (int i : {0, 1, MAP_COLUMNS, MAP_COLUMNS + 1})
                    checkMaps[room][MAP_COLUMNS * row + c + i] = TILE_BLOCK;
        }
}

static void CellMustBeEmpty(int room, int column, int row, const char *what)
{
    if (!CellInside(column, row))
        RoomCheckFail(room, std::string(what) + " at " + Cell(column, row) + " lies outside the map");
    else if (MapAt(rooms[room], column, row) != TILE_EMPTY)
        RoomCheckFail(room, std::string(what) + " at " + Cell(column, row) + " sits on tile " +
                                std::to_string(MapAt(rooms[room], column, row)));
}

// A pick-up falls 2 pixels a step until the cell under it is solid.
static void PickupCheck(int room, int column, int row)
{
    CellMustBeEmpty(room, column, row, "pick-up");
    int x = TILE_SIZE * column, y = TILE_SIZE * row;
    while (y + 1 + SHIP_SIZE <= SHIP_FIELD_HEIGHT && !ShipModelHitsMap(checkMaps[room], x, y + 1))
        y += 2;
    if (y + 1 + SHIP_SIZE > SHIP_FIELD_HEIGHT)
        RoomCheckFail(room, "pick-up at " + Cell(column, row) + " falls out of the room");
    else if (room == 1 && y != 224)
        RoomCheckFail(room, "pick-up comes to rest at y " + std::to_string(y) + ", not 224");
}

// A dropper moves 3 pixels a step and should end at a wall, not at the playfield's edge.
static void DropperCheck(int room, int column, int row, int code)
{
    CellMustBeEmpty(room, column, row, "dropper");
    int dy = code == TILE_ANIMATED ? -3 : 3;
    int x = TILE_SIZE * column, y = TILE_SIZE * row;
    for (;;) {
        y += dy;
        if (ShipModelOffField(x, y)) {
            RoomCheckFail(room, "dropper at " + Cell(column, row) + " meets no wall");
            return;
        }
        if (ShipModelHitsMap(checkMaps[room], x, y))
            return;
    }
}


// ---- the waves' flights ----

constexpr int PATHS_PER_EDGE = 4;
constexpr int FLIGHT_MAX_STEPS = 2000;
// A flight that meets rock sooner than this (2.5 s) is short: the alien barely flew its script.
constexpr int FLIGHT_SHORT_STEPS = 128;
// Nothing should crash into rock before its first turn.
constexpr int FLIGHT_FIRST_STEPS = 32;
// Of a wave's flights, at most one in this many may be short.
constexpr int FLIGHT_SHORT_SHARE = 4;
// The extremes of a PATH_RANDOM duration.
constexpr int FLIGHT_RANDOM_LEAST = 32;
constexpr int FLIGHT_RANDOM_MOST = 95;

struct FlightFigure {
    int room, path, cell;
    Flight least, most;   // every PATH_RANDOM step at its shortest, at its longest
};

static std::vector<FlightFigure> flightFigures;

static bool FlightShort(const Flight &f)
{
    return f.end == FLIGHT_HIT_WALL && f.steps < FLIGHT_SHORT_STEPS;
}

static std::string FlightText(const Flight &f)
{
    static const char *const ends[] = {"out", "wall", "flying"};
    return std::string(ends[f.end]) + " " + std::to_string(f.steps);
}

static void SpawnPosition(int edge, int n, int *x, int *y)
{
    if (edge == SPAWN_BOTTOM || edge == SPAWN_TOP) {
        *x = TILE_SIZE * n;
        *y = edge == SPAWN_BOTTOM ? SHIP_FIELD_HEIGHT - SHIP_SIZE : 0;
    } else {
        *x = edge == SPAWN_RIGHT ? SHIP_FIELD_WIDTH - SHIP_SIZE : 0;
        *y = TILE_SIZE * n;
    }
}

// A corner cell stays rock on purpose: a ship that could stand in a corner could leave by its
// second edge into the next room's corner, and so on through every room after it.
static bool SpawnCorner(int x, int y)
{
    return (x == 0 || x == SHIP_FIELD_WIDTH - SHIP_SIZE) && (y == 0 || y == SHIP_FIELD_HEIGHT - SHIP_SIZE);
}

// Flies each of the edge's paths from each spawn cell inside the field, the random steps at both
// extremes. Aliens from cells past the field or in the rock corner are gone at once by design.
static void WaveFlightCheck(int room, int edge, int first, int end)
{
    int flights = 0, shortFlights = 0;
    for (int path = PATHS_PER_EDGE * (edge - SPAWN_BOTTOM); path < PATHS_PER_EDGE * (edge - SPAWN_BOTTOM + 1); path++)
        for (int n = first; n < end; n++) {
            int x = 0, y = 0;
            SpawnPosition(edge, n, &x, &y);
            if (ShipModelOffField(x, y) || SpawnCorner(x, y))
                continue;
            FlightFigure f = {room, path, n,
                              FlightModelFly(checkMaps[room], path, x, y, FLIGHT_MAX_STEPS,
                                             [] { return FLIGHT_RANDOM_LEAST; }),
                              FlightModelFly(checkMaps[room], path, x, y, FLIGHT_MAX_STEPS,
                                             [] { return FLIGHT_RANDOM_MOST; })};
            flightFigures.push_back(f);
            for (const Flight *flight : {&f.least, &f.most}) {
                flights++;
                shortFlights += FlightShort(*flight);
                if (flight->end == FLIGHT_HIT_WALL && flight->steps < FLIGHT_FIRST_STEPS)
                    RoomCheckFail(room, "path " + std::to_string(path) + " from spawn cell " + std::to_string(n) +
                                            " meets rock after " + std::to_string(flight->steps) + " steps");
            }
        }
    if (shortFlights * FLIGHT_SHORT_SHARE > flights)
        RoomCheckFail(room, std::to_string(shortFlights) + " of " + std::to_string(flights) +
                                " wave flights meet rock within " + std::to_string(FLIGHT_SHORT_STEPS) + " steps");
}

static void FlightReport()
{
    for (const FlightFigure &f : flightFigures)
        printf("room %2d: path %2d cell %2d: random 32 %-11s random 95 %-11s%s\n", f.room, f.path, f.cell,
               FlightText(f.least).c_str(), FlightText(f.most).c_str(),
               FlightShort(f.least) || FlightShort(f.most) ? " short" : "");
}

static void WaveCheck(int room, const int *args)
{
    int edge = args[0], first = args[2], end = args[3];   // args[1] is the wave's limit
    if (edge < SPAWN_BOTTOM || edge > SPAWN_RIGHT || first < 0 || end <= first || end > MAP_COLUMNS) {
        RoomCheckFail(room, "the wave's edge or spawn cells are out of range");
        return;
    }
    for (int n = first; n < end; n++) {
        int x = 0, y = 0;
        SpawnPosition(edge, n, &x, &y);
        // Spawn cells past the field are removed at once by the wave itself.
        if (!SpawnCorner(x, y) && !ShipModelOffField(x, y) && ShipModelHitsMap(checkMaps[room], x, y))
            RoomCheckFail(room, "wave spawn cell " + std::to_string(n) + " at " + Position(x, y) +
                                    " is walled in");
    }
    WaveFlightCheck(room, edge, first, end);
}

// The fountain plays from a spout: tile 20 at its cell or just below it.
static void FountainCheck(int room, int column, int row)
{
    bool spout = (CellInside(column, row) && MapAt(rooms[room], column, row) == 20) ||
                 (CellInside(column, row + 1) && MapAt(rooms[room], column, row + 1) == 20);
    if (!spout)
        RoomCheckFail(room, "fountain at " + Cell(column, row) + " has no spout tile 20");
}

static void ScriptCheck()
{
    for (int room = 0; room < ROOM_COUNT; room++)
        for (const ScriptRecord &r : scriptRecords[room]) {
            const int *a = r.args;
            switch (r.op) {
            case SPECIAL_FOUNTAIN: FountainCheck(room, a[0], a[1]); break;
            case SPECIAL_ANIM_TILE: CellMustBeEmpty(room, a[0], a[1], "animated tile"); break;
            case SPECIAL_PICKUP: PickupCheck(room, a[0], a[1]); break;
            case SPECIAL_DROPPER: DropperCheck(room, a[0], a[1], a[2]); break;
            case SPECIAL_WAVE: WaveCheck(room, a); break;
            default:
                for (int i : {0, 1, MAP_COLUMNS, MAP_COLUMNS + 1})
                    CellMustBeEmpty(room, a[0] + i % MAP_COLUMNS, a[1] + i / MAP_COLUMNS, "block");
            }
        }
}

// ---- tile codes ----

struct Side {
    const char *word;
    int dc, dr;
};

// The words after "open" in a tile's name say which neighbours must be empty.
static const Side sides[] = {
    {"above-left", -1, -1}, {"above-right", 1, -1}, {"below-left", -1, 1}, {"below-right", 1, 1},
    {"above", 0, -1},       {"below", 0, 1},        {"left", -1, 0},       {"right", 1, 0},
};

static std::vector<const Side *> TileOpenSides(int code)
{
    std::vector<const Side *> result;
    std::string name = tileNames[code];
    size_t at = name.find("open ");
    if (at == std::string::npos)
        return result;
    std::string rest = name.substr(at + 5);
    rest = rest.substr(0, rest.find(','));
    size_t pos = 0;
    while (pos < rest.size()) {
        size_t space = rest.find(' ', pos);
        std::string word = rest.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
        for (const Side &side : sides)
            if (word == side.word)
                result.push_back(&side);
        if (space == std::string::npos)
            break;
        pos = space + 1;
    }
    return result;
}

static void CodesCheck()
{
    std::vector<std::vector<const Side *>> open(TILE_CODES);
    for (int code = 1; code < TILE_CODES; code++)
        open[code] = TileOpenSides(code);
    std::vector<int> uses(TILE_CODES, 0);
    for (int room = 0; room < ROOM_COUNT; room++)
        for (int row = 0; row < MAP_ROWS; row++)
            for (int c = 0; c < MAP_COLUMNS; c++) {
                int code = MapAt(rooms[room], c, row);
                if (code >= TILE_CODES) {
                    RoomCheckFail(room, "code " + std::to_string(code) + " at " + Cell(c, row) +
                                            " is not a tile");
                    continue;
                }
                uses[code]++;
                for (const Side *side : open[code]) {
                    int nc = c + side->dc, nr = row + side->dr;
                    if (!CellInside(nc, nr) || MapAt(rooms[room], nc, nr) != TILE_EMPTY)
                        RoomCheckFail(room, "tile " + std::to_string(code) + " at " + Cell(c, row) +
                                                " is not open " + side->word);
                }
            }
    for (int code = 1; code < TILE_CODES; code++)
        if (uses[code] == 0)
            RoomCheckFail(-1, "tile " + std::to_string(code) + " (" + tileNames[code] +
                                  ") is used nowhere");
}

static bool EdgeOpen(const unsigned char *map, int edge)
{
    int count = edge == EDGE_LEFT || edge == EDGE_RIGHT ? MAP_ROWS : MAP_COLUMNS;
    for (int i = 0; i < count; i++) {
        int c = edge == EDGE_LEFT ? 0 : edge == EDGE_RIGHT ? MAP_COLUMNS - 1 : i;
        int r = edge == EDGE_TOP ? 0 : edge == EDGE_BOTTOM ? MAP_ROWS - 1 : i;
        if (MapAt(map, c, r) == TILE_EMPTY)
            return true;
    }
    return false;
}

static void SharedMapsCheck()
{
    for (int room : {39, 72})
        if (memcmp(rooms[room], rooms[15], MAP_CELLS) != 0)
            RoomCheckFail(room, "differs from room 15");
    for (int edge = EDGE_LEFT; edge <= EDGE_BOTTOM; edge++)
        if (!EdgeOpen(rooms[15], edge))
            RoomCheckFail(15, std::string("is closed on its ") + edgeNames[edge] + " edge");
    if (MapAt(rooms[1], 2, 0) != TILE_EMPTY || MapAt(rooms[1], 3, 0) != TILE_EMPTY)
        RoomCheckFail(1, "is not open at columns 2 and 3 of its top row");
}

// ---- the ship's reach ----

static int StateId(const ShipState &s)
{
    return (s.entryEdge * CHECK_Y_STEPS + s.y / SHIP_SPEED) * CHECK_X_STEPS + s.x / SHIP_SPEED;
}

static ShipState StateOf(int room, int id)
{
    ShipState s;
    s.room = room;
    s.x = id % CHECK_X_STEPS * SHIP_SPEED;
    s.y = id / CHECK_X_STEPS % CHECK_Y_STEPS * SHIP_SPEED;
    s.entryEdge = id / (CHECK_X_STEPS * CHECK_Y_STEPS);
    return s;
}

struct RoomReach {
    std::vector<int> entries;   // state ids the ship arrives in
    int positions = 0;
    unsigned entryEdges = 0;
    unsigned exitEdges = 0;
};

static RoomReach reach[CHECK_MAPS];

static int ExitEdgeOf(const ShipState &entered)
{
    static const int opposite[CHECK_EDGES] = {EDGE_NONE, EDGE_RIGHT, EDGE_LEFT, EDGE_BOTTOM, EDGE_TOP};
    return opposite[entered.entryEdge];
}

static void ExitRecord(int room, const ShipState &from, const ShipStep &step)
{
    reach[room].exitEdges |= 1u << ExitEdgeOf(step.entered[0]);
    for (int k = 0; k < step.exits; k++) {
        const ShipState &e = step.entered[k];
        if (ShipModelHitsMap(checkMaps[e.room], e.x, e.y))
            RoomCheckFail(room, "leaving from " + Position(from.x, from.y) + " puts the ship into room " +
                                    std::to_string(e.room) + " at " + Position(e.x, e.y) + " in rock");
    }
    if (step.end.room < ROOM_COUNT)
        reach[step.end.room].entries.push_back(StateId(step.end));
}

// Forward: every state reachable from the room's entries. Backward: every state from which a
// way out is reachable. A reachable state that is not both is a trap.
static void RoomReachCheck(int room)
{
    std::vector<char> seen(CHECK_STATES, 0), canLeave(CHECK_STATES, 0);
    std::vector<int> queue, edgeFrom, edgeTo;
    for (int id : reach[room].entries)
        if (!seen[id]) {
            seen[id] = 1;
            queue.push_back(id);
            reach[room].entryEdges |= 1u << StateOf(room, id).entryEdge;
        }
    for (size_t head = 0; head < queue.size(); head++) {
        ShipState s = StateOf(room, queue[head]);
        for (int input = 0; input < SHIP_INPUTS; input++) {
            ShipStep step = ShipModelStep(checkMaps, s, input);
            if (step.exits) {
                canLeave[queue[head]] = 1;
                ExitRecord(room, s, step);
                continue;
            }
            int to = StateId(step.end);
            edgeFrom.push_back(queue[head]);
            edgeTo.push_back(to);
            if (!seen[to]) {
                seen[to] = 1;
                queue.push_back(to);
            }
        }
    }
    if ((int)queue.size() > reach[room].positions)
        reach[room].positions = (int)queue.size();
    // Reverse adjacency in compressed rows, then a backward sweep from the states that leave.
    std::vector<int> start(CHECK_STATES + 1, 0), from(edgeTo.size());
    for (int to : edgeTo)
        start[to + 1]++;
    for (int i = 0; i < CHECK_STATES; i++)
        start[i + 1] += start[i];
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (size_t e = 0; e < edgeTo.size(); e++)
        from[fill[edgeTo[e]]++] = edgeFrom[e];
    std::vector<int> sweep;
    for (int id : queue)
        if (canLeave[id])
            sweep.push_back(id);
    for (size_t head = 0; head < sweep.size(); head++)
        for (int e = start[sweep[head]]; e < start[sweep[head] + 1]; e++)
            if (!canLeave[from[e]]) {
                canLeave[from[e]] = 1;
                sweep.push_back(from[e]);
            }
    for (int id : queue)
        if (!canLeave[id]) {
            ShipState s = StateOf(room, id);
            RoomCheckFail(room, "the ship is trapped at " + Position(s.x, s.y) + " (came in " +
                                    edgeNames[s.entryEdge] + ")");
        }
}

// The ship may shoot any of the room's blocks away: every mix of standing and destroyed blocks
// must leave it a way on, and every exit that opens must land it in free space.
static void RoomReachEveryBlockState(int room)
{
    std::vector<const ScriptRecord *> blocks;
    for (const ScriptRecord &r : scriptRecords[room])
        if (r.op == SPECIAL_BLOCK_A || r.op == SPECIAL_BLOCK_B)
            blocks.push_back(&r);
    unsigned char standing[MAP_CELLS];
    memcpy(standing, checkMaps[room], MAP_CELLS);
    for (unsigned destroyed = 0; destroyed < 1u << blocks.size(); destroyed++) {
        memcpy(checkMaps[room], standing, MAP_CELLS);
        for (size_t b = 0; b < blocks.size(); b++)
            if ((destroyed & (1u << b)) && CellInside(blocks[b]->args[0] + 1, blocks[b]->args[1] + 1))
                for (int i : {0, 1, MAP_COLUMNS, MAP_COLUMNS + 1})
                    checkMaps[room][MAP_COLUMNS * blocks[b]->args[1] + blocks[b]->args[0] + i] = TILE_EMPTY;
        RoomReachCheck(room);
    }
    memcpy(checkMaps[room], standing, MAP_CELLS);
}

static void ReachCheck()
{
    ShipState start = {0, 128, 224, EDGE_NONE};
    reach[0].entries.push_back(StateId(start));
    for (int room = 0; room < ROOM_COUNT; room++) {
        if (reach[room].entries.empty()) {
            RoomCheckFail(room, "the ship never gets here");
            return;
        }
        RoomReachEveryBlockState(room);
    }
}

static std::string EdgeList(unsigned edges)
{
    std::string list;
    for (int e = EDGE_NONE; e <= EDGE_BOTTOM; e++)
        if (edges & (1u << e))
            list += (list.empty() ? "" : ",") + std::string(edgeNames[e]);
    return list.empty() ? "-" : list;
}

static void ReachReport()
{
    for (int room = 0; room < ROOM_COUNT; room++)
        printf("room %2d: in %-18s out %-18s %6d states\n", room, EdgeList(reach[room].entryEdges).c_str(),
               EdgeList(reach[room].exitEdges).c_str(), reach[room].positions);
}

static void MapsDump()
{
    for (int room = 0; room < ROOM_COUNT; room++)
        for (int row = 0; row < MAP_ROWS; row++)
            for (int c = 0; c < MAP_COLUMNS; c++)
                printf("%d%c", MapAt(rooms[room], c, row), c == MAP_COLUMNS - 1 ? '\n' : ' ');
}

int main(int argc, char **argv)
{
    bool report = false;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--dump") == 0) {
            MapsDump();
            return 0;
        }
        if (strcmp(argv[i], "--report") == 0) {
            report = true;
            continue;
        }
        fprintf(stderr, "usage: %s [--dump | --report]\n", argv[0]);
        return 2;
    }
    ScriptRead();
    MapsBuild();
    CodesCheck();
    SharedMapsCheck();
    ScriptCheck();
    ReachCheck();
    if (report) {
        ReachReport();
        FlightReport();
    }
    if (checkFaults) {
        printf("%d faults in the rooms\n", checkFaults);
        return 1;
    }
    printf("all %d rooms pass\n", ROOM_COUNT);
    return 0;
}
