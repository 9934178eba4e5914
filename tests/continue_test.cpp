// SPDX-License-Identifier: MIT
#include "shell/continue.h"

#include <sys/resource.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "demo/digest.h"
#include "effects/explosion.h"
#include "platform/random.h"
#include "rooms/aliens.h"
#include "rooms/features.h"
#include "rooms/map.h"
#include "ship/ship.h"
#include "shell/game.h"
#include "shell/gamestate.h"
#include "shell/player.h"
#include "sprite/sprite.h"
#include "tests/fixture.h"
#include "tools/pilot/forked.h"
#include "weapons/trail.h"
#include "weapons/weapon.h"

namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> Read(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path &path, const std::vector<unsigned char> &bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

void Put32(std::vector<unsigned char> &bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes.at(at + i) = static_cast<unsigned char>(value >> (8 * i));
}

// Where a table's bytes stand in kept bytes, or with a slot, where that slot's record stands.
size_t KeptAt(const std::vector<unsigned char> &bytes, const void *table, int slot = -1)
{
    size_t at = 24;
    for (int i = 0; i < stateTableCount; i++) {
        const StateTable &t = stateTables[i];
        if (t.start == STATE_KEPT)
            continue;
        at += 1 + bytes.at(at) + 4;
        if (t.table == table && slot < 0)
            return at;
        at += t.size;
        for (size_t s = 0; t.recordSize && s < t.size / sizeof(void *); s++) {
            if (!bytes.at(at++))
                continue;
            if (t.table == table && static_cast<int>(s) == slot)
                return at;
            at += t.recordSize;
        }
    }
    ADD_FAILURE() << "no such table or record in the kept bytes";
    return 0;
}

// The bytes changed after the check, and the check made to agree again: only the reader's own
// tests of what it reads can refuse them.
std::vector<unsigned char> Resealed(std::vector<unsigned char> bytes,
                                    const std::function<void(std::vector<unsigned char> &)> &change)
{
    change(bytes);
    ContinueSeal(bytes.data(), bytes.size());
    return bytes;
}

class ContinueTest : public TempFolderTest {
protected:
    fs::path file;

    void SetUp() override
    {
        TempFolderTest::SetUp();
        RandomOwn();
        srand(5);
        file = folder / "state/tessarin/continue";
        snprintf(continuePath, sizeof continuePath, "%s", file.c_str());
        continueKeepOn = 1;
        // A game worth keeping: weapons with records and trails, a room further on.
        GameStart();
        ASSERT_GE(WeaponCreate(100, 100, 6, 0, WEAPON_BULLET), 0);
        ASSERT_GE(WeaponCreate(200, 120, 0, 0, WEAPON_MACE), 0);
        roomIndex = 3;
    }

    void TearDown() override
    {
        ContinueFinish();
        continueKeepOn = 0;
        continuePath[0] = 0;
        continueRoom = -1;
        TempFolderTest::TearDown();
    }

    // Keeps the game now in the file and waits for the writer; what it said on standard error.
    std::string Keep(int *result)
    {
        testing::internal::CaptureStderr();
        ContinueKeep();
        *result = ContinueFinish();
        return testing::internal::GetCapturedStderr();
    }
};

// Kept in a folder made for it, read back in a fresh start of the menu, and entered: every table
// as it was, the weapons' records in new allocations, the draws of rand() going on alike.
TEST_F(ContinueTest, KeptGameComesBackWhole)
{
    int result;
    EXPECT_EQ(Keep(&result), "");
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(fs::is_regular_file(file));
    const uint64_t kept = DigestState();
    const Weapon mace = *weapons[1];
    const int draw = rand();

    GameStart();
    srand(99);
    char error[CONTINUE_ERROR_SIZE] = "";
    ASSERT_EQ(ContinueLoad(error, sizeof error), 0) << error;
    EXPECT_EQ(continueRoom, 3);
    ASSERT_EQ(ContinueEnter(), 0);
    EXPECT_EQ(DigestState(), kept);
    ASSERT_NE(weapons[1], nullptr);
    EXPECT_EQ(memcmp(weapons[1], &mace, sizeof mace), 0);
    EXPECT_EQ(rand(), draw);
}

// A program that ends with exit() while the writer may still be going (a lost display, a start-up
// failure after a game) ends as it asked, with the file whole.
TEST_F(ContinueTest, AnExitWaitsForTheWriter)
{
    int status = -1;
    ForkedRun(
        [&](int) {
            ContinueKeep();
            exit(7);
            return 0;
        },
        &status);
    EXPECT_EQ(status, 7);
    char error[CONTINUE_ERROR_SIZE] = "";
    EXPECT_EQ(ContinueLoad(error, sizeof error), 0) << error;
    EXPECT_EQ(continueRoom, 3);
}

TEST_F(ContinueTest, NoFileIsNoGameToContinue)
{
    char error[CONTINUE_ERROR_SIZE] = "";
    EXPECT_EQ(ContinueLoad(error, sizeof error), 1);
    EXPECT_EQ(continueRoom, -1);
    EXPECT_EQ(ContinueEnter(), -1);
    continuePath[0] = 0;
    EXPECT_EQ(ContinueLoad(error, sizeof error), 1);
}

// Whatever is in the file, it is refused with one line naming it and why, nothing is continued,
// the tables stay as they are, and the file stays for the player to see.
TEST_F(ContinueTest, DamagedFilesAreRefusedWithOneLine)
{
    // A wave in the room too, so that its fields are kept with a meaning.
    ASSERT_EQ(WaveStart(SPAWN_BOTTOM, 4, 4, 11), 0);
    const int maceTrail = weapons[1]->trail;
    ASSERT_NE(maceTrail, TRAIL_NONE);
    int result;
    Keep(&result);
    const std::vector<unsigned char> good = Read(file);
    // A field changed and the check made to agree: each would have stopped or corrupted the game
    // as it played on, had it been put back.
    const auto field = [&](const void *table, size_t offset, uint32_t value) {
        return Resealed(good, [=](auto &b) { Put32(b, KeptAt(b, table) + offset, value); });
    };
    const auto weaponField = [&](int slot, size_t offset, uint32_t value) {
        return Resealed(good, [=](auto &b) { Put32(b, KeptAt(b, weapons, slot) + offset, value); });
    };
    ASSERT_GT(good.size(), 1000u);
    const auto cut = [&](size_t n) { return std::vector<unsigned char>(good.begin(), good.begin() + n); };
    std::vector<unsigned char> flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    std::vector<unsigned char> longer = good;
    longer.push_back(0);
    std::vector<unsigned char> newer = good;
    Put32(newer, 8, CONTINUE_VERSION + 1);
    const std::string png = "\x89PNG\r\n\x1a\n and more of a picture";
    const struct {
        const char *what;
        std::vector<unsigned char> bytes;
        std::string why;
    } cases[] = {
        {"empty", {}, "empty"},
        {"another program's", std::vector<unsigned char>(png.begin(), png.end()),
         "not a game kept by Tessarin"},
        {"cut inside the magic", cut(5), "cut short"},
        {"cut inside the header", cut(14), "cut short"},
        {"cut inside the tables", cut(good.size() - 100), "cut short"},
        {"a byte changed", flipped, "damaged: its check does not match"},
        {"a byte more", longer, "damaged: its check does not match"},
        {"another version", newer,
         "kept by another version of the game (" + std::to_string(CONTINUE_VERSION + 1) + ", not " +
             std::to_string(CONTINUE_VERSION) + ")"},
        {"another build's tables", Resealed(good, [](auto &b) { b[24 + 1] ^= 0x20; }),
         "kept by another build of the game (at the table sprites)"},
        {"no room", Resealed(good, [](auto &b) { Put32(b, 20, 0x80000000u); }),
         "damaged: no room has that number"},
        {"rand() in no state", Resealed(good, [&](auto &b) { Put32(b, b.size() - RANDOM_STATE_SIZE, 1); }),
         "damaged: its random numbers are no state"},
        {"too big", std::vector<unsigned char>(CONTINUE_SIZE_MAX + 1, 'x'), "too big to be a kept game"},
        {"a weapon's sprite handle naming no sprite", weaponField(0, offsetof(Weapon, sprite), 0),
         "damaged: a weapon is out of range"},
        {"a weapon of no kind", weaponField(0, offsetof(Weapon, kind), 38),
         "damaged: a weapon is out of range"},
        {"the Mace off its circle", weaponField(1, offsetof(Weapon, orbitStep), ANGLE_STEPS),
         "damaged: a weapon is out of range"},
        {"a trail filled past its segments",
         field(trails, maceTrail * sizeof(Trail) + offsetof(Trail, filled), TRAIL_SEGMENTS + 1),
         "damaged: a weapon's trail is out of range"},
        {"the gun's toggle far off", field(&bulletToggle, 0, 1u << 30),
         "damaged: the gun's toggle is neither side"},
        {"no weapon selected", field(&currentWeapon, 0, 14),
         "damaged: the weapon selected is none the ship has"},
        {"a wave on no path", field(&wavePath, 0, 45), "damaged: the wave is out of range"},
        {"a wave drawing from no cells", field(&waveEndCell, 0, 4), "damaged: the wave is out of range"},
        // The room's first pick-up turns on every slot, this one with it.
        {"a pick-up in place while pick-ups are off",
         Resealed(good,
                  [](auto &b) {
                      const size_t at = KeptAt(b, pickups) + 3 * sizeof(Pickup);
                      Put32(b, at + offsetof(Pickup, x), 100);
                      Put32(b, at + offsetof(Pickup, sprite), 0);
                  }),
         "damaged: a pick-up is out of range"},
        {"a count below its table", field(&pickupCount, 0, 0xFFFFFFFFu),
         "damaged: the pick-ups' count disagrees with them"},
        {"a sprite in use that nothing holds",
         field(sprites, 200 * sizeof(Sprite) + offsetof(Sprite, type), SPRITE_TYPE_SHIP),
         "damaged: a sprite in use that nothing holds"},
        {"a fountain launching from off the field", field(&fountainX, 0, 0xFFFFFFFFu),
         "damaged: the fountain is off the playfield"},
        {"the ship in another room than the file says", field(&roomIndex, 0, 4),
         "damaged: the ship is in another room than the one it was kept in"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Write(file, c.bytes);
        GameStart();
        const uint64_t before = DigestState();
        char error[CONTINUE_ERROR_SIZE] = "";
        EXPECT_EQ(ContinueLoad(error, sizeof error), -1);
        EXPECT_EQ(std::string(error), file.string() + ": " + c.why);
        EXPECT_EQ(continueRoom, -1);
        EXPECT_EQ(ContinueEnter(), -1);
        EXPECT_EQ(DigestState(), before);
        EXPECT_EQ(Read(file), c.bytes) << "the file is left as it was";
        char why[CONTINUE_ERROR_SIZE] = "";
        EXPECT_EQ(ContinuePut(c.bytes.data(), c.bytes.size(), why, sizeof why), -1);
        EXPECT_EQ(DigestState(), before);
    }
}

// The edges a game reaches itself are taken, and play on: the ship against the right and bottom
// edges, the gun a step short of a special, a wave drawing from the last cell, the Mace at the
// end of its circle.
TEST_F(ContinueTest, FieldsAtTheEdgesAGameReachesAreTaken)
{
    ASSERT_EQ(WaveStart(SPAWN_BOTTOM, 4, 4, 11), 0);
    int result;
    Keep(&result);
    const std::vector<unsigned char> good = Read(file);
    const struct {
        const char *what;
        const void *table;
        size_t offset;
        int value;
    } cases[] = {
        {"the ship at the right edge", &playerX, 0, PLAYFIELD_WIDTH - 32},
        {"the ship at the bottom edge", &playerY, 0, PLAYFIELD_HEIGHT - 32},
        {"the gun a step short of a special", &fireHeldSteps, 0, SPECIAL_HOLD_STEPS - 1},
        {"a wave drawing from the last cell", &waveEndCell, 0, MAP_COLUMNS},
        {"the Mace at the end of its circle", weapons, offsetof(Weapon, orbitStep), ANGLE_STEPS - 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char> bytes = Resealed(good, [&](auto &b) {
            const size_t at = c.table == weapons ? KeptAt(b, weapons, 1) : KeptAt(b, c.table);
            Put32(b, at + c.offset, static_cast<uint32_t>(c.value));
        });
        char why[CONTINUE_ERROR_SIZE] = "";
        if (ContinuePut(bytes.data(), bytes.size(), why, sizeof why) != 0) {
            ADD_FAILURE() << "refused: " << why;
            continue;
        }
        for (int step = 0; step < 50; step++)
            GameStep();
    }
}

// A write that cannot be made says so in one line, keeps the file there was whole and leaves no
// temporary file; the game goes on and can still be continued in this run.
TEST_F(ContinueTest, WritesThatFailLoseNothing)
{
    const struct {
        const char *what;
        std::function<void()> breakIt;
        std::string reason;
        std::function<void()> mend;
    } cases[] = {
        {"a file where the state folder would be",
         [&] {
             fs::remove_all(file.parent_path());
             std::ofstream(file.parent_path()) << "a file of the player's\n";
         },
         "Not a directory", [&] { fs::remove(file.parent_path()); }},
        {"the disk device in the file's place",
         [&] {
             fs::remove(file);
             fs::create_symlink("/dev/full", file);
         },
         "not a regular file", [&] { fs::remove(file); }},
        {"a full disk",
         [&] {
             static struct rlimit saved;
             getrlimit(RLIMIT_FSIZE, &saved);
             signal(SIGXFSZ, SIG_IGN);
             struct rlimit small = {4096, saved.rlim_max};   // room for the line told, not the game
             setrlimit(RLIMIT_FSIZE, &small);
         },
         "File too large",
         [&] {
             struct rlimit all;
             getrlimit(RLIMIT_FSIZE, &all);
             all.rlim_cur = all.rlim_max;
             setrlimit(RLIMIT_FSIZE, &all);
             signal(SIGXFSZ, SIG_DFL);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        roomIndex = 3;
        int result;
        ASSERT_EQ(Keep(&result), "");
        c.breakIt();
        const std::vector<unsigned char> before =
            fs::is_regular_file(file) ? Read(file) : std::vector<unsigned char>{};
        roomIndex = 4;
        const std::string told = Keep(&result);
        c.mend();
        EXPECT_EQ(result, -1);
        EXPECT_EQ(told, "tessarin: the game cannot be kept to continue: " + file.string() + ": " +
                            c.reason + "\n");
        if (!before.empty()) {
            EXPECT_EQ(Read(file), before) << "the file before stays whole";
        }
        if (fs::is_directory(file.parent_path())) {
            for (const auto &f : fs::directory_iterator(file.parent_path()))
                EXPECT_EQ(f.path().filename().string().rfind(".continue", 0), std::string::npos)
                    << f.path() << " is left behind";
        }
        EXPECT_EQ(continueRoom, 4) << "kept in memory all the same";
        EXPECT_EQ(ContinueEnter(), 0);
    }
}

}   // namespace
