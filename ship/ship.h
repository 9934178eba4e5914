// SPDX-License-Identifier: MIT
// Where the ship is and which room it is in: read by the rooms, the weapons and combat, moved only
// by the ship's own code above them.
#pragma once

enum Edge {
    EDGE_NONE,    // 0
    EDGE_LEFT,    // 1
    EDGE_RIGHT,   // 2
    EDGE_TOP,     // 3
    EDGE_BOTTOM   // 4
};

extern int playerX;
extern int playerY;
extern int playerFacingLeft;
extern int playerDirX;
extern int playerDirY;
extern int playerSprite;
extern int roomIndex;
extern int playerEntryEdge;
extern int fireReady;
extern int fireHeldSteps;
