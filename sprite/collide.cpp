// Placeholder until this module is written.
#include "sprite/sprite.h"


int SpriteOffField(int /*handle*/, int /*x*/, int /*y*/) { return 0; }
int SpriteHitsMap(int /*handle*/, int /*x*/, int /*y*/) { return 0; }
int SpriteOverlap(int /*a*/, int /*b*/) { return 0; }
