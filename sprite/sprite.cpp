// SPDX-License-Identifier: MIT
// The sprite table and the per-frame erase-and-draw pass.

// A bad handle in SpriteMoveXY must stop the game in every build, release builds included.
#undef NDEBUG
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "sprite/sprite.h"

Sprite sprites[SPRITE_COUNT];

static BITMAP *sheetBitmap;
static BITMAP *displayBitmap;
static BITMAP *backgroundBitmap;

// Slots shared by SpriteInit and SpriteReset; they differ only in the size they leave behind.
static void SpriteClearAll(int size)
{
    for (Sprite &s : sprites) {
        s.type = -1;
        s.x = -1;
        s.y = -1;
        s.width = size;
        s.height = size;
        s.moved = 0;
        s.frame = 0;
    }
}

int SpriteInit(BITMAP *sheet)
{
    SpriteClearAll(32);
    sheetBitmap = sheet;
    return 0;
}

int SpriteSetTargets(BITMAP *display, BITMAP *background)
{
    displayBitmap = display;
    backgroundBitmap = background;
    return 0;
}

int SpriteReset()
{
    SpriteClearAll(-1);
    return 0;
}

int SpriteCreate(int type)
{
    // A row outside the table gives no sprite; SPRITE_NONE keeps every later call on it harmless.
    if (type < 0 || type >= SPRITE_TYPE_COUNT)
        return SPRITE_NONE;
    for (int i = 0; i < SPRITE_COUNT; i++) {
        Sprite &s = sprites[i];
        if (s.type != -1)
            continue;
        const SpriteType &row = spriteTypes[type];
        s.type = type;
        s.frame = 0;
        s.x = -1;
        s.sheetX = row.sheetX;
        s.sheetY = row.sheetY;
        s.width = row.width;
        s.height = row.height;
        s.drawnX = -1;
        s.moved = 0;
        return i + 1;
    }
    printf("Could not allocate a new sprite!\n");
    fflush(stdout);
    abort();
}

int SpriteMoveXY(int no, int frame, int x, int y)
{
    if (no == SPRITE_NONE)
        return 0;
    // The failure prints the expression as written: no layout tool may respace it.
    // clang-format off
    assert(no>=1);
    // clang-format on
    if (no > SPRITE_COUNT || x == -1)
        return 1;
    Sprite &s = sprites[no - 1];
    s.frame = frame;
    s.x = x;
    s.y = y;
    s.moved = 1;
    return 0;
}

int SpriteFree(int handle)
{
    if (handle < 1 || handle > SPRITE_COUNT)
        return -1;
    Sprite &s = sprites[handle - 1];
    s.type = -1;
    // Unclipped: a sprite last drawn across the bottom edge gets its rows below the playfield back too.
    if (s.drawnX != -1)
        blit(backgroundBitmap, displayBitmap, s.drawnX, s.drawnY, s.drawnX, s.drawnY, s.width,
             s.height);
    s.x = -1;
    s.drawnX = -1;
    return 0;
}

// Sums are taken in 64 bits so that no position a caller passes can overflow.
int SpriteClipRect(int *x, int *y, int *width, int *height)
{
    long long right = (long long)*x + *width;
    if (*x < 0) {
        if (right < 0) {
            *x = *y = *width = *height = 0;
            return 0;
        }
        *width = (int)right;
        *x = 0;
    } else if (right > PLAYFIELD_WIDTH) {
        if (*x > PLAYFIELD_WIDTH) {
            *x = *y = *width = *height = 0;
            return 0;
        }
        *width = PLAYFIELD_WIDTH - *x;
    }
    long long bottom = (long long)*y + *height;
    if (*y < 0) {
        if (bottom < 0) {
            *x = *y = *width = *height = 0;
            return 0;
        }
        *height = (int)bottom;
        *y = 0;
    } else if (bottom > PLAYFIELD_HEIGHT) {
        if (*y > PLAYFIELD_HEIGHT) {
            *x = *y = *width = *height = 0;
            return 0;
        }
        *height = PLAYFIELD_HEIGHT - *y;
    }
    return 0;
}

static void SpriteErase(const Sprite &s)
{
    int x = s.drawnX, y = s.drawnY, w = s.width, h = s.height;
    SpriteClipRect(&x, &y, &w, &h);
    if (w > 0 && h > 0)
        blit(backgroundBitmap, displayBitmap, x, y, x, y, w, h);
}

static void SpriteDraw(Sprite &s)
{
    int x = s.x, y = s.y, w = s.width, h = s.height;
    SpriteClipRect(&x, &y, &w, &h);
    if (w > 0 && h > 0) {
        long long sourceX = (long long)s.sheetX + (s.x < x ? s.width - w : 0) +
                            (long long)SPRITE_FRAME_PITCH * s.frame;
        long long sourceY = (long long)s.sheetY + (s.y < y ? s.height - h : 0);
        // A frame number far beyond the sheet would not fit the library's ints; it shows nothing anyway.
        if (sourceX >= -0x7fffffffLL && sourceX <= 0x7fffffffLL && sourceY >= -0x7fffffffLL &&
            sourceY <= 0x7fffffffLL)
            masked_blit(sheetBitmap, displayBitmap, (int)sourceX, (int)sourceY, x, y, w, h);
    }
    s.drawnX = s.x;
    s.drawnY = s.y;
}

// One scan finds the placed slots for both passes; erasing changes no x, so the list stays right.
int SpriteDrawAll()
{
    static Sprite *placed[SPRITE_COUNT];
    int count = 0;
    for (Sprite &s : sprites)
        if (s.x != -1)
            placed[count++] = &s;
    for (int i = 0; i < count; i++)
        if (placed[i]->drawnX != -1)
            SpriteErase(*placed[i]);
    for (int i = 0; i < count; i++)
        SpriteDraw(*placed[i]);
    return 0;
}
