// The state digest, table by table. Every field is folded in by value in a fixed order: never raw
// struct bytes (padding) and never pointers (weapon records are folded by what they hold).
#include "shell/digest.h"

#include "rooms/alienbullets.h"
#include "rooms/aliens.h"
#include "rooms/features.h"
#include "rooms/room.h"
#include "rooms/roomscript.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "weapons/explosion.h"
#include "weapons/trail.h"
#include "weapons/weapon.h"

// Reduces the game's state to 64-bit digests, so two runs can be compared by a few numbers instead
// of field by field. DigestByte is the one mixing step, xor then multiply as in FNV-1a, and
// DigestInt and DigestInts feed it. Each table function starts afresh from DIGEST_BASIS, so a
// difference in one table leaves the digests of the others alone. DigestState runs the table
// functions in index order and folds their results into one value. The code only reads the game's
// globals, so it should run between steps, when they are settled.
uint64_t DigestByte(uint64_t digest, unsigned char value)
{
    return (digest ^ value) * DIGEST_PRIME;
}

uint64_t DigestInt(uint64_t digest, int value)
{
    // Unsigned, so the shifts are well defined for negative values. The low byte goes first
    // whatever the machine's byte order: 258 folds 2, 1, 0, 0 and -1 folds 255 four times.
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; i++)
        digest = DigestByte(digest, static_cast<unsigned char>(bits >> (8 * i)));
    return digest;
}

// The count itself is not folded, so nothing marks where one list ends and the next begins; the
// callers' fixed lengths and order keep the fields apart.
static uint64_t DigestInts(uint64_t d, const int *values, int count)
{
    for (int i = 0; i < count; i++)
        d = DigestInt(d, values[i]);
    return d;
}

// Where a sprite was last drawn is left out: a real-time game draws after a burst of catch-up
// steps where a timed or headless one draws after every step, and nothing in the game reads it.
static uint64_t DigestSprites()
{
    uint64_t d = DIGEST_BASIS;
    for (const Sprite &s : sprites) {
        // Adding, dropping or reordering a field here changes the digest even when the game
        // behaves the same, so values saved earlier no longer match.
        const int fields[] = {s.x, s.y, s.sheetX, s.sheetY, s.width, s.height, s.type, s.frame};
        d = DigestInts(d, fields, sizeof fields / sizeof fields[0]);
    }
    return d;
}

static uint64_t DigestFountain(uint64_t d)
{
    const int head[] = {fountainActive, fountainCount, fountainX, fountainY};
    // The literal count must match the list above: too small silently drops fields, too large
    // reads past the array.
    d = DigestInts(d, head, 4);
    // Runs over the whole array, not just the first fountainCount entries, so values left beyond
    // the count also affect the digest.
    for (const FountainParticle &p : fountainParticles) {
        const int fields[] = {p.x, p.y, p.vx, p.vy, p.sprite, p.frame};
        d = DigestInts(d, fields, 6);
    }
    return d;
}

static uint64_t DigestAnimTiles(uint64_t d)
{
    const int head[] = {animTilesActive, animTileCount, animTileDelay};
    d = DigestInts(d, head, 3);
    for (const AnimTile &t : animTiles) {
        const int fields[] = {t.x, t.y, t.sprite, t.frame, t.dir};
        d = DigestInts(d, fields, 5);
    }
    return d;
}

static uint64_t DigestPickups(uint64_t d)
{
    // The inner call runs first: the active flag is folded, then the count.
    d = DigestInt(DigestInt(d, pickupsActive), pickupCount);
    for (const Pickup &p : pickups) {
        const int fields[] = {p.kind, p.x, p.y, p.sprite};
        d = DigestInts(d, fields, 4);
    }
    return d;
}

static uint64_t DigestBlocks(uint64_t d)
{
    d = DigestInt(DigestInt(d, blocksActive), blockCount);
    for (const Block &b : blocks) {
        const int fields[] = {b.sprite, b.x, b.y};
        d = DigestInts(d, fields, 3);
    }
    return d;
}

static uint64_t DigestDroppers(uint64_t d)
{
    d = DigestInt(DigestInt(d, droppersActive), dropperCount);
    for (const Dropper &p : droppers) {
        const int fields[] = {p.sprite, p.x, p.y, p.dy, p.triggered};
        d = DigestInts(d, fields, 5);
    }
    return d;
}

// The five features form one chain, each continuing from the last one's result, so a mismatch here
// does not tell which of them differs.
static uint64_t DigestFeatures()
{
    uint64_t d = DigestFountain(DIGEST_BASIS);
    d = DigestAnimTiles(d);
    d = DigestPickups(d);
    d = DigestBlocks(d);
    return DigestDroppers(d);
}

static uint64_t DigestAliens()
{
    const int head[] = {waveActive, alienCount,     waveLimit,     waveEdge,
                        waveSpriteType, wavePath, waveFirstCell, waveEndCell};
    uint64_t d = DigestInts(DIGEST_BASIS, head, 8);
    for (const Alien &a : aliens) {
        const int fields[] = {a.x, a.y, a.dx, a.dy, a.sprite, a.anim, a.timer, a.pathPos};
        d = DigestInts(d, fields, 8);
    }
    return d;
}

static uint64_t DigestBullets()
{
    // No count is folded; position matters, so the same bullets held in different slots give a
    // different digest.
    uint64_t d = DIGEST_BASIS;
    for (const AlienBullet &b : alienBullets) {
        const int fields[] = {b.x, b.y, b.xFine, b.yFine, b.sprite, b.vx, b.vy};
        d = DigestInts(d, fields, 7);
    }
    return d;
}

// An empty slot folds a single 0; a live one a 1 and then its record.
static uint64_t DigestWeapons()
{
    uint64_t d = DigestInt(DigestInt(DIGEST_BASIS, bulletToggle), currentWeapon);
    for (const Weapon *w : weapons) {
        // Without this marker, one weapon in slot 0 and the same weapon in slot 1 would digest
        // alike.
        d = DigestInt(d, w != nullptr);
        if (!w)
            continue;
        const int fields[] = {w->x,         w->y,     w->vx,   w->vy,   w->sprite,
                              w->frame,     w->kind,  w->orbitStep, w->trail, w->dirX,
                              w->dirY,      w->xFine, w->yFine,  w->age};
        d = DigestInts(d, fields, sizeof fields / sizeof fields[0]);
    }
    return d;
}

static uint64_t DigestTrails()
{
    uint64_t d = DIGEST_BASIS;
    for (const Trail &t : trails) {
        // The arrays go in at full length, whatever segmentCount and filled say.
        d = DigestInts(d, t.segments, TRAIL_SEGMENTS);
        d = DigestInts(d, t.historyX, TRAIL_HISTORY);
        d = DigestInts(d, t.historyY, TRAIL_HISTORY);
        const int fields[] = {t.head, t.segmentCount, t.filled, t.spacing, t.ascending, t.inUse};
        d = DigestInts(d, fields, 6);
    }
    return d;
}

static uint64_t DigestEffects()
{
    uint64_t d = DigestInt(DigestInt(DIGEST_BASIS, explosionCount), explosionTick);
    for (const Explosion &e : explosions) {
        const int fields[] = {e.x, e.y, e.vx, e.vy, e.sprite, e.frame};
        d = DigestInts(d, fields, 6);
    }
    return d;
}

static uint64_t DigestPlayer()
{
    // The room number and the selected weapon are not here: DigestRoom and DigestWeapons fold
    // them.
    const int fields[] = {playerX,      playerY,         playerFacingLeft,
                          playerDirX,   playerDirY,      playerSprite,
                          playerEntryEdge, fireReady,    fireHeldSteps};
    return DigestInts(DIGEST_BASIS, fields, sizeof fields / sizeof fields[0]);
}

static uint64_t DigestAmmo()
{
    return DigestInts(DIGEST_BASIS, ammo, WEAPON_KIND_COUNT);
}

static uint64_t DigestRoom()
{
    return DigestInt(DIGEST_BASIS, roomIndex);
}

static uint64_t DigestScript()
{
    return DigestInt(DIGEST_BASIS, specialsCursor);
}

static uint64_t DigestMap()
{
    uint64_t d = DIGEST_BASIS;
    // One byte per cell; going through DigestInt would add three zero bytes each and change the
    // result.
    for (unsigned char cell : roomMap)
        d = DigestByte(d, cell);
    return d;
}

// Indexed by table number, so the order must follow the DIGEST_ constants. An entry short would
// still compile, leaving a null pointer that DigestTables would call.
static uint64_t (*const tableDigesters[DIGEST_TABLE_COUNT])() = {
    DigestSprites,    // DIGEST_SPRITES
    DigestFeatures,   // DIGEST_FEATURES
    DigestAliens,     // DIGEST_ALIENS
    DigestBullets,    // DIGEST_BULLETS
    DigestWeapons,    // DIGEST_WEAPONS
    DigestTrails,     // DIGEST_TRAILS
    DigestEffects,    // DIGEST_EFFECTS
    DigestPlayer,     // DIGEST_PLAYER
    DigestAmmo,       // DIGEST_AMMO
    DigestRoom,       // DIGEST_ROOM
    DigestScript,     // DIGEST_SCRIPT
    DigestMap,        // DIGEST_MAP
};

uint64_t DigestTable(int table)
{
    // The 0 for a bad index is not a reserved value; a real digest could in principle equal it.
    if (table < 0 || table >= DIGEST_TABLE_COUNT)
        return 0;
    return tableDigesters[table]();
}

// The caller provides room for DIGEST_TABLE_COUNT values.
int DigestTables(uint64_t *tables)
{
    for (int i = 0; i < DIGEST_TABLE_COUNT; i++)
        tables[i] = tableDigesters[i]();
    return 0;
}

// Needs only the table digests, not the live state, so stored ones combine to the same value
// DigestState gave. Each goes in as eight bytes, low byte first, and their order counts.
uint64_t DigestCombine(const uint64_t *tables)
{
    uint64_t d = DIGEST_BASIS;
    for (int i = 0; i < DIGEST_TABLE_COUNT; i++)
        for (int b = 0; b < 8; b++)
            d = DigestByte(d, static_cast<unsigned char>(tables[i] >> (8 * b)));
    return d;
}

uint64_t DigestState()
{
    uint64_t tables[DIGEST_TABLE_COUNT];
    DigestTables(tables);
    return DigestCombine(tables);
}
