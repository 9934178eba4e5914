// Placeholder until this module is written.
#include "weapons/combat.h"


int WeaponsHitTargets() { return 0; }
int PlayerHitCheck(int /*ship*/) { return 0; }
