// SPDX-License-Identifier: MIT
// The ship's state; PlayerReset gives it its start values.
#include "ship/ship.h"

#include "sprite/sprite.h"

int playerX;
int playerY;
int playerFacingLeft;
int playerDirX;
int playerDirY;
int playerSprite = SPRITE_NONE;
int roomIndex;
int playerEntryEdge;
int fireReady;
int fireHeldSteps;
