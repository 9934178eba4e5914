// SPDX-License-Identifier: MIT
// The state digest, part by part, over the list of the game's state. A table of slots is folded
// field by field in a fixed order: never raw struct bytes (padding) and never pointers (weapon
// records are folded by what they hold); any other table, an int or an array of them or of bytes,
// by its bytes.
// What is folded is what the game still to come can read, so a game digests the same whatever
// ran before it in the process.
#include "demo/digest.h"

#include <bit>

#include "effects/explosion.h"
#include "rooms/alienbullets.h"
#include "rooms/aliens.h"
#include "rooms/features.h"
#include "shell/gamestate.h"
#include "sprite/sprite.h"
#include "weapons/trail.h"
#include "weapons/weapon.h"

uint64_t DigestByte(uint64_t digest, unsigned char value)
{
    return (digest ^ value) * DIGEST_PRIME;
}

uint64_t DigestInt(uint64_t digest, int value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; i++)
        digest = DigestByte(digest, static_cast<unsigned char>(bits >> (8 * i)));
    return digest;
}

static uint64_t DigestInts(uint64_t d, const int *values, int count)
{
    for (int i = 0; i < count; i++)
        d = DigestInt(d, values[i]);
    return d;
}

// A free slot folds its marker alone: what it held before is a leftover of earlier objects, even
// of an earlier game, and nothing reads it again before the slot is filled afresh. Where a sprite
// was last drawn is left out too: a real-time game draws after a burst of catch-up steps where a
// timed or headless one draws after every step, and nothing in the game reads it.
static uint64_t DigestSprites(uint64_t d)
{
    for (const Sprite &s : sprites) {
        d = DigestInt(d, s.type);
        if (s.type == -1)
            continue;
        const int fields[] = {s.x, s.y, s.sheetX, s.sheetY, s.width, s.height, s.frame};
        d = DigestInts(d, fields, 7);
    }
    return d;
}

static uint64_t DigestFountainParticles(uint64_t d)
{
    for (const FountainParticle &p : fountainParticles) {
        d = DigestInt(d, p.x);
        if (p.x == -1)
            continue;
        const int fields[] = {p.y, p.vx, p.vy, p.sprite, p.frame};
        d = DigestInts(d, fields, 5);
    }
    return d;
}

static uint64_t DigestAnimTiles(uint64_t d)
{
    for (int i = 0; i < animTileCount && i < ANIM_TILE_COUNT; i++) {
        const AnimTile &t = animTiles[i];
        const int fields[] = {t.x, t.y, t.sprite, t.frame, t.dir};
        d = DigestInts(d, fields, 5);
    }
    return d;
}

static uint64_t DigestPickups(uint64_t d)
{
    // Absent is x = -1 once a pick-up was collected or cleared, but 0 in a table never used yet.
    for (const Pickup &p : pickups) {
        d = DigestInt(d, p.x > 0);
        if (p.x <= 0)
            continue;
        const int fields[] = {p.kind, p.x, p.y, p.sprite};
        d = DigestInts(d, fields, 4);
    }
    return d;
}

static uint64_t DigestBlocks(uint64_t d)
{
    for (const Block &b : blocks) {
        d = DigestInt(d, b.sprite > 0);
        if (b.sprite <= 0)
            continue;
        const int fields[] = {b.sprite, b.x, b.y};
        d = DigestInts(d, fields, 3);
    }
    return d;
}

static uint64_t DigestDroppers(uint64_t d)
{
    for (const Dropper &p : droppers) {
        d = DigestInt(d, p.sprite > 0);
        if (p.sprite <= 0)
            continue;
        const int fields[] = {p.sprite, p.x, p.y, p.dy, p.triggered};
        d = DigestInts(d, fields, 5);
    }
    return d;
}

static uint64_t DigestAliens(uint64_t d)
{
    for (const Alien &a : aliens) {
        d = DigestInt(d, a.x);
        if (a.x == -1)
            continue;
        const int fields[] = {a.y, a.dx, a.dy, a.sprite, a.anim, a.timer, a.pathPos};
        d = DigestInts(d, fields, 7);
    }
    return d;
}

static uint64_t DigestBullets(uint64_t d)
{
    for (const AlienBullet &b : alienBullets) {
        d = DigestInt(d, b.sprite > 0);
        if (b.sprite <= 0)
            continue;
        const int fields[] = {b.x, b.y, b.xFine, b.yFine, b.sprite, b.vx, b.vy};
        d = DigestInts(d, fields, 7);
    }
    return d;
}

// An empty slot folds a single 0; a live one a 1 and then its record.
static uint64_t DigestWeapons(uint64_t d)
{
    for (const Weapon *w : weapons) {
        d = DigestInt(d, w != nullptr);
        if (!w)
            continue;
        const int fields[] = {w->x,     w->y,     w->vx,        w->vy,    w->sprite,
                              w->frame, w->kind,  w->orbitStep, w->trail, w->dirX,
                              w->dirY,  w->xFine, w->yFine,     w->age};
        d = DigestInts(d, fields, sizeof fields / sizeof fields[0]);
    }
    return d;
}

// A trail's history is folded newest first: where in the ring the newest entry sits is only a
// leftover of the slot's earlier trails. An entry not written since the trail began is its -1.
static uint64_t DigestTrails(uint64_t d)
{
    for (const Trail &t : trails) {
        d = DigestInt(d, t.inUse);
        if (!t.inUse)
            continue;
        const int fields[] = {t.segmentCount, t.filled, t.spacing, t.ascending};
        d = DigestInts(d, fields, 4);
        d = DigestInts(d, t.segments, TRAIL_SEGMENTS);
        for (int k = 0; k < TRAIL_HISTORY; k++) {
            const int i = ((t.head - k) % TRAIL_HISTORY + TRAIL_HISTORY) % TRAIL_HISTORY;
            d = DigestInt(d, t.historyX[i]);
            if (t.historyX[i] != -1)
                d = DigestInt(d, t.historyY[i]);
        }
    }
    return d;
}

static uint64_t DigestEffects(uint64_t d)
{
    for (const Explosion &e : explosions) {
        d = DigestInt(d, e.sprite > 0);
        if (e.sprite <= 0)
            continue;
        const int fields[] = {e.x, e.y, e.vx, e.vy, e.sprite, e.frame};
        d = DigestInts(d, fields, 6);
    }
    return d;
}

// The tables whose slots are folded by what they hold; every other table of the state is folded
// byte by byte, which for an int is DigestInt.
struct SlotDigester {
    const void *table;
    uint64_t (*fold)(uint64_t digest);
};

static const SlotDigester slotDigesters[] = {
    {sprites, DigestSprites},                       // sprites
    {fountainParticles, DigestFountainParticles},   // fountainParticles
    {animTiles, DigestAnimTiles},                   // animTiles
    {pickups, DigestPickups},                       // pickups
    {blocks, DigestBlocks},                         // blocks
    {droppers, DigestDroppers},                     // droppers
    {aliens, DigestAliens},                         // aliens
    {alienBullets, DigestBullets},                  // alienBullets
    {weapons, DigestWeapons},                       // weapons
    {trails, DigestTrails},                         // trails
    {explosions, DigestEffects},                    // explosions
};

static_assert(std::endian::native == std::endian::little, "an int's bytes are DigestInt's order");

static uint64_t DigestStateTable(uint64_t d, const StateTable &t)
{
    if (t.when && !*t.when)
        return d;
    for (const SlotDigester &s : slotDigesters)
        if (s.table == t.table)
            return s.fold(d);
    const auto *bytes = static_cast<const unsigned char *>(t.table);
    for (size_t i = 0; i < t.size; i++)
        d = DigestByte(d, bytes[i]);
    return d;
}

uint64_t DigestTable(int table)
{
    if (table < 0 || table >= DIGEST_TABLE_COUNT)
        return 0;
    uint64_t d = DIGEST_BASIS;
    for (int i = 0; i < stateTableCount; i++)
        if (stateTables[i].digest == table)
            d = DigestStateTable(d, stateTables[i]);
    return d;
}

int DigestTables(uint64_t *tables)
{
    for (int i = 0; i < DIGEST_TABLE_COUNT; i++)
        tables[i] = DigestTable(i);
    return 0;
}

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
