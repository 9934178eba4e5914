// SPDX-License-Identifier: MIT
// Sound effects: the library's mixer with four voices and three samples.
#include "platform/sound.h"

#include <alsa/asoundlib.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/filecheck.h"

int soundRequests[SOUND_COUNT];
int soundVolume = SOUND_VOLUME_DEFAULT;

// Cleared while a restart runs in its thread: the game's thread then plays nothing.
static std::atomic<int> soundLive{1};
static std::thread soundRestarter;

// The library mixes on its own thread every 10 ms, one period a pass, and writes the period it
// mixed the pass before: a period shorter than a pass starves the queue (256 or 384 frames broke
// shots up), a longer one adds its length twice. 448 frames (10.2 ms at 44.1 kHz) is the least
// multiple of 64 a pass keeps fed: a shot is heard about 30 ms after its key instead of the
// library's 130 ms, whole on a busy machine too. In memory only: the library's override, which is
// never written to a file; a queue the player's allegro.cfg sets is kept.
static const char SOUND_QUEUE[] = "[sound]\nalsa_fragsize = 448\nalsa_numfrags = 3\n";

// The sound system's own messages (the MIDI search prints one on every start): a failure that
// matters is the game's own "Sound init failed!" line.
static void SoundSystemMessage(const char *, int, const char *, int, const char *, ...)
{
}

static int SoundSystemStart()
{
    snd_lib_error_set_handler(SoundSystemMessage);
    if (get_config_int("sound", "alsa_fragsize", 0) <= 0 &&
        get_config_int("sound", "alsa_numfrags", 0) <= 0)
        override_config_data(SOUND_QUEUE, static_cast<int>(strlen(SOUND_QUEUE)));
    reserve_voices(4, 0);
    const int result = install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr);
    if (result != 0)
        printf("Sound init failed!\n");
    fflush(stdout);
    set_volume(255, 255);
    return result;
}

int SoundStart()
{
    SoundSystemStart();
    // Loaded even without a sound system; a missing or damaged file leaves its row empty.
    for (Sound &sound : sounds)
        sound.sample = FileCheckSound(sound.file) ? load_sample(sound.file) : nullptr;
    return 0;
}

// The samples outlive the sound system: only the system is started again.
static void SoundRestartSystem()
{
    remove_sound();
    if (SoundSystemStart() == 0)
        fprintf(stderr, "tessarin: the sound server started again: so did the sound\n");
}

static void SoundRestartRun()
{
    soundRestartHook();
    soundLive = 1;
}

void (*soundRestartHook)() = SoundRestartSystem;

// The server's socket, as the device and inode it has; 0 and 0 while there is none.
struct SocketMark {
    dev_t device;
    ino_t inode;
};
static char watchedPath[512];
static SocketMark watchedMark;
static long long nextLookMs;

static SocketMark SocketMarkOf(const char *path)
{
    struct stat st;
    if (stat(path, &st) != 0)
        return {0, 0};
    return {st.st_dev, st.st_ino};
}

int SoundServerWatch(const char *socketPath)
{
    snprintf(watchedPath, sizeof watchedPath, "%s", socketPath ? socketPath : "");
    watchedMark = watchedPath[0] ? SocketMarkOf(watchedPath) : SocketMark{0, 0};
    nextLookMs = 0;
    return 0;
}

int SoundServerSocket(char *path, size_t size)
{
    const char *server = getenv("PULSE_SERVER");
    const char *runtime = getenv("XDG_RUNTIME_DIR");
    if (server && strncmp(server, "unix:", 5) == 0)
        snprintf(path, size, "%s", server + 5);
    else if (!server && runtime && runtime[0])
        snprintf(path, size, "%s/pulse/native", runtime);
    else
        return -1;
    return 0;
}

int SoundServerLook(long long nowMs)
{
    if (!watchedPath[0] || nowMs < nextLookMs || !soundLive)
        return 0;
    nextLookMs = nowMs + SOUND_LOOK_MS;
    const SocketMark now = SocketMarkOf(watchedPath);
    const bool back =
        now.inode != 0 && (now.inode != watchedMark.inode || now.device != watchedMark.device);
    watchedMark = now;
    if (!back)
        return 0;
    if (soundRestarter.joinable())
        soundRestarter.join();
    soundLive = 0;
    soundRestarter = std::thread(SoundRestartRun);
    return 1;
}

int SoundServe()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return SoundServerLook(now.tv_sec * 1000LL + now.tv_nsec / 1000000);
}

// A sample that did not load is skipped: the library would crash on it. An effect outside the
// table is refused.
int SoundPlay(int effect)
{
    if (effect < 0 || effect >= SOUND_COUNT)
        return -1;
    soundRequests[effect]++;
    const int volume = soundVolume < 0 ? 0 : soundVolume > 100 ? 100 : soundVolume;
    if (sounds[effect].sample && soundLive)
        play_sample(sounds[effect].sample, volume * 255 / 100, 128, 1000, 0);
    return 0;
}

int SoundStop()
{
    if (soundRestarter.joinable())
        soundRestarter.join();
    remove_sound();
    return 0;
}
