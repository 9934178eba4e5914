// SPDX-License-Identifier: MIT
// The player's weapons: kinds, counts, live weapon objects and the status lines.
#pragma once

#include <cstddef>

enum WeaponKind {
    WEAPON_BULLET,    // 0
    WEAPON_MACE,      // 1
    WEAPON_ROCKET,    // 2
    WEAPON_MINE,      // 3
    WEAPON_HOMER,     // 4
    WEAPON_BOUNCER,   // 5
    WEAPON_SHIELD,    // 6
    WEAPON_KIND_COUNT
};

constexpr int WEAPON_SLOTS = 40;
constexpr int WEAPON_KIND_ROWS = 6;   // the Shield is only a name and a count

struct WeaponKindInfo {
    int ownMovement;
    int roomBound;
    int hitsAliens;
    int spentOnAlien;
    int hitsBlocks;
    int stopsAtSolid;
    int mayLeaveField;
    int spriteType;
};

struct Weapon {
    int x, y;
    int vx, vy;
    int sprite;
    int frame;
    int kind;
    int orbitStep;      // Mace
    int trail;          // Mace, Rocket, Homer
    int dirX, dirY;     // Rocket
    int xFine, yFine;   // Homer
    int age;            // Bouncer
};

extern const char *const weaponNames[WEAPON_KIND_COUNT];     // data/weaponkinds.cpp
extern const WeaponKindInfo weaponKinds[WEAPON_KIND_ROWS];   // data/weaponkinds.cpp
extern const int ammoStart[WEAPON_KIND_COUNT];               // data/weaponkinds.cpp

extern Weapon *weapons[WEAPON_SLOTS];
extern int bulletToggle;
extern int ammo[WEAPON_KIND_COUNT];
extern int currentWeapon;
// Where weapon records come from: malloc, unless a test stands in for a failing allocator.
extern void *(*weaponAllocate)(size_t size);

int WeaponCreate(int x, int y, int dx, int dy, int kind);
int WeaponsMove();
int WeaponsCollide();
int WeaponExplode(int slot);
int WeaponRemove(int slot);
int WeaponsRoomChange();
int WeaponSelect(int kind);
int WeaponFireSpecial(int x, int y, int dx, int dy);
int StatusShowWeapon(int kind);
