// SPDX-License-Identifier: MIT
// Combat: weapons against aliens and blocks, the ship against aliens and alien bullets, and the
// ship taking pick-ups.
#include "weapons/combat.h"

#include <cstdio>

#include "effects/explosion.h"
#include "rooms/alienbullets.h"
#include "rooms/aliens.h"
#include "rooms/features.h"
#include "ship/ship.h"
#include "sprite/sprite.h"
#include "weapons/weapon.h"

// Kills every alien the weapon in slot overlaps, unless it is used up by the first one.
static void CombatWeaponAliens(int slot)
{
    const int kind = weapons[slot]->kind;
    for (int j = 0; j < ALIEN_COUNT; j++) {
        if (aliens[j].x == -1 || !SpriteOverlap(weapons[slot]->sprite, aliens[j].sprite))
            continue;
        ExplosionBurst(aliens[j].x, aliens[j].y);
        AlienKill(j);
        if (weaponKinds[kind].spentOnAlien) {
            WeaponRemove(slot);
            return;
        }
    }
}

// Destroys the lowest standing block the weapon in slot overlaps: one block per step at most.
static void CombatWeaponBlocks(int slot)
{
    for (int j = 0; j < BLOCK_COUNT; j++) {
        if (blocks[j].sprite <= 0 || !SpriteOverlap(weapons[slot]->sprite, blocks[j].sprite))
            continue;
        ExplosionBig(blocks[j].x, blocks[j].y);
        BlockDestroy(j);
        if (weaponKinds[weapons[slot]->kind].stopsAtSolid)
            WeaponRemove(slot);
        return;
    }
}

int WeaponsHitTargets()
{
    if (waveActive)
        for (int i = 0; i < WEAPON_SLOTS; i++)
            if (weapons[i] && weaponKinds[weapons[i]->kind].hitsAliens)
                CombatWeaponAliens(i);
    // Looked at once: the last block destroyed clears it, yet the remaining weapons are still tested.
    if (blocksActive)
        for (int i = 0; i < WEAPON_SLOTS; i++)
            if (weapons[i] && weaponKinds[weapons[i]->kind].hitsBlocks)
                CombatWeaponBlocks(i);
    return 0;
}

int PlayerHitCheck(int ship)
{
    // The ship is tested only once it has a sprite.
    if (ship <= 0)
        return 0;
    const bool wave = waveActive;
    for (int j = 0; wave && j < ALIEN_COUNT; j++) {
        if (aliens[j].x == -1 || !SpriteOverlap(aliens[j].sprite, ship))
            continue;
        ExplosionBurst(aliens[j].x, aliens[j].y);
        ExplosionBurst(playerX, playerY);
        AlienKill(j);
    }
    for (int k = 0; k < ALIEN_BULLET_COUNT; k++) {
        if (alienBullets[k].sprite <= 0 || !SpriteOverlap(alienBullets[k].sprite, ship))
            continue;
        ExplosionBurst(alienBullets[k].x, alienBullets[k].y);
        ExplosionBurst(playerX, playerY);
        AlienBulletRemove(k);
    }
    return 0;
}

int PickupCollect(int shipSprite)
{
    if (!pickupsActive || shipSprite < 1)
        return 0;
    for (Pickup &p : pickups) {
        if (p.x <= 0 || !SpriteOverlap(shipSprite, p.sprite))
            continue;
        SpriteFree(p.sprite);
        p.sprite = SPRITE_NONE;
        p.x = -1;
        pickupCount--;
        if (p.kind == PICKUP_MACE)
            WeaponCreate(playerX, playerY, 1, 0, WEAPON_MACE);
        else
            printf("Handling for this item not implemented!\n");
    }
    return 0;
}
