// SPDX-License-Identifier: MIT
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "effects/explosion.h"
#include "shell/game.h"
#include "shell/player.h"
#include "tests/fixture.h"
#include "weapons/weapon.h"

namespace fs = std::filesystem;

namespace {

int WeaponsLive()
{
    int count = 0;
    for (const Weapon *w : weapons)
        count += w != nullptr;
    return count;
}

int ExplosionsLive()
{
    int count = 0;
    for (const Explosion &e : explosions)
        count += e.sprite > 0;
    return count;
}

}  // namespace

// Each test runs in an empty temporary folder holding whatever "audio/" files it writes. Without a
// system driver the library has no sound card to open, so SoundStart always meets a sound system
// that does not start, which is the case a machine without sound sees.
class SoundTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        fs::create_directory("audio");
        SamplesForget();
    }

    void TearDown() override
    {
        SoundStop();
        SamplesForget();
        TempFolderTest::TearDown();
    }

    static void SamplesForget()
    {
        for (Sound &sound : sounds) {
            if (sound.sample)
                destroy_sample(sound.sample);
            sound.sample = nullptr;
        }
    }

    // A mono 16-bit 22050 Hz WAV of `length` samples of a square wave; the length tells the
    // rows apart.
    static std::vector<uint8_t> Wav(int length)
    {
        std::vector<uint8_t> bytes;
        auto put = [&](uint32_t value, int width) {
            for (int i = 0; i < width; i++)
                bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        };
        auto tag = [&](const char *text) {
            for (int i = 0; i < 4; i++)
                bytes.push_back(static_cast<uint8_t>(text[i]));
        };
        uint32_t dataBytes = 2u * static_cast<uint32_t>(length);
        tag("RIFF");
        put(36 + dataBytes, 4);
        tag("WAVE");
        tag("fmt ");
        put(16, 4);
        put(1, 2);            // PCM
        put(1, 2);            // channels, at byte 22
        put(22050, 4);
        put(44100, 4);
        put(2, 2);
        put(16, 2);           // bits per sample, at byte 34
        tag("data");
        put(dataBytes, 4);    // at byte 40
        for (int i = 0; i < length; i++)
            put(i / 20 % 2 ? 0x3000 : 0xD000, 2);
        return bytes;
    }

    static std::string SoundStartOutput()
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(SoundStart(), 0);
        return testing::internal::GetCapturedStdout();
    }
};

// Each event plays the sample loaded from the file named here, told apart by their lengths;
// the explosion file is loaded but nothing plays it. Without a system driver there is no sound
// card, so this is also the silent machine: the samples load all the same.
TEST_F(SoundTest, EachEventPlaysTheSampleOfItsOwnFile)
{
    const struct {
        const char *file;
        int length;
    } files[] = {{"audio/shoot.wav", 300}, {"audio/explode.wav", 700}, {"audio/launch.wav", 500}};
    for (const auto &f : files)
        TestBytesWrite(f.file, Wav(f.length));
    EXPECT_EQ(SoundStartOutput(), "Sound init failed!\n");

    auto step = [](bool fire) {
        key[KEY_SPACE] = fire;
        PlayerStep();
    };
    auto holdFire = [&](int weapon) {
        WeaponSelect(weapon);
        step(false);
        step(true);   // the forward gun
        for (int i = 0; i < 19; i++)
            step(true);
    };
    struct Event {
        const char *what;
        std::function<void()> before, cause;
        const char *file;   // nullptr: silent
    } events[] = {
        {"the forward gun", [&] { step(false); }, [&] { step(true); }, "audio/shoot.wav"},
        {"a Rocket from held fire", [&] { holdFire(WEAPON_ROCKET); }, [&] { step(true); },
         "audio/launch.wav"},
        {"a Homer", [&] { holdFire(WEAPON_HOMER); }, [&] { step(true); }, nullptr},
        {"a Bouncer", [&] { holdFire(WEAPON_BOUNCER); }, [&] { step(true); }, nullptr},
        {"the Mace", [] {}, [] { WeaponCreate(100, 100, 1, 0, WEAPON_MACE); }, nullptr},
        {"an explosion", [] {}, [] { ExplosionCreate(100, 100, 0); }, nullptr},
        {"a big explosion", [] {}, [] { ExplosionBig(100, 100); }, nullptr},
    };
    for (const Event &e : events) {
        SCOPED_TRACE(e.what);
        GameStart();
        ExplosionsInit();
        e.before();
        int before[SOUND_COUNT];
        for (int i = 0; i < SOUND_COUNT; i++)
            before[i] = soundRequests[i];
        const int weaponsBefore = WeaponsLive();
        e.cause();
        EXPECT_GT(WeaponsLive() + ExplosionsLive(), weaponsBefore) << "nothing happened";

        const SAMPLE *played = nullptr;
        int plays = 0;
        for (int i = 0; i < SOUND_COUNT; i++) {
            plays += soundRequests[i] - before[i];
            if (soundRequests[i] != before[i])
                played = sounds[i].sample;
        }
        if (!e.file) {
            EXPECT_EQ(plays, 0);
            continue;
        }
        EXPECT_EQ(plays, 1);
        ASSERT_NE(played, nullptr);
        int length = 0;
        for (const auto &f : files)
            if (std::string(f.file) == e.file)
                length = f.length;
        EXPECT_EQ(played->len, static_cast<unsigned long>(length)) << "not the sample of " << e.file;
    }
    key[KEY_SPACE] = 0;
}

// A file that is missing or damaged leaves only its own row empty, start-up says nothing about
// it, and asking for that effect is harmless (the library would crash on an empty sample).
TEST_F(SoundTest, MissingOrDamagedFileLeavesItsRowEmptyAndPlayingItDoesNothing)
{
    std::vector<uint8_t> good = Wav(400);
    auto patched = [&](size_t at, uint32_t value, int width) {
        return TestBytesPatched(good, at, value, width);
    };

    struct Case {
        const char *what;
        bool write;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"missing", false, {}},
        {"empty", true, {}},
        {"cut inside the header", true, std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"cut after the header", true, std::vector<uint8_t>(good.begin(), good.begin() + 44)},
        {"not a WAV", true, TestBytesGarbage(300)},
        {"no channels", true, patched(22, 0, 2)},
        {"7 channels", true, patched(22, 7, 2)},
        {"4 bits per sample", true, patched(34, 4, 2)},
        {"data longer than the file", true, patched(40, 10000000, 4)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SamplesForget();
        TestBytesWrite("audio/explode.wav", good);
        TestBytesWrite("audio/launch.wav", good);
        fs::remove("audio/shoot.wav");
        if (c.write)
            TestBytesWrite("audio/shoot.wav", c.bytes);

        EXPECT_EQ(SoundStartOutput(), "Sound init failed!\n");
        EXPECT_EQ(sounds[SOUND_SHOOT].sample, nullptr);
        EXPECT_NE(sounds[SOUND_EXPLODE].sample, nullptr);
        EXPECT_NE(sounds[SOUND_LAUNCH].sample, nullptr);

        int before = soundRequests[SOUND_SHOOT];
        EXPECT_EQ(SoundPlay(SOUND_SHOOT), 0);
        EXPECT_EQ(soundRequests[SOUND_SHOOT], before + 1);
        SoundStop();
    }
}

TEST_F(SoundTest, EffectOutsideTheTableIsRefused)
{
    int before[SOUND_COUNT];
    for (int i = 0; i < SOUND_COUNT; i++)
        before[i] = soundRequests[i];
    for (int effect : {static_cast<int>(SOUND_COUNT), -1, 1000, INT_MIN, INT_MAX})
        EXPECT_EQ(SoundPlay(effect), -1) << effect;
    for (int i = 0; i < SOUND_COUNT; i++)
        EXPECT_EQ(soundRequests[i], before[i]);
}

namespace {

// The watch on the sound server's socket: a socket that another one replaces, or one that comes
// back after it went, starts the sound system again, once, at most once a second; the same
// socket, a socket gone, or no path watched, never.
class SoundServerTest : public TempFolderTest {
protected:
    static inline std::atomic<int> restarts;
    static void Restart() { restarts++; }

    void SetUp() override
    {
        TempFolderTest::SetUp();
        restarts = 0;
        soundRestartHook = Restart;
    }
    void TearDown() override
    {
        SoundServerWatch("");
        SoundStop();
        soundRestartHook = restartSystem;
        TempFolderTest::TearDown();
    }
    static inline void (*const restartSystem)() = soundRestartHook;

    // How many restarts a look at `nowMs` made (the restart thread joined).
    int LookAt(long long nowMs)
    {
        const int before = restarts;
        SoundServerLook(nowMs);
        SoundStop();
        return restarts - before;
    }
};

void SocketMake(const std::filesystem::path &path)
{
    // Made beside it and renamed over it: a new inode, as a new server's socket has.
    const std::filesystem::path fresh = path.string() + ".new";
    TestBytesWrite(fresh.c_str(), {1});
    std::filesystem::rename(fresh, path);
}

TEST_F(SoundServerTest, ANewSocketStartsTheSoundAgainOnce)
{
    const std::filesystem::path socket = folder / "native";
    SocketMake(socket);
    SoundServerWatch(socket.c_str());
    EXPECT_EQ(LookAt(0), 0) << "the socket sound started with";
    SocketMake(socket);
    EXPECT_EQ(LookAt(SOUND_LOOK_MS - 1), 0) << "looked at once a second only";
    EXPECT_EQ(LookAt(SOUND_LOOK_MS), 1) << "a server restarted";
    EXPECT_EQ(LookAt(2 * SOUND_LOOK_MS), 0) << "the same new socket again";
    std::filesystem::remove(socket);
    EXPECT_EQ(LookAt(3 * SOUND_LOOK_MS), 0) << "the server gone";
    EXPECT_EQ(LookAt(4 * SOUND_LOOK_MS), 0) << "still gone";
    SocketMake(socket);
    EXPECT_EQ(LookAt(5 * SOUND_LOOK_MS), 1) << "the server back";
    SoundServerWatch("");
    SocketMake(socket);
    EXPECT_EQ(LookAt(6 * SOUND_LOOK_MS), 0) << "nothing watched";
}

TEST(SoundServerSocket, PulseServerPathElseTheRuntimeFolder)
{
    struct Case {
        const char *pulseServer;   // nullptr: unset
        const char *runtime;
        const char *path;          // nullptr: none to watch
    } cases[] = {
        {nullptr, "/run/user/7", "/run/user/7/pulse/native"},
        {"unix:/tmp/p/native", "/run/user/7", "/tmp/p/native"},
        {"tcp:localhost", "/run/user/7", nullptr},
        {nullptr, nullptr, nullptr},
        {nullptr, "", nullptr},
    };
    for (const Case &c : cases) {
        c.pulseServer ? setenv("PULSE_SERVER", c.pulseServer, 1) : unsetenv("PULSE_SERVER");
        c.runtime ? setenv("XDG_RUNTIME_DIR", c.runtime, 1) : unsetenv("XDG_RUNTIME_DIR");
        char path[256] = "";
        const int result = SoundServerSocket(path, sizeof path);
        EXPECT_EQ(result, c.path ? 0 : -1) << (c.pulseServer ? c.pulseServer : "-") << " "
                                            << (c.runtime ? c.runtime : "-");
        if (c.path) {
            EXPECT_STREQ(path, c.path);
        }
    }
    unsetenv("PULSE_SERVER");
    unsetenv("XDG_RUNTIME_DIR");
}

}   // namespace
