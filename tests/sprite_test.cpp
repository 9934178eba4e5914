// SPDX-License-Identifier: MIT
#include "sprite/sprite.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

#include "platform/system.h"
#include "tests/fixture.h"

// Every sheet pixel gets a colour that tells where it came from (x within 256, y within 64), so a
// wrong source offset shows up as a wrong colour. Blue never reaches 31: no pixel is the mask colour
// and none equals the backdrop colour.
static int SheetColour(int sx, int sy)
{
    return makecol((sx & 31) << 3, (sy & 63) << 2, ((sx >> 5) & 7) << 3);
}

static int BackColour() { return makecol(0, 0, 248); }
static int BackBelowColour() { return makecol(0, 252, 248); }
static int StatusColour() { return makecol(255, 255, 255); }
static int MaskColour() { return makecol(255, 0, 255); }

class SpriteTest : public HeadlessTest {
protected:
    BITMAP *expected = nullptr;

    void SetUp() override { Fresh(); }

    void TearDown() override
    {
        destroy_bitmap(expected);
        expected = nullptr;
    }

    // A clean start for each case of a table: sheet, background, display and an empty table.
    void Fresh()
    {
        HeadlessTest::SetUp();
        for (int y = 0; y < spriteSheet->h; y++)
            for (int x = 0; x < spriteSheet->w; x++)
                putpixel(spriteSheet, x, y, SheetColour(x, y));
        // The room picture, with a different colour below the playfield than the status lines show.
        rectfill(backBuffer, 0, 0, 511, 319, BackColour());
        rectfill(backBuffer, 0, 320, 511, 383, BackBelowColour());
        blit(backBuffer, screen, 0, 0, 0, 0, 512, 320);
        rectfill(screen, 0, 320, 511, 383, StatusColour());
        if (!expected)
            expected = create_bitmap(screen->w, screen->h);
        blit(screen, expected, 0, 0, 0, 0, screen->w, screen->h);
        SpriteReset();
    }

    // Puts into the expected picture what a sprite cut from (sx, sy) shows at (dx, dy).
    void ExpectImage(int sx, int sy, int dx, int dy, int w, int h)
    {
        masked_blit(spriteSheet, expected, sx, sy, dx, dy, w, h);
    }

    void ExpectRestored(int x, int y, int w, int h)
    {
        blit(backBuffer, expected, x, y, x, y, w, h);
    }

    // Compares the whole display with the expected picture, naming the first wrong pixel.
    void ExpectScreen(const char *what)
    {
        int wrong = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < screen->h; y++)
            for (int x = 0; x < screen->w; x++)
                if (getpixel(screen, x, y) != getpixel(expected, x, y) && wrong++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        EXPECT_EQ(wrong, 0) << what << ": first wrong pixel at (" << firstX << "," << firstY << ")";
    }
};

TEST_F(SpriteTest, HandlesAreLowestFreeSlotPlusOne)
{
    EXPECT_EQ(SpriteCreate(SPRITE_TYPE_SHIP), 1);
    EXPECT_EQ(SpriteCreate(SPRITE_TYPE_BULLET), 2);
    EXPECT_EQ(SpriteCreate(SPRITE_TYPE_ROCKET), 3);
    EXPECT_EQ(SpriteFree(1), 0);
    EXPECT_EQ(SpriteFree(3), 0);
    EXPECT_EQ(SpriteCreate(SPRITE_TYPE_PARTICLE), 1);
    EXPECT_EQ(SpriteCreate(SPRITE_TYPE_PARTICLE), 3);
    EXPECT_EQ(SpriteCreate(SPRITE_TYPE_PARTICLE), 4);

    // A reset frees everything without touching the display.
    SpriteMoveXY(4, 0, 10, 10);
    SpriteDrawAll();
    blit(screen, expected, 0, 0, 0, 0, screen->w, screen->h);
    SpriteReset();
    EXPECT_EQ(SpriteCreate(SPRITE_TYPE_SHIP), 1);
    ExpectScreen("after reset");
}

TEST_F(SpriteTest, CreateCopiesTheRowAndKeepsYAndDrawnY)
{
    sprites[0].y = 77;
    sprites[0].drawnY = 55;
    sprites[0].drawnX = 123;
    sprites[0].frame = 5;
    sprites[0].moved = 1;
    ASSERT_EQ(SpriteCreate(SPRITE_TYPE_ROCKET), 1);
    const Sprite &s = sprites[0];
    EXPECT_EQ(s.type, SPRITE_TYPE_ROCKET);
    EXPECT_EQ(s.sheetX, 144);
    EXPECT_EQ(s.sheetY, 324);
    EXPECT_EQ(s.width, 24);
    EXPECT_EQ(s.height, 16);
    EXPECT_EQ(s.x, -1);
    EXPECT_EQ(s.drawnX, -1);
    EXPECT_EQ(s.frame, 0);
    EXPECT_EQ(s.moved, 0);
    EXPECT_EQ(s.y, 77);
    EXPECT_EQ(s.drawnY, 55);
}

TEST_F(SpriteTest, InitAndResetLeaveDifferentSizes)
{
    SpriteCreate(SPRITE_TYPE_ROCKET);
    SpriteReset();
    EXPECT_EQ(sprites[0].width, -1);
    EXPECT_EQ(sprites[0].height, -1);
    EXPECT_EQ(sprites[0].type, -1);
    EXPECT_EQ(sprites[0].y, -1);
    SpriteCreate(SPRITE_TYPE_ROCKET);
    SpriteInit(spriteSheet);
    EXPECT_EQ(sprites[0].width, 32);
    EXPECT_EQ(sprites[0].height, 32);
    EXPECT_EQ(sprites[255].type, -1);
    EXPECT_EQ(sprites[255].x, -1);
}

TEST_F(SpriteTest, CreatedButNeverMovedIsNeitherDrawnNorErasedNorRestored)
{
    // The display differs from the background everywhere, so any copy would show.
    clear_to_color(screen, StatusColour());
    clear_to_color(expected, StatusColour());
    int h = SpriteCreate(SPRITE_TYPE_SHIP);
    SpriteDrawAll();
    SpriteDrawAll();
    EXPECT_EQ(sprites[h - 1].drawnX, -1);
    EXPECT_EQ(SpriteFree(h), 0);
    ExpectScreen("unplaced sprite");
}

TEST_F(SpriteTest, MoveRefusesMinusOneAndIgnoresNone)
{
    int h = SpriteCreate(SPRITE_TYPE_SHIP);
    ASSERT_EQ(SpriteMoveXY(h, 1, 40, 50), 0);
    EXPECT_EQ(sprites[h - 1].moved, 1);

    Sprite before[SPRITE_COUNT];
    memcpy(before, sprites, sizeof before);
    EXPECT_EQ(SpriteMoveXY(h, 3, -1, 50), 1);
    EXPECT_EQ(SpriteMoveXY(SPRITE_NONE, 3, 60, 70), 0);
    EXPECT_EQ(SpriteMoveXY(SPRITE_COUNT + 1, 3, 60, 70), 1);   // beyond the table: refused
    EXPECT_EQ(memcmp(before, sprites, sizeof before), 0);

    // Any other x is stored, negative ones included.
    EXPECT_EQ(SpriteMoveXY(h, 2, -2, -70), 0);
    EXPECT_EQ(sprites[h - 1].x, -2);
    EXPECT_EQ(sprites[h - 1].y, -70);
    EXPECT_EQ(sprites[h - 1].frame, 2);
}

TEST_F(SpriteTest, FreeOfAHandleOutsideTheTableChangesNothing)
{
    int h = SpriteCreate(SPRITE_TYPE_SHIP);
    SpriteMoveXY(h, 0, 100, 100);
    SpriteDrawAll();
    ExpectImage(0, 0, 100, 100, 32, 32);
    Sprite before[SPRITE_COUNT];
    memcpy(before, sprites, sizeof before);
    for (int bad : {0, -1, SPRITE_NONE, SPRITE_COUNT + 1})
        EXPECT_EQ(SpriteFree(bad), -1) << bad;
    EXPECT_EQ(memcmp(before, sprites, sizeof before), 0);
    ExpectScreen("after bad frees");
}

TEST_F(SpriteTest, CreateOfARowOutsideTheTableGivesNoSprite)
{
    for (int bad : {-1, (int)SPRITE_TYPE_COUNT, 1000}) {
        int h = SpriteCreate(bad);
        EXPECT_EQ(h, SPRITE_NONE) << bad;
        EXPECT_EQ(SpriteMoveXY(h, 0, 10, 10), 0);
        EXPECT_EQ(SpriteFree(h), -1);
    }
    EXPECT_EQ(SpriteCreate(SPRITE_TYPE_SHIP), 1);   // no slot was taken
}

// A sprite drawn across or beyond an edge shows only its part inside the playfield, cut from the
// matching part of its frame; its last position is remembered unclipped.
TEST_F(SpriteTest, ClipsAtTheEdgesAndCutsTheMatchingSource)
{
    struct Case {
        int type, frame, x, y;
        int dx, dy, w, h;    // what shows on the display (w 0: nothing)
        int sx, sy;          // where on the sheet it is cut from
    } cases[] = {
        {0, 0, -10, 50, 0, 50, 22, 32, 10, 0},        // lost 10 columns on the left
        {0, 1, -10, 50, 0, 50, 22, 32, 46, 0},        // the same with frame 1
        {0, 0, 500, 50, 500, 50, 12, 32, 0, 0},       // lost columns on the right: cut from sheetX
        {0, 0, 100, 300, 100, 300, 32, 20, 0, 0},     // lost rows at the bottom
        {0, 0, 100, -5, 100, 0, 32, 27, 0, 5},        // lost rows at the top
        {0, 0, -10, -10, 0, 0, 22, 22, 10, 10},       // a corner
        {0, 0, 480, 288, 480, 288, 32, 32, 0, 0},     // wholly inside, at the far corner
        {1, 2, 200, 100, 200, 100, 32, 32, 72, 36},   // frame 2 of row 1
        {19, 1, -4, 200, 0, 200, 20, 16, 184, 324},   // a narrower row: 144 + 4 + 36
        {0, 0, 600, 50, 0, 0, 0, 0, 0, 0},            // beyond the right edge
        {0, 0, -40, 50, 0, 0, 0, 0, 0, 0},            // beyond the left edge
        {0, 0, -32, 50, 0, 0, 0, 0, 0, 0},            // touching the left edge from outside
        {0, 0, 512, 50, 0, 0, 0, 0, 0, 0},            // touching the right edge from outside
        {0, 0, 100, 320, 0, 0, 0, 0, 0, 0},           // just below: the status lines stay
        {0, 0, 100, -32, 0, 0, 0, 0, 0, 0},           // just above
    };
    for (const Case &c : cases) {
        Fresh();
        int h = SpriteCreate(c.type);
        SpriteMoveXY(h, c.frame, c.x, c.y);
        SpriteDrawAll();
        if (c.w > 0)
            ExpectImage(c.sx, c.sy, c.dx, c.dy, c.w, c.h);
        SCOPED_TRACE(testing::Message() << "row " << c.type << " frame " << c.frame << " at (" << c.x
                                        << "," << c.y << ")");
        ExpectScreen("drawn");
        EXPECT_EQ(sprites[h - 1].drawnX, c.x);
        EXPECT_EQ(sprites[h - 1].drawnY, c.y);

        // Moving it into the open erases exactly what was drawn and nothing outside the playfield.
        SpriteMoveXY(h, 0, 240, 140);
        SpriteDrawAll();
        if (c.w > 0)
            ExpectRestored(c.dx, c.dy, c.w, c.h);
        ExpectImage(sprites[h - 1].sheetX, sprites[h - 1].sheetY, 240, 140, sprites[h - 1].width,
                    sprites[h - 1].height);
        ExpectScreen("moved away");
    }
}

TEST_F(SpriteTest, AllErasingComesBeforeDrawingAndTheHigherSlotShowsOnTop)
{
    int handles[8];
    for (int &h : handles)
        h = SpriteCreate(SPRITE_TYPE_ALIEN_1);
    // Slot 7 is cut from another row whose left half is transparent.
    sprites[7].sheetY = spriteTypes[SPRITE_TYPE_EXPLOSION].sheetY;
    rectfill(spriteSheet, 0, 252, 15, 283, MaskColour());
    for (int h : handles)
        if (h != 4 && h != 8)
            SpriteFree(h);

    // Slot 7 moves first, slot 3 last: the slot order alone decides what is on top.
    SpriteMoveXY(8, 0, 110, 110);
    SpriteMoveXY(4, 0, 100, 100);
    SpriteDrawAll();
    ExpectImage(0, 360, 100, 100, 32, 32);
    ExpectImage(0, 252, 110, 110, 32, 32);
    ExpectScreen("first pass");

    // Slot 3 moves off to the left: its erase must not wipe what slot 7 draws in the same pass.
    SpriteMoveXY(4, 0, 90, 110);
    SpriteDrawAll();
    ExpectRestored(100, 100, 32, 32);
    ExpectImage(0, 360, 90, 110, 32, 32);
    ExpectImage(0, 252, 110, 110, 32, 32);
    ExpectScreen("second pass");
}

TEST_F(SpriteTest, AShownSpriteIsRedrawnOnEveryPass)
{
    int h = SpriteCreate(SPRITE_TYPE_ANIM_A);
    SpriteMoveXY(h, 0, 64, 64);
    SpriteDrawAll();

    // Only the frame changes.
    SpriteMoveXY(h, 1, 64, 64);
    SpriteDrawAll();
    ExpectImage(36, 36, 64, 64, 32, 32);
    ExpectScreen("new frame");

    // Not moved at all: scribbled over, yet it comes back.
    rectfill(screen, 60, 60, 100, 100, StatusColour());
    rectfill(expected, 60, 60, 100, 100, StatusColour());
    SpriteDrawAll();
    ExpectImage(36, 36, 64, 64, 32, 32);
    ExpectScreen("unmoved");
}

TEST_F(SpriteTest, FreeRestoresTheLastRectangleAtOnceAndUnclipped)
{
    struct Case {
        int x, y;
        int rx, ry, rw, rh;   // what the free copies back from the background
    } cases[] = {
        {200, 100, 200, 100, 32, 32},
        {200, 300, 200, 300, 32, 32},    // rows 320 to 331 too: below the playfield
        {-10, 100, 0, 100, 22, 32},      // the library clips to the bitmaps only
        {600, 100, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        Fresh();
        SCOPED_TRACE(testing::Message() << "at (" << c.x << "," << c.y << ")");
        int h = SpriteCreate(SPRITE_TYPE_SHIP);
        SpriteMoveXY(h, 0, c.x, c.y);
        SpriteDrawAll();
        // Moved since it was drawn: the free restores where it was drawn, not where it was sent.
        SpriteMoveXY(h, 0, 10, 10);
        EXPECT_EQ(SpriteFree(h), 0);
        if (c.rw > 0)
            ExpectRestored(c.rx, c.ry, c.rw, c.rh);
        ExpectScreen("freed");
        EXPECT_EQ(sprites[h - 1].type, -1);
        EXPECT_EQ(sprites[h - 1].x, -1);
        EXPECT_EQ(sprites[h - 1].drawnX, -1);

        // Gone from later passes too.
        SpriteDrawAll();
        ExpectScreen("next pass");
    }
}

TEST_F(SpriteTest, ErasingStaysInsideThePlayfield)
{
    // Drawn across the bottom edge and then moved: the status lines below it are left alone.
    int h = SpriteCreate(SPRITE_TYPE_SHIP);
    SpriteMoveXY(h, 0, 200, 300);
    SpriteDrawAll();
    SpriteMoveXY(h, 0, 200, 100);
    SpriteDrawAll();
    ExpectImage(0, 0, 200, 100, 32, 32);
    ExpectScreen("moved up");
}

TEST_F(SpriteTest, ClipRectKeepsEdgeTouchingRectanglesEmpty)
{
    struct Case {
        int x, y, w, h, cx, cy, cw, ch;
    } cases[] = {
        {10, 20, 32, 32, 10, 20, 32, 32},
        {-32, 20, 32, 32, 0, 20, 0, 32},     // touching the left edge: width 0, the rest kept
        {-33, 20, 32, 32, 0, 0, 0, 0},
        {512, 20, 32, 32, 512, 20, 0, 32},   // touching the right edge
        {513, 20, 32, 32, 0, 0, 0, 0},
        {20, 320, 32, 32, 20, 320, 32, 0},
        {20, 321, 32, 32, 0, 0, 0, 0},
        {20, -40, 32, 32, 0, 0, 0, 0},
        {-5, 310, 16, 16, 0, 310, 11, 10},
        {2147483600, 0, 64, 64, 0, 0, 0, 0},   // far away: no overflow
    };
    for (const Case &c : cases) {
        int x = c.x, y = c.y, w = c.w, h = c.h;
        EXPECT_EQ(SpriteClipRect(&x, &y, &w, &h), 0);
        EXPECT_EQ(x, c.cx) << c.x << "," << c.y;
        EXPECT_EQ(y, c.cy) << c.x << "," << c.y;
        EXPECT_EQ(w, c.cw) << c.x << "," << c.y;
        EXPECT_EQ(h, c.ch) << c.x << "," << c.y;
    }
}

using SpriteDeathTest = SpriteTest;

TEST_F(SpriteDeathTest, AFullTableEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int i = 0; i < SPRITE_COUNT; i++)
        ASSERT_EQ(SpriteCreate(SPRITE_TYPE_PARTICLE), i + 1);
    // The message goes to standard output; the child sends it where the death test looks.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            SpriteCreate(SPRITE_TYPE_PARTICLE);
        },
        testing::KilledBySignal(SIGABRT), "Could not allocate a new sprite!\n");
}

TEST_F(SpriteDeathTest, MovingAHandleBelowOneIsAnAssertion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SpriteCreate(SPRITE_TYPE_SHIP);
    EXPECT_EXIT(SpriteMoveXY(0, 0, 10, 10), testing::KilledBySignal(SIGABRT), "no>=1");
    EXPECT_EXIT(SpriteMoveXY(-1, 0, 10, 10), testing::KilledBySignal(SIGABRT), "SpriteMoveXY.*no>=1");
}
