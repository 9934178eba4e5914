// SPDX-License-Identifier: MIT
// Sound effects: four voices, three samples, fixed playing parameters.
#pragma once

#include <allegro.h>

#include <cstddef>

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

// A sound server that stops and starts again (a PulseAudio or PipeWire restart) leaves the
// library's stream dead. With a socket watched (--desktop), SoundServe looks at it at most every
// SOUND_LOOK_MS, and when a new one appears it starts the sound system again in a thread of its
// own, so that the game's step never waits for it; the effects asked for meanwhile are not
// played. An empty path watches nothing.
constexpr long long SOUND_LOOK_MS = 1000;
int SoundServerWatch(const char *socketPath);
// The sound server's socket: PULSE_SERVER's unix: path, else $XDG_RUNTIME_DIR/pulse/native;
// -1 when there is none to watch.
int SoundServerSocket(char *path, size_t size);
// Between frames and in every wait.
int SoundServe();
// SoundServe at a time in ms: 1 when it started the restart.
int SoundServerLook(long long nowMs);
// The restart itself (remove_sound, then the same start as SoundStart's); tests count it.
extern void (*soundRestartHook)();
