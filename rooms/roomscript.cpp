// SPDX-License-Identifier: MIT
// The room specials script: a stream of feature records, one list per room, read in room order.
#include "rooms/roomscript.h"

#include <cstdio>

#include "rooms/aliens.h"
#include "rooms/features.h"

int specialsCursor;

// Arguments each feature opcode carries in the stream.
static int SpecialsArgumentCount(int opcode)
{
    switch (opcode) {
    case SPECIAL_FOUNTAIN:
    case SPECIAL_PICKUP:
    case SPECIAL_BLOCK_A:
    case SPECIAL_BLOCK_B:
        return 2;
    case SPECIAL_ANIM_TILE:
    case SPECIAL_DROPPER:
        return 3;
    case SPECIAL_WAVE:
        return 4;
    default:
        return -1;
    }
}

// Starts one record's feature; a start operation refuses records that would not fit.
static void SpecialsStart(int opcode, const int *arg, unsigned char *map)
{
    switch (opcode) {
    case SPECIAL_FOUNTAIN:
        FountainStart(arg[0], arg[1]);
        break;
    case SPECIAL_ANIM_TILE:
        AnimTileAdd(arg[0], arg[1], arg[2], map);
        break;
    case SPECIAL_PICKUP:
        PickupAdd(arg[0], arg[1]);
        break;
    case SPECIAL_WAVE:
        WaveStart(arg[0], arg[1], arg[2], arg[3]);
        break;
    case SPECIAL_BLOCK_A:
    case SPECIAL_BLOCK_B:
        BlockAdd(opcode, arg[0], arg[1], map);
        break;
    case SPECIAL_DROPPER:
        DropperAdd(arg[0], arg[1], arg[2]);
        break;
    default:
        break;
    }
}

static int SpecialsReport()
{
    printf("Something wrong in the room specials format array!\n");
    return 1;
}

int SpecialsParse(int roomIndex, unsigned char *map)
{
    if (roomIndex == 0)
        specialsCursor = 0;
    // Rooms past the last list find the stream used up and start nothing.
    while (specialsCursor >= 0 && specialsCursor < ROOM_SPECIALS_LENGTH) {
        const int opcode = roomSpecials[specialsCursor++];
        if (opcode == SPECIAL_END)
            return 0;
        const int count = SpecialsArgumentCount(opcode);
        if (count < 0)
            return SpecialsReport();
        // A record cut short by the stream's end is as malformed as a bad opcode.
        if (count > ROOM_SPECIALS_LENGTH - specialsCursor) {
            specialsCursor = ROOM_SPECIALS_LENGTH;
            return SpecialsReport();
        }
        int arg[4];
        for (int i = 0; i < count; i++)
            arg[i] = roomSpecials[specialsCursor++];
        SpecialsStart(opcode, arg, map);
    }
    return 0;
}

int SpecialsClear(int /*roomIndex*/)
{
    if (fountainActive)
        FountainClear();
    if (animTilesActive)
        AnimTilesClear();
    if (pickupsActive)
        PickupsClear();
    if (waveActive)
        WaveClear();
    if (blocksActive)
        BlocksClear();
    if (droppersActive)
        DroppersClear();
    return 0;
}

int SpecialsUpdate(int /*roomIndex*/)
{
    if (fountainActive)
        FountainUpdate();
    if (animTilesActive)
        AnimTilesUpdate();
    if (pickupsActive)
        PickupsUpdate();
    if (waveActive)
        AliensUpdate();
    if (blocksActive)
        BlocksUpdate();
    if (droppersActive)
        DroppersUpdate();
    return 0;
}
