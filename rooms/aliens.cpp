// Placeholder until this module is written.
#include "rooms/aliens.h"

int waveActive;
int alienCount;
int waveLimit;
int waveEdge;
int waveSpriteType;
int wavePath;
int waveFirstCell;
int waveEndCell;
Alien aliens[ALIEN_COUNT];

int WaveStart(int /*edge*/, int /*limit*/, int /*firstCell*/, int /*endCell*/) { return 0; }
int AliensUpdate() { return 0; }
int AlienKill(int /*i*/) { return 0; }
int WaveClear() { return 0; }
