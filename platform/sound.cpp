// SPDX-License-Identifier: MIT
// Sound effects: the library's mixer with four voices and three samples.
#include "platform/sound.h"

#include <alsa/asoundlib.h>

#include <cstdio>
#include <cstring>

#include "platform/filecheck.h"

int soundRequests[SOUND_COUNT];
int soundVolume = SOUND_VOLUME_DEFAULT;

// Three periods of 512 frames: a shot is heard about 35 ms after its step instead of the
// library's 116 ms, and stays whole on a busy machine; two of 256 broke up. In memory only: the
// library's override, which is never written to a file; a queue the player's allegro.cfg sets is
// kept.
static const char SOUND_QUEUE[] = "[sound]\nalsa_fragsize = 512\nalsa_numfrags = 3\n";

// The sound system's own messages (the MIDI search prints one on every start): a failure that
// matters is the game's own "Sound init failed!" line.
static void SoundSystemMessage(const char *, int, const char *, int, const char *, ...) {}

int SoundStart()
{
    snd_lib_error_set_handler(SoundSystemMessage);
    if (get_config_int("sound", "alsa_fragsize", 0) <= 0 &&
        get_config_int("sound", "alsa_numfrags", 0) <= 0)
        override_config_data(SOUND_QUEUE, static_cast<int>(strlen(SOUND_QUEUE)));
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
