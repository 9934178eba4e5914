// SPDX-License-Identifier: MIT
// Sound effects: the library's mixer with four voices and three samples.
#include "platform/sound.h"

#include <cstdio>

#include "platform/filecheck.h"

int soundRequests[SOUND_COUNT];
int soundVolume = SOUND_VOLUME_DEFAULT;

int SoundStart()
{
    reserve_voices(4, 0);
    if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0)
        printf("Sound init failed!\n");
    fflush(stdout);
    // Loaded even without a sound system; a missing or damaged file leaves its row empty.
    for (Sound &sound : sounds)
        sound.sample = FileCheckSound(sound.file) ? load_sample(sound.file) : nullptr;
    set_volume(255, 255);
    return 0;
}

// A sample that did not load is skipped: the library would crash on it. An effect outside the
// table is refused.
int SoundPlay(int effect)
{
    if (effect < 0 || effect >= SOUND_COUNT)
        return -1;
    soundRequests[effect]++;
    const int volume = soundVolume < 0 ? 0 : soundVolume > 100 ? 100 : soundVolume;
    if (sounds[effect].sample)
        play_sample(sounds[effect].sample, volume * 255 / 100, 128, 1000, 0);
    return 0;
}

int SoundStop()
{
    remove_sound();
    return 0;
}
