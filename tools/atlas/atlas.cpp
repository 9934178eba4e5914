// SPDX-License-Identifier: MIT
// Draws all 73 rooms as they first appear, scaled down and numbered, into one picture for
// reviewing the level design: backdrop and tiles, the features' first sprites, the ship's start
// in room 0 and a marker alien on each wave's spawn cells.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/system.h"
#include "rooms/aliens.h"
#include "rooms/room.h"
#include "rooms/roomscript.h"
#include "shell/player.h"
#include "sprite/sprite.h"

constexpr int ATLAS_COLUMNS = 8;
constexpr int ATLAS_ROWS = (ROOM_COUNT + ATLAS_COLUMNS - 1) / ATLAS_COLUMNS;
constexpr int THUMB_WIDTH = PLAYFIELD_WIDTH / 2;
constexpr int THUMB_HEIGHT = PLAYFIELD_HEIGHT / 2;
constexpr int LABEL_HEIGHT = 12;
constexpr int GAP = 4;
constexpr int SLOT_WIDTH = THUMB_WIDTH + GAP;
constexpr int SLOT_HEIGHT = THUMB_HEIGHT + LABEL_HEIGHT + GAP;

static BITMAP *AtlasLoad(const std::string &folder, const char *name)
{
    std::string path = folder + "/" + name;
    BITMAP *bitmap = load_bitmap(path.c_str(), nullptr);
    if (!bitmap)
        fprintf(stderr, "tessarin_atlas: cannot load %s\n", path.c_str());
    return bitmap;
}

// Where the room's wave puts its aliens, for the cells inside the playfield.
static void AtlasWaveMarkers(std::vector<int> *markers)
{
    for (int n = waveFirstCell; n < waveEndCell; n++) {
        int x = waveEdge == SPAWN_LEFT ? 0 : waveEdge == SPAWN_RIGHT ? PLAYFIELD_WIDTH - 32 : 32 * n;
        int y = waveEdge == SPAWN_BOTTOM ? PLAYFIELD_HEIGHT - 32 : waveEdge == SPAWN_TOP ? 0 : 32 * n;
        if (x + 32 > PLAYFIELD_WIDTH || y + 32 > PLAYFIELD_HEIGHT)
            continue;
        int sprite = SpriteCreate(waveSpriteType);
        SpriteMoveXY(sprite, 0, x, y);
        markers->push_back(sprite);
    }
}

// The room entered as the game enters it, one step of its features, then one sprite pass.
static void AtlasRoomDraw(int room, BITMAP *atlas)
{
    SpecialsClear(room);
    RoomEnter(room);
    playerX = -1000;   // far from every dropper, so none is set off
    playerY = -1000;
    SpecialsUpdate(room);
    std::vector<int> markers;
    if (waveActive)
        AtlasWaveMarkers(&markers);
    int ship = SPRITE_NONE;
    if (room == 0) {
        ship = SpriteCreate(SPRITE_TYPE_SHIP);
        SpriteMoveXY(ship, 0, 128, 224);
    }
    SpriteDrawAll();
    int x = GAP + SLOT_WIDTH * (room % ATLAS_COLUMNS);
    int y = GAP + SLOT_HEIGHT * (room / ATLAS_COLUMNS);
    stretch_blit(screen, atlas, 0, 0, PLAYFIELD_WIDTH, PLAYFIELD_HEIGHT, x, y + LABEL_HEIGHT,
                 THUMB_WIDTH, THUMB_HEIGHT);
    textprintf_ex(atlas, font, x, y + 2, makecol(255, 255, 255), -1, "room %d", room);
    for (int sprite : markers)
        SpriteFree(sprite);
    SpriteFree(ship);
}

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: %s OUT.bmp [GAME_FOLDER]\n", argv[0]);
        return 2;
    }
    std::string folder = argc == 3 ? argv[2] : TESSARIN_GAME_DIR;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "tessarin_atlas: %s\n", allegro_error);
        return 1;
    }
    set_color_depth(16);
    set_color_conversion(COLORCONV_TOTAL);
    tileSheet = AtlasLoad(folder, "blocks.bmp");
    backdrop = AtlasLoad(folder, "back.bmp");
    spriteSheet = AtlasLoad(folder, "sprites.bmp");
    if (!tileSheet || !backdrop || !spriteSheet)
        return 1;
    screen = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    backBuffer = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    BITMAP *atlas = create_bitmap(GAP + SLOT_WIDTH * ATLAS_COLUMNS, GAP + SLOT_HEIGHT * ATLAS_ROWS);
    clear_to_color(atlas, makecol(24, 24, 32));
    SpriteInit(spriteSheet);
    SpriteSetTargets(screen, backBuffer);
    srand(1);
    for (int room = 0; room < ROOM_COUNT; room++)
        AtlasRoomDraw(room, atlas);
    SpecialsClear(ROOM_COUNT - 1);
    if (save_bitmap(argv[1], atlas, nullptr) != 0) {
        fprintf(stderr, "tessarin_atlas: cannot write %s\n", argv[1]);
        return 1;
    }
    printf("wrote %s\n", argv[1]);
    return 0;
}
