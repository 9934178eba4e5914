// SPDX-License-Identifier: MIT
// Sound effects: four voices, three samples, fixed playing parameters.
#pragma once

#include <allegro.h>

enum SoundEffect {
    SOUND_SHOOT,     // 0
    SOUND_EXPLODE,   // 1
    SOUND_LAUNCH,    // 2
    SOUND_COUNT
};

struct Sound {
    const char *file;
    SAMPLE *sample;   // none until SoundStart, or when the file did not load
};

extern Sound sounds[SOUND_COUNT];   // data/sounds.cpp

// How many times each effect was asked for since start (played or not); tests read it.
extern int soundRequests[SOUND_COUNT];

// The samples' loudness, 0 to 100; 100 plays them at the mixer's full volume.
constexpr int SOUND_VOLUME_DEFAULT = 100;
extern int soundVolume;

int SoundStart();
int SoundPlay(int effect);   // 0, or -1 for an effect outside the table
int SoundStop();
