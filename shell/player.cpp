// SPDX-License-Identifier: MIT
// The player's ship: movement through the rooms, weapon selection, the forward gun and specials.
#include "shell/player.h"

#include "platform/input.h"
#include "platform/sound.h"
#include "rooms/room.h"
#include "rooms/roomscript.h"
#include "sprite/sprite.h"
#include "weapons/weapon.h"

constexpr int PLAYER_START_X = 128;
constexpr int PLAYER_START_Y = 224;
constexpr int PLAYER_SIZE = 32;
constexpr int PLAYER_SPEED = 2;   // pixels per step on each axis
constexpr int BULLET_SPEED = 6;   // pixels per step

int PlayerReset()
{
    playerX = PLAYER_START_X;
    playerY = PLAYER_START_Y;
    playerFacingLeft = 0;
    playerDirX = 1;
    playerDirY = 1;
    playerEntryEdge = EDGE_NONE;
    fireReady = 0;
    fireHeldSteps = 0;
    playerSprite = SpriteCreate(SPRITE_TYPE_SHIP);
    return 0;
}

// The next room in line, entered at the edge opposite the one left; the other coordinate stays.
static void PlayerLeaveRoom(int dx, int dy, int newEntryEdge)
{
    SpecialsClear(roomIndex);
    roomIndex++;
    RoomEnter(roomIndex);
    WeaponsRoomChange();
    if (dx < 0)
        playerX = PLAYFIELD_WIDTH - PLAYER_SIZE;
    else if (dx > 0)
        playerX = 0;
    if (dy < 0)
        playerY = PLAYFIELD_HEIGHT - PLAYER_SIZE;
    else if (dy > 0)
        playerY = 0;
    playerEntryEdge = newEntryEdge;
}

// One 2-pixel move: off the field it is an exit (refused through the entry edge), otherwise the
// ship goes only where no corner cell is solid; there is no partial move.
static void PlayerMove(int dx, int dy, int refusedEdge, int newEntryEdge)
{
    int x = playerX + dx;
    int y = playerY + dy;
    if (SpriteOffField(playerSprite, x, y)) {
        if (playerEntryEdge != refusedEdge)
            PlayerLeaveRoom(dx, dy, newEntryEdge);
        return;
    }
    if (!SpriteHitsMap(playerSprite, x, y)) {
        playerX = x;
        playerY = y;
    }
}

static void PlayerSteer()
{
    if (KeyDown(CONTROL_LEFT)) {
        playerFacingLeft = 1;
        playerDirX = -1;
        PlayerMove(-PLAYER_SPEED, 0, EDGE_LEFT, EDGE_RIGHT);
    }
    if (KeyDown(CONTROL_RIGHT)) {
        playerFacingLeft = 0;
        playerDirX = 1;
        PlayerMove(PLAYER_SPEED, 0, EDGE_RIGHT, EDGE_LEFT);
    }
    // There is no down control: the ship sinks whenever it does not climb.
    if (KeyDown(CONTROL_UP)) {
        playerDirY = -1;
        PlayerMove(0, -PLAYER_SPEED, EDGE_TOP, EDGE_BOTTOM);
    } else {
        playerDirY = 1;
        PlayerMove(0, PLAYER_SPEED, EDGE_BOTTOM, EDGE_TOP);
    }
}

static void PlayerSelectWeapon()
{
    for (const WeaponKey &weaponKey : weaponKeys)
        if (KeyDown(weaponKey.control))
            WeaponSelect(weaponKey.kind);
}

int PlayerWeaponControl()
{
    for (const WeaponKey &weaponKey : weaponKeys)
        if (weaponKey.kind == currentWeapon)
            return weaponKey.control;
    return -1;
}

// A fresh press fires the gun; holding on releases a special every 20 steps; one released
// step re-arms the gun.
static void PlayerFire()
{
    int held = KeyDown(CONTROL_FIRE);
    if (fireReady) {
        if (held) {
            WeaponCreate(playerX, playerY, playerFacingLeft ? -BULLET_SPEED : BULLET_SPEED, 0,
                         WEAPON_BULLET);
            SoundPlay(SOUND_SHOOT);
            fireReady = 0;
        }
        return;
    }
    if (!held) {
        fireReady = 1;
        fireHeldSteps = 0;
        return;
    }
    fireHeldSteps++;
    if (fireHeldSteps == SPECIAL_HOLD_STEPS) {
        WeaponFireSpecial(playerX, playerY, playerDirX, playerDirY);
        fireHeldSteps = 0;
    }
}

int PlayerStep()
{
    PlayerSteer();
    PlayerSelectWeapon();
    PlayerFire();
    return 0;
}
