// Placeholder until this module is written.
#include "sprite/sprite.h"

Sprite sprites[SPRITE_COUNT];

int SpriteInit(BITMAP */*sheet*/) { return 0; }
int SpriteSetTargets(BITMAP */*display*/, BITMAP */*background*/) { return 0; }
int SpriteReset() { return 0; }
int SpriteCreate(int /*type*/) { return 0; }
int SpriteMoveXY(int /*handle*/, int /*frame*/, int /*x*/, int /*y*/) { return 0; }
int SpriteFree(int /*handle*/) { return 0; }
int SpriteDrawAll() { return 0; }
int SpriteClipRect(int */*x*/, int */*y*/, int */*width*/, int */*height*/) { return 0; }
