// SPDX-License-Identifier: MIT
// The room specials reader: which features each room's list starts, where the cursor goes,
// and how clearing ends everything a room held.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "effects/explosion.h"
#include "rooms/alienbullets.h"
#include "rooms/aliens.h"
#include "rooms/features.h"
#include "rooms/room.h"
#include "rooms/roomscript.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "tests/fixture.h"

namespace {

class SpecialsTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        // End what an earlier test left while its sprite handles are still its own.
        SpecialsClear(0);
        HeadlessTest::SetUp();
        ExplosionsInit();
        memset(roomMap, 0, sizeof roomMap);
        playerX = 0;
        playerY = 0;
    }
    void TearDown() override { SpecialsClear(0); }

    // Enters rooms 0 to last as a game does: clear the old room, then read the new room's list.
    static void EnterRooms(int last)
    {
        for (int room = 0; room <= last; room++) {
            if (room > 0)
                SpecialsClear(room - 1);
            memset(roomMap, 0, sizeof roomMap);
            SpecialsParse(room, roomMap);
        }
    }
};

// Sprites the room features and the wave hold; explosions and debris belong to others.
int FeatureSpritesInUse()
{
    int count = 0;
    for (const Sprite &s : sprites)
        if (s.type != -1 && s.type != SPRITE_TYPE_EXPLOSION && s.type != SPRITE_TYPE_DEBRIS)
            count++;
    return count;
}

bool AnyFeatureActive()
{
    return fountainActive || animTilesActive || pickupsActive || waveActive || blocksActive ||
           droppersActive;
}

}  // namespace

// A record as the features show it once started: the opcode and its arguments, unused ones 0.
using Record = std::array<int, 5>;

// Feature kinds in the order RoomRecords lists them; within a kind, table order is stream order.
int KindRank(int op)
{
    switch (op) {
    case SPECIAL_FOUNTAIN: return 0;
    case SPECIAL_ANIM_TILE: return 1;
    case SPECIAL_PICKUP: return 2;
    case SPECIAL_WAVE: return 3;
    case SPECIAL_BLOCK_A: case SPECIAL_BLOCK_B: return 4;
    default: return 5;
    }
}

int SpriteTypeOf(int handle)
{
    return sprites[handle - 1].type;
}

// Reads back the records of the room just entered from what its features hold. A code the
// features do not keep is told by the sprite it chose: tile code 128 or 129, dropper rising (129)
// or falling (the built-in script's falling code is 128).
std::vector<Record> RoomRecords()
{
    std::vector<Record> out;
    if (fountainActive)
        out.push_back({SPECIAL_FOUNTAIN, (fountainX - 16) / 32, fountainY / 32, 0, 0});
    for (int i = 0; animTilesActive && i < animTileCount; i++)
        out.push_back({SPECIAL_ANIM_TILE, animTiles[i].x / 32, animTiles[i].y / 32,
                       SpriteTypeOf(animTiles[i].sprite) == SPRITE_TYPE_ANIM_A ? 128 : 129, 0});
    for (int i = 0; pickupsActive && i < pickupCount; i++)
        out.push_back({SPECIAL_PICKUP, pickups[i].x / 32, pickups[i].y / 32, 0, 0});
    if (waveActive)
        out.push_back({SPECIAL_WAVE, waveEdge, waveLimit, waveFirstCell, waveEndCell});
    for (const Block &b : blocks)
        if (blocksActive && b.sprite > 0)
            out.push_back({SpriteTypeOf(b.sprite) == SPRITE_TYPE_BLOCK_A ? SPECIAL_BLOCK_A
                                                                         : SPECIAL_BLOCK_B,
                           b.x / 32, b.y / 32, 0, 0});
    for (const Dropper &d : droppers)
        if (droppersActive && d.sprite > 0)
            out.push_back({SPECIAL_DROPPER, d.x / 32, d.y / 32,
                           SpriteTypeOf(d.sprite) == SPRITE_TYPE_DROPPER_UP ? 129 : 128, 0});
    return out;
}

// Every record of the built-in script with its arguments, room by room in stream order, as the
// features started on entering rooms 0 to 15 in turn show them.
TEST_F(SpecialsTest, EveryRecordOfTheScriptStartsItsFeatureWithItsArguments)
{
    const struct {
        int room;
        Record record;
    } script[] = {
        {0, {SPECIAL_FOUNTAIN, 7, 8}},
        {0, {SPECIAL_ANIM_TILE, 3, 2, 128}},
        {0, {SPECIAL_ANIM_TILE, 5, 2, 128}},
        {0, {SPECIAL_ANIM_TILE, 12, 7, 128}},
        {1, {SPECIAL_WAVE, 128, 4, 4, 11}},
        {1, {SPECIAL_PICKUP, 2, 6}},
        {2, {SPECIAL_ANIM_TILE, 2, 4, 129}},
        {2, {SPECIAL_ANIM_TILE, 6, 8, 129}},
        {2, {SPECIAL_BLOCK_A, 11, 7}},
        {3, {SPECIAL_DROPPER, 13, 7, 129}},
        {3, {SPECIAL_DROPPER, 14, 7, 129}},
        {5, {SPECIAL_WAVE, 130, 6, 2, 5}},
        {5, {SPECIAL_DROPPER, 10, 2, 128}},
        {6, {SPECIAL_FOUNTAIN, 3, 8}},
        {7, {SPECIAL_BLOCK_B, 8, 7}},
        {7, {SPECIAL_BLOCK_A, 14, 6}},
        {8, {SPECIAL_WAVE, 131, 6, 4, 14}},
        // Rooms 4 and 9 to 15 hold nothing.
    };
    for (int room = 0; room <= 15; room++) {
        SCOPED_TRACE("room " + std::to_string(room));
        if (room > 0)
            SpecialsClear(room - 1);
        memset(roomMap, 0, sizeof roomMap);
        EXPECT_EQ(SpecialsParse(room, roomMap), 0);
        std::vector<Record> expected;
        for (const auto &r : script)
            if (r.room == room)
                expected.push_back(r.record);
        std::stable_sort(expected.begin(), expected.end(), [](const Record &x, const Record &y) {
            return KindRank(x[0]) < KindRank(y[0]);
        });
        EXPECT_EQ(RoomRecords(), expected);
    }
}

TEST_F(SpecialsTest, EmptyRoomsHoldNothingAndUpdateNothing)
{
    for (int room : {4, 9, 10, 11, 12, 13, 14, 15}) {
        SCOPED_TRACE("room " + std::to_string(room));
        EnterRooms(room - 1);
        SpecialsClear(room - 1);
        const int before = specialsCursor;
        EXPECT_EQ(SpecialsParse(room, roomMap), 0);
        EXPECT_EQ(specialsCursor, before + 1);
        EXPECT_FALSE(AnyFeatureActive());
        for (int step = 0; step < 50; step++)
            SpecialsUpdate(room);
        EXPECT_EQ(FeatureSpritesInUse(), 0);
    }
}

TEST_F(SpecialsTest, RoomZeroStartsTheFountainAndThreeTiles)
{
    EXPECT_EQ(SpecialsParse(0, roomMap), 0);
    EXPECT_EQ(fountainActive, 1);
    EXPECT_EQ(fountainX, 7 * 32 + 16);
    EXPECT_EQ(fountainY, 8 * 32);
    ASSERT_EQ(animTileCount, 3);
    const int cells[3][2] = {{3, 2}, {5, 2}, {12, 7}};
    const int frames[3] = {1, 2, 0};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(animTiles[i].x, 32 * cells[i][0]);
        EXPECT_EQ(animTiles[i].y, 32 * cells[i][1]);
        EXPECT_EQ(animTiles[i].frame, frames[i]);
        EXPECT_EQ(sprites[animTiles[i].sprite - 1].type, SPRITE_TYPE_ANIM_A);
        EXPECT_EQ(roomMap[16 * cells[i][1] + cells[i][0]], TILE_ANIMATED);
    }
}

TEST_F(SpecialsTest, RoomSevenPlacesBlockBThenBlockA)
{
    EnterRooms(7);
    ASSERT_EQ(blockCount, 2);
    EXPECT_EQ(sprites[blocks[0].sprite - 1].type, SPRITE_TYPE_BLOCK_B);
    EXPECT_EQ(sprites[blocks[1].sprite - 1].type, SPRITE_TYPE_BLOCK_A);
    EXPECT_EQ(blocks[0].x, 8 * 32);
    EXPECT_EQ(blocks[0].y, 7 * 32);
    EXPECT_EQ(blocks[1].x, 14 * 32);
    EXPECT_EQ(blocks[1].y, 6 * 32);
    int marked = 0;
    for (unsigned char cell : roomMap)
        marked += cell == TILE_BLOCK;
    EXPECT_EQ(marked, 8);
}

TEST_F(SpecialsTest, ASecondGameReadsFromRoomZeroAgain)
{
    EnterRooms(6);
    SpecialsClear(6);
    memset(roomMap, 0, sizeof roomMap);
    EXPECT_EQ(SpecialsParse(0, roomMap), 0);
    EXPECT_EQ(fountainX, 7 * 32 + 16);
    EXPECT_EQ(animTileCount, 3);
    EXPECT_EQ(roomSpecials[specialsCursor - 1], SPECIAL_END);
    // And the next room is room 1 again.
    SpecialsClear(0);
    SpecialsParse(1, roomMap);
    EXPECT_EQ(waveEdge, SPAWN_BOTTOM);
    EXPECT_EQ(pickupCount, 1);
}

TEST_F(SpecialsTest, RoomsPastTheLastListStartNothingAndStayInTheStream)
{
    EnterRooms(15);
    EXPECT_EQ(specialsCursor, ROOM_SPECIALS_LENGTH);
    for (int room = 16; room <= 80; room++) {
        SpecialsClear(room - 1);
        EXPECT_EQ(SpecialsParse(room, roomMap), 0);
        EXPECT_EQ(specialsCursor, ROOM_SPECIALS_LENGTH);
        EXPECT_FALSE(AnyFeatureActive());
    }
}

TEST_F(SpecialsTest, AnInvalidOpcodeIsReportedAndKeepsEarlierFeatures)
{
    SpecialsParse(0, roomMap);
    unsigned char before[MAP_CELLS];
    memcpy(before, roomMap, sizeof before);

    // Index 1 holds room 0's fountain column, 7, which is no opcode.
    specialsCursor = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(SpecialsParse(1, roomMap), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Something wrong in the room specials format array!\n");
    EXPECT_EQ(specialsCursor, 2);
    EXPECT_EQ(fountainActive, 1);
    EXPECT_EQ(animTileCount, 3);
    EXPECT_EQ(memcmp(before, roomMap, sizeof before), 0);

    // The next room reads on from just past the bad integer: 8 is bad too, then index 3
    // begins room 0's three tile records, which end the list normally.
    SpecialsClear(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(SpecialsParse(2, roomMap), 1);
    EXPECT_EQ(specialsCursor, 3);
    EXPECT_EQ(SpecialsParse(3, roomMap), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(animTileCount, 3);
    EXPECT_FALSE(fountainActive);
}

TEST_F(SpecialsTest, RecordsNamingCellsOutsideTheMapAreDropped)
{
    // From index 5 the stream reads as two tile records in column 128, then an invalid 7.
    unsigned char area[3 * MAP_CELLS];
    memset(area, 0xEE, sizeof area);
    unsigned char *map = area + MAP_CELLS;
    memset(map, 0, MAP_CELLS);
    specialsCursor = 5;
    testing::internal::CaptureStdout();
    EXPECT_EQ(SpecialsParse(1, map), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(animTileCount, 0);
    EXPECT_FALSE(animTilesActive);
    for (int i = 0; i < MAP_CELLS; i++) {
        EXPECT_EQ(area[i], 0xEE);
        EXPECT_EQ(map[i], 0);
        EXPECT_EQ(area[2 * MAP_CELLS + i], 0xEE);
    }
}

TEST_F(SpecialsTest, ClearingEndsEveryFeatureAndFreesItsSprites)
{
    // Run each room a while with the ship beside the droppers so they fly and the wave fires.
    for (int room = 0; room <= 8; room++) {
        SCOPED_TRACE("room " + std::to_string(room));
        srand(100 + room);
        EnterRooms(room);
        playerX = 13 * 32;
        playerY = 5 * 32;
        for (int step = 0; step < 400; step++)
            SpecialsUpdate(room);
        SpecialsClear(room);
        EXPECT_FALSE(AnyFeatureActive());
        EXPECT_EQ(FeatureSpritesInUse(), 0);
        for (const AlienBullet &b : alienBullets)
            EXPECT_LE(b.sprite, 0);
        EXPECT_EQ(animTileCount + pickupCount + blockCount + dropperCount + alienCount, 0);
    }
    // With nothing active, clearing again changes nothing.
    const int cursor = specialsCursor;
    SpecialsClear(8);
    EXPECT_EQ(specialsCursor, cursor);
    EXPECT_EQ(FeatureSpritesInUse(), 0);
}
