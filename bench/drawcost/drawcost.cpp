// SPDX-License-Identifier: MIT
// The draw pass's cost against the number of live sprites, beside its floor: the library's own blit
// (the erase) and masked_blit (the draw) of the same rectangles, with none of the engine's
// bookkeeping. The sprites are the game's own mix of rows over room 0's picture, cut from the real
// sheets when a game folder is given. Prints one CSV row per sprite count:
//   sprites,engine_us,floor_us,ratio
//   tessarin_drawcost [GAME_FOLDER] [STEP]
#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system.h"
#include "rooms/room.h"
#include "sprite/sprite.h"

constexpr int BATCHES = 7;          // the quickest batch counts: noise only ever adds time
constexpr int PASSES = 40;          // passes in a batch

// What a busy room shows: aliens and explosions, bullets, debris, trail segments, rockets,
// bouncers and fountain particles.
static const int sceneRows[] = {
    SPRITE_TYPE_ALIEN_1, SPRITE_TYPE_BULLET,    SPRITE_TYPE_DEBRIS,    SPRITE_TYPE_TRAIL,
    SPRITE_TYPE_EXPLOSION, SPRITE_TYPE_ROCKET,  SPRITE_TYPE_TRAIL,     SPRITE_TYPE_PARTICLE,
    SPRITE_TYPE_ALIEN_3, SPRITE_TYPE_BOUNCER,   SPRITE_TYPE_DEBRIS,    SPRITE_TYPE_BULLET,
};

struct Rect {
    int x, y, w, h, sheetX, sheetY;
};
static Rect rects[SPRITE_COUNT];

// The game's own picture when the folder holds it, else the blank sheet painted a solid colour.
static void Load(const std::string &folder, const char *name, BITMAP **sheet)
{
    BITMAP *b = folder.empty() ? nullptr : load_bitmap((folder + "/" + name).c_str(), nullptr);
    if (!b) {
        clear_to_color(*sheet, makecol(200, 120, 40));
        return;
    }
    destroy_bitmap(*sheet);
    *sheet = b;
}

static void Start(const std::string &folder)
{
    if (SystemHeadlessStart() != 0) {
        fprintf(stderr, "tessarin_drawcost: the library did not start\n");
        exit(1);
    }
    set_color_conversion(COLORCONV_TOTAL);
    Load(folder, "sprites.bmp", &spriteSheet);
    Load(folder, "blocks.bmp", &tileSheet);
    Load(folder, "back.bmp", &backdrop);
    RoomDraw(rooms[0]);
    SpriteInit(spriteSheet);
    SpriteSetTargets(screen, backBuffer);
}

// `count` sprites at scattered places inside the playfield, each then drawn once, so that every
// measured pass both erases and draws all of them.
static void Place(int count)
{
    SpriteReset();
    unsigned seed = 12345;
    for (int i = 0; i < count; i++) {
        const int type = sceneRows[i % std::size(sceneRows)];
        const SpriteType &t = spriteTypes[type];
        seed = seed * 1103515245u + 12345u;
        const int x = static_cast<int>((seed >> 8) % static_cast<unsigned>(PLAYFIELD_WIDTH - t.width));
        seed = seed * 1103515245u + 12345u;
        const int y = static_cast<int>((seed >> 8) % static_cast<unsigned>(PLAYFIELD_HEIGHT - t.height));
        const int frame = type == SPRITE_TYPE_EXPLOSION ? 1 : 0;
        SpriteMoveXY(SpriteCreate(type), frame, x, y);
        rects[i] = {x, y, t.width, t.height, t.sheetX + SPRITE_FRAME_PITCH * frame, t.sheetY};
    }
    SpriteDrawAll();
}

static void Floor(int count)
{
    for (int i = 0; i < count; i++)
        blit(backBuffer, screen, rects[i].x, rects[i].y, rects[i].x, rects[i].y, rects[i].w, rects[i].h);
    for (int i = 0; i < count; i++)
        masked_blit(spriteSheet, screen, rects[i].sheetX, rects[i].sheetY, rects[i].x, rects[i].y,
                    rects[i].w, rects[i].h);
}

template <typename Pass>
static double Microseconds(Pass pass)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < PASSES; i++)
        pass();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / PASSES;
}

int main(int argc, char **argv)
{
    const std::string folder = argc > 1 ? argv[1] : "";
    const int step = argc > 2 ? std::max(1, atoi(argv[2])) : 8;
    Start(folder);
    printf("sprites,engine_us,floor_us,ratio\n");
    for (int count = 0; count <= SPRITE_COUNT; count += step) {
        Place(count);
        double engine = 1e300, floor = 1e300;
        // Interleaved, so that a busy moment of the machine hits both alike.
        for (int b = 0; b < BATCHES; b++) {
            engine = std::min(engine, Microseconds([] { SpriteDrawAll(); }));
            floor = std::min(floor, Microseconds([count] { Floor(count); }));
        }
        printf("%d,%.2f,%.2f,%.3f\n", count, engine, floor, floor > 0 ? engine / floor : 0.0);
    }
    return 0;
}
