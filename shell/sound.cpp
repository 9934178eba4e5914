// Placeholder until this module is written.
#include "shell/sound.h"


int SoundStart() { return 0; }
int SoundPlay(int /*effect*/) { return 0; }
int SoundStop() { return 0; }
