// SPDX-License-Identifier: MIT
// Entering a room and drawing it.
#pragma once

#include "rooms/map.h"

// Copies the map, starts the room's features and draws it. The weapons bound to the room left
// are ended by the ship's room exit, which knows both.
int RoomEnter(int index);
int RoomDraw(const unsigned char *map);
