// SPDX-License-Identifier: MIT
// Trails: each keeps a ring of its owner's recent positions and hangs its segments along it.
#include "weapons/trail.h"

#include "sprite/sprite.h"

Trail trails[TRAIL_COUNT];

static bool TrailValid(int trail)
{
    return trail >= 0 && trail < TRAIL_COUNT;
}

// (index - back) wrapped into 0..63 without a negative remainder.
static int TrailRingBack(int index, int back)
{
    return ((index - back % TRAIL_HISTORY) % TRAIL_HISTORY + TRAIL_HISTORY) % TRAIL_HISTORY;
}

int TrailCreate(int count, int spacing, int ascending)
{
    int slot = 0;
    while (slot < TRAIL_COUNT && trails[slot].inUse)
        slot++;
    if (slot == TRAIL_COUNT)
        return TRAIL_NONE;
    // The segment array has room for 1 to 8; a count outside that is held to it.
    if (count < 1)
        count = 1;
    if (count > TRAIL_SEGMENTS)
        count = TRAIL_SEGMENTS;
    Trail &t = trails[slot];
    t.filled = 0;
    t.segmentCount = count;
    t.spacing = spacing;
    t.ascending = ascending;
    t.inUse = 1;
    for (int &segment : t.segments)
        segment = SPRITE_NONE;
    for (int j = 0; j < count; j++)
        t.segments[j] = SpriteCreate(SPRITE_TYPE_TRAIL);
    for (int &x : t.historyX)
        x = -1;
    return slot;
}

int TrailPush(int trail, int x, int y)
{
    if (!TrailValid(trail))
        return 1;
    Trail &t = trails[trail];
    t.head = (t.head + 1) % TRAIL_HISTORY;
    t.historyX[t.head] = x;
    t.historyY[t.head] = y;
    if (t.filled < t.segmentCount)
        t.filled++;
    return 0;
}

int TrailFree(int trail)
{
    if (!TrailValid(trail))
        return 0;
    Trail &t = trails[trail];
    for (int j = 0; j < t.segmentCount && j < TRAIL_SEGMENTS; j++) {
        SpriteFree(t.segments[j]);
        t.segments[j] = SPRITE_NONE;
    }
    t.inUse = 0;
    return 0;
}

static void TrailDraw(const Trail &t)
{
    int frame = t.ascending ? 0 : 7;
    const int step = t.ascending ? 1 : -1;
    int k = t.head;
    for (int j = 0; j < t.filled; j++) {
        SpriteMoveXY(t.segments[j], frame, t.historyX[k], t.historyY[k]);
        frame += step;
        k = TrailRingBack(k, t.spacing);
    }
}

int TrailsDraw()
{
    for (const Trail &t : trails)
        if (t.inUse)
            TrailDraw(t);
    return 0;
}
