// Placeholder until this module is written.
#include "rooms/room.h"

unsigned char roomMap[MAP_CELLS];

int RoomEnter(int /*index*/) { return 0; }
int RoomDraw(const unsigned char */*map*/) { return 0; }
