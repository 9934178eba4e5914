// SPDX-License-Identifier: MIT
#include "weapons/combat.h"

#include <cstdlib>
#include <cstring>

#include "effects/explosion.h"
#include "rooms/alienbullets.h"
#include "rooms/aliens.h"
#include "rooms/features.h"
#include "rooms/room.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "tests/fixture.h"
#include "weapons/trail.h"
#include "weapons/weapon.h"

namespace {

// Runs the two hit passes, WeaponsHitTargets for the player's weapons against aliens and blocks,
// and PlayerHitCheck for the ship against aliens and alien bullets. The Place helpers fill slots
// of the global tables by hand and put a sprite at the same spot, because the passes compare
// sprites. Results are read back from those tables and from explosionCount. Tests that loop over
// cases call SetUp and TearDown themselves, so each case starts with empty tables and the ship at
// 128, 224.
class CombatTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // Weapon slots hold pointers to heap records, so live ones are released rather than
        // overwritten. This comes before SpriteReset, while the sprite handles in the records
        // still belong to the current table.
        for (int i = 0; i < WEAPON_SLOTS; i++)
            if (weapons[i])
                WeaponRemove(i);
        for (int i = 0; i < TRAIL_COUNT; i++)
            TrailFree(i);
        SpriteReset();
        ExplosionsInit();
        memset(roomMap, 0, sizeof roomMap);
        waveActive = 0;
        alienCount = 0;
        // Each table marks a free slot in its own way: an alien by x of -1, blocks and alien
        // bullets by a sprite that is not positive.
        for (Alien &a : aliens) {
            a.x = -1;
            a.sprite = SPRITE_NONE;
        }
        blocksActive = 0;
        blockCount = 0;
        for (Block &b : blocks)
            b.sprite = -1;
        for (AlienBullet &b : alienBullets)
            b.sprite = -1;
        playerX = 128;
        playerY = 224;
        playerDirX = 1;
        // The ship's place is kept twice, in playerX and playerY and in its sprite. Both must
        // agree here, as the tests expect hits where the sprite is and bursts around 128, 224.
        playerSprite = SpriteCreate(SPRITE_TYPE_SHIP);
        SpriteMoveXY(playerSprite, 0, playerX, playerY);
    }
    // Safe to run twice, since removed slots are null and skipped: looping tests call it per case
    // and the framework calls it once more at the end.
    void TearDown() override
    {
        for (int i = 0; i < WEAPON_SLOTS; i++)
            if (weapons[i])
                WeaponRemove(i);
    }
    // Switches the wave on as well, so a test that wants an idle wave must clear waveActive
    // afterwards. Slot j has to be free, or alienCount would count it twice.
    static void AlienPlace(int j, int x, int y)
    {
        waveActive = 1;
        alienCount++;
        aliens[j].x = x;
        aliens[j].y = y;
        aliens[j].sprite = SpriteCreate(SPRITE_TYPE_ALIEN_1);
        SpriteMoveXY(aliens[j].sprite, 0, x, y);
    }
    // Like AlienPlace, it turns its table on: blocksActive has to be cleared after this call to
    // test idle blocks. The sprite is 64 by 64.
    static void BlockPlace(int j, int x, int y)
    {
        blocksActive = 1;
        blockCount++;
        blocks[j].x = x;
        blocks[j].y = y;
        blocks[j].sprite = SpriteCreate(SPRITE_TYPE_BLOCK_A);
        SpriteMoveXY(blocks[j].sprite, 0, x, y);
    }
    // The fine position is in hundredths of a pixel, so x 300 is stored as 30000 beside the
    // whole-pixel value.
    static void BulletPlace(int k, int x, int y)
    {
        alienBullets[k].x = x;
        alienBullets[k].y = y;
        alienBullets[k].xFine = 100 * x;
        alienBullets[k].yFine = 100 * y;
        alienBullets[k].sprite = SpriteCreate(SPRITE_TYPE_BOUNCER);
        SpriteMoveXY(alienBullets[k].sprite, 0, x, y);
    }
    // A weapon of kind in the lowest free slot, its sprite placed at (x, y) as WeaponsMove would.
    static int WeaponPlace(int kind, int x, int y)
    {
        // Finds the slot WeaponCreate is expected to take, the lowest free one. The search has no
        // upper bound, so at least one slot must be free.
        int slot = 0;
        while (weapons[slot])
            slot++;
        EXPECT_EQ(WeaponCreate(x, y, 1, 0, kind), 0);
        // Record and sprite are both set to the exact spot, whatever place creation gave them, so
        // the overlaps in the tests can be worked out from x and y.
        weapons[slot]->x = x;
        weapons[slot]->y = y;
        SpriteMoveXY(weapons[slot]->sprite, 0, x, y);
        return slot;
    }
    // Frees every effect with its sprite, so a test can run many big explosions.
    static void EffectsClear()
    {
        for (int i = 0; i < EXPLOSION_COUNT; i++)
            if (explosions[i].sprite > 0)
                ExplosionRemove(i);
    }
    // Half open, for offsets from -half to half - 1: with x 100 and half 32 it takes 68 to 131.
    static bool InSquare(const Explosion &e, int x, int y, int half)
    {
        return e.x >= x - half && e.x < x + half && e.y >= y - half && e.y < y + half;
    }
};

// Both aliens lie under the weapon, so its kind alone decides the result. Bullet and Rocket are
// used up by the alien in the lower slot, Mace, Homer and Bouncer kill both and stay, and a Mine
// ignores aliens.
TEST_F(CombatTest, WeaponOverTwoAliensKillsByKind)
{
    struct Case {
        int kind;
        bool killsFirst, killsSecond, weaponLeft;
    } cases[] = {
        {WEAPON_BULLET, true, false, false},
        {WEAPON_ROCKET, true, false, false},
        {WEAPON_MACE, true, true, true},
        {WEAPON_HOMER, true, true, true},
        {WEAPON_BOUNCER, true, true, true},
        {WEAPON_MINE, false, false, true},
    };
    for (const Case &c : cases) {
        SetUp();
        AlienPlace(2, 100, 100);
        AlienPlace(5, 104, 96);
        WeaponPlace(c.kind, 110, 110);
        EXPECT_EQ(WeaponsHitTargets(), 0);
        EXPECT_EQ(aliens[2].x == -1, c.killsFirst) << "kind " << c.kind;
        EXPECT_EQ(aliens[5].x == -1, c.killsSecond) << "kind " << c.kind;
        EXPECT_EQ(weapons[0] != nullptr, c.weaponLeft) << "kind " << c.kind;
        // Four explosions per kill and none of the weapon's own: a Rocket does not explode here.
        EXPECT_EQ(explosionCount, 4 * (c.killsFirst + c.killsSecond)) << "kind " << c.kind;
        // The alien in slot 2 is hit first, so its burst fills the first four entries of the
        // emptied effects table.
        for (int i = 0; c.killsFirst && i < 4; i++)
            EXPECT_TRUE(InSquare(explosions[i], 100, 100, 32)) << "burst at the alien's corner";
        TearDown();
    }
}

TEST_F(CombatTest, SpentWeaponIsNotTestedFurther)
{
    // The Rocket is used up by the alien and so never reaches the block beside it.
    AlienPlace(0, 200, 100);
    // This block also lies under the Rocket at 210, 110, so it would be destroyed if testing went
    // on after the alien was hit.
    BlockPlace(0, 200, 96);
    WeaponPlace(WEAPON_ROCKET, 210, 110);
    // A second weapon in a later slot is still tested in the same pass.
    AlienPlace(3, 400, 200);
    WeaponPlace(WEAPON_BULLET, 405, 210);
    WeaponsHitTargets();
    EXPECT_EQ(aliens[0].x, -1);
    EXPECT_EQ(aliens[3].x, -1);
    EXPECT_EQ(weapons[0], nullptr);
    EXPECT_EQ(weapons[1], nullptr);
    EXPECT_GT(blocks[0].sprite, 0) << "the block stands";
    // Four for each of the two aliens; a destroyed block would have added 126 more.
    EXPECT_EQ(explosionCount, 8);
}

TEST_F(CombatTest, TouchingEdgesCountAsAHit)
{
    // A Bullet is 10 by 2, an alien 32 by 32.
    struct Case {
        // Top left corner of the bullet. At x 90 its right edge is 90 + 10 = 100, the alien's left
        // edge, which counts; at 89 it is 99 and misses.
        int bulletX, bulletY;
        bool hit;
    } cases[] = {
        {90, 110, true},    // right edge meets the alien's left edge
        {89, 110, false},
        {132, 110, true},   // the alien's right edge meets the bullet's left edge
        {133, 110, false},
        {110, 98, true},    // bottom edge meets the alien's top
        {110, 97, false},
        {110, 132, true},
        {110, 133, false},
    };
    for (const Case &c : cases) {
        SetUp();
        AlienPlace(0, 100, 100);
        WeaponPlace(WEAPON_BULLET, c.bulletX, c.bulletY);
        WeaponsHitTargets();
        EXPECT_EQ(aliens[0].x == -1, c.hit) << c.bulletX << "," << c.bulletY;
        EXPECT_EQ(weapons[0] == nullptr, c.hit) << c.bulletX << "," << c.bulletY;
        TearDown();
    }
}

TEST_F(CombatTest, NoWaveNoAlienTests)
{
    AlienPlace(0, 100, 100);
    // Cleared after AlienPlace, which sets it. The alien still has a live sprite under both the
    // Mace and the ship, so only this flag keeps the two passes from hitting it.
    waveActive = 0;
    WeaponPlace(WEAPON_MACE, 100, 100);
    SpriteMoveXY(playerSprite, 0, 100, 100);
    WeaponsHitTargets();
    PlayerHitCheck(playerSprite);
    EXPECT_EQ(aliens[0].x, 100);
    EXPECT_EQ(explosionCount, 0);
}

TEST_F(CombatTest, RocketDestroysABlockWithTwoBigExplosionsAndIsRemoved)
{
    BlockPlace(1, 192, 128);
    BlockPlace(2, 320, 128);
    WeaponPlace(WEAPON_ROCKET, 180, 140);
    WeaponsHitTargets();
    EXPECT_EQ(weapons[0], nullptr);
    EXPECT_LE(blocks[1].sprite, 0);
    EXPECT_GT(blocks[2].sprite, 0);
    // Two big explosions of 31 explosions and 32 debris pieces each; none at the Rocket.
    EXPECT_EQ(explosionCount, 126);
    // Tells the two sorts of effect apart by speed: the 2 × 31 = 62 explosions have no sideways
    // speed, while the 2 × 32 = 64 debris pieces move, which makes 126.
    int still = 0;
    for (const Explosion &e : explosions)
        still += e.sprite > 0 && e.vx == 0;
    EXPECT_EQ(still, 62);
    EXPECT_EQ(blocksActive, 1) << "another block stands";
}

// The blocks span x 64 to 128 and 120 to 184, so a weapon at 112 touches both. The lower slot goes
// first and the other needs a second pass.
TEST_F(CombatTest, AWeaponDestroysAtMostOneBlockPerStep)
{
    for (int kind : {WEAPON_MACE, WEAPON_HOMER, WEAPON_BOUNCER}) {
        SetUp();
        BlockPlace(0, 64, 64);
        BlockPlace(3, 120, 64);
        WeaponPlace(kind, 112, 80);   // over both
        WeaponsHitTargets();
        EXPECT_LE(blocks[0].sprite, 0) << "kind " << kind << ": the lower block first";
        EXPECT_GT(blocks[3].sprite, 0) << "kind " << kind;
        ASSERT_NE(weapons[0], nullptr) << "kind " << kind << " is not used up";
        // One destroyed block takes 126 of the 128 effect slots, so without this the second
        // block's explosions would not fit.
        EffectsClear();
        WeaponsHitTargets();
        EXPECT_LE(blocks[3].sprite, 0) << "kind " << kind << ": the other one the next step";
        EXPECT_NE(weapons[0], nullptr);
        EXPECT_EQ(blocksActive, 0) << "the last block is gone";
        EffectsClear();
        TearDown();
    }
}

TEST_F(CombatTest, BulletAndMineNeverDestroyABlock)
{
    for (int kind : {WEAPON_BULLET, WEAPON_MINE}) {
        SetUp();
        BlockPlace(0, 64, 64);
        WeaponPlace(kind, 80, 80);
        WeaponsHitTargets();
        EXPECT_GT(blocks[0].sprite, 0) << "kind " << kind;
        EXPECT_NE(weapons[0], nullptr) << "kind " << kind;
        EXPECT_EQ(explosionCount, 0);
        TearDown();
    }
}

TEST_F(CombatTest, BlocksAreTestedOnlyWhileActive)
{
    BlockPlace(0, 64, 64);
    // Cleared after BlockPlace, so the block is live in its slot and only the flag is off. A Mace
    // would otherwise destroy it.
    blocksActive = 0;
    WeaponPlace(WEAPON_MACE, 80, 80);
    WeaponsHitTargets();
    EXPECT_GT(blocks[0].sprite, 0);
    EXPECT_EQ(explosionCount, 0);
}

TEST_F(CombatTest, AlienIntoTheShipExplodesTwiceAndTheShipFliesOn)
{
    AlienPlace(4, 140, 230);
    AlienPlace(6, 400, 40);   // far away
    // Handles start at 1, so the table entry is one lower. The copy is compared byte by byte at
    // the end, which catches any change to the ship's sprite, not just a move.
    const Sprite shipBefore = sprites[playerSprite - 1];
    EXPECT_EQ(PlayerHitCheck(playerSprite), 0);
    EXPECT_EQ(aliens[4].x, -1);
    EXPECT_EQ(aliens[6].x, 400);
    // Four effects at the alien, then four at the ship. It has to stop the test on failure, since
    // the loops below rely on that order and number.
    ASSERT_EQ(explosionCount, 8);
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(InSquare(explosions[i], 140, 230, 32)) << "first at the alien";
    for (int i = 4; i < 8; i++)
        EXPECT_TRUE(InSquare(explosions[i], 128, 224, 32)) << "then at the ship";
    EXPECT_EQ(playerX, 128);
    EXPECT_EQ(playerY, 224);
    EXPECT_EQ(memcmp(&shipBefore, &sprites[playerSprite - 1], sizeof shipBefore), 0);
}

TEST_F(CombatTest, AlienBulletsHitTheShipWithOrWithoutAWave)
{
    // Alien bullets do not depend on waveActive: both passes of this loop expect the same hits.
    for (int wave : {1, 0}) {
        SetUp();
        waveActive = wave;
        BulletPlace(9, 300, 250);   // misses
        BulletPlace(11, 150, 240);  // inside the ship
        BulletPlace(12, 160, 256);  // touches its bottom right corner
        PlayerHitCheck(playerSprite);
        EXPECT_GT(alienBullets[9].sprite, 0) << "wave " << wave;
        EXPECT_LE(alienBullets[11].sprite, 0) << "wave " << wave;
        EXPECT_LE(alienBullets[12].sprite, 0) << "wave " << wave;
        // Two bullets hit, each with four effects at the bullet and four at the ship. Slot 11 is
        // handled before slot 12, so the first eight entries belong to it.
        ASSERT_EQ(explosionCount, 16) << "wave " << wave;
        for (int i = 0; i < 4; i++)
            EXPECT_TRUE(InSquare(explosions[i], 150, 240, 32)) << "first at the bullet";
        for (int i = 4; i < 8; i++)
            EXPECT_TRUE(InSquare(explosions[i], 128, 224, 32)) << "then at the ship";
        EXPECT_EQ(playerX, 128);
        TearDown();
    }
}

TEST_F(CombatTest, HitsTakeEffectWhenTheEffectsTableIsFull)
{
    // Takes every effect slot, so the alien's 4 effects and the 8 from the bullet hitting the ship
    // find no room. The hits themselves must still remove the alien, the weapon and the bullet.
    for (int i = 0; i < EXPLOSION_COUNT; i++)
        ExplosionCreate(0, 0, -50);
    AlienPlace(0, 100, 100);
    WeaponPlace(WEAPON_BULLET, 110, 110);
    BulletPlace(0, 140, 230);
    // Keeps whatever the passes print while the table is full out of the test log; the text itself
    // is not checked.
    testing::internal::CaptureStdout();
    WeaponsHitTargets();
    PlayerHitCheck(playerSprite);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(aliens[0].x, -1);
    EXPECT_EQ(weapons[0], nullptr);
    EXPECT_LE(alienBullets[0].sprite, 0);
    EXPECT_EQ(explosionCount, 128);
}

}  // namespace
