// SPDX-License-Identifier: MIT
// Room entry and drawing, and the room checker's ship model held against the real PlayerStep.
#include "rooms/room.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "effects/explosion.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "rooms/aliens.h"
#include "rooms/features.h"
#include "rooms/roomscript.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "tests/fixture.h"
#include "tools/roomcheck/flightmodel.h"
#include "tools/roomcheck/shipmodel.h"

namespace {

// Colours are compared as their red, green and blue parts, each unpacked from a 16-bit pixel, so
// both values must be in that format.
bool SameColour(int a, int b)
{
    return getr16(a) == getr16(b) && getg16(a) == getg16(b) && getb16(a) == getb16(b);
}

// Every pixel of a 32x32 cell of the bitmap shows the colour.
::testing::AssertionResult CellShows(BITMAP *bitmap, int column, int row, int colour)
{
    // Column and row count cells, so cell (15,9) covers pixels 480 to 511 across and 288 to 319
    // down. The first pixel that differs ends the search and is named in the failure.
    for (int y = 0; y < TILE_SIZE; y++)
        for (int x = 0; x < TILE_SIZE; x++) {
            int got = getpixel(bitmap, TILE_SIZE * column + x, TILE_SIZE * row + y);
            if (!SameColour(got, colour))
                return ::testing::AssertionFailure()
                       << "cell (" << column << "," << row << ") pixel (" << x << "," << y << ")";
        }
    return ::testing::AssertionSuccess();
}

// Gives each drawing test a known start: a backdrop of one colour, a blank tile sheet and a map of
// zeros, so whatever shows besides the backdrop was put there by the test or by a room it entered.
class RoomDrawTest : public HeadlessTest {
protected:
    int backColour = 0;
    void SetUp() override
    {
        // This override replaces the base class's SetUp, which runs only because it is called
        // here.
        HeadlessTest::SetUp();
        backColour = makecol(10, 90, 200);
        clear_to_color(backdrop, backColour);
        clear_to_color(tileSheet, makecol(255, 255, 255));   // the gaps between tiles
        memset(roomMap, 0, sizeof roomMap);
    }
};

}   // namespace

// The expected sheet positions follow from 16 tiles to a sheet row, each 36 pixels from the next.
// Code 92 is 5 * 16 + 12, so its tile starts at x 12 * 36 = 432 and y 5 * 36 = 180.
TEST_F(RoomDrawTest, TilesComeFromTheSheetByThirtySixPixelPitch)
{
    struct Case {
        int code, sheetX, sheetY, column, row;
    } cases[] = {
        {5, 180, 0, 1, 1},
        {17, 36, 36, 0, 9},
        {92, 432, 180, 15, 9},
        {1, 36, 0, 15, 0},
    };
    int colour[4];
    for (int i = 0; i < 4; i++) {
        const Case &c = cases[i];
        // Each tile gets a colour of its own, so a cell that shows another case's tile fails too.
        colour[i] = makecol(40 * i + 20, 200 - 30 * i, 60 + 10 * i);
        // rectfill paints both corners it is given, so + 31 fills exactly 32 pixels and leaves the
        // 4-pixel gap white. A copy that starts a pixel off would bring that white into the cell.
        rectfill(tileSheet, c.sheetX, c.sheetY, c.sheetX + 31, c.sheetY + 31, colour[i]);
        roomMap[MAP_COLUMNS * c.row + c.column] = (unsigned char)c.code;
    }
    EXPECT_EQ(RoomDraw(roomMap), 0);
    for (int i = 0; i < 4; i++) {
        EXPECT_TRUE(CellShows(backBuffer, cases[i].column, cases[i].row, colour[i])) << "code " << cases[i].code;
        EXPECT_TRUE(CellShows(screen, cases[i].column, cases[i].row, colour[i])) << "code " << cases[i].code;
    }
    // This cell holds code 0 and lies just right of the tile at (1,1), so it would also show a
    // tile drawn too wide.
    EXPECT_TRUE(CellShows(backBuffer, 2, 1, backColour));
}

TEST_F(RoomDrawTest, MaskedPixelsAndFeatureCodesShowTheBackdrop)
{
    int tileColour = makecol(0, 255, 0);
    rectfill(tileSheet, 36 * 3, 0, 36 * 3 + 31, 31, tileColour);
    // Full magenta is Allegro's mask colour in 16-bit modes. Code 3 goes into map cell 0, so this
    // pixel of the tile lands at (5,7) of the back buffer, where the backdrop must show through.
    putpixel(tileSheet, 36 * 3 + 5, 7, makecol(255, 0, 255));
    roomMap[0] = 3;
    const int featureCodes[] = {TILE_FEATURE, TILE_ANIMATED, TILE_BLOCK, 255};
    for (int i = 0; i < 4; i++)
        roomMap[MAP_COLUMNS * 5 + 4 + i] = (unsigned char)featureCodes[i];
    RoomDraw(roomMap);
    EXPECT_TRUE(SameColour(getpixel(backBuffer, 5, 7), backColour));
    EXPECT_TRUE(SameColour(getpixel(backBuffer, 6, 7), tileColour));
    int ship = SpriteCreate(SPRITE_TYPE_SHIP);
    for (int i = 0; i < 4; i++) {
        EXPECT_TRUE(CellShows(backBuffer, 4 + i, 5, backColour)) << featureCodes[i];
        EXPECT_TRUE(CellShows(screen, 4 + i, 5, backColour)) << featureCodes[i];
        // The ship is tested exactly on each of these cells: they draw nothing, yet must still
        // count as a hit.
        EXPECT_EQ(SpriteHitsMap(ship, TILE_SIZE * (4 + i), TILE_SIZE * 5), 1) << featureCodes[i];
    }
}

TEST_F(RoomDrawTest, EnteringARoomLeavesTheStatusLinesAlone)
{
    int status = makecol(250, 200, 0);
    rectfill(screen, 0, PLAYFIELD_HEIGHT, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, status);
    rectfill(backBuffer, 0, PLAYFIELD_HEIGHT, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, status);
    // A marker in the last playfield row, directly above the status lines, to prove that the
    // redraw reaches right down to the border.
    putpixel(screen, 0, PLAYFIELD_HEIGHT - 1, status);
    RoomEnter(0);
    SpecialsClear(0);
    for (int y = PLAYFIELD_HEIGHT; y < SCREEN_HEIGHT; y += 7)
        for (int x = 0; x < SCREEN_WIDTH; x += 5) {
            ASSERT_TRUE(SameColour(getpixel(screen, x, y), status)) << x << "," << y;
            ASSERT_TRUE(SameColour(getpixel(backBuffer, x, y), status)) << x << "," << y;
        }
    // The playfield itself was redrawn: room 0's top-left cell is a tile, not the old pixel.
    EXPECT_FALSE(SameColour(getpixel(screen, 0, PLAYFIELD_HEIGHT - 1), status));
}

TEST_F(RoomDrawTest, RoomsPastTheLastShowItAndStartNothing)
{
    for (int n = 0; n < ROOM_COUNT; n++) {
        RoomEnter(n);
        SpecialsClear(n);
    }
    // The last value is the largest 32-bit int, where adding one to the room number would
    // overflow.
    for (int n : {ROOM_COUNT, ROOM_COUNT + 1, 5000, 2147483647}) {
        // Spoils the map first, so that the comparison below passes only if RoomEnter really
        // copied the last room's map again.
        memset(roomMap, 7, sizeof roomMap);
        EXPECT_EQ(RoomEnter(n), 0);
        EXPECT_EQ(memcmp(roomMap, rooms[ROOM_COUNT - 1], MAP_CELLS), 0) << n;
        EXPECT_FALSE(fountainActive || animTilesActive || pickupsActive || waveActive || blocksActive ||
                     droppersActive) << n;
        SpecialsClear(n);
    }
}

// Rooms are entered in order from room 0, as a game does, so each reads its own script list.
static void RoomsEnterUpTo(int last)
{
    // Each room is cleared before the next is entered, but the last one stays active, so the
    // caller has to clear it.
    for (int room = 0; room <= last; room++) {
        if (room > 0)
            SpecialsClear(room - 1);
        RoomEnter(room);
    }
}

TEST_F(RoomDrawTest, EnteringARoomCopiesItsMapAfresh)
{
    RoomsEnterUpTo(4);
    unsigned char entered[MAP_CELLS];
    memcpy(entered, roomMap, MAP_CELLS);
    roomMap[MAP_COLUMNS * 3 + 3] = 99;
    SpecialsClear(4);
    RoomsEnterUpTo(4);
    EXPECT_EQ(memcmp(roomMap, entered, MAP_CELLS), 0);
    EXPECT_EQ(memcmp(roomMap, rooms[4], MAP_CELLS), 0) << "room 4's list marks no cells";
    SpecialsClear(4);
}

// The room checker walks the rooms with its own copy of the ship's movement; here that copy
// meets the real PlayerStep in every room, at random places and near every edge, with every input.
TEST_F(RoomDrawTest, CheckerShipModelMovesLikeThePlayer)
{
    // Three rooms past the last are stored as well, so the model has a map for a ship that leaves
    // the last built-in room.
    constexpr int MAPS = ROOM_COUNT + 3;
    static unsigned char maps[MAPS][MAP_CELLS];
    std::vector<int> cursorAfter(MAPS);
    for (int n = 0; n < MAPS; n++) {
        RoomEnter(n);
        memcpy(maps[n], roomMap, MAP_CELLS);
        // Map and cursor are both taken after entry: the map then includes the cells marked by the
        // room's features, and the cursor stands where the next room's list begins.
        cursorAfter[n] = specialsCursor;
        SpecialsClear(n);
    }
    playerSprite = SpriteCreate(SPRITE_TYPE_SHIP);
    srand(1234);
    // Favours the edges: 0, the limit and the limit less 2 each come up at least one time in six,
    // and otherwise any even number from 0 to the limit. For 480 that is 2 * (0 to 240).
    auto pick = [](int limit) {
        int r = rand() % 6;
        if (r == 0)
            return r;
        if (r == 1)
            return limit;
        if (r == 2)
            return limit - 2;
        return 2 * (rand() % (limit / 2 + 1));
    };
    int exits = 0;
    for (int n = 0; n < ROOM_COUNT; n++)
        for (int trial = 0; trial < 120; trial++) {
            // Values in braces are evaluated from left to right, so the fixed seed gives the same
            // x, y and entry edge on every run with the same rand.
            ShipState from = {n, pick(480), pick(288), rand() % 5};
            int input = rand() % SHIP_INPUTS;
            // An earlier trial may have left the room, which changes the map, the cursor and the
            // room number. All are put back, so that a ship leaving room n reads the list of the
            // room after it.
            memcpy(roomMap, maps[n], MAP_CELLS);
            specialsCursor = cursorAfter[n];
            roomIndex = n;
            playerX = from.x;
            playerY = from.y;
            playerEntryEdge = from.entryEdge;
            key[KEY_LEFT] = (input & SHIP_INPUT_LEFT) != 0;
            key[KEY_RIGHT] = (input & SHIP_INPUT_RIGHT) != 0;
            key[KEY_UP] = (input & SHIP_INPUT_UP) != 0;
            PlayerStep();
            ShipStep want = ShipModelStep(maps, from, input);
            ASSERT_EQ(roomIndex, want.end.room) << n << " " << from.x << "," << from.y << " in " << input;
            ASSERT_EQ(playerX, want.end.x) << n << " " << from.x << "," << from.y << " in " << input;
            ASSERT_EQ(playerY, want.end.y) << n << " " << from.x << "," << from.y << " in " << input;
            ASSERT_EQ(playerEntryEdge, want.end.entryEdge) << n << " " << from.x << "," << from.y;
            exits += want.exits;
            // If the step led into another room, that room's features have started and must end
            // before the next trial.
            SpecialsClear(roomIndex);
        }
    EXPECT_GT(exits, 500);   // the edges were really tried
}

// The checker measures the waves' flights with its own copy of the alien's flight; here that
// copy meets the real AliensUpdate on every path, in the wave rooms and in a small room with one
// rock in the way, with the same random durations.
TEST_F(RoomDrawTest, CheckerFlightModelFliesLikeTheAliens)
{
    unsigned char pillar[MAP_CELLS] = {};
    pillar[MAP_COLUMNS * 4 + 7] = 1;   // right in the middle of most paths
    struct Case {
        const unsigned char *map;
        int edge, cells[3];
    } cases[] = {
        {rooms[1], SPAWN_BOTTOM, {4, 7, 10}},
        {rooms[5], SPAWN_LEFT, {2, 3, 4}},
        {rooms[8], SPAWN_RIGHT, {4, 6, 8}},
        {pillar, SPAWN_BOTTOM, {0, 7, 15}},
        {pillar, SPAWN_LEFT, {0, 4, 9}},
        {pillar, SPAWN_RIGHT, {1, 4, 8}},
    };
    constexpr int MAX_STEPS = 3000;
    // Counts the flights by how they ended, with the FLIGHT_ value as the index.
    int ends[3] = {};
    playerX = 250;
    playerY = 10;
    for (const Case &c : cases)
        for (int path = 0; path < ALIEN_PATH_COUNT; path++)
            for (int cell : c.cells) {
                // A cell is a column for the bottom edge and a row for the sides: cell 7 starts at
                // (224,288) from the bottom, cell 4 at (0,128) from the left.
                int x = c.edge == SPAWN_LEFT ? 0 : c.edge == SPAWN_RIGHT ? 480 : 32 * cell;
                int y = c.edge == SPAWN_BOTTOM ? 288 : c.edge == SPAWN_LEFT || c.edge == SPAWN_RIGHT ? 32 * cell : 0;
                memcpy(roomMap, c.map, MAP_CELLS);
                // Explosions left from the flight before would make this one look like a wall hit,
                // since the count decides that below.
                ExplosionsInit();
                WaveStart(c.edge, 1, 0, 1);
                // The path and the alien are set by hand after WaveStart, so every path is flown
                // from a chosen place.
                wavePath = path;
                aliens[0].x = x;
                aliens[0].y = y;
                aliens[0].sprite = SpriteCreate(waveSpriteType);
                aliens[0].anim = 0;
                alienCount = 1;   // at the limit: no other alien comes
                // Seeded only after the wave and sprite are set up, so that both flights draw from
                // the start of the same random sequence.
                srand(77 + path);
                int steps = 0;
                while (aliens[0].sprite > 0 && steps < MAX_STEPS) {
                    AliensUpdate();
                    steps++;
                }
                // A live sprite means the step limit was reached. Otherwise an explosion tells a
                // wall hit from an alien that left the field, so this is read before WaveClear.
                int end = aliens[0].sprite > 0 ? FLIGHT_FLYING : explosionCount > 0 ? FLIGHT_HIT_WALL : FLIGHT_LEFT_FIELD;
                WaveClear();
                srand(77 + path);
                // The model gets its durations through this function, each from 32 to 95 steps.
                Flight want = FlightModelFly(c.map, path, x, y, MAX_STEPS, [] { return 32 + (rand() & 63); });
                ASSERT_EQ(end, want.end) << "path " << path << " from " << x << "," << y;
                ASSERT_EQ(steps, want.steps) << "path " << path << " from " << x << "," << y;
                ends[end]++;
            }
    // Both ways of ending were really met.
    EXPECT_GT(ends[FLIGHT_LEFT_FIELD], 10);
    EXPECT_GT(ends[FLIGHT_HIT_WALL], 10);
}
