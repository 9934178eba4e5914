// SPDX-License-Identifier: MIT
// The player's ship: start state, movement and room exits, weapon selection and firing.
#pragma once

enum Edge {
    EDGE_NONE,     // 0
    EDGE_LEFT,     // 1
    EDGE_RIGHT,    // 2
    EDGE_TOP,      // 3
    EDGE_BOTTOM    // 4
};

extern int playerX;
extern int playerY;
extern int playerFacingLeft;
extern int playerDirX;
extern int playerDirY;
extern int playerSprite;
extern int roomIndex;
extern int playerEntryEdge;
extern int fireReady;
extern int fireHeldSteps;

// The weapon controls, tested in table order every step, so the last held one wins.
struct WeaponKey {
    int control;
    int kind;
};

constexpr int WEAPON_KEY_COUNT = 5;
extern const WeaponKey weaponKeys[WEAPON_KEY_COUNT];   // data/weaponkeys.cpp

int PlayerReset();
int PlayerStep();
// The weapon control whose weapon is selected now, or -1: what a pad's weapon steps go from.
int PlayerWeaponControl();
