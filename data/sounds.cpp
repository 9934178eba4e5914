// SPDX-License-Identifier: MIT
// The sound effects and the files they load from.
#include "platform/sound.h"

Sound sounds[SOUND_COUNT] = {
    {"audio/shoot.wav", nullptr},     // SOUND_SHOOT
    {"audio/explode.wav", nullptr},   // SOUND_EXPLODE
    {"audio/launch.wav", nullptr},    // SOUND_LAUNCH
};
