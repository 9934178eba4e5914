// SPDX-License-Identifier: MIT
// The names the state digest's tables are reported by.
#include "demo/digest.h"

const char *const digestTableNames[DIGEST_TABLE_COUNT] = {
    "sprites",    // DIGEST_SPRITES
    "features",   // DIGEST_FEATURES
    "aliens",     // DIGEST_ALIENS
    "bullets",    // DIGEST_BULLETS
    "weapons",    // DIGEST_WEAPONS
    "trails",     // DIGEST_TRAILS
    "effects",    // DIGEST_EFFECTS
    "player",     // DIGEST_PLAYER
    "ammo",       // DIGEST_AMMO
    "room",       // DIGEST_ROOM
    "script",     // DIGEST_SCRIPT
    "map",        // DIGEST_MAP
};
