// Placeholder until this module is written.
#include "shell/player.h"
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

int PlayerReset() { return 0; }
int PlayerStep() { return 0; }
