#include "shell/sound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixture.h"

namespace fs = std::filesystem;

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

TEST_F(SoundTest, WithoutASoundSystemTheSamplesStillLoadIntoTheirRows)
{
    const int lengths[SOUND_COUNT] = {300, 700, 500};
    for (int i = 0; i < SOUND_COUNT; i++)
        TestBytesWrite(sounds[i].file, Wav(lengths[i]));

    EXPECT_EQ(SoundStartOutput(), "Sound init failed!\n");
    for (int i = 0; i < SOUND_COUNT; i++) {
        ASSERT_NE(sounds[i].sample, nullptr) << sounds[i].file;
        EXPECT_EQ(sounds[i].sample->len, static_cast<unsigned long>(lengths[i])) << sounds[i].file;
    }

    // Played silently, and every request is counted.
    int before[SOUND_COUNT];
    for (int i = 0; i < SOUND_COUNT; i++)
        before[i] = soundRequests[i];
    for (int n = 0; n < 5; n++)
        EXPECT_EQ(SoundPlay(SOUND_SHOOT), 0);
    EXPECT_EQ(SoundPlay(SOUND_LAUNCH), 0);
    EXPECT_EQ(soundRequests[SOUND_SHOOT], before[SOUND_SHOOT] + 5);
    EXPECT_EQ(soundRequests[SOUND_EXPLODE], before[SOUND_EXPLODE]);
    EXPECT_EQ(soundRequests[SOUND_LAUNCH], before[SOUND_LAUNCH] + 1);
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

TEST_F(SoundTest, EffectOutsideTheTableIsIgnored)
{
    int before[SOUND_COUNT];
    for (int i = 0; i < SOUND_COUNT; i++)
        before[i] = soundRequests[i];
    for (int effect : {-1, static_cast<int>(SOUND_COUNT), 1000})
        EXPECT_EQ(SoundPlay(effect), 0) << effect;
    for (int i = 0; i < SOUND_COUNT; i++)
        EXPECT_EQ(soundRequests[i], before[i]);
}
