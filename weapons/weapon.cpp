// Placeholder until this module is written.
#include "weapons/weapon.h"

Weapon *weapons[WEAPON_SLOTS];
int bulletToggle;
int ammo[WEAPON_KIND_COUNT];
int currentWeapon = WEAPON_ROCKET;

int WeaponCreate(int /*x*/, int /*y*/, int /*dx*/, int /*dy*/, int /*kind*/) { return 0; }
int WeaponsMove() { return 0; }
int WeaponsCollide() { return 0; }
int WeaponExplode(int /*slot*/) { return 0; }
int WeaponRemove(int /*slot*/) { return 0; }
int WeaponsRoomChange() { return 0; }
int WeaponSelect(int /*kind*/) { return 0; }
int WeaponFireSpecial(int /*x*/, int /*y*/, int /*dx*/, int /*dy*/) { return 0; }
int StatusShowWeapon(int /*kind*/) { return 0; }
