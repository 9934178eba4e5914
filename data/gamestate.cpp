// SPDX-License-Identifier: MIT
// The tables that make up a game. Within a digest part, the rows stand in the order it folds them.
#include "shell/gamestate.h"

#include "effects/explosion.h"
#include "platform/input.h"
#include "platform/pad.h"
#include "platform/sound.h"
#include "rooms/alienbullets.h"
#include "rooms/aliens.h"
#include "rooms/features.h"
#include "rooms/map.h"
#include "rooms/roomscript.h"
#include "ship/ship.h"
#include "shell/title.h"
#include "sprite/sprite.h"
#include "weapons/trail.h"
#include "weapons/weapon.h"

// Turns one variable into the first three values of a row: its name as text, its address and its
// size in bytes. TABLE(roomMap) becomes "roomMap", &(roomMap), sizeof(roomMap), so the three
// cannot drift apart, and renaming a variable renames its row too. Pass the variable itself, with
// its full type visible: for an array, sizeof then covers all the elements, whereas a pointer to
// the data would give only the pointer's own size. The remaining four columns are written by hand.
// Where the "while" column holds a flag's address, that flag has a row of its own earlier in the
// same digest part, as fountainActive stands before fountainCount.
#define TABLE(t) #t, &(t), sizeof(t)

// name, table, size                what a new game does      digest part      while             records
const StateTable stateTables[] = {
    {TABLE(sprites),                STATE_SPRITES_RESET,      DIGEST_SPRITES,  nullptr,          0},
    {TABLE(fountainActive),         STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, nullptr,          0},
    {TABLE(fountainCount),          STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, &fountainActive,  0},
    {TABLE(fountainX),              STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, &fountainActive,  0},
    {TABLE(fountainY),              STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, &fountainActive,  0},
    {TABLE(fountainParticles),      STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, &fountainActive,  0},
    {TABLE(animTilesActive),        STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, nullptr,          0},
    {TABLE(animTileCount),          STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, nullptr,          0},
    {TABLE(animTileDelay),          STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, &animTilesActive, 0},
    {TABLE(animTiles),              STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, &animTilesActive, 0},
    {TABLE(pickupsActive),          STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, nullptr,          0},
    {TABLE(pickupCount),            STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, nullptr,          0},
    {TABLE(pickups),                STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, nullptr,          0},
    {TABLE(blocksActive),           STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, nullptr,          0},
    {TABLE(blockCount),             STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, nullptr,          0},
    {TABLE(blocks),                 STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, nullptr,          0},
    {TABLE(droppersActive),         STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, nullptr,          0},
    {TABLE(dropperCount),           STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, nullptr,          0},
    {TABLE(droppers),               STATE_SPECIALS_CLEARED,   DIGEST_FEATURES, nullptr,          0},
    {TABLE(waveActive),             STATE_SPECIALS_CLEARED,   DIGEST_ALIENS,   nullptr,          0},
    {TABLE(alienCount),             STATE_SPECIALS_CLEARED,   DIGEST_ALIENS,   nullptr,          0},
    {TABLE(waveLimit),              STATE_SPECIALS_CLEARED,   DIGEST_ALIENS,   &waveActive,      0},
    {TABLE(waveEdge),               STATE_SPECIALS_CLEARED,   DIGEST_ALIENS,   &waveActive,      0},
    {TABLE(waveSpriteType),         STATE_SPECIALS_CLEARED,   DIGEST_ALIENS,   &waveActive,      0},
    {TABLE(wavePath),               STATE_SPECIALS_CLEARED,   DIGEST_ALIENS,   &waveActive,      0},
    {TABLE(waveFirstCell),          STATE_SPECIALS_CLEARED,   DIGEST_ALIENS,   &waveActive,      0},
    {TABLE(waveEndCell),            STATE_SPECIALS_CLEARED,   DIGEST_ALIENS,   &waveActive,      0},
    {TABLE(aliens),                 STATE_SPECIALS_CLEARED,   DIGEST_ALIENS,   &waveActive,      0},
    {TABLE(alienBullets),           STATE_SPECIALS_CLEARED,   DIGEST_BULLETS,  nullptr,          0},
    {TABLE(bulletToggle),           STATE_LEFTOVER,           DIGEST_WEAPONS,  nullptr,          0},
    {TABLE(currentWeapon),          STATE_ROCKET_SELECTED,    DIGEST_WEAPONS,  nullptr,          0},
    {TABLE(weapons),                STATE_WEAPONS_REMOVED,    DIGEST_WEAPONS,  nullptr,          sizeof(Weapon)},
    // A trail's place in its ring is left over too, but nothing reads it: only the order counts.
    {TABLE(trails),                 STATE_TRAILS_FREED,       DIGEST_TRAILS,   nullptr,          0},
    {TABLE(explosionCount),         STATE_EFFECTS_EMPTIED,    DIGEST_EFFECTS,  nullptr,          0},
    {TABLE(explosionTick),          STATE_LEFTOVER,           DIGEST_EFFECTS,  nullptr,          0},
    {TABLE(explosions),             STATE_EFFECTS_EMPTIED,    DIGEST_EFFECTS,  nullptr,          0},
    {TABLE(sinTable),               STATE_EFFECTS_EMPTIED,    DIGEST_NONE,     nullptr,          0},
    {TABLE(cosTable),               STATE_EFFECTS_EMPTIED,    DIGEST_NONE,     nullptr,          0},
    {TABLE(playerX),                STATE_SHIP_PLACED,        DIGEST_PLAYER,   nullptr,          0},
    {TABLE(playerY),                STATE_SHIP_PLACED,        DIGEST_PLAYER,   nullptr,          0},
    {TABLE(playerFacingLeft),       STATE_SHIP_PLACED,        DIGEST_PLAYER,   nullptr,          0},
    {TABLE(playerDirX),             STATE_SHIP_PLACED,        DIGEST_PLAYER,   nullptr,          0},
    {TABLE(playerDirY),             STATE_SHIP_PLACED,        DIGEST_PLAYER,   nullptr,          0},
    {TABLE(playerSprite),           STATE_SHIP_PLACED,        DIGEST_PLAYER,   nullptr,          0},
    {TABLE(playerEntryEdge),        STATE_SHIP_PLACED,        DIGEST_PLAYER,   nullptr,          0},
    {TABLE(fireReady),              STATE_SHIP_PLACED,        DIGEST_PLAYER,   nullptr,          0},
    {TABLE(fireHeldSteps),          STATE_SHIP_PLACED,        DIGEST_PLAYER,   nullptr,          0},
    {TABLE(ammo),                   STATE_AMMO_FILLED,        DIGEST_AMMO,     nullptr,          0},
    {TABLE(roomIndex),              STATE_ROOM_ZERO_ENTERED,  DIGEST_ROOM,     nullptr,          0},
    {TABLE(specialsCursor),         STATE_ROOM_ZERO_ENTERED,  DIGEST_SCRIPT,   nullptr,          0},
    {TABLE(roomMap),                STATE_ROOM_ZERO_ENTERED,  DIGEST_MAP,      nullptr,          0},
    {TABLE(keyBindings),            STATE_KEPT,               DIGEST_NONE,     nullptr,          0},
    {TABLE(padBindings),            STATE_KEPT,               DIGEST_NONE,     nullptr,          0},
    {TABLE(padDeadZonePercent),     STATE_KEPT,               DIGEST_NONE,     nullptr,          0},
    {TABLE(soundVolume),            STATE_KEPT,               DIGEST_NONE,     nullptr,          0},
    {TABLE(soundRequests),          STATE_KEPT,               DIGEST_NONE,     nullptr,          0},
    {TABLE(menuShown),              STATE_KEPT,               DIGEST_NONE,     nullptr,          0},
    {TABLE(weaponAllocate),         STATE_KEPT,               DIGEST_NONE,     nullptr,          0},
};

// The number of rows, worked out by the compiler as the bytes of the whole array over the bytes of
// one row, so a row added or removed above needs no change here; the 58 rows now listed give 58,
// and the comma after the last one adds nothing. The division has to stand in this file, after the
// array: its length comes from the initialiser, and sizeof cannot be applied to an array declared
// elsewhere without a bound. The value is a compile-time constant, so it is already set before any
// start-up code runs.
const int stateTableCount = sizeof stateTables / sizeof stateTables[0];
// Stops the build, with the message shown, once the table has more rows than STATE_TABLE_MAX;
// exactly that many still passes, so with 58 rows the limit must be 58 or more. Being checked at
// compile time, it costs nothing when the game runs. It guards the upper bound only: a variable
// left out of the table, a row listed twice or a row in the wrong place within its digest part
// compiles without complaint, so those need care whenever the rows are edited.
static_assert(sizeof stateTables / sizeof stateTables[0] <= STATE_TABLE_MAX, "raise STATE_TABLE_MAX");
