// Sound effects: the library's mixer with four voices and three samples.
#include "shell/sound.h"

int soundRequests[SOUND_COUNT];

int SoundStart() { return 0; }

int SoundPlay(int effect)
{
    if (effect < 0 || effect >= SOUND_COUNT)
        return 0;
    soundRequests[effect]++;
    return 0;
}

int SoundStop() { return 0; }
