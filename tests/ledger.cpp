// SPDX-License-Identifier: MIT
// The sprite ownership ledger: each table's live objects claim their sprite handles, and no handle
// may be claimed twice, dangle, or be left over.
#include "tests/ledger.h"

#include <set>

#include "effects/explosion.h"
#include "rooms/alienbullets.h"
#include "rooms/aliens.h"
#include "rooms/features.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "tests/fixture.h"
#include "weapons/trail.h"
#include "weapons/weapon.h"

namespace {

// Who owns each sprite handle, and whether the owners' tables agree with their counts.
class Ledger {
public:
    // Empty while no fault has been found. Own and Count write to it only while it is empty, so a
    // later mismatch does not hide the message already there.
    std::string fault;

    void Own(int handle, const std::string &owner)
    {
        if (!fault.empty())
            return;
        // Handles count from 1, so handle 1 is sprites[0] and handle SPRITE_COUNT is the last
        // slot. The range test comes first to keep the index inside the array; a type of -1 marks
        // a slot with no sprite.
        if (handle < 1 || handle > SPRITE_COUNT || sprites[handle - 1].type == -1)
            fault = owner + " holds handle " + std::to_string(handle) + ", no live sprite";
        else if (!handles.insert(handle).second)
            fault = owner + " shares handle " + std::to_string(handle);
    }

    void Count(const char *what, int counted, int recorded)
    {
        if (fault.empty() && counted != recorded)
            fault = std::string(what) + " is " + std::to_string(recorded) + " but " +
                    std::to_string(counted) + " are live";
    }

    size_t Owned() const { return handles.size(); }

private:
    // Handles claimed so far, across all tables; a failed insert is how a second owner shows.
    std::set<int> handles;
};

// Each table marks an empty slot its own way: a fountain particle by x of -1, a pick-up by x of 0
// or less, a block or dropper by a sprite of 0 or less.
void LedgerFeatures(Ledger &l)
{
    int live = 0;
    for (const FountainParticle &p : fountainParticles)
        if (p.x != -1 && fountainActive) {
            live++;
            l.Own(p.sprite, "fountain particle");
        }
    if (fountainActive)
        l.Count("fountainCount", live, fountainCount);
    for (int i = 0; animTilesActive && i < animTileCount; i++)
        l.Own(animTiles[i].sprite, "animated tile");
    live = 0;
    for (const Pickup &p : pickups)
        if (p.x > 0) {
            live++;
            l.Own(p.sprite, "pick-up");
        }
    l.Count("pickupCount", live, pickupCount);
    live = 0;
    for (const Block &b : blocks)
        if (b.sprite > 0) {
            live++;
            l.Own(b.sprite, "block");
        }
    l.Count("blockCount", live, blockCount);
    if (blockCount > 0 && !blocksActive)
        l.fault = "blocks stand while blocksActive is clear";
    live = 0;
    for (const Dropper &d : droppers)
        if (d.sprite > 0) {
            live++;
            l.Own(d.sprite, "dropper");
        }
    l.Count("dropperCount", live, dropperCount);
}

// The alien table means nothing before the first wave starts; only the wave reads it.
void LedgerWave(Ledger &l)
{
    int live = 0;
    // With no wave active nothing is counted, so the check below then requires alienCount to be 0.
    for (const Alien &a : aliens)
        if (waveActive && a.x != -1) {
            live++;
            l.Own(a.sprite, "alien");
        }
    l.Count("alienCount", live, alienCount);
    if (alienCount > 0 && alienCount > waveLimit)
        l.fault = "more aliens than the wave's limit";
    for (const AlienBullet &b : alienBullets)
        if (b.sprite > 0)
            l.Own(b.sprite, "alien bullet");
}

// Every weapon's sprite is of its kind's row, and every trail in use belongs to exactly one
// weapon of a kind that has one.
void LedgerWeapons(Ledger &l)
{
    std::set<int> trailsOwned;
    for (int i = 0; i < WEAPON_SLOTS; i++) {
        const Weapon *w = weapons[i];
        if (!w)
            continue;
        const std::string name = "weapon " + std::to_string(i);
        // The kind is checked before it indexes weaponKinds.
        if (w->kind < 0 || w->kind >= WEAPON_KIND_ROWS) {
            l.fault = name + " has kind " + std::to_string(w->kind);
            return;
        }
        l.Own(w->sprite, name);
        // Own has just vouched for the handle if there is still no fault; without that test a bad
        // handle would index outside sprites.
        if (l.fault.empty() && sprites[w->sprite - 1].type != weaponKinds[w->kind].spriteType)
            l.fault = name + "'s sprite is of the wrong row";
        if (w->trail == TRAIL_NONE)
            continue;
        // The order matters: the range test guards the index, and the insert runs last, failing
        // when an earlier weapon already holds this trail.
        if (w->trail < 0 || w->trail >= TRAIL_COUNT || !trails[w->trail].inUse ||
            !trailsOwned.insert(w->trail).second)
            l.fault = name + " holds trail " + std::to_string(w->trail) + " badly";
    }
    for (int t = 0; t < TRAIL_COUNT; t++) {
        if (!trails[t].inUse)
            continue;
        // The other direction: a trail in use that no weapon claimed in the loop above.
        if (!trailsOwned.count(t))
            l.fault = "trail " + std::to_string(t) + " is in use with no weapon";
        for (int j = 0; j < trails[t].segmentCount; j++)
            l.Own(trails[t].segments[j], "trail segment");
    }
}

void LedgerEffects(Ledger &l)
{
    int live = 0;
    for (const Explosion &e : explosions)
        if (e.sprite > 0) {
            live++;
            l.Own(e.sprite, "effect");
        }
    l.Count("explosionCount", live, explosionCount);
}

}   // namespace

std::string TestTablesCheck()
{
    Ledger l;
    // Claimed first, so when another table holds the ship's handle, that table's object is named
    // as the sharer.
    l.Own(playerSprite, "ship");
    LedgerFeatures(l);
    LedgerWave(l);
    LedgerWeapons(l);
    LedgerEffects(l);
    // Claimed handles are distinct and live, so equal totals mean no sprite lacks an owner; one
    // stray sprite makes the first number one higher. After a fault Own stops collecting, and the
    // totals would mean nothing.
    if (l.fault.empty() && static_cast<int>(l.Owned()) != TestSpritesInUse())
        l.fault = std::to_string(TestSpritesInUse()) + " sprites in use but " +
                  std::to_string(l.Owned()) + " owned";
    return l.fault;
}

