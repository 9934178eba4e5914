// The player's ship: start state, movement and room exits, weapon selection and firing.
#pragma once

enum Edge {
    EDGE_NONE,     // 0
    EDGE_LEFT,     // 1
    EDGE_RIGHT,    // 2
    EDGE_TOP,      // 3
    EDGE_BOTTOM    // 4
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

int PlayerReset();
int PlayerStep();
