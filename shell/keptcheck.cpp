// SPDX-License-Identifier: MIT
// The ranges a kept game's fields must lie in. The bounds are the game's own where a step relies
// on them (an index, a count, a handle) and wide margins elsewhere (positions and speeds), wide
// enough that no game is refused and narrow enough that no step's sum can overflow. One check a
// kind of table; each marks the sprites its live objects hold, and a sprite in use that nothing
// holds is refused last, since it could never be freed and the table would fill.
#include "shell/keptcheck.h"

#include <cstring>

#include "effects/explosion.h"
#include "rooms/alienbullets.h"
#include "rooms/aliens.h"
#include "rooms/features.h"
#include "rooms/map.h"
#include "ship/ship.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "weapons/trail.h"
#include "weapons/weapon.h"

constexpr int POSITION_MAX = 1 << 14;   // pixels, on the field or off it
// What follows an object (a trail, the blasts it leaves, their sprites) may stand this much
// further out: a Mace's trail hangs beside it, a block's blasts spread over it.
constexpr int REACH = 4 * TILE_SIZE;
constexpr int FINE_MAX = 100 * POSITION_MAX;   // a position in hundredths
constexpr int SPEED_MAX = 1 << 20;             // in any of the game's units
constexpr int COUNTER_MAX = 1 << 10;           // frames, ages, delays
constexpr int SPRITE_SIDE_MAX = 64;
constexpr int ANGLE_SCALE = 65536;
constexpr int AIM_SCALE = 100;   // the length of an aim vector
constexpr int AMMO_MAX = 999;
constexpr int SHIP_SIZE = 32;

// The sprites the live objects of the kept game hold, marked while their tables are checked.
struct Held {
    bool sprite[SPRITE_COUNT];
};

static bool In(long long value, long long least, long long most)
{
    return value >= least && value <= most;
}

static bool Flag(int value)
{
    return value == 0 || value == 1;
}

static bool Sign(int value)
{
    return value == -1 || value == 1;
}

static bool Position(int x, int y)
{
    return In(x, -POSITION_MAX, POSITION_MAX) && In(y, -POSITION_MAX, POSITION_MAX);
}

static bool Reached(int x, int y)
{
    const int most = POSITION_MAX + REACH;
    return In(x, -most, most) && In(y, -most, most);
}

static bool Speed(int vx, int vy)
{
    return In(vx, -SPEED_MAX, SPEED_MAX) && In(vy, -SPEED_MAX, SPEED_MAX);
}

// A handle an object may hold: a sprite of the table, or none. Any other stops the game in the
// sprite engine.
static bool HandleHeld(Held *held, int handle)
{
    if (handle == SPRITE_NONE)
        return true;
    if (!In(handle, 1, SPRITE_COUNT))
        return false;
    held->sprite[handle - 1] = true;
    return true;
}

static int RowOf(const void *table)
{
    for (int i = 0; i < stateTableCount; i++)
        if (stateTables[i].table == table)
            return i;
    return -1;
}

// The kept value of a table of the list, or the table as it stands when the game keeps none of it.
template <typename T>
static void KeptGet(const KeptTables &kept, const T &table, T *out)
{
    const int row = RowOf(&table);
    const void *from = &table;
    if (row >= 0 && kept.table[row])
        from = kept.table[row];
    memcpy(out, from, sizeof(T));
}

// A kept record of a table of records; false when the slot holds none.
template <typename R, typename T>
static bool KeptRecord(const KeptTables &kept, const T &table, int slot, R *out)
{
    const int row = RowOf(&table);
    if (row < 0 || !kept.table[row] || !kept.slot[kept.firstSlot[row] + slot])
        return false;
    memcpy(out, kept.slot[kept.firstSlot[row] + slot], sizeof(R));
    return true;
}

template <typename T>
static T KeptInt(const KeptTables &kept, const T &table)
{
    T value;
    KeptGet(kept, table, &value);
    return value;
}

// ---- the ship, the room and the weapon selected ----

static bool WeaponSelectable(int kind)
{
    for (const WeaponKey &weaponKey : weaponKeys)
        if (weaponKey.kind == kind)
            return true;
    return false;
}

static const char *ShipCheck(const KeptTables &kept, Held *held)
{
    const int x = KeptInt(kept, playerX), y = KeptInt(kept, playerY);
    if (!In(x, 0, PLAYFIELD_WIDTH - SHIP_SIZE) || !In(y, 0, PLAYFIELD_HEIGHT - SHIP_SIZE))
        return "damaged: the ship is off the playfield";
    const int sprite = KeptInt(kept, playerSprite);
    if (sprite == SPRITE_NONE || !HandleHeld(held, sprite))
        return "damaged: the ship has no sprite";
    if (!Flag(KeptInt(kept, playerFacingLeft)) || !Sign(KeptInt(kept, playerDirX)) ||
        !Sign(KeptInt(kept, playerDirY)) ||
        !In(KeptInt(kept, playerEntryEdge), EDGE_NONE, EDGE_BOTTOM))
        return "damaged: the ship faces no way";
    if (!Flag(KeptInt(kept, fireReady)) ||
        !In(KeptInt(kept, fireHeldSteps), 0, SPECIAL_HOLD_STEPS - 1))
        return "damaged: the ship's gun is in no state";
    if (KeptInt(kept, roomIndex) != kept.room)
        return "damaged: the ship is in another room than the one it was kept in";
    return nullptr;
}

static const char *AmmoCheck(const KeptTables &kept, Held *)
{
    if (!WeaponSelectable(KeptInt(kept, currentWeapon)))
        return "damaged: the weapon selected is none the ship has";
    int counts[WEAPON_KIND_COUNT];
    KeptGet(kept, ammo, &counts);
    for (int kind = 0; kind < WEAPON_KIND_COUNT; kind++)
        if (!In(counts[kind], ammoStart[kind] < 0 ? ammoStart[kind] : 0, AMMO_MAX))
            return "damaged: a weapon's count is out of range";
    if (!Flag(KeptInt(kept, bulletToggle)))
        return "damaged: the gun's toggle is neither side";
    return nullptr;
}

// ---- the room's features ----

static const char *FountainCheck(const KeptTables &kept, Held *held)
{
    const int active = KeptInt(kept, fountainActive);
    if (!Flag(active))
        return "damaged: the fountain is neither on nor off";
    if (!active)
        return nullptr;
    // Particles are launched from the fountain: one at x = -1 would be launched again every step,
    // each time with a new sprite.
    if (!In(KeptInt(kept, fountainX), 0, PLAYFIELD_WIDTH) ||
        !In(KeptInt(kept, fountainY), 0, PLAYFIELD_HEIGHT))
        return "damaged: the fountain is off the playfield";
    FountainParticle particles[FOUNTAIN_PARTICLES];
    KeptGet(kept, fountainParticles, &particles);
    int live = 0;
    for (const FountainParticle &p : particles) {
        if (p.x == -1)
            continue;
        live++;
        if (!Position(p.x, p.y) || !Speed(p.vx, p.vy) || !In(p.frame, -COUNTER_MAX, COUNTER_MAX) ||
            !HandleHeld(held, p.sprite))
            return "damaged: a fountain particle is out of range";
    }
    if (KeptInt(kept, fountainCount) != live)
        return "damaged: the fountain's count disagrees with its particles";
    return nullptr;
}

static const char *AnimTilesCheck(const KeptTables &kept, Held *held)
{
    const int active = KeptInt(kept, animTilesActive);
    const int count = KeptInt(kept, animTileCount);
    if (!Flag(active) || !In(count, 0, active ? ANIM_TILE_COUNT : 0))
        return "damaged: the animated tiles' count is out of range";
    if (!active)
        return nullptr;
    if (!In(KeptInt(kept, animTileDelay), 0, COUNTER_MAX))
        return "damaged: the animated tiles' delay is out of range";
    AnimTile tiles[ANIM_TILE_COUNT];
    KeptGet(kept, animTiles, &tiles);
    for (int i = 0; i < count; i++) {
        const AnimTile &t = tiles[i];
        if (!Position(t.x, t.y) || !In(t.frame, 0, 2) || !Sign(t.dir) ||
            !HandleHeld(held, t.sprite))
            return "damaged: an animated tile is out of range";
    }
    return nullptr;
}

// A count of live slots that never grows while its kind is on: at most the table's size and never
// fewer than the slots live, and none while the kind is off.
static bool CountFits(int active, int count, int live, int size)
{
    return Flag(active) && In(count, live, active ? size : 0);
}

static const char *PickupsCheck(const KeptTables &kept, Held *held)
{
    const int active = KeptInt(kept, pickupsActive);
    Pickup table[PICKUP_COUNT];
    KeptGet(kept, pickups, &table);
    int live = 0;
    // Every slot is looked at, on or off: a room's first pick-up turns them all on.
    for (const Pickup &p : table) {
        if (p.x <= 0)
            continue;
        live++;
        if (!Position(p.x, p.y) || !HandleHeld(held, p.sprite))
            return "damaged: a pick-up is out of range";
    }
    if (!CountFits(active, KeptInt(kept, pickupCount), live, PICKUP_COUNT))
        return "damaged: the pick-ups' count disagrees with them";
    return nullptr;
}

// A block clears the four cells under it when it is destroyed: they must be the map's.
static bool BlockFits(const Block &b)
{
    return In(b.x, 0, TILE_SIZE * (MAP_COLUMNS - 1) - 1) &&
           In(b.y, 0, TILE_SIZE * (MAP_ROWS - 1) - 1);
}

static const char *BlocksCheck(const KeptTables &kept, Held *held)
{
    const int active = KeptInt(kept, blocksActive);
    Block table[BLOCK_COUNT];
    KeptGet(kept, blocks, &table);
    int live = 0;
    for (const Block &b : table) {
        if (b.sprite <= 0)
            continue;
        live++;
        if (!BlockFits(b) || !HandleHeld(held, b.sprite))
            return "damaged: a block is out of the room";
    }
    if (!CountFits(active, KeptInt(kept, blockCount), live, BLOCK_COUNT))
        return "damaged: the blocks' count disagrees with them";
    return nullptr;
}

static const char *DroppersCheck(const KeptTables &kept, Held *held)
{
    const int active = KeptInt(kept, droppersActive);
    Dropper table[DROPPER_COUNT];
    KeptGet(kept, droppers, &table);
    int live = 0;
    for (const Dropper &d : table) {
        if (d.sprite <= 0)
            continue;
        live++;
        if (!Position(d.x, d.y) || !Speed(0, d.dy) || !Flag(d.triggered) ||
            !HandleHeld(held, d.sprite))
            return "damaged: a dropper is out of range";
    }
    if (!CountFits(active, KeptInt(kept, dropperCount), live, DROPPER_COUNT))
        return "damaged: the droppers' count disagrees with them";
    return nullptr;
}

// ---- the wave and the bullets ----

// The last step a path's aliens can stand at: its end.
static int PathEnd(int path)
{
    int end = 0;
    while (alienPaths[path][end].duration != PATH_END)
        end++;
    return end;
}

static const char *WaveCheck(const KeptTables &kept)
{
    const int type = KeptInt(kept, waveSpriteType), path = KeptInt(kept, wavePath);
    const int first = KeptInt(kept, waveFirstCell), end = KeptInt(kept, waveEndCell);
    if (!In(KeptInt(kept, waveEdge), SPAWN_BOTTOM, SPAWN_RIGHT) ||
        !In(path, 0, ALIEN_PATH_COUNT - 1) || !In(type, SPRITE_TYPE_ALIEN_1, SPRITE_TYPE_ALIEN_4) ||
        first < 0 || end <= first || end > MAP_COLUMNS)
        return "damaged: the wave is out of range";
    return nullptr;
}

static const char *AliensCheck(const KeptTables &kept, Held *held)
{
    const int active = KeptInt(kept, waveActive);
    if (!Flag(active))
        return "damaged: the wave is neither on nor off";
    if (!active)
        return KeptInt(kept, alienCount) == 0 ? nullptr : "damaged: aliens counted with no wave";
    if (const char *wrong = WaveCheck(kept))
        return wrong;
    const int end = PathEnd(KeptInt(kept, wavePath));
    Alien table[ALIEN_COUNT];
    KeptGet(kept, aliens, &table);
    int live = 0;
    for (const Alien &a : table) {
        // A free slot keeps its place on the path for the next alien. Its speed is loaded from
        // the path before a move once its timer runs out: a new wave's slots hold old ones.
        if (!In(a.pathPos, -1, end) || !In(a.timer, 0, PATH_FIRE) ||
            (a.timer > 0 && !Speed(a.dx, a.dy)))
            return "damaged: an alien's path is out of range";
        if (a.x == -1)
            continue;
        live++;
        if (!Position(a.x, a.y) || !In(a.anim, 0, 15) || a.sprite == SPRITE_NONE ||
            !HandleHeld(held, a.sprite))
            return "damaged: an alien is out of range";
    }
    if (KeptInt(kept, alienCount) != live)
        return "damaged: the aliens' count disagrees with them";
    return nullptr;
}

static const char *BulletsCheck(const KeptTables &kept, Held *held)
{
    AlienBullet table[ALIEN_BULLET_COUNT];
    KeptGet(kept, alienBullets, &table);
    for (const AlienBullet &b : table) {
        if (b.sprite <= 0)
            continue;
        if (!Position(b.x, b.y) || !In(b.xFine, -FINE_MAX, FINE_MAX) ||
            !In(b.yFine, -FINE_MAX, FINE_MAX) || !Speed(b.vx, b.vy) || !HandleHeld(held, b.sprite))
            return "damaged: an alien bullet is out of range";
    }
    return nullptr;
}

// ---- the weapons, their trails and the explosions ----

static bool WeaponFits(const Weapon &w, Held *held)
{
    if (!In(w.kind, 0, WEAPON_KIND_ROWS - 1) || !Position(w.x, w.y) || !Speed(w.vx, w.vy) ||
        !In(w.xFine, -FINE_MAX, FINE_MAX) || !In(w.yFine, -FINE_MAX, FINE_MAX) ||
        !In(w.frame, -COUNTER_MAX, COUNTER_MAX) || !In(w.orbitStep, 0, ANGLE_STEPS - 1) ||
        !In(w.trail, TRAIL_NONE, TRAIL_COUNT - 1) || !In(w.age, 0, COUNTER_MAX))
        return false;
    // A Homer flies at a hundredth of its aim a step, and leaves debris where it gets to.
    if (w.kind == WEAPON_HOMER &&
        (!In(w.vx, -AIM_SCALE, AIM_SCALE) || !In(w.vy, -AIM_SCALE, AIM_SCALE)))
        return false;
    // The Rocket flies by its direction: still, it would never leave the field.
    const bool rocket = w.kind == WEAPON_ROCKET;
    if (!In(w.dirX, -1, 1) || !In(w.dirY, -1, 1) || (rocket && (!Sign(w.dirX) || !Sign(w.dirY))))
        return false;
    return HandleHeld(held, w.sprite);
}

static const char *WeaponsCheck(const KeptTables &kept, Held *held)
{
    for (int slot = 0; slot < WEAPON_SLOTS; slot++) {
        Weapon w;
        if (KeptRecord(kept, weapons, slot, &w) && !WeaponFits(w, held))
            return "damaged: a weapon is out of range";
    }
    return nullptr;
}

static bool TrailFits(const Trail &t, Held *held)
{
    if (!Flag(t.inUse) || !In(t.head, 0, TRAIL_HISTORY - 1))
        return false;
    if (!t.inUse)
        return true;
    if (!In(t.segmentCount, 0, TRAIL_SEGMENTS) || !In(t.filled, 0, t.segmentCount) ||
        !In(t.spacing, 0, TRAIL_HISTORY - 1) || !Flag(t.ascending))
        return false;
    // An x of -1 marks a place not written since the trail was made; its y is stale.
    for (int j = 0; j < TRAIL_HISTORY; j++)
        if (t.historyX[j] != -1 && !Reached(t.historyX[j], t.historyY[j]))
            return false;
    for (int j = 0; j < t.segmentCount; j++)
        if (!HandleHeld(held, t.segments[j]))
            return false;
    return true;
}

static const char *TrailsCheck(const KeptTables &kept, Held *held)
{
    static Trail table[TRAIL_COUNT];
    KeptGet(kept, trails, &table);
    for (const Trail &t : table)
        if (!TrailFits(t, held))
            return "damaged: a weapon's trail is out of range";
    return nullptr;
}

static const char *ExplosionsCheck(const KeptTables &kept, Held *held)
{
    static Explosion table[EXPLOSION_COUNT];
    KeptGet(kept, explosions, &table);
    int live = 0;
    for (const Explosion &e : table) {
        if (e.sprite <= 0)
            continue;
        live++;
        if (!Reached(e.x, e.y) || !Speed(e.vx, e.vy) || !In(e.frame, -COUNTER_MAX, COUNTER_MAX) ||
            !HandleHeld(held, e.sprite))
            return "damaged: an explosion is out of range";
    }
    if (KeptInt(kept, explosionCount) != live)
        return "damaged: the explosions' count disagrees with them";
    if (!In(KeptInt(kept, explosionTick), 0, COUNTER_MAX))
        return "damaged: the explosions' tick is out of range";
    int sines[ANGLE_STEPS], cosines[ANGLE_STEPS];
    KeptGet(kept, sinTable, &sines);
    KeptGet(kept, cosTable, &cosines);
    for (int i = 0; i < ANGLE_STEPS; i++)
        if (!In(sines[i], -ANGLE_SCALE, ANGLE_SCALE) || !In(cosines[i], -ANGLE_SCALE, ANGLE_SCALE))
            return "damaged: the Mace's circle is out of range";
    return nullptr;
}

// ---- the sprites, last ----

// Where a sprite stands counts only while it is placed (drawn): a freed one keeps the last.
static bool SpriteFits(const Sprite &s, bool held)
{
    if (!In(s.type, -1, SPRITE_TYPE_COUNT - 1) || !In(s.width, -1, SPRITE_SIDE_MAX) ||
        !In(s.height, -1, SPRITE_SIDE_MAX) || (s.x != -1 && !Reached(s.x, s.y)) ||
        (s.drawnX != -1 && !Reached(s.drawnX, s.drawnY)) || !In(s.sheetX, 0, POSITION_MAX) ||
        !In(s.sheetY, 0, POSITION_MAX) || !In(s.frame, -COUNTER_MAX, COUNTER_MAX) || !Flag(s.moved))
        return false;
    return s.type == -1 || held;
}

static const char *SpritesCheck(const KeptTables &kept, Held *held)
{
    static Sprite table[SPRITE_COUNT];
    KeptGet(kept, sprites, &table);
    for (int i = 0; i < SPRITE_COUNT; i++)
        if (!SpriteFits(table[i], held->sprite[i]))
            return table[i].type != -1 && !held->sprite[i]
                       ? "damaged: a sprite in use that nothing holds"
                       : "damaged: a sprite is out of range";
    return nullptr;
}

// Each kind of table, in this order: the sprites come last, once every holder has been seen.
static const char *(*const keptChecks[])(const KeptTables &, Held *) = {
    ShipCheck,         // the ship and its room
    AmmoCheck,         // the weapon selected, the counts, the gun's toggle
    FountainCheck,     // the fountain and its particles
    AnimTilesCheck,    // the animated tiles
    PickupsCheck,      // the pick-ups
    BlocksCheck,       // the blocks
    DroppersCheck,     // the droppers
    AliensCheck,       // the wave and its aliens
    BulletsCheck,      // the alien bullets
    WeaponsCheck,      // the weapons' records
    TrailsCheck,       // the trails
    ExplosionsCheck,   // explosions, debris, their count and tick, the Mace's tables
    SpritesCheck,      // the sprite table
};

const char *KeptTablesCheck(const KeptTables &kept)
{
    Held held = {};
    for (const auto check : keptChecks)
        if (const char *wrong = check(kept, &held))
            return wrong;
    return nullptr;
}
