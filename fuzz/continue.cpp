// SPDX-License-Identifier: MIT
// The kept game for Continue, on any bytes that pass its whole-file check: a game kept in one of
// a few busy rooms is changed by the input, its length and CRC made to agree again, and restored
// with the game's own restore. Refused, it says why in one line and changes nothing; taken, it is
// played on for some steps with the input's controls on memory bitmaps, and the game it becomes
// must still be one the restore takes.
//
// The input: a byte choosing the room kept, STEPS bytes of controls (one a step), then edits of
// seven bytes: a byte naming the kind of edit (its remainder by four) and the part changed (the
// rest: a table in the list's order, then each weapon's record), a 16-bit offset in ints and a
// 32-bit value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "demo/digest.h"
#include "fuzz/fuzzmemory.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/system.h"
#include "rooms/aliens.h"
#include "rooms/map.h"
#include "rooms/room.h"
#include "rooms/roomscript.h"
#include "ship/ship.h"
#include "shell/continue.h"
#include "shell/game.h"
#include "shell/gamestate.h"
#include "shell/keptcheck.h"
#include "sprite/sprite.h"
#include "weapons/weapon.h"

constexpr int STEPS = 40;
constexpr size_t EDIT_SIZE = 7;
constexpr size_t HEADER = 20;
constexpr int PARTS_MAX = 160;

// The rooms kept, each with its own features: the fountain and animated tiles, a wave and a
// pick-up, a block, droppers, a wave beside a dropper, two blocks.
static const int baseRooms[] = {0, 1, 2, 3, 5, 7};
constexpr int BASE_COUNT = sizeof baseRooms / sizeof baseRooms[0];

// The controls a step's byte holds, bit by bit.
static const int stepControls[8] = {
    CONTROL_LEFT,      // bit 0
    CONTROL_RIGHT,     // bit 1
    CONTROL_UP,        // bit 2
    CONTROL_FIRE,      // bit 3
    CONTROL_WEAPON1,   // bit 4: the Rocket
    CONTROL_WEAPON2,   // bit 5: the Mine
    CONTROL_WEAPON4,   // bit 6: the Bouncer
    CONTROL_WEAPON5,   // bit 7: the Homer
};

static unsigned controls;
static unsigned char bases[BASE_COUNT][CONTINUE_SIZE_MAX];
static size_t baseSizes[BASE_COUNT];
static unsigned char changed[CONTINUE_SIZE_MAX];
static unsigned char again[CONTINUE_SIZE_MAX];

// Where each table's bytes and each record's stand in a kept game.
struct Part {
    size_t at;
    size_t size;
};

static void NoPoll() {}

static void ControlsSet(unsigned char byte)
{
    controls = 0;
    for (int bit = 0; bit < 8; bit++)
        if (byte >> bit & 1)
            controls |= 1u << stepControls[bit];
}

static void Step(unsigned char byte)
{
    ControlsSet(byte);
    GameStep();
    SpriteDrawAll();
}

// The weapons out in every game kept, made as the game makes them: the direction each is given.
struct WeaponOut {
    int kind;
    int dx, dy;
};

static const WeaponOut weaponsOut[] = {
    {WEAPON_BULLET, 6, 0},    // the gun, to the right
    {WEAPON_MACE, 1, 0},      // from the pick-up
    {WEAPON_ROCKET, -1, 1},   // the ship facing left, sinking
    {WEAPON_MINE, 1, -1},
    {WEAPON_HOMER, 1, 1},
    {WEAPON_BOUNCER, 4, -4},
};

// The ship hovering in the free cell nearest the middle of the room.
static void ShipPlace()
{
    int best = -1;
    for (int cell = 0; cell < MAP_CELLS; cell++) {
        const int dx = TILE_SIZE * (cell % MAP_COLUMNS) - 240;
        const int dy = TILE_SIZE * (cell / MAP_COLUMNS) - 128;
        if (roomMap[cell] == 0 && (best < 0 || dx * dx + dy * dy < best)) {
            best = dx * dx + dy * dy;
            playerX = TILE_SIZE * (cell % MAP_COLUMNS);
            playerY = TILE_SIZE * (cell / MAP_COLUMNS);
        }
    }
}

// A game as the ship plays it: the rooms before entered in turn, every weapon out, then each of
// four specials chosen and fired twice with the gun held, the ship hovering while a wave comes.
static void BaseMake(int base)
{
    srand(static_cast<unsigned>(base + 1));
    GameStart();
    for (int room = 1; room <= baseRooms[base]; room++) {
        SpecialsClear(roomIndex);
        roomIndex = room;
        RoomEnter(roomIndex);
        WeaponsRoomChange();
    }
    ShipPlace();
    for (const WeaponOut &w : weaponsOut)
        WeaponCreate(playerX, playerY, w.dx, w.dy, w.kind);
    for (int special = 4; special < 8; special++)
        for (int step = 0; step < 48; step++)
            Step(static_cast<unsigned char>((step ? 1 << 3 : 1 << special) | (step % 2 ? 0 : 1 << 2)));
    // Aliens come one at a time by chance: the wave rooms are kept with one in flight.
    for (int step = 0; step < 2000 && waveActive && alienCount == 0; step++)
        Step(step % 2 ? 0 : 1 << 2);
    baseSizes[base] = ContinueTake(bases[base]);
    if (!baseSizes[base])
        FuzzFail("a game could not be kept");
}

static void Start()
{
    static bool started;
    if (started)
        return;
    if (SystemHeadlessStart() != 0)
        FuzzFail("the library did not start headless");
    clear_to_color(spriteSheet, makecol(200, 120, 40));
    clear_to_color(tileSheet, makecol(90, 90, 110));
    SpriteInit(spriteSheet);
    SpriteSetTargets(screen, backBuffer);
    keyPollHook = NoPoll;
    keyControlsSource = &controls;
    RandomOwn();
    for (int base = 0; base < BASE_COUNT; base++)
        BaseMake(base);
    started = true;
}

// The parts of a kept game, walked as the format lays them out.
static int PartsFind(const unsigned char *bytes, Part *parts)
{
    int count = 0;
    size_t at = HEADER + 4;
    for (int i = 0; i < stateTableCount; i++) {
        const StateTable &t = stateTables[i];
        if (t.start == STATE_KEPT)
            continue;
        at += 1 + bytes[at] + 4;
        parts[count++] = {at, t.size};
        at += t.size;
        for (size_t slot = 0; t.recordSize && slot < t.size / sizeof(void *); slot++)
            if (bytes[at++]) {
                if (count < PARTS_MAX)
                    parts[count++] = {at, t.recordSize};
                at += t.recordSize;
            }
    }
    return count;
}

// How an edit changes its part: most fields are ints, so the first three go by whole ints.
enum EditKind {
    EDIT_WRITE,   // 0: the 32 bits written
    EDIT_SMALL,   // 1: the low byte, sign-extended, written as an int
    EDIT_ADD,     // 2: the low byte, sign-extended, added to the int there
    EDIT_BYTE,    // 3: the low byte written anywhere after the header
    EDIT_KINDS
};

static void Write32(unsigned char *at, size_t room, uint32_t value)
{
    for (size_t i = 0; i < 4 && i < room; i++)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

static void EditApply(const uint8_t *edit, const Part *parts, int count, unsigned char *bytes,
                      size_t length)
{
    const int kind = edit[0] % EDIT_KINDS;
    const uint32_t offset = FuzzLittle(edit, EDIT_SIZE, 1, 2);
    const uint32_t value = FuzzLittle(edit, EDIT_SIZE, 3, 4);
    const uint32_t small = static_cast<uint32_t>(static_cast<int8_t>(value & 0xFF));
    if (kind == EDIT_BYTE) {
        bytes[HEADER + (offset * 7919u + value % 7919u) % (length - HEADER)] =
            static_cast<unsigned char>(value);
        return;
    }
    const Part &part = parts[(edit[0] / EDIT_KINDS) % count];
    const size_t at = (4 * size_t{offset}) % part.size;
    unsigned char *field = bytes + part.at + at;
    const size_t room = part.size - at;
    if (kind == EDIT_WRITE)
        Write32(field, room, value);
    else if (kind == EDIT_SMALL)
        Write32(field, room, small);
    else
        Write32(field, room, FuzzLittle(field, room, 0, 4) + small);
}

static void EditsApply(const uint8_t *edits, size_t size, unsigned char *bytes, size_t length)
{
    Part parts[PARTS_MAX];
    const int count = PartsFind(bytes, parts);
    for (size_t e = 0; e + EDIT_SIZE <= size; e += EDIT_SIZE)
        EditApply(edits + e, parts, count, bytes, length);
    ContinueSeal(bytes, length);
}

static void RefusalCheck(const char *error, uint64_t before)
{
    if (!error[0] || strchr(error, '\n'))
        FuzzFail("a refusal is not one line");
    if (DigestState() != before)
        FuzzFail("a refused game changed the tables");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    const int base = size ? data[0] % BASE_COUNT : 0;
    char error[CONTINUE_ERROR_SIZE] = "";
    if (ContinuePut(bases[base], baseSizes[base], error, sizeof error) != 0)
        FuzzFail("a kept game as the game keeps it is refused");
    const size_t length = baseSizes[base];
    memcpy(changed, bases[base], length);
    const size_t edits = size > 1 + STEPS ? 1 + STEPS : size;
    EditsApply(data + edits, size - edits, changed, length);

    const uint64_t before = DigestState();
    if (ContinuePut(changed, length, error, sizeof error) != 0) {
        RefusalCheck(error, before);
        return 0;
    }
    ContinueEnterFrom(changed, length);
    for (int step = 0; step < STEPS; step++)
        Step(1 + static_cast<size_t>(step) < size ? data[1 + step] : 0);
    // A game counted past the last room that can be kept plays on unkept.
    if (roomIndex > KEPT_ROOM_MAX)
        return 0;
    const size_t taken = ContinueTake(again);
    if (!taken)
        FuzzFail("a game played on could not be kept");
    if (ContinuePut(again, taken, error, sizeof error) != 0) {
        fprintf(stderr, "fuzz: %s\n", error);
        FuzzFail("a game played on from a continued one is refused");
    }
    return 0;
}
