// SPDX-License-Identifier: MIT
// The soaks trust the ledger to see a broken table; each kind of fault it is meant to catch is made
// on purpose here, in a room with features, and must be named.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "effects/explosion.h"
#include "rooms/features.h"
#include "shell/game.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "tests/fixture.h"
#include "tests/ledger.h"
#include "weapons/trail.h"
#include "weapons/weapon.h"

namespace {

class LedgerTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        GameStart();   // room 0: the fountain and animated tiles
        ExplosionsInit();
        for (int i = 0; i < 30; i++)
            GameStep();
    }
};

TEST_F(LedgerTest, AGameInPlayIsInOrder)
{
    EXPECT_EQ(TestTablesCheck(), "");
}

TEST_F(LedgerTest, EachBrokenTableIsNamed)
{
    const struct {
        const char *fault;
        std::function<void()> make;
        const char *named;
    } cases[] = {
        {"a sprite nobody owns", [] { SpriteCreate(SPRITE_TYPE_DEBRIS); }, "owned"},
        {"two owners of one sprite",
         [] {
             for (FountainParticle &p : fountainParticles)
                 if (p.x != -1)
                     p.sprite = playerSprite;
         },
         "fountain particle shares handle"},
        {"an owner of a freed sprite",
         [] {
             const int h = SpriteCreate(SPRITE_TYPE_EXPLOSION);
             explosions[0].sprite = h;
             explosionCount++;
             SpriteFree(h);
         },
         "effect holds handle"},
        {"a count that is not its live objects", [] { fountainCount++; }, "fountainCount is"},
        {"a trail in use with no weapon", [] { TrailCreate(4, 2, 0); }, "in use with no weapon"},
        {"a weapon of the wrong sprite row",
         [] {
             WeaponCreate(100, 100, 6, 0, WEAPON_BULLET);
             sprites[weapons[0]->sprite - 1].type = SPRITE_TYPE_ROCKET;
         },
         "wrong row"},
    };
    for (const auto &c : cases) {
        SetUp();
        c.make();
        EXPECT_NE(TestTablesCheck().find(c.named), std::string::npos)
            << c.fault << ": " << TestTablesCheck();
    }
}

}   // namespace
