// SPDX-License-Identifier: MIT
// Demos: the state digest, the text format's reader and writer, and games recorded from scripted
// keys and played back through the real loop, at the game's pace and without waiting.
#include "demo/demofile.h"
#include "demo/demoplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "demo/digest.h"
#include "effects/explosion.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/window.h"
#include "rooms/alienbullets.h"
#include "rooms/aliens.h"
#include "rooms/features.h"
#include "rooms/room.h"
#include "rooms/roomscript.h"
#include "shell/continue.h"
#include "shell/game.h"
#include "shell/player.h"
#include "shell/title.h"
#include "sprite/sprite.h"
#include "tests/fixture.h"
#include "weapons/trail.h"
#include "weapons/weapon.h"

namespace fs = std::filesystem;

namespace {

void Hold(int control, bool down)
{
    key[keyMap[control]] = down ? 1 : 0;
}

void ReleaseAll()
{
    for (int c = 0; c < CONTROL_COUNT; c++)
        Hold(c, false);
}

// ---- Digest ----

TEST(Digest, IsFnv1a64OverLittleEndianFields)
{
    // The published FNV-1a 64-bit values of "a" and "foobar".
    EXPECT_EQ(DigestByte(DIGEST_BASIS, 'a'), 0xaf63dc4c8601ec8cull);
    uint64_t d = DIGEST_BASIS;
    for (const char *c = "foobar"; *c; c++)
        d = DigestByte(d, static_cast<unsigned char>(*c));
    EXPECT_EQ(d, 0x85944171f73967e8ull);
    // An int is its four bytes, lowest first: 0x62616f66 reads "foab".
    uint64_t bytes = DIGEST_BASIS;
    for (const char *c = "foab"; *c; c++)
        bytes = DigestByte(bytes, static_cast<unsigned char>(*c));
    EXPECT_EQ(DigestInt(DIGEST_BASIS, 0x62616f66), bytes);
    EXPECT_EQ(DigestInt(DIGEST_BASIS, -1), DigestInt(DIGEST_BASIS, static_cast<int>(0xffffffffu)));
}

// A game just started, with one live object in the last slot of every table by hand, the tables
// kept aside first and put back afterwards.
class DigestTest : public HeadlessTest {
protected:
    std::vector<std::function<void()>> restore;

    template <class T>
    void Keep(T &table)
    {
        auto saved = std::make_shared<std::vector<char>>(sizeof table);
        memcpy(saved->data(), &table, sizeof table);
        restore.push_back([&table, saved] { memcpy(&table, saved->data(), sizeof table); });
    }

    void SetUp() override
    {
        HeadlessTest::SetUp();
        srand(7);
        GameStart();
        ExplosionsInit();
        ASSERT_GE(WeaponCreate(200, 100, 6, 0, WEAPON_BULLET), 0);
        Keep(fountainActive), Keep(fountainParticles), Keep(animTilesActive), Keep(animTileCount);
        Keep(animTiles), Keep(pickups), Keep(blocks), Keep(droppers), Keep(waveActive);
        Keep(aliens), Keep(alienBullets), Keep(trails), Keep(explosions);
        fountainActive = 1;
        fountainParticles[15].x = 40;
        animTilesActive = 1;
        animTileCount = 1;
        pickups[7].x = 64;
        blocks[3].sprite = 9;
        droppers[3].sprite = 9;
        waveActive = 1;
        aliens[7].x = 30;
        alienBullets[15].sprite = 9;
        trails[15].inUse = 1;
        for (int &x : trails[15].historyX)
            x = -1;
        trails[15].historyX[trails[15].head] = 12;
        explosions[127].sprite = 9;
    }

    void TearDown() override
    {
        for (auto &r : restore)
            r();
        for (int i = 0; i < WEAPON_SLOTS; i++)
            if (weapons[i])
                WeaponRemove(i);
    }

    static int LiveWeapon()
    {
        for (int i = 0; i < WEAPON_SLOTS; i++)
            if (weapons[i])
                return i;
        return -1;
    }
};

constexpr int NO_TABLE = -1;

// Each field change shows in its own table's digest and in the state digest, and in no other
// table's: a table left out, or a field folded into the wrong table, is caught here. A leftover
// in a free slot or an idle feature shows nowhere: the next game cannot read it, and a game must
// digest the same whatever ran before it in the process.
TEST_F(DigestTest, EachFieldChangesItsOwnTableOnly)
{
    const int freeSlot = TestSpritesInUse() + 5;
    struct Case {
        const char *what;
        int table;
        std::function<void(int)> change;   // applied with +1, then undone with -1
    } cases[] = {
        {"sprite frame", DIGEST_SPRITES, [](int d) { sprites[0].frame += d; }},
        {"sprite taken", DIGEST_SPRITES, [=](int d) { sprites[freeSlot].type += d; }},
        {"fountain particle", DIGEST_FEATURES, [](int d) { fountainParticles[15].vy += d; }},
        {"animated tile", DIGEST_FEATURES, [](int d) { animTiles[0].dir += d; }},
        {"pick-up kind", DIGEST_FEATURES, [](int d) { pickups[7].kind += d; }},
        {"block", DIGEST_FEATURES, [](int d) { blocks[3].y += d; }},
        {"dropper", DIGEST_FEATURES, [](int d) { droppers[3].triggered += d; }},
        {"alien path", DIGEST_ALIENS, [](int d) { aliens[7].pathPos += d; }},
        {"wave edge", DIGEST_ALIENS, [](int d) { waveEndCell += d; }},
        {"alien bullet", DIGEST_BULLETS, [](int d) { alienBullets[15].vy += d; }},
        {"weapon record", DIGEST_WEAPONS, [](int d) { weapons[LiveWeapon()]->age += d; }},
        {"bullet toggle", DIGEST_WEAPONS, [](int d) { bulletToggle += d; }},
        {"selected weapon", DIGEST_WEAPONS, [](int d) { currentWeapon += d; }},
        {"trail history", DIGEST_TRAILS, [](int d) { trails[15].historyY[trails[15].head] += d; }},
        {"trail taken", DIGEST_TRAILS, [](int d) { trails[3].inUse += d; }},
        {"explosion", DIGEST_EFFECTS, [](int d) { explosions[127].frame += d; }},
        {"effects tick", DIGEST_EFFECTS, [](int d) { explosionTick += d; }},
        {"ship", DIGEST_PLAYER, [](int d) { fireHeldSteps += d; }},
        {"entry edge", DIGEST_PLAYER, [](int d) { playerEntryEdge += d; }},
        {"ammo", DIGEST_AMMO, [](int d) { ammo[WEAPON_SHIELD] += d; }},
        {"room", DIGEST_ROOM, [](int d) { roomIndex += d; }},
        {"script cursor", DIGEST_SCRIPT, [](int d) { specialsCursor += d; }},
        {"map cell", DIGEST_MAP, [](int d) { roomMap[MAP_CELLS - 1] += static_cast<unsigned char>(d); }},
        {"free sprite's picture", NO_TABLE, [=](int d) { sprites[freeSlot].sheetX += d; }},
        {"pick-up cleared or never used", NO_TABLE, [](int d) { pickups[6].x = d > 0 ? 0 : -1; }},
        {"free alien bullet", NO_TABLE, [](int d) { alienBullets[3].vx += d; }},
        {"free explosion", NO_TABLE, [](int d) { explosions[3].frame += d; }},
        {"free trail", NO_TABLE, [](int d) { trails[3].historyX[5] += d; }},
        {"unwritten trail entry", NO_TABLE, [](int d) { trails[15].historyY[(trails[15].head + 1) % TRAIL_HISTORY] += d; }},
    };
    uint64_t before[DIGEST_TABLE_COUNT];
    DigestTables(before);
    const uint64_t stateBefore = DigestState();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.change(1);
        for (int t = 0; t < DIGEST_TABLE_COUNT; t++) {
            if (t == c.table) {
                EXPECT_NE(DigestTable(t), before[t]) << digestTableNames[t];
                EXPECT_NE(DigestState(), stateBefore);
            } else {
                EXPECT_EQ(DigestTable(t), before[t]) << digestTableNames[t];
            }
        }
        c.change(-1);
        EXPECT_EQ(DigestState(), stateBefore);
    }
}

// An idle wave's settings and aliens are leftovers of the last wave.
TEST_F(DigestTest, IdleWaveIsNotState)
{
    waveActive = 0;
    const uint64_t before = DigestTable(DIGEST_ALIENS);
    waveEdge++;
    aliens[7].y++;
    EXPECT_EQ(DigestTable(DIGEST_ALIENS), before);
    waveActive = 1;
    EXPECT_NE(DigestTable(DIGEST_ALIENS), before);
}

// A trail's ring turned round leaves the digest alone when its entries keep their order.
TEST_F(DigestTest, TrailRingPositionIsNotState)
{
    Trail &t = trails[15];
    for (int i = 0; i < 5; i++)
        TrailPush(15, 10 * i, 3 * i);
    const uint64_t before = DigestTable(DIGEST_TRAILS);
    Trail turned = t;
    for (int i = 0; i < TRAIL_HISTORY; i++) {
        turned.historyX[(i + 17) % TRAIL_HISTORY] = t.historyX[i];
        turned.historyY[(i + 17) % TRAIL_HISTORY] = t.historyY[i];
    }
    turned.head = (t.head + 17) % TRAIL_HISTORY;
    t = turned;
    EXPECT_EQ(DigestTable(DIGEST_TRAILS), before);
    t.historyY[t.head] += 1;
    EXPECT_NE(DigestTable(DIGEST_TRAILS), before);
}

// Drawing is not state: a frame drawn or not leaves the digest alone, and so does where a weapon
// record happens to live in memory.
TEST_F(DigestTest, LeavesOutTheDrawPassAndRecordAddresses)
{
    const uint64_t before = DigestState();
    SpriteDrawAll();
    SpriteDrawAll();
    EXPECT_EQ(DigestState(), before);

    const int slot = LiveWeapon();
    Weapon *moved = static_cast<Weapon *>(malloc(sizeof(Weapon)));
    *moved = *weapons[slot];
    Weapon *old = weapons[slot];
    weapons[slot] = moved;
    free(old);
    EXPECT_EQ(DigestState(), before);

    // An empty slot and a live one are told apart even when the record is all zero.
    memset(moved, 0, sizeof *moved);
    const uint64_t zeroRecord = DigestTable(DIGEST_WEAPONS);
    weapons[slot] = nullptr;
    EXPECT_NE(DigestTable(DIGEST_WEAPONS), zeroRecord);
    weapons[slot] = moved;
}

TEST(Digest, NamesEveryTableAndRefusesOthers)
{
    for (int t = 0; t < DIGEST_TABLE_COUNT; t++)
        EXPECT_GT(strlen(digestTableNames[t]), 0u) << t;
    EXPECT_STREQ(digestTableNames[DIGEST_SPRITES], "sprites");
    EXPECT_STREQ(digestTableNames[DIGEST_MAP], "map");
    EXPECT_EQ(DigestTable(-1), 0u);
    EXPECT_EQ(DigestTable(DIGEST_TABLE_COUNT), 0u);
}

// ---- Reader and writer ----

std::string Parse(const std::string &text)
{
    char error[DEMO_ERROR_SIZE] = "";
    if (DemoParse(text.data(), text.size(), "bad.demo", error, sizeof error) != 0)
        return error;
    return "ok";
}

std::string Written()
{
    char *text = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    EXPECT_EQ(DemoWrite(out), 0);
    fclose(out);
    std::string s(text, size);
    free(text);
    return s;
}

const std::string HEAD = "tessarin-demo 1\nseed 77\n";

TEST(DemoFormat, DamagedFilesAreNamedWithWhatIsWrong)
{
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "bad.demo: empty file, not a Tessarin demo"},
        {"hello\n", "bad.demo: not a Tessarin demo (the first line is not \"tessarin-demo 1\")"},
        {"tessarin-demo\n", "bad.demo: not a Tessarin demo (the first line is not \"tessarin-demo 1\")"},
        {"tessarin-demo one\n", "bad.demo: not a Tessarin demo (the first line is not \"tessarin-demo 1\")"},
        {std::string("\x7f" "ELF\x02\x01\x01", 7), "bad.demo: not a Tessarin demo (the first line is not \"tessarin-demo 1\")"},
        {"tessarin-demo 3\nseed 1\nend\n", "bad.demo: demo format version 3 is not known (this game reads versions 1 and 2)"},
        {"tessarin-demo 99999999999999999999999\n", "bad.demo: demo format version 99999999999999999999 is not known (this game reads versions 1 and 2)"},
        {"tessarin-demo 1\nseed 1\ngame 1\nfrom 00\n1 -\nend\n", "bad.demo: line 4: a continued game in a demo of version 1"},
        {"tessarin-demo 2\nseed 1\ngame 1\n1 -\nfrom 00\nend\n", "bad.demo: line 5: a \"from\" line not right after its game line"},
        {"tessarin-demo 2\nseed 1\ngame 1\nfrom 0A1\n1 -\nend\n", "bad.demo: line 4: expected \"from HEX\" (two hexadecimal digits a byte)"},
        {"tessarin-demo 2\nseed 1\ngame 1\nfrom 0g\n1 -\nend\n", "bad.demo: line 4: expected \"from HEX\" (two hexadecimal digits a byte)"},
        {"tessarin-demo 2\nseed 1\ngame 1\nfrom\n1 -\nend\n", "bad.demo: line 4: expected \"from HEX\" (two hexadecimal digits a byte)"},
        {"tessarin-demo 1\n", "bad.demo: truncated: no seed line"},
        {"tessarin-demo 1\nsead 4\n", "bad.demo: line 2: expected \"seed N\""},
        {"tessarin-demo 1\nseed -4\n", "bad.demo: line 2: expected \"seed N\""},
        {"tessarin-demo 1\nseed 4294967296\n", "bad.demo: line 2: the seed is out of range (0 to 4294967295)"},
        {HEAD, "bad.demo: truncated: no \"end\" line after the last game"},
        {HEAD + "game 10\n5 L\n", "bad.demo: truncated: game 1 ends after 5 of its 10 steps"},
        {HEAD + "game 10\n10 L\n", "bad.demo: truncated: no \"end\" line after the last game"},
        {HEAD + "game 10\n5 L\ngame 3\n3 -\nend\n", "bad.demo: line 5: game 1 has runs for only 5 of its 10 steps"},
        {HEAD + "game 10\n5 L\nend\n", "bad.demo: line 5: game 1 has runs for only 5 of its 10 steps"},
        {HEAD + "game 3\n2 L\n2 R\nend\n", "bad.demo: line 5: game 1 has runs for more than its 3 steps"},
        {HEAD + "game 10\n99999999999999999999999 L\n", "bad.demo: line 4: a run of more steps than a demo may hold (4320000)"},
        {HEAD + "game 18446744073709551617\n", "bad.demo: line 3: a game of more steps than a demo may hold (4320000)"},
        {HEAD + "game 4320001\n", "bad.demo: line 3: a game of more steps than a demo may hold (4320000)"},
        {HEAD + "game -5\n", "bad.demo: line 3: expected \"game STEPS\""},
        {HEAD + "game\n", "bad.demo: line 3: expected \"game STEPS\""},
        {HEAD + "5 L\n", "bad.demo: line 3: a run before the first game"},
        {HEAD + "game 5\n0 L\n", "bad.demo: line 4: a run of no steps"},
        {HEAD + "game 5\n5 X\n", "bad.demo: line 4: unknown control 'X' (the controls are L R U F Q 1 2 3 4 5, or - for none)"},
        {HEAD + "game 5\n5 H\n", "bad.demo: line 4: unknown control 'H' (the controls are L R U F Q 1 2 3 4 5, or - for none)"},
        {HEAD + "game 5\n5 L-\n", "bad.demo: line 4: unknown control '-' (the controls are L R U F Q 1 2 3 4 5, or - for none)"},
        {HEAD + "game 5\n5 FLF\n", "bad.demo: line 4: control 'F' given twice"},
        {HEAD + "game 5\n5 L F\n", "bad.demo: line 4: expected \"game STEPS\", a run \"STEPS CONTROLS\" or \"end\""},
        {HEAD + "game 5\n+5 L\n", "bad.demo: line 4: expected \"game STEPS\", a run \"STEPS CONTROLS\" or \"end\""},
        {HEAD + "game 5\nfive L\n", "bad.demo: line 4: expected \"game STEPS\", a run \"STEPS CONTROLS\" or \"end\""},
        {HEAD + "game 5\n5 L\nend now\n", "bad.demo: line 5: expected \"end\" alone"},
        {HEAD + "end\ngame 5\n", "bad.demo: line 4: text after \"end\""},
        {HEAD + "game 5\n5" + std::string(1, '\0') + " L\nend\n", "bad.demo: line 4: not text (a control byte)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_EQ(Parse(c.text), c.message);
        EXPECT_EQ(demoGameCount, 0) << "a bad file leaves no half demo";
        EXPECT_EQ(demoRunCount, 0);
    }
}

TEST(DemoFormat, TakesCommentsBlankLinesAndCarriageReturns)
{
    const std::string text = "tessarin-demo 1\r\nseed 4294967295\r\n\r\n# the first game\r\n"
                             "game 7\r\n  3   -\r\n4\tQ5\r\n\r\ngame 0\r\nend\r\n# done\r\n";
    ASSERT_EQ(Parse(text), "ok");
    EXPECT_EQ(demoSeed, 4294967295u);
    ASSERT_EQ(demoGameCount, 2);
    EXPECT_EQ(demoGames[0].steps, 7);
    ASSERT_EQ(demoGames[0].runCount, 2);
    EXPECT_EQ(demoRuns[0].steps, 3);
    EXPECT_EQ(demoRuns[0].controls, 0u);
    EXPECT_EQ(demoRuns[1].controls, 1u << CONTROL_QUIT | 1u << CONTROL_WEAPON5);
    EXPECT_EQ(demoGames[1].steps, 0);
    // The last line may go without its newline.
    EXPECT_EQ(Parse(HEAD + "game 1\n1 -\nend"), "ok");
}

// The caps hold exactly at their limits: the last game, run and step fit, one more does not.
TEST(DemoFormat, CapsHoldAtTheirLimits)
{
    std::string games = HEAD;
    for (int g = 0; g < DEMO_GAME_MAX; g++)
        games += "game 1\n1 F\n";
    EXPECT_EQ(Parse(games + "end\n"), "ok");
    EXPECT_EQ(demoGameCount, DEMO_GAME_MAX);
    EXPECT_EQ(Parse(games + "game 1\n"),
              "bad.demo: line 203: more games than a demo may hold (100)");

    std::string runs = HEAD + "game 1000001\n";
    runs.reserve(runs.size() + 4 * 1000001 + 8);
    for (int r = 0; r < DEMO_RUN_MAX; r++)
        runs += r % 2 ? "1 L\n" : "1 R\n";
    EXPECT_EQ(Parse(runs + "1 R\n"), "bad.demo: line 1000004: more runs than a demo may hold (1000000)");

    EXPECT_EQ(Parse(HEAD + "game 4320000\n4320000 U\nend\n"), "ok");
}

// A demo built step by step is written as runs and reads back the same.
TEST(DemoFormat, WriterRunLengthCodesAndTheReaderTakesItBack)
{
    DemoClear(1766383112);
    ASSERT_EQ(DemoGameBegin(), 0);
    const unsigned up = 1u << CONTROL_UP, fire = 1u << CONTROL_FIRE;
    for (int i = 0; i < 50; i++)
        DemoStepAppend(0);
    for (int i = 0; i < 12; i++)
        DemoStepAppend(up);
    for (int i = 0; i < 3; i++)
        DemoStepAppend(up | fire | 1u << CONTROL_PAUSE);   // the pause is never kept
    DemoStepAppend(1u << CONTROL_QUIT);
    ASSERT_EQ(DemoGameBegin(), 0);
    DemoStepAppend(DEMO_CONTROLS_MASK);
    const std::string text = Written();
    EXPECT_EQ(text, "tessarin-demo 1\nseed 1766383112\n"
                    "game 66\n50 -\n12 U\n3 UF\n1 Q\n"
                    "game 1\n1 LRUFQ12345\nend\n");
    ASSERT_EQ(Parse(text), "ok");
    EXPECT_EQ(Written(), text);
}

// The recorder's caps are the reader's: a demo filled to them is refused no step more, and what
// is written of it reads back.
TEST(DemoFormat, StepsPastTheCapsAreRefusedAndTheRestReadsBack)
{
    DemoClear(0);
    EXPECT_EQ(DemoStepAppend(0), -1) << "no game open";
    ASSERT_EQ(DemoGameBegin(), 0);
    for (int i = 0; i < DEMO_STEP_MAX; i++)
        ASSERT_EQ(DemoStepAppend(1u << CONTROL_UP), 0);
    EXPECT_EQ(DemoStepAppend(1u << CONTROL_UP), -1);
    EXPECT_EQ(demoGames[0].steps, DEMO_STEP_MAX);
    ASSERT_EQ(DemoGameBegin(), 0);
    for (int i = 1; i < DEMO_RUN_MAX; i++)
        ASSERT_EQ(DemoStepAppend(i % 2 ? 1u << CONTROL_LEFT : 1u << CONTROL_RIGHT), 0);
    EXPECT_EQ(demoRunCount, DEMO_RUN_MAX);
    EXPECT_EQ(DemoStepAppend(1u << CONTROL_FIRE), -1) << "a new run past the cap";
    EXPECT_EQ(DemoStepAppend(1u << CONTROL_LEFT), 0) << "the last run still grows";
    for (int g = 2; g < DEMO_GAME_MAX; g++)
        ASSERT_EQ(DemoGameBegin(), 0);
    EXPECT_EQ(DemoGameBegin(), -1);

    const std::string text = Written();
    EXPECT_LT(text.size(), static_cast<size_t>(DEMO_FILE_MAX));
    ASSERT_EQ(Parse(text), "ok");
    EXPECT_EQ(demoGameCount, DEMO_GAME_MAX);
    EXPECT_EQ(demoRunCount, DEMO_RUN_MAX);
    EXPECT_EQ(demoGames[1].steps, DEMO_RUN_MAX);
}

// ---- Files ----

class DemoFileTest : public TempFolderTest {};

TEST_F(DemoFileTest, LoadNamesMissingUnreadableAndHugeFiles)
{
    char error[DEMO_ERROR_SIZE];
    EXPECT_EQ(DemoLoad("none.demo", error, sizeof error), -1);
    EXPECT_STREQ(error, "none.demo: cannot open: No such file or directory");

    fs::create_directory("folder.demo");
    EXPECT_EQ(DemoLoad("folder.demo", error, sizeof error), -1);
    EXPECT_STREQ(error, "folder.demo: cannot read: Is a directory");

    // A file one byte over the cap, sparse so the test stays quick; it is never parsed.
    { std::ofstream("huge.demo") << HEAD; }
    ASSERT_EQ(truncate("huge.demo", DEMO_FILE_MAX + 1), 0);
    EXPECT_EQ(DemoLoad("huge.demo", error, sizeof error), -1);
    EXPECT_STREQ(error, "huge.demo: larger than a demo may be (33554432 bytes)");

    TestBytesWrite("garbage.demo", TestBytesGarbage(300));
    EXPECT_EQ(DemoLoad("garbage.demo", error, sizeof error), -1);
    EXPECT_STREQ(error, "garbage.demo: not a Tessarin demo (the first line is not \"tessarin-demo 1\")");

    { std::ofstream("good.demo") << HEAD << "game 2\n2 L\nend\n"; }
    EXPECT_EQ(DemoLoad("good.demo", error, sizeof error), 0);
    EXPECT_EQ(demoGames[0].steps, 2);
}

// A demo of exactly the cap is read; one byte more, a blank line the reader would pass over, is
// refused for its size alone.
TEST_F(DemoFileTest, LoadTakesAFileOfExactlyTheCap)
{
    std::string text = HEAD + "game 2\n2 L\nend\n";
    text.reserve(DEMO_FILE_MAX + 1);
    while (text.size() < static_cast<size_t>(DEMO_FILE_MAX)) {
        const size_t line = std::min<size_t>(DEMO_FILE_MAX - text.size(), 1024);
        text += std::string(line - 1, '#') + "\n";   // comment lines, the last one maybe blank
    }
    char error[DEMO_ERROR_SIZE];
    { std::ofstream("full.demo", std::ios::binary) << text; }
    ASSERT_EQ(fs::file_size("full.demo"), static_cast<uintmax_t>(DEMO_FILE_MAX));
    EXPECT_EQ(DemoLoad("full.demo", error, sizeof error), 0) << error;
    EXPECT_EQ(demoGameCount, 1);
    { std::ofstream("full.demo", std::ios::binary | std::ios::app) << "\n"; }
    EXPECT_EQ(DemoLoad("full.demo", error, sizeof error), -1);
    EXPECT_STREQ(error, "full.demo: larger than a demo may be (33554432 bytes)");
}

TEST_F(DemoFileTest, RecordRefusesAFileItCannotCreate)
{
    fs::create_directory("folder");
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    { std::ofstream("locked.demo") << "old"; }
    fs::permissions("locked.demo", fs::perms::owner_read);
    struct Case {
        const char *path;
        const char *message;
    } cases[] = {
        {"nowhere/game.demo", "nowhere/game.demo: cannot record: No such file or directory"},
        {"folder", "folder: cannot record: Is a directory"},
        {"pipe", "pipe: cannot record: not a regular file"},
        {"", ": cannot record: no file name"},
    };
    char error[DEMO_ERROR_SIZE];
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DemoRecordOpen(c.path, 1, error, sizeof error), -1);
        EXPECT_STREQ(error, c.message);
    }
    if (geteuid() != 0) {   // root writes anything
        EXPECT_EQ(DemoRecordOpen("locked.demo", 1, error, sizeof error), -1);
        EXPECT_STREQ(error, "locked.demo: cannot record: Permission denied");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3)
        << "no temporary file is left behind";
}

// ---- Recording and playback through the real loop ----

// One scripted game: the clock moves one tick per read, or jumps where `stallAt` says, and the
// keys follow the tick. Esc from `quitTick` on ends it.
struct Script {
    std::function<void(clock_t tick)> keys;
    clock_t quitTick;
    clock_t stallAt = -1;   // this tick jumps 60 ticks ahead: a burst of 30 steps
};

class DemoPlayTest : public TempFolderTest {
protected:
    void ClockRun(const Script &s)
    {
        testClockNow = 0;
        testClockHook = [&s] {
            testClockNow += testClockNow == s.stallAt ? 60 : 1;
            ReleaseAll();
            s.keys(testClockNow);
            Hold(CONTROL_QUIT, testClockNow >= s.quitTick);
        };
    }

    std::string Record(unsigned seed, const std::vector<Script> &games)
    {
        char error[DEMO_ERROR_SIZE];
        EXPECT_EQ(DemoRecordOpen("game.demo", seed, error, sizeof error), 0) << error;
        srand(seed);
        testing::internal::CaptureStdout();
        for (const Script &s : games) {
            ClockRun(s);
            DemoRecordGame();
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(DemoRecordClose(error, sizeof error), 0) << error;
        testClockHook = nullptr;
        ReleaseAll();
        return out;
    }

    std::string Play(int pace)
    {
        char error[DEMO_ERROR_SIZE];
        EXPECT_EQ(DemoLoad("game.demo", error, sizeof error), 0) << error;
        testing::internal::CaptureStdout();
        EXPECT_EQ(DemoPlayAll(pace), 0);
        return testing::internal::GetCapturedStdout();
    }

    static std::vector<std::string> DemoLines(const std::string &out)
    {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("demo: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    static std::string File(const char *path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// Busy play: down out of room 0 and on to room 3 through the wave of room 1, the gun mashed,
// specials held and every weapon key tried. Keys follow the clock tick (two to a step).
void Busy(clock_t t)
{
    Hold(CONTROL_LEFT, t < 64);
    Hold(CONTROL_RIGHT, t >= 200 && t % 300 < 200);
    Hold(CONTROL_UP, t >= 400 && t % 70 < 30);
    Hold(CONTROL_FIRE, t % 600 < 450 ? t % 9 < 4 : true);
    Hold(CONTROL_WEAPON1 + static_cast<int>(t / 400 % 5), t % 400 < 6);
}

// H goes down at tick `at`, on top of the keys `keys` holds. The pause is where polls follow one
// another with no clock read between them: there H goes up, down and up again, and the clock
// jumps 500 ticks.
struct PauseAt {
    clock_t at;
    std::function<void(clock_t)> keys;
    int stage = 0;
    bool readSincePoll = false;

    void Install()
    {
        testClockNow = 0;
        testClockHook = [this] {
            testClockNow++;
            ReleaseAll();
            keys(testClockNow);
            Hold(CONTROL_PAUSE, testClockNow >= at && stage == 0);
            readSincePoll = true;
        };
        testKeyHook = [this] {
            const bool inPause = !readSincePoll;
            readSincePoll = false;
            if (!inPause || stage >= 3)
                return;
            stage++;
            Hold(CONTROL_PAUSE, stage == 2);
            if (stage == 3)
                testClockNow += 500;
        };
    }
};

// The second game starts from the rand state the first one left, and the other leftovers of it.
TEST_F(DemoPlayTest, PlaybackEndsInTheRecordedStateAtAnyPace)
{
    const std::vector<Script> games = {{Busy, 3000, 1500}, {Busy, 900, -1}};
    const std::vector<std::string> recorded = DemoLines(Record(424242, games));
    ASSERT_EQ(recorded.size(), 2u);
    const DemoOutcome first = demoOutcomes[0];
    EXPECT_EQ(first.room, 3) << "the busy play flies on to room 3";
    EXPECT_NE(recorded[0], recorded[1]);

    const std::string timed = Play(DEMO_NO_WAIT);
    EXPECT_EQ(DemoLines(timed), recorded);
    EXPECT_NE(timed.find("1500 game \"frames\" in "), std::string::npos) << timed;
    EXPECT_NE(timed.find("\n1500 frames in "), std::string::npos) << "a frame after every step";
    EXPECT_NE(timed.find("\ntimedemo: 1500 steps in "), std::string::npos) << timed;
    EXPECT_EQ(demoOutcomes[0].room, first.room);
    for (int t = 0; t < DIGEST_TABLE_COUNT; t++)
        EXPECT_EQ(demoOutcomes[0].tables[t], first.tables[t]) << digestTableNames[t];

    // At the game's pace, with catch-up bursts of a stalling machine in other places.
    testClockNow = 0;
    testClockHook = [] { testClockNow += testClockNow % 97 == 0 ? 40 : 1; };
    EXPECT_EQ(DemoLines(Play(DEMO_REAL_TIME)), recorded);
    testClockHook = nullptr;
}

// A game kept at room 3's entry and continued while recording: the demo keeps the game it went
// on from, says so in its version, and plays back to the recorded end from a process that has
// since played other things; a demo of new games keeps version 1.
TEST_F(DemoPlayTest, AContinuedGameIsRecordedFromWhereItWentOn)
{
    RandomOwn();
    srand(8);
    continueKeepOn = 1;   // with no file: kept in memory only
    const Script toRoom3{Busy, 3000};
    ClockRun(toRoom3);
    testing::internal::CaptureStdout();
    GamePlay();
    testing::internal::GetCapturedStdout();
    continueKeepOn = 0;
    ASSERT_EQ(continueRoom, 3);

    char error[DEMO_ERROR_SIZE];
    ASSERT_EQ(DemoRecordOpen("game.demo", 77, error, sizeof error), 0) << error;
    const Script onward{[](clock_t t) { Hold(CONTROL_RIGHT, t % 200 < 120); Busy(t); }, 700};
    ClockRun(onward);
    testing::internal::CaptureStdout();
    EXPECT_EQ(DemoRecordContinue(), 0);
    const std::vector<std::string> recorded = DemoLines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(DemoRecordClose(error, sizeof error), 0) << error;
    testClockHook = nullptr;
    ReleaseAll();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_GE(demoOutcomes[0].room, 3);
    const std::string text = File("game.demo");
    EXPECT_EQ(text.rfind("tessarin-demo 2\nseed 77\ngame ", 0), 0u) << text.substr(0, 40);
    EXPECT_NE(text.find("\nfrom 5453524E4B454550"), std::string::npos) << "the kept game, in hex";

    GameStart();
    srand(123);
    EXPECT_EQ(DemoLines(Play(DEMO_NO_WAIT)), recorded);
    // A kept game that cannot be put back is named, and nothing is played.
    { std::ofstream("bad.demo") << "tessarin-demo 2\nseed 1\ngame 1\nfrom 00\n1 -\nend\n"; }
    ASSERT_EQ(DemoLoad("bad.demo", error, sizeof error), 0) << error;
    testing::internal::CaptureStderr();
    EXPECT_EQ(DemoPlayAll(DEMO_NO_WAIT), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tessarin: demo game 1 continues from a game that cannot be put back\n");

    continuePath[0] = 0;
    EXPECT_EQ(ContinueLoad(error, sizeof error), 1);   // nothing kept any more: nothing played
    EXPECT_EQ(DemoRecordContinue(), -1);
}

// The quit key is seen in the burst's first step, but the burst's other steps still run and are
// recorded: the playback runs them all and stops there, though it never sees the quit held.
TEST_F(DemoPlayTest, StepsAfterTheQuitAreRecordedAndReplayed)
{
    const std::string out = Record(5, {{Busy, 201, 200}});
    char error[DEMO_ERROR_SIZE];
    ASSERT_EQ(DemoLoad("game.demo", error, sizeof error), 0) << error;
    const DemoGame &g = demoGames[0];
    const DemoRun &last = demoRuns[g.firstRun + g.runCount - 1];
    EXPECT_GT(last.steps, 1) << File("game.demo");
    EXPECT_TRUE(last.controls & 1u << CONTROL_QUIT);
    EXPECT_EQ(DemoLines(Play(DEMO_NO_WAIT)), DemoLines(out));
}

// The first game ends on Up and the quit key, and the second holds them from its first step:
// each game keeps a run of its own, so the file reads back as the two games and plays them alike.
TEST_F(DemoPlayTest, AGameStartingOnTheControlsThePreviousEndedOnHasARunOfItsOwn)
{
    const auto up = [](clock_t) { Hold(CONTROL_UP, true); };
    const std::string out = Record(21, {{up, 200}, {up, 0}});
    EXPECT_EQ(File("game.demo"), "tessarin-demo 1\nseed 21\ngame 100\n99 U\n1 UQ\n"
                                 "game 1\n1 UQ\nend\n");
    const std::vector<std::string> recorded = DemoLines(out);
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(DemoLines(Play(DEMO_NO_WAIT)), recorded);
}

// Nothing outside the game steps and game start draws from rand: not the title, not the menu,
// not a pause. A demo recorded with all three in it plays back without them to the same state,
// and rand stands where it would without them.
TEST_F(DemoPlayTest, TitleMenuAndPauseLeaveRandAlone)
{
    srand(99);
    const int untouched = rand();
    srand(99);
    TitleShow();
    int polls = 0;
    testKeyHook = [&] { Hold(CONTROL_FIRE, ++polls >= 2); };
    EXPECT_EQ(MenuShow(), MENU_PLAY);
    testKeyHook = nullptr;
    ReleaseAll();
    EXPECT_EQ(rand(), untouched);

    char error[DEMO_ERROR_SIZE];
    ASSERT_EQ(DemoRecordOpen("game.demo", 31, error, sizeof error), 0) << error;
    srand(31);
    PauseAt pause{400, [](clock_t t) {
                      Busy(t);
                      Hold(CONTROL_QUIT, t >= 1200);
                  }};
    pause.Install();
    testing::internal::CaptureStdout();
    Hold(CONTROL_PAUSE, false);
    DemoRecordGame();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(DemoRecordClose(error, sizeof error), 0) << error;
    const int afterRecorded = rand();
    testClockHook = nullptr;
    testKeyHook = nullptr;
    ReleaseAll();
    EXPECT_EQ(pause.stage, 3) << "the pause was entered and left";

    EXPECT_EQ(DemoLines(Play(DEMO_NO_WAIT)), DemoLines(out));
    EXPECT_EQ(rand(), afterRecorded);
}

// Keys held on the keyboard during a playback steer nothing; only the pause and Esc are read there.
TEST_F(DemoPlayTest, KeyboardDoesNotSteerAPlayback)
{
    const std::vector<std::string> recorded = DemoLines(Record(12, {{Busy, 1400}}));
    testClockHook = [] {
        const clock_t t = ++testClockNow;
        for (int c : {CONTROL_LEFT, CONTROL_RIGHT, CONTROL_UP, CONTROL_FIRE, CONTROL_WEAPON4})
            Hold(c, (t / 7 + c) % 3 == 0);
    };
    EXPECT_EQ(DemoLines(Play(DEMO_REAL_TIME)), recorded);

    // H on the keyboard pauses the playback, which then goes on to the same end.
    PauseAt pause{300, [](clock_t) {}};
    pause.Install();
    EXPECT_EQ(DemoLines(Play(DEMO_REAL_TIME)), recorded);
    EXPECT_EQ(pause.stage, 3) << "the playback was paused and went on";
    testClockHook = nullptr;
    testKeyHook = nullptr;
    ReleaseAll();
}

// Esc on the keyboard ends a playback early; the state line tells how far it got.
TEST_F(DemoPlayTest, EscOnTheKeyboardStopsThePlayback)
{
    Record(8, {{Busy, 1000}, {Busy, 300}});
    char error[DEMO_ERROR_SIZE];
    ASSERT_EQ(DemoLoad("game.demo", error, sizeof error), 0);
    int reads = 0;
    testClockHook = [&] { Hold(CONTROL_QUIT, ++reads > 200); };
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(DemoPlayAll(DEMO_NO_WAIT), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    testClockHook = nullptr;
    ReleaseAll();
    ASSERT_EQ(DemoLines(out).size(), 1u) << "the second game never starts";
    EXPECT_EQ(DemoLines(out)[0].rfind("demo: 100 steps, state ", 0), 0u) << out;
    EXPECT_NE(err.find("stopped by Esc in game 1 after 100 of its"), std::string::npos) << err;
}

// The file keeps its old content while the new demo is written beside it, and gets the whole new
// one at the close; nothing else stays in the folder.
TEST_F(DemoPlayTest, RecordingReplacesTheFileOnlyWhenClosed)
{
    { std::ofstream("game.demo") << "old demo"; }
    char error[DEMO_ERROR_SIZE];
    ASSERT_EQ(DemoRecordOpen("game.demo", 3, error, sizeof error), 0) << error;
    Script s{Busy, 100};
    ClockRun(s);
    testing::internal::CaptureStdout();
    DemoRecordGame();
    testing::internal::GetCapturedStdout();
    testClockHook = nullptr;
    ReleaseAll();
    EXPECT_EQ(File("game.demo"), "old demo");
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator("."))
        names.push_back(e.path().filename().string());
    ASSERT_EQ(names.size(), 2u);
    ASSERT_EQ(DemoRecordClose(error, sizeof error), 0) << error;
    EXPECT_EQ(File("game.demo").rfind("tessarin-demo 1\nseed 3\ngame ", 0), 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
    EXPECT_EQ(fs::status("game.demo").permissions() & fs::perms::owner_write, fs::perms::owner_write);
}

// Puts a full disk under the recording's temporary file, through the descriptor the recorder's
// stream writes to (found in /proc/self/fd): every write fails with ENOSPC, as on a full disk,
// until the destructor frees the disk up again and the file takes writes at its end once more.
class DiskFull {
public:
    explicit DiskFull(const fs::path &file)
    {
        const fs::path target = fs::canonical(file);
        for (const auto &e : fs::directory_iterator("/proc/self/fd")) {
            std::error_code failed;
            if (fs::read_symlink(e.path(), failed) == target && !failed)
                fd = std::stoi(e.path().filename().string());
        }
        EXPECT_GE(fd, 0) << "no descriptor open on " << target;
        const int full = open("/dev/full", O_WRONLY);
        EXPECT_GE(full, 0);
        if (fd < 0 || full < 0)
            return;
        saved = dup(fd);
        EXPECT_EQ(dup2(full, fd), fd);
        close(full);
    }
    ~DiskFull()
    {
        if (saved >= 0) {
            dup2(saved, fd);
            close(saved);
        }
    }

private:
    int fd = -1;
    int saved = -1;
};

// A write that fails (a full disk) loses nothing: the games stay in memory and the whole file is
// written again at each later game's end and at the close. Each failed try is one line; the close
// says whether the file was written after all. Three games; the disk is full from the end of the
// second until the point each case frees it (3: before the third game's end, 4: before the close,
// 5: never).
TEST_F(DemoPlayTest, AFailedWriteIsTriedAgainAtEachGamesEndAndAtTheClose)
{
    struct Case {
        int freedAt;
        int failedTries;
        bool written;
    };
    const Case cases[] = {
        {3, 1, true},    // the third game's end writes all three
        {4, 2, true},    // the close writes them
        {5, 2, false},   // never written: the old file stays
    };
    const Script s{Busy, 100};
    for (const Case &c : cases) {
        SCOPED_TRACE("disk freed at " + std::to_string(c.freedAt));
        { std::ofstream("game.demo") << "old demo"; }
        char error[DEMO_ERROR_SIZE];
        ASSERT_EQ(DemoRecordOpen("game.demo", 3, error, sizeof error), 0) << error;
        fs::path temp;
        for (const auto &e : fs::directory_iterator("."))
            if (e.path().filename() != "game.demo")
                temp = e.path();
        ASSERT_FALSE(temp.empty());
        std::optional<DiskFull> full;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        srand(3);
        for (int game = 1; game <= 3; game++) {
            if (game == 2)
                full.emplace(temp);
            if (game == c.freedAt)
                full.reset();
            ClockRun(s);
            DemoRecordGame();
        }
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.freedAt == 4)
            full.reset();
        errno = EAGAIN;   // as the menu and the display leave it between the games and the close
        const int closed = DemoRecordClose(error, sizeof error);
        full.reset();
        const std::string err = testing::internal::GetCapturedStderr();
        testClockHook = nullptr;
        ReleaseAll();
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        ASSERT_EQ(lines.size(), static_cast<size_t>(c.failedTries + (c.written ? 1 : 0))) << err;
        EXPECT_EQ(lines[0], "tessarin: game.demo: cannot write the recording: No space left on "
                            "device; its 2 games are kept and tried again after the next game "
                            "and at the end");
        if (c.written) {
            EXPECT_EQ(closed, 0) << error;
            EXPECT_EQ(lines.back(), "tessarin: game.demo: written after all, with its 3 games");
            EXPECT_EQ(DemoLines(Play(DEMO_NO_WAIT)), DemoLines(out)) << "all three games, whole";
        } else {
            EXPECT_EQ(closed, -1);
            EXPECT_STREQ(error, "game.demo: cannot record: No space left on device; the file is "
                                "not written");
            EXPECT_EQ(File("game.demo"), "old demo");
        }
        EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1)
            << "no temporary file is left";
    }
}

// The close button ends a recorded game as Esc does: the file replays to the state the recording
// reached. In a playback it stops there, and the games after it are not played.
TEST_F(DemoPlayTest, CloseButtonEndsARecordedGameAndStopsAPlayback)
{
    Script closed{Busy, 100000};
    char error[DEMO_ERROR_SIZE];
    ASSERT_EQ(DemoRecordOpen("game.demo", 21, error, sizeof error), 0) << error;
    srand(21);
    testClockNow = 0;
    testClockHook = [] {
        testClockNow++;
        ReleaseAll();
        Busy(testClockNow);
        if (testClockNow == 640)
            WindowCloseButton();
    };
    testing::internal::CaptureStdout();
    DemoRecordGame();
    const std::vector<std::string> recorded = DemoLines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(DemoRecordClose(error, sizeof error), 0) << error;
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].rfind("demo: 320 steps, state ", 0), 0u) << recorded[0];
    WindowEventsReset();
    testClockHook = nullptr;
    ReleaseAll();
    EXPECT_EQ(DemoLines(Play(DEMO_NO_WAIT)), recorded);

    Record(8, {{Busy, 1000}, {Busy, 300}});
    ASSERT_EQ(DemoLoad("game.demo", error, sizeof error), 0);
    int reads = 0;
    testClockHook = [&] {
        if (++reads == 200)
            WindowCloseButton();
    };
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(DemoPlayAll(DEMO_NO_WAIT), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    testClockHook = nullptr;
    ASSERT_EQ(DemoLines(out).size(), 1u) << "the second game never starts";
    EXPECT_NE(err.find("stopped by the close button in game 1 after "), std::string::npos) << err;
}

// A signal or a lost display mid-game saves the recording at once: the games before it whole, the
// game in progress up to its last whole step, in the very bytes the writer makes. The file it
// replaces stays until then, no temporary file is left, and the close that follows leaves it be.
TEST_F(DemoPlayTest, RescueSavesEveryStepSoFarAndTheCloseLeavesIt)
{
    { std::ofstream("game.demo") << "old demo"; }
    char error[DEMO_ERROR_SIZE];
    ASSERT_EQ(DemoRecordOpen("game.demo", 77, error, sizeof error), 0) << error;
    srand(77);
    testing::internal::CaptureStdout();
    Script first{Busy, 700, 300};
    ClockRun(first);
    DemoRecordGame();
    EXPECT_EQ(File("game.demo"), "old demo");
    int rescuedSteps = -1;
    testClockNow = 0;
    testClockHook = [&] {
        testClockNow++;
        ReleaseAll();
        Busy(testClockNow);
        Hold(CONTROL_QUIT, testClockNow >= 900);
        if (testClockNow == 501) {
            rescuedSteps = demoGames[1].steps;
            EXPECT_EQ(DemoRecordRescue(), 0);
            EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
        }
    };
    DemoRecordGame();
    const std::vector<std::string> recorded = DemoLines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(DemoRecordClose(error, sizeof error), 0) << error;
    EXPECT_EQ(DemoRecordRescue(), 0) << "nothing to rescue once the recording is ended";
    testClockHook = nullptr;
    ReleaseAll();
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);

    const std::string saved = File("game.demo");
    ASSERT_EQ(DemoLoad("game.demo", error, sizeof error), 0) << error << "\n" << saved;
    ASSERT_EQ(demoGameCount, 2);
    EXPECT_EQ(rescuedSteps, 250);
    EXPECT_EQ(demoGames[1].steps, rescuedSteps);
    char *written = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&written, &size);
    DemoWrite(out);
    fclose(out);
    EXPECT_EQ(std::string(written, size), saved);
    free(written);

    const std::vector<std::string> played = DemoLines(Play(DEMO_NO_WAIT));
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], recorded[0]);
    EXPECT_EQ(played[1].rfind("demo: 250 steps, state ", 0), 0u) << played[1];
}

// A rescue before any game saves what a quit from the menu would: a demo of no games. One that
// finds no recording does nothing.
TEST_F(DemoPlayTest, RescueBeforeAnyGameSavesAnEmptyDemo)
{
    EXPECT_EQ(DemoRecordRescue(), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 0);
    char error[DEMO_ERROR_SIZE];
    ASSERT_EQ(DemoRecordOpen("game.demo", 5, error, sizeof error), 0) << error;
    EXPECT_EQ(DemoRecordRescue(), 0);
    EXPECT_EQ(File("game.demo"), "tessarin-demo 1\nseed 5\nend\n");
    EXPECT_EQ(DemoRecordClose(error, sizeof error), 0) << error;
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

}   // namespace
