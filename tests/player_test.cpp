// SPDX-License-Identifier: MIT
// The player's ship: start state, movement and room exits, weapon keys and the fire timing.
#include "shell/player.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "rooms/room.h"
#include "rooms/roomscript.h"
#include "shell/game.h"
#include "sprite/sprite.h"
#include "tests/fixture.h"
#include "weapons/weapon.h"

namespace {

// A ship in an empty room with no walls; tests put the walls they need into roomMap.
class PlayerTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        RoomEnter(0);
        SpecialsClear(0);
        // The wipe has to come after RoomEnter, which brings in room 0's map; in the other order
        // the tests would run among that room's walls.
        memset(roomMap, 0, sizeof roomMap);
        // The index is set directly, with no RoomEnter, so the map stays empty. Leaving room 4 by
        // any edge leads to room 5.
        roomIndex = 4;
        PlayerReset();
    }
    // Uses roomIndex rather than 4, because a test may end in another room than it began in.
    void TearDown() override { SpecialsClear(roomIndex); }
    // The map is stored row by row. A cell is 32 pixels square, so Wall(2, 8) fills x 64 to 95 and
    // y 256 to 287.
    static void Wall(int column, int row) { roomMap[MAP_COLUMNS * row + column] = 1; }
    // Puts the ship down with no collision check. entryEdge is the edge it came in by, which
    // refuses to let it out again.
    static void Place(int x, int y, int entryEdge)
    {
        playerX = x;
        playerY = y;
        playerEntryEdge = entryEdge;
    }
    // Sets the three keys together, so a false also releases what an earlier call held. With up
    // false the ship sinks 2 pixels a step; with up true it climbs 2.
    static void Hold(bool left, bool right, bool up)
    {
        key[KEY_LEFT] = left;
        key[KEY_RIGHT] = right;
        key[KEY_UP] = up;
    }
};

}   // namespace

TEST_F(PlayerTest, StartsAtItsPlaceInRoomZeroAndRestsOnTheFloor)
{
    SpriteReset();
    roomIndex = 0;
    RoomEnter(0);
    PlayerReset();
    EXPECT_EQ(playerX, 128);
    EXPECT_EQ(playerY, 224);
    EXPECT_EQ(playerFacingLeft, 0);
    EXPECT_EQ(playerDirX, 1);
    EXPECT_EQ(playerDirY, 1);
    EXPECT_EQ(playerEntryEdge, EDGE_NONE);
    EXPECT_EQ(fireReady, 0);
    EXPECT_EQ(fireHeldSteps, 0);
    // playerSprite counts from 1, so the assertion must stop the test before a 0 would index
    // sprites[-1].
    ASSERT_GT(playerSprite, 0);
    EXPECT_EQ(sprites[playerSprite - 1].type, SPRITE_TYPE_SHIP);
    for (int i = 0; i < 10; i++)
        PlayerStep();
    EXPECT_EQ(playerY, 224);   // room 0's floor lies right under the start
    EXPECT_EQ(roomIndex, 0);
}

TEST_F(PlayerTest, SinksTwoPixelsAStepUntilAFloorThenLeavesThroughTheBottom)
{
    // From y = 100 the floor is 62 steps away, (224 - 100) / 2; the remaining 8 of the 70 steps
    // show that the ship stays at rest there.
    Place(64, 100, EDGE_LEFT);
    Wall(2, 8);
    std::vector<int> ys;
    for (int i = 0; i < 70; i++) {
        PlayerStep();
        ys.push_back(playerY);
    }
    EXPECT_EQ(ys[0], 102);
    EXPECT_EQ(ys[1], 104);
    EXPECT_EQ(ys.back(), 224);   // bottom edge at 255 touches row 7 only; row 8 is the floor
    EXPECT_EQ(playerDirY, 1);
    // Without the floor the ship sinks to the bottom edge and out into the next room.
    roomMap[MAP_COLUMNS * 8 + 2] = 0;
    // The limit of 40 ends the loop if the ship never leaves; the count is then checked exactly.
    int steps = 0;
    for (; steps < 40 && roomIndex == 4; steps++)
        PlayerStep();
    EXPECT_EQ(steps, 33);   // 32 steps down to y = 288, then out
    EXPECT_EQ(roomIndex, 5);
    EXPECT_EQ(playerX, 64);
    EXPECT_EQ(playerY, 0);
    EXPECT_EQ(playerEntryEdge, EDGE_TOP);
}

TEST_F(PlayerTest, EdgesLeadOnExceptTheOneItCameInBy)
{
    struct Case {
        const char *name;
        int x, y, entryEdge;
        bool left, right, up;
        int wantRoom, wantX, wantY, wantEdge;   // wantY -1: the new room's map decides the climb
    } cases[] = {
        {"left", 0, 100, EDGE_NONE, true, false, true, 5, 480, -1, EDGE_RIGHT},
        {"right", 480, 100, EDGE_TOP, false, true, true, 5, 0, -1, EDGE_LEFT},
        {"top", 200, 0, EDGE_LEFT, false, false, true, 5, 200, 288, EDGE_BOTTOM},
        {"bottom", 200, 288, EDGE_RIGHT, false, false, false, 5, 200, 0, EDGE_TOP},
        {"left refused", 0, 100, EDGE_LEFT, true, false, true, 4, 0, 98, EDGE_LEFT},
        {"right refused", 480, 100, EDGE_RIGHT, false, true, true, 4, 480, 98, EDGE_RIGHT},
        {"top refused", 200, 0, EDGE_TOP, false, false, true, 4, 200, 0, EDGE_TOP},
        {"bottom refused", 200, 288, EDGE_BOTTOM, false, false, false, 4, 200, 288, EDGE_BOTTOM},
    };
    for (const Case &c : cases) {
        // Must run before roomIndex goes back to 4: the previous case may have ended in room 5,
        // and it is that room's specials that need clearing. The map is wiped for the same reason.
        SpecialsClear(roomIndex);
        memset(roomMap, 0, sizeof roomMap);
        roomIndex = 4;
        Place(c.x, c.y, c.entryEdge);
        Hold(c.left, c.right, c.up);
        PlayerStep();
        // A refused exit blocks just that direction: "left refused" keeps x at 0 while the climb
        // still takes y from 100 to 98.
        EXPECT_EQ(roomIndex, c.wantRoom) << c.name;
        EXPECT_EQ(playerX, c.wantX) << c.name;
        if (c.wantY >= 0) {
            EXPECT_EQ(playerY, c.wantY) << c.name;
        }
        EXPECT_EQ(playerEntryEdge, c.wantEdge) << c.name;
    }
}

// The left move is tried first, then the right one from wherever that ended. Both free: 192 to 190
// and back to 192. Left blocked: 192 stays, then 194. Right blocked: from 190 the ship returns to
// 192, which is still clear of column 7.
TEST_F(PlayerTest, LeftAndRightTogetherEndFacingRight)
{
    // At x = 192 the ship covers column 6 only; the left move enters column 5, the right one 7.
    struct Case {
        const char *name;
        std::vector<int> wallColumns;
        int wantX;
    } cases[] = {
        {"both free", {}, 192},
        {"left blocked", {5}, 194},
        {"right blocked", {7}, 192},
        {"both blocked", {5, 7}, 192},
    };
    for (const Case &c : cases) {
        memset(roomMap, 0, sizeof roomMap);
        for (int column : c.wallColumns)
            Wall(column, 3);
        Place(192, 96, EDGE_NONE);
        // Starts facing left, so the checks below prove that the step turned the ship, even with
        // both sides walled and no move made.
        playerFacingLeft = 1;
        playerDirX = -1;
        Hold(true, true, true);
        PlayerStep();
        EXPECT_EQ(playerX, c.wantX) << c.name;
        EXPECT_EQ(playerFacingLeft, 0) << c.name;
        EXPECT_EQ(playerDirX, 1) << c.name;
        EXPECT_EQ(playerDirY, -1) << c.name;
    }
}

TEST_F(PlayerTest, BlockedMoveIsNotShortened)
{
    // One pixel short of a wall, the 2-pixel move would enter it: the ship stays put.
    Wall(2, 3);
    // The ship covers x 31 to 62 and the wall begins at 64. A move to 33 would reach 64, so it is
    // dropped whole instead of being cut to one pixel.
    Place(31, 96, EDGE_NONE);
    Hold(false, true, true);
    PlayerStep();
    EXPECT_EQ(playerX, 31);
    // The first wall would also lie in the way of the ship placed below, so it is cleared to leave
    // row 4 as the sole obstacle to sinking.
    memset(roomMap, 0, sizeof roomMap);
    Wall(2, 4);
    Place(64, 97, EDGE_NONE);
    Hold(false, false, false);
    PlayerStep();
    EXPECT_EQ(playerY, 97);
}

TEST_F(PlayerTest, LeftExitThenSinkingPassesTwoRoomsInOneStep)
{
    // The bottom edge refuses the ship at first. Leaving to the left makes the right edge of room
    // 5 its entry edge, so the sink later in the same step finds the bottom open and goes on to
    // room 6.
    Place(0, 288, EDGE_BOTTOM);
    Hold(true, false, false);
    PlayerStep();
    EXPECT_EQ(roomIndex, 6);
    EXPECT_EQ(playerX, 480);
    EXPECT_EQ(playerY, 0);
    EXPECT_EQ(playerEntryEdge, EDGE_TOP);
    EXPECT_EQ(playerFacingLeft, 1);
    EXPECT_EQ(playerDirY, 1);
}

// The keys of a case are down before the step, so their order in the list has no effect: the
// highest number wins, as with 4 and 2 giving the Bouncer.
TEST_F(PlayerTest, WeaponKeysSelectInOrderAndTheLastHeldWins)
{
    struct Case {
        std::vector<int> keys;
        int want;
    } cases[] = {
        {{KEY_1}, WEAPON_ROCKET},
        {{KEY_2}, WEAPON_MINE},
        {{KEY_3}, WEAPON_SHIELD},
        {{KEY_4}, WEAPON_BOUNCER},
        {{KEY_5}, WEAPON_HOMER},
        {{KEY_1, KEY_5}, WEAPON_HOMER},
        {{KEY_4, KEY_2}, WEAPON_BOUNCER},
        {{KEY_3, KEY_1}, WEAPON_SHIELD},
    };
    Hold(false, false, true);
    for (const Case &c : cases) {
        WeaponSelect(WEAPON_ROCKET);
        for (int k : c.keys)
            key[k] = 1;
        PlayerStep();
        EXPECT_EQ(currentWeapon, c.want) << c.keys[0];
        // Changes the weapon behind the held key's back, to show that selection follows the key
        // being down and needs no fresh press.
        WeaponSelect(WEAPON_MINE);
        PlayerStep();   // still held: selects again
        EXPECT_EQ(currentWeapon, c.want) << c.keys[0];
        for (int k : c.keys)
            key[k] = 0;
    }
}

// Fire patterns step by step ('x' held, '.' released) and the steps that fire.
TEST_F(PlayerTest, FireShootsOnAFreshPressAndReleasesSpecialsEveryTwentyHeldSteps)
{
    struct Case {
        const char *name;
        std::string pattern;
        std::vector<int> bullets, specials;   // step numbers, counted from 1
    } cases[] = {
        {"held from the start", std::string(61, 'x'), {}, {20, 40, 60}},
        {"fresh press", "." + std::string(45, 'x'), {2}, {22, 42}},
        {"one released step re-arms", ".xxxx.xxx", {2, 7}, {}},
        {"release resets the count", std::string(19, 'x') + "." + std::string(21, 'x'), {21}, {41}},
        {"never held", std::string(30, '.'), {}, {}},
    };
    Hold(false, false, true);
    for (const Case &c : cases) {
        SpriteReset();
        // Clears fireReady and fireHeldSteps, so no case inherits the count or the arming of the
        // one before.
        PlayerReset();
        for (int i = 0; i < WEAPON_SLOTS; i++)
            if (weapons[i])
                WeaponRemove(i);
        WeaponSelect(WEAPON_ROCKET);
        // Enough rockets that a special is never missed for lack of ammunition; a drop in this
        // number is how the loop below detects one.
        ammo[WEAPON_ROCKET] = 1000;
        std::vector<int> bullets, specials;
        for (size_t step = 1; step <= c.pattern.size(); step++) {
            // A bullet is recognised by its sound request, so the counter is read before the step
            // and compared after it.
            int shots = soundRequests[SOUND_SHOOT];
            int rockets = ammo[WEAPON_ROCKET];
            key[KEY_SPACE] = c.pattern[step - 1] == 'x';
            PlayerStep();
            if (soundRequests[SOUND_SHOOT] != shots)
                bullets.push_back((int)step);
            if (ammo[WEAPON_ROCKET] != rockets)
                specials.push_back((int)step);
            // Empties the slots after each step, so shots still in flight cannot fill them over a
            // long pattern.
            for (int i = 0; i < WEAPON_SLOTS; i++)
                if (weapons[i])
                    WeaponRemove(i);
        }
        EXPECT_EQ(bullets, c.bullets) << c.name;
        EXPECT_EQ(specials, c.specials) << c.name;
    }
    key[KEY_SPACE] = 0;
}

TEST_F(PlayerTest, BulletLeavesTheShipInTheDirectionItFaces)
{
    for (int facingLeft : {0, 1}) {
        // Removes the previous pass's bullet, so the search below can find just the new one.
        for (int i = 0; i < WEAPON_SLOTS; i++)
            if (weapons[i])
                WeaponRemove(i);
        Place(200, 100, EDGE_NONE);
        Hold(facingLeft == 1, facingLeft == 0, true);
        // Arms the gun by hand, which saves the released step a bullet otherwise needs.
        fireReady = 1;
        key[KEY_SPACE] = 1;
        PlayerStep();
        key[KEY_SPACE] = 0;
        const Weapon *bullet = nullptr;
        for (Weapon *w : weapons)
            if (w && w->kind == WEAPON_BULLET)
                bullet = w;
        ASSERT_NE(bullet, nullptr) << facingLeft;
        EXPECT_EQ(bullet->vx, facingLeft ? -6 : 6);
        EXPECT_EQ(bullet->vy, 0);
        // Facing right, the ship moves from 200 to 202 and the bullet starts at 234, just past its
        // 32-pixel width; facing left, it moves to 198 and the bullet starts at 188.
        EXPECT_EQ(bullet->x, facingLeft ? playerX - 10 : playerX + 32);   // after this step's move
    }
}
