// SPDX-License-Identifier: MIT
// The player's ship: start state, movement and room exits, weapon selection and firing.
#pragma once

#include "ship/ship.h"

// The weapon controls, tested in table order every step, so the last held one wins.
struct WeaponKey {
    int control;
    int kind;
};

constexpr int WEAPON_KEY_COUNT = 5;
constexpr int SPECIAL_HOLD_STEPS = 20;                 // steps of held fire between specials
extern const WeaponKey weaponKeys[WEAPON_KEY_COUNT];   // data/weaponkeys.cpp

int PlayerReset();
int PlayerStep();
// The weapon control whose weapon is selected now, or -1: what a pad's weapon steps go from.
int PlayerWeaponControl();
