// SPDX-License-Identifier: MIT
// Alien waves: aliens appear one at a time along one edge and fly the wave's path script.
#include "rooms/aliens.h"

#include <cstdlib>

#include "effects/explosion.h"
#include "rooms/alienbullets.h"
#include "rooms/map.h"
#include "ship/ship.h"
#include "sprite/sprite.h"

int waveActive;
int alienCount;
int waveLimit;
int waveEdge;
int waveSpriteType;
int wavePath;
int waveFirstCell;
int waveEndCell;
Alien aliens[ALIEN_COUNT];

static constexpr int PATHS_PER_EDGE = 4;
static constexpr int SPAWN_FAR_X = PLAYFIELD_WIDTH - TILE_SIZE;    // 480
static constexpr int SPAWN_FAR_Y = PLAYFIELD_HEIGHT - TILE_SIZE;   // 288
static constexpr int EDGE_CELLS = MAP_COLUMNS;   // no edge has a cell past the 16th

// The wave's aliens are freed without touching the path state of their slots.
static void WaveFreeAliens()
{
    for (Alien &a : aliens) {
        if (a.x != -1)
            SpriteFree(a.sprite);
        a.sprite = SPRITE_NONE;
        a.x = -1;
    }
    alienCount = 0;
}

int WaveStart(int edge, int limit, int firstCell, int endCell)
{
    // An unknown edge has no paths and an empty cell range nothing to draw from: no wave.
    if (edge < SPAWN_BOTTOM || edge > SPAWN_RIGHT || firstCell < 0 || endCell <= firstCell ||
        endCell > EDGE_CELLS)
        return -1;
    // A second wave in one list replaces the first; its aliens must not keep their sprites.
    if (waveActive)
        WaveFreeAliens();
    waveActive = 1;
    alienCount = 0;
    waveSpriteType = SPRITE_TYPE_ALIEN_1 + (rand() & 3);
    waveLimit = limit;
    waveFirstCell = firstCell;
    waveEndCell = endCell;
    waveEdge = edge;
    wavePath = PATHS_PER_EDGE * (edge - SPAWN_BOTTOM) + (rand() & 3);
    for (Alien &a : aliens) {
        a.x = -1;
        a.timer = 0;
        a.pathPos = -1;
    }
    return 0;
}

static void AlienSpawnPlace(Alien &a, int cell)
{
    const int along = TILE_SIZE * cell;
    switch (waveEdge) {
    case SPAWN_BOTTOM:
        a.x = along;
        a.y = SPAWN_FAR_Y;
        break;
    case SPAWN_TOP:
        a.x = along;
        a.y = 0;
        break;
    case SPAWN_LEFT:
        a.x = 0;
        a.y = along;
        break;
    default:
        a.x = SPAWN_FAR_X;
        a.y = along;
        break;
    }
}

// At most one alien a step, by a 3-in-256 chance, into the lowest free slot. The slot keeps
// its path state, so the newcomer flies on where the last alien there left off.
static void AliensSpawn()
{
    if (alienCount >= waveLimit || (rand() & 255) > 2)
        return;
    for (Alien &a : aliens) {
        if (a.x != -1)
            continue;
        AlienSpawnPlace(a, waveFirstCell + rand() % (waveEndCell - waveFirstCell));
        a.sprite = SpriteCreate(waveSpriteType);
        a.anim = rand() % 15;
        alienCount++;
        return;
    }
}

// Loads the slot's next path step, firing on the way past a PATH_FIRE step.
static void AlienPathNext(Alien &a)
{
    const PathStep *path = alienPaths[wavePath];
    int j = a.pathPos;
    if (j != -1 && path[j].duration == PATH_FIRE) {
        AlienBulletFire(a.x, a.y, playerX, playerY);
        j++;
    }
    if (j == -1 || path[j].duration == PATH_END)
        j = 0;
    a.timer = path[j].duration == PATH_RANDOM ? 32 + (rand() & 63) : path[j].duration;
    a.dx = path[j].dx;
    a.dy = path[j].dy;
    a.pathPos = j + 1;
}

static void AlienFly(int i)
{
    Alien &a = aliens[i];
    if (--a.timer < 0)
        AlienPathNext(a);
    a.x += a.dx;
    a.y += a.dy;
    a.anim = (a.anim + 1) & 15;
    if (SpriteOffField(a.sprite, a.x, a.y)) {
        AlienKill(i);
    } else if (SpriteHitsMap(a.sprite, a.x, a.y)) {
        ExplosionCreate(a.x, a.y, 0);
        AlienKill(i);
    } else {
        SpriteMoveXY(a.sprite, a.anim / 4, a.x, a.y);
    }
}

int AliensUpdate()
{
    AliensSpawn();
    for (int i = 0; i < ALIEN_COUNT; i++)
        if (aliens[i].x != -1)
            AlienFly(i);
    AlienBulletsUpdate();
    return 0;
}

int AlienKill(int i)
{
    // Liveness is read from the sprite, since a move may carry an alien to x = -1 off the
    // field; a free or unknown slot is left alone so the live count stays true.
    if (i < 0 || i >= ALIEN_COUNT || aliens[i].sprite <= 0)
        return 0;
    alienCount--;
    aliens[i].x = -1;
    SpriteFree(aliens[i].sprite);
    aliens[i].sprite = SPRITE_NONE;
    return 0;
}

int WaveClear()
{
    WaveFreeAliens();
    waveActive = 0;
    for (int i = 0; i < ALIEN_BULLET_COUNT; i++)
        if (alienBullets[i].sprite > 0)
            AlienBulletRemove(i);
    return 0;
}
