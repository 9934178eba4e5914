// SPDX-License-Identifier: MIT
// Which special weapon each weapon control selects.
#include "shell/player.h"

#include "platform/input.h"
#include "weapons/weapon.h"

const WeaponKey weaponKeys[WEAPON_KEY_COUNT] = {
    {CONTROL_WEAPON1, WEAPON_ROCKET},
    {CONTROL_WEAPON2, WEAPON_MINE},
    {CONTROL_WEAPON3, WEAPON_SHIELD},
    {CONTROL_WEAPON4, WEAPON_BOUNCER},
    {CONTROL_WEAPON5, WEAPON_HOMER},
};
