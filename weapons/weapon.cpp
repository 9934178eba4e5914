// SPDX-License-Identifier: MIT
// The player's weapon objects: creation by kind, the per-step move and wall tests, and the status lines.
#include "weapons/weapon.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "effects/explosion.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "rooms/aliens.h"
#include "rooms/map.h"
#include "ship/ship.h"
#include "sprite/aim.h"
#include "sprite/sprite.h"
#include "weapons/trail.h"

// Keeps the player's weapons as heap records in a fixed table of slots, where a null pointer marks
// a free slot. Creation fills a record by kind and gives it a sprite and, for some kinds, a trail;
// the move pass steps and places it, and the collision pass removes, explodes or turns it at
// walls. Removal goes through one function that releases trail, sprite and record and clears the
// slot, so a record pointer taken earlier is dead afterwards. Firing draws on the count of the
// selected kind and refreshes the status lines.
Weapon *weapons[WEAPON_SLOTS];
int bulletToggle;
int ammo[WEAPON_KIND_COUNT];
int currentWeapon = WEAPON_ROCKET;

static void *WeaponMalloc(size_t size)
{
    return malloc(size);
}

// A replacement must return null or memory that free() accepts, because WeaponRemove releases
// every record that way.
void *(*weaponAllocate)(size_t size) = WeaponMalloc;

static constexpr int BOUNCER_LIFETIME = 249;   // steps a Bouncer is placed before it ends
static constexpr int HOMER_AHEAD = 100;        // pixels to the point a Homer aims at with no alien

static bool WeaponLive(int slot)
{
    return slot >= 0 && slot < WEAPON_SLOTS && weapons[slot] != nullptr;
}

// Must list the same kinds that call TrailCreate in WeaponFill; a kind left out would keep its
// trail in use after removal.
static bool WeaponHasTrail(int kind)
{
    return kind == WEAPON_MACE || kind == WEAPON_ROCKET || kind == WEAPON_HOMER;
}

// The Homer flies at the nearest live alien; with none it flies straight ahead of the ship.
static void WeaponHomerHeading(int x, int y, int *vx, int *vy)
{
    int best = -1;
    int64_t bestDistance = INT64_MAX;
    for (int j = 0; waveActive && j < ALIEN_COUNT; j++) {
        if (aliens[j].x == -1)
            continue;
        // Widened before subtracting, so neither the difference nor its square is computed in int.
        const int64_t dx = int64_t{aliens[j].x} - x;
        const int64_t dy = int64_t{aliens[j].y} - y;
        const int64_t distance = dx * dx + dy * dy;
        // An alien exactly at the start point gives no direction to fly in, so it is passed over.
        if (distance != 0 && distance < bestDistance) {
            best = j;
            bestDistance = distance;
        }
    }
    if (best >= 0 && AimVector(aliens[best].x, aliens[best].y, x, y, vx, vy) == 0)
        return;
    const int ahead = playerDirX < 0 ? -HOMER_AHEAD : HOMER_AHEAD;
    AimVector(x + ahead, y, x, y, vx, vy);
}

static void WeaponFill(Weapon *w, int x, int y, int dx, int dy, int kind)
{
    *w = Weapon{};
    w->kind = kind;
    // Zero would name a real trail. TrailCreate returns this same value when all are taken, and
    // TrailPush and TrailFree ignore it, so the weapon then works without a trail.
    w->trail = TRAIL_NONE;
    w->x = x;
    w->y = y;
    switch (kind) {
    case WEAPON_BULLET:
        w->x = dx > 0 ? x + 32 : x - 10;
        // Successive bullets alternate between y + 20 and y + 26.
        w->y = y + 20 + 6 * bulletToggle;
        bulletToggle ^= 1;
        w->vx = dx;
        break;
    case WEAPON_MACE:
        w->trail = TrailCreate(8, 2, 1);
        break;
    case WEAPON_ROCKET:
        // Descending, so its four segments show frames 7, 6, 5 and 4 from the newest position
        // back.
        w->trail = TrailCreate(4, 2, 0);
        w->vx = 400;
        w->frame = dx < 0 ? 1 : 0;
        w->dirX = dx;
        w->dirY = dy;
        SoundPlay(SOUND_LAUNCH);
        break;
    case WEAPON_HOMER:
        w->trail = TrailCreate(8, 2, 1);
        // Position in hundredths of a pixel, so that fractions of a step are not lost.
        w->xFine = 100 * x;
        w->yFine = 100 * y;
        WeaponHomerHeading(x, y, &w->vx, &w->vy);
        break;
    case WEAPON_BOUNCER:
        w->vx = dx;
        w->vy = dy;
        break;
    default:   // the Mine stands still
        break;
    }
    w->sprite = SpriteCreate(weaponKinds[kind].spriteType);
}

int WeaponCreate(int x, int y, int dx, int dy, int kind)
{
    // The Shield has no row in weaponKinds, so it can never become an object.
    if (kind < 0 || kind >= WEAPON_KIND_ROWS)
        return -1;
    int slot = 0;
    while (slot < WEAPON_SLOTS && weapons[slot])
        slot++;
    if (slot == WEAPON_SLOTS) {
        printf("PRKL! Weaponit loppu!\n");
        return -1;
    }
    Weapon *w = static_cast<Weapon *>(weaponAllocate(sizeof(Weapon)));
    if (!w) {
        printf("PRKL! Muisti loppu!\n");
        return -1;
    }
    WeaponFill(w, x, y, dx, dy, kind);
    weapons[slot] = w;
    return 0;
}

static void WeaponMoveMace(Weapon *w)
{
    // Pushed before the move, so the trail's newest point is where the weapon was, not where it is
    // now.
    TrailPush(w->trail, w->x + 8, w->y + 8);
    w->x = playerX + sinTable[w->orbitStep] / 1024;
    w->y = playerY + cosTable[w->orbitStep] / 1024;
    // Adding ANGLE_STEPS - 1 steps back by one without a negative remainder: from 0 it lands on
    // the last table entry.
    w->orbitStep = (w->orbitStep + (playerDirX < 0 ? 1 : ANGLE_STEPS - 1)) % ANGLE_STEPS;
}

static void WeaponMoveRocket(Weapon *w)
{
    TrailPush(w->trail, w->x, w->y);
    // The division by 100 drops fractions: vy reaches 100 on the tenth step, and only then does y
    // start to change, by dirY per step at first.
    w->vy += 10;
    w->x += (w->vx / 100) * w->dirX;
    w->y += (w->vy / 100) * w->dirY;
}

static void WeaponMoveHomer(Weapon *w)
{
    TrailPush(w->trail, w->x, w->y);
    // With vx 25 each step adds 250 hundredths: from x 10 the weapon goes to 12, then 15.
    w->xFine += 10 * w->vx;
    w->yFine += 10 * w->vy;
    w->x = w->xFine / 100;
    w->y = w->yFine / 100;
    if (rand() % 3 == 0)
        DebrisCreate(w->x, w->y, 32, 0);
}

// Moves one weapon; false when it ended on the way and must not be placed.
static bool WeaponMove(int slot)
{
    Weapon *w = weapons[slot];
    if (!weaponKinds[w->kind].ownMovement) {
        w->x += w->vx;
        w->y += w->vy;
        return true;
    }
    switch (w->kind) {
    case WEAPON_MACE:
        WeaponMoveMace(w);
        break;
    case WEAPON_ROCKET:
        WeaponMoveRocket(w);
        break;
    case WEAPON_HOMER:
        WeaponMoveHomer(w);
        break;
    case WEAPON_BOUNCER:
        w->age++;
        w->x += w->vx;
        w->y += w->vy;
        if (w->age > BOUNCER_LIFETIME) {
            // This frees the record, so w must not be used again and the caller must skip placing
            // it.
            WeaponExplode(slot);
            return false;
        }
        break;
    default:
        break;
    }
    return true;
}

int WeaponsMove()
{
    for (int slot = 0; slot < WEAPON_SLOTS; slot++) {
        if (!weapons[slot] || !WeaponMove(slot))
            continue;
        const Weapon *w = weapons[slot];
        SpriteMoveXY(w->sprite, w->frame, w->x, w->y);
    }
    // Drawn after the loop so that each trail includes the position pushed in this step.
    TrailsDraw();
    return 0;
}

// Off the field first, so the map is never read outside the room's grid.
static bool WeaponBlocked(int sprite, int x, int y)
{
    return SpriteOffField(sprite, x, y) || SpriteHitsMap(sprite, x, y);
}

static void WeaponCollideOne(int slot)
{
    Weapon *w = weapons[slot];
    const WeaponKindInfo &info = weaponKinds[w->kind];
    // At most one branch of this chain runs, so w is not read again after a removal.
    if (!info.mayLeaveField && SpriteOffField(w->sprite, w->x, w->y)) {
        WeaponRemove(slot);
    } else if (info.stopsAtSolid) {
        if (SpriteHitsMap(w->sprite, w->x, w->y))
            WeaponExplode(slot);
    } else if (w->kind == WEAPON_BOUNCER) {
        // Each axis is tried one step ahead on its own: a side wall turns only vx, a floor only
        // vy, and a corner both.
        if (WeaponBlocked(w->sprite, w->x + w->vx, w->y))
            w->vx = -w->vx;
        if (WeaponBlocked(w->sprite, w->x, w->y + w->vy))
            w->vy = -w->vy;
    }
}

int WeaponsCollide()
{
    for (int slot = 0; slot < WEAPON_SLOTS; slot++)
        if (weapons[slot])
            WeaponCollideOne(slot);
    return 0;
}

int WeaponExplode(int slot)
{
    if (!WeaponLive(slot))
        return -1;
    const Weapon *w = weapons[slot];
    if (w->kind == WEAPON_ROCKET)
        ExplosionCreate(w->x, w->y, 0);
    // Last, because the explosion above still reads the position from the record.
    return WeaponRemove(slot);
}

int WeaponRemove(int slot)
{
    if (!WeaponLive(slot))
        return -1;
    Weapon *w = weapons[slot];
    if (WeaponHasTrail(w->kind))
        TrailFree(w->trail);
    SpriteFree(w->sprite);
    free(w);
    weapons[slot] = nullptr;
    return 0;
}

int WeaponsRoomChange()
{
    for (int slot = 0; slot < WEAPON_SLOTS; slot++)
        if (weapons[slot] && weaponKinds[weapons[slot]->kind].roomBound)
            WeaponRemove(slot);
    return 0;
}

int WeaponSelect(int kind)
{
    // The limit is the full kind count, not WEAPON_KIND_ROWS, so the Shield can be selected
    // although it cannot be created.
    if (kind < 0 || kind >= WEAPON_KIND_COUNT)
        return -1;
    currentWeapon = kind;
    return StatusShowWeapon(kind);
}

int WeaponFireSpecial(int x, int y, int dx, int dy)
{
    if (ammo[currentWeapon] == 0)
        return 0;
    // One unit of ammunition launches four, one along each diagonal, and they take up to four
    // slots.
    if (currentWeapon == WEAPON_BOUNCER) {
        WeaponCreate(x, y, 4, 4, WEAPON_BOUNCER);
        WeaponCreate(x, y, -4, 4, WEAPON_BOUNCER);
        WeaponCreate(x, y, 4, -4, WEAPON_BOUNCER);
        WeaponCreate(x, y, -4, -4, WEAPON_BOUNCER);
    } else {
        WeaponCreate(x, y, dx, dy, currentWeapon);
    }
    ammo[currentWeapon]--;
    StatusShowWeapon(currentWeapon);
    return 0;
}

int StatusShowWeapon(int kind)
{
    if (kind < 0 || kind >= WEAPON_KIND_COUNT)
        return -1;
    TextDraw(8, 330, weaponNames[kind]);
    char text[32];
    // Shows the current count, then the starting one, such as " 3 -> 10".
    snprintf(text, sizeof text, "%2d -> %2d", ammo[kind], ammoStart[kind]);
    TextDraw(8, 350, text);
    return 0;
}
