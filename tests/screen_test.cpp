// SPDX-License-Identifier: MIT
#include "platform/screen.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/input.h"
#include "platform/present.h"
#include "shell/game.h"
#include "shell/title.h"
#include "sprite/sprite.h"
#include "tests/fixture.h"

namespace {

struct ModeCase {
    int displayMode, scale, desktopWidth, desktopHeight;
    ScreenMode want;
};

// What each option asks of the library, on the desktops players have; a desktop of 0x0 is one the
// library could not measure.
TEST(ScreenModeChoose, PicksTheModeAndWhereThePictureSits)
{
    constexpr int A = GFX_AUTODETECT, W = GFX_AUTODETECT_WINDOWED, F = GFX_AUTODETECT_FULLSCREEN;
    const ModeCase cases[] = {
        // No options: the plain 512x384 mode, whatever the desktop.
        {DISPLAY_AUTO, 1, 1920, 1080, {A, 512, 384, 1, 0, 0}},
        {DISPLAY_WINDOW, 1, 0, 0, {W, 512, 384, 1, 0, 0}},
        {DISPLAY_FULLSCREEN, 1, 1920, 1080, {F, 512, 384, 1, 0, 0}},
        // A given scale: a window of exactly that size, even one larger than the desktop.
        {DISPLAY_WINDOW, 3, 1920, 1080, {W, 1536, 1152, 3, 0, 0}},
        {DISPLAY_AUTO, 8, 0, 0, {A, 4096, 3072, 8, 0, 0}},
        // Auto in a window leaves room for the title bar and panels.
        {DISPLAY_WINDOW, SCALE_AUTO, 1920, 1080, {W, 1024, 768, 2, 0, 0}},
        {DISPLAY_AUTO, SCALE_AUTO, 3840, 2160, {A, 2560, 1920, 5, 0, 0}},
        {DISPLAY_WINDOW, SCALE_AUTO, 2560, 1440, {W, 1536, 1152, 3, 0, 0}},
        {DISPLAY_WINDOW, SCALE_AUTO, 1366, 768, {W, 512, 384, 1, 0, 0}},     // 768 tall: no room
        {DISPLAY_WINDOW, SCALE_AUTO, 1024, 480, {W, 512, 384, 1, 0, 0}},     // tight: still 1
        {DISPLAY_WINDOW, SCALE_AUTO, 400, 300, {W, 512, 384, 1, 0, 0}},      // too small: still 1
        {DISPLAY_WINDOW, SCALE_AUTO, 0, 0, {W, 512, 384, 1, 0, 0}},          // not measured
        {DISPLAY_WINDOW, SCALE_AUTO, 8000, 8000, {W, 4096, 3072, 8, 0, 0}},  // never above 8
        // Full screen takes the whole desktop and centres the picture.
        {DISPLAY_FULLSCREEN, SCALE_AUTO, 1920, 1080, {F, 1920, 1080, 2, 448, 156}},
        {DISPLAY_FULLSCREEN, SCALE_AUTO, 1366, 768, {F, 1366, 768, 2, 171, 0}},
        {DISPLAY_FULLSCREEN, SCALE_AUTO, 3840, 2160, {F, 3840, 2160, 5, 640, 120}},
        {DISPLAY_FULLSCREEN, SCALE_AUTO, 1024, 768, {F, 1024, 768, 2, 0, 0}},
        {DISPLAY_FULLSCREEN, SCALE_AUTO, 0, 0, {F, 512, 384, 1, 0, 0}},
        {DISPLAY_FULLSCREEN, 3, 1920, 1200, {F, 1920, 1200, 3, 192, 24}},
        // A given scale larger than the desktop asks for a mode of its own size.
        {DISPLAY_FULLSCREEN, 3, 1920, 1080, {F, 1536, 1152, 3, 0, 0}},
    };
    for (const ModeCase &c : cases) {
        SCOPED_TRACE("display " + std::to_string(c.displayMode) + " scale " +
                     std::to_string(c.scale) + " on " + std::to_string(c.desktopWidth) + "x" +
                     std::to_string(c.desktopHeight));
        ScreenMode got{-1, -1, -1, -1, -1, -1};
        ASSERT_EQ(ScreenModeChoose(c.displayMode, c.scale, c.desktopWidth, c.desktopHeight, &got),
                  0);
        EXPECT_EQ(got.driver, c.want.driver);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        EXPECT_EQ(got.scale, c.want.scale);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
    }
    ScreenMode unused;
    EXPECT_EQ(ScreenModeChoose(DISPLAY_WINDOW, SCALE_MAX + 1, 1920, 1080, &unused), -1);
    EXPECT_EQ(ScreenModeChoose(DISPLAY_FULLSCREEN + 1, 1, 1920, 1080, &unused), -1);
}

// Whether `big` shows `picture` enlarged `scale` times at (x, y), in the colour the library shows
// for each pixel when `big` is 32-bit; "" or the first difference.
std::string EnlargementDifference(BITMAP *big, BITMAP *picture, int scale, int x, int y)
{
    static const std::vector<uint32_t> shown = TestColoursShown32();
    const bool deep = bitmap_color_depth(big) == 32;
    for (int j = 0; j < picture->h * scale; j++)
        for (int i = 0; i < picture->w * scale; i++) {
            int want = getpixel(picture, i / scale, j / scale);
            if (deep)
                want = static_cast<int>(shown[want]);
            const int got = getpixel(big, x + i, y + j);
            if (got != want) {
                char where[96];
                snprintf(where, sizeof where, "at %d,%d: %04x, expected %04x", x + i, y + j, got,
                         want);
                return where;
            }
        }
    return "";
}

// Pixels of `big` outside the picture's rectangle that are not `colour`.
int OutsideNot(BITMAP *big, int colour, int x, int y, int w, int h)
{
    int count = 0;
    for (int j = 0; j < big->h; j++)
        for (int i = 0; i < big->w; i++)
            if ((i < x || i >= x + w || j < y || j >= y + h) && getpixel(big, i, j) != colour)
                count++;
    return count;
}

// A picture in which no two neighbouring pixels agree, so any slip of a row or a column shows.
BITMAP *Pattern(int w, int h)
{
    BITMAP *b = create_bitmap(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            putpixel(b, x, y, makecol(x * 37 % 256, y * 53 % 256, (x + 3 * y) * 11 % 256));
    return b;
}

// A screen the present cannot draw onto is refused with its reason, and the program goes on (a
// switch must not end it): the game keeps drawing straight onto the screen.
TEST_F(HeadlessTest, PictureRefusedOnAScreenThePresentCannotDrawOn)
{
    BITMAP *before = screen;
    screen = create_bitmap_ex(8, SCREEN_WIDTH * 2, SCREEN_HEIGHT * 2);
    const ScreenMode mode = {GFX_AUTODETECT_FULLSCREEN, screen->w, screen->h, 2, 0, 0};
    char reason[96] = "";
    EXPECT_EQ(ScreenPictureSet(&mode, reason, sizeof reason), -1);
    EXPECT_STREQ(reason, "cannot present onto the 8-bit screen");
    EXPECT_EQ(ScreenTarget(), screen) << "no picture half made";
    destroy_bitmap(screen);
    screen = before;
    const ScreenMode plain = {GFX_AUTODETECT, SCREEN_WIDTH, SCREEN_HEIGHT, 1, 0, 0};
    EXPECT_EQ(ScreenPictureSet(&plain), 0);
}

// The enlargement itself, at each depth and scale, is tested with the present (present_test.cpp).
class ScreenScaleTest : public HeadlessTest {
protected:
    std::vector<BITMAP *> owned;
    BITMAP *Own(BITMAP *b)
    {
        owned.push_back(b);
        return b;
    }
    void TearDown() override
    {
        for (BITMAP *b : owned)
            destroy_bitmap(b);
        PresentRelease();
    }
};

// A result that would not fit whole, a scale out of range or another pixel format is refused
// before anything is drawn.
TEST_F(ScreenScaleTest, RefusesWhatDoesNotFitAndDrawsNothing)
{
    BITMAP *picture = Own(Pattern(8, 6));
    BITMAP *dest = Own(create_bitmap(16, 12));
    BITMAP *wide = Own(Pattern(SCREEN_WIDTH + 1, 2));
    BITMAP *deep = Own(create_bitmap_ex(32, 16, 12));
    BITMAP *wideDest = Own(create_bitmap(2 * SCREEN_WIDTH + 2, 4));
    const int sentinel = makecol(10, 200, 30);
    ASSERT_EQ(PresentPrepare(dest), 0);
    struct Case {
        const char *name;
        BITMAP *source, *dest;
        int scale, x, y;
    } cases[] = {
        {"one column too far", picture, dest, 2, 1, 0},
        {"one row too far", picture, dest, 2, 0, 1},
        {"left of the destination", picture, dest, 1, -1, 0},
        {"above the destination", picture, dest, 1, 0, -1},
        {"scale 0", picture, dest, 0, 0, 0},
        {"scale 9", picture, dest, SCALE_MAX + 1, 0, 0},
        {"32-bit destination", picture, deep, 1, 0, 0},
        {"wider than the screen", wide, wideDest, 2, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clear_to_color(c.dest, sentinel);
        EXPECT_EQ(ScreenScale(c.source, c.dest, c.scale, c.x, c.y), -1);
        EXPECT_EQ(OutsideNot(c.dest, sentinel, 0, 0, 0, 0), 0);
    }
}

// The game at scale 2 on a screen larger than the picture, as full screen has it, 16-bit or 32-bit:
// the game draws into its own 16-bit picture, and every title screen, the menu and each frame
// reach the screen enlarged, with black borders that nothing touches.
class ScaledScreenTest : public HeadlessTest, public testing::WithParamInterface<int> {
protected:
    static constexpr int SCALE = 2, X = 38, Y = 16;
    static inline std::vector<std::string> *unshown;
    static inline void (*clearOriginal)(BITMAP *, int);
    GFX_VTABLE pictureTable;
    std::vector<std::string> unshownPictures;

    // Called whenever the picture is about to be cleared: what it showed must have been presented.
    static void ClearChecked(BITMAP *bitmap, int colour)
    {
        bool black = true;
        for (int y = 0; y < bitmap->h && black; y++)
            for (int x = 0; x < bitmap->w && black; x++)
                black = getpixel(bitmap, x, y) == 0;
        if (!black) {
            const std::string d = EnlargementDifference(screen, bitmap, SCALE, X, Y);
            if (!d.empty())
                unshown->push_back(d);
        }
        clearOriginal(bitmap, colour);
    }

    void SetUp() override
    {
        HeadlessTest::SetUp();
        destroy_bitmap(screen);
        screen = create_bitmap_ex(GetParam(), SCREEN_WIDTH * SCALE + 2 * X + 1,
                                  SCREEN_HEIGHT * SCALE + 2 * Y);
        clear_to_color(screen, makecol_depth(GetParam(), 255, 0, 0));
        const ScreenMode mode = {GFX_AUTODETECT_FULLSCREEN, screen->w, screen->h, SCALE, X, Y};
        ScreenPictureSet(&mode);
        ASSERT_EQ(bitmap_color_depth(drawTarget), 16);
        SpriteSetTargets(ScreenTarget(), backBuffer);
        pictureTable = *drawTarget->vtable;
        clearOriginal = pictureTable.clear_to_color;
        pictureTable.clear_to_color = ClearChecked;
        drawTarget->vtable = &pictureTable;
        unshown = &unshownPictures;
    }

    void TearDown() override
    {
        const ScreenMode plain = {GFX_AUTODETECT, SCREEN_WIDTH, SCREEN_HEIGHT, 1, 0, 0};
        ScreenPictureSet(&plain);
        SpriteSetTargets(screen, backBuffer);
    }

    void ExpectShownWithBlackBorders()
    {
        ASSERT_NE(drawTarget, nullptr);
        EXPECT_EQ(EnlargementDifference(screen, drawTarget, SCALE, X, Y), "");
        EXPECT_EQ(OutsideNot(screen, 0, X, Y, SCREEN_WIDTH * SCALE, SCREEN_HEIGHT * SCALE), 0);
        EXPECT_EQ(unshownPictures, std::vector<std::string>{});
    }
};

TEST_P(ScaledScreenTest, TitleScreensAreEachShownBeforeTheyAreCleared)
{
    ASSERT_NE(ScreenTarget(), screen);
    EXPECT_EQ(OutsideNot(screen, 0, 0, 0, 0, 0), 0) << "the screen starts black";
    testing::internal::CaptureStderr();   // the test folder has no title images
    TitleShow();
    testing::internal::GetCapturedStderr();
    ExpectShownWithBlackBorders();
}

TEST_P(ScaledScreenTest, MenuIsShownBeforeItWaits)
{
    int polls = 0;
    testKeyHook = [&] {
        // At the first wait the menu must already be on the screen.
        if (polls++ == 0) {
            EXPECT_EQ(EnlargementDifference(screen, drawTarget, SCALE, X, Y), "");
        }
        key[KEY_ESC] = polls > 1;
    };
    EXPECT_EQ(MenuShow(), MENU_QUIT);
    ExpectShownWithBlackBorders();
}

// The last frame before the quit, status lines included, is on the screen when the game ends.
TEST_P(ScaledScreenTest, EveryFrameIsShown)
{
    testClockHook = [] { testClockNow++; };
    int polls = 0;
    testKeyHook = [&] { key[KEY_ESC] = ++polls >= 30; };
    testing::internal::CaptureStdout();
    GamePlay();
    testing::internal::GetCapturedStdout();
    ExpectShownWithBlackBorders();
    BITMAP *status = create_bitmap(SCREEN_WIDTH, 64);
    blit(drawTarget, status, 0, 320, 0, 0, SCREEN_WIDTH, 64);
    int lit = 0;
    for (int y = 0; y < status->h; y++)
        for (int x = 0; x < status->w; x++)
            lit += getpixel(status, x, y) != 0;
    destroy_bitmap(status);
    EXPECT_GT(lit, 0) << "the status lines are part of the picture";
}

INSTANTIATE_TEST_SUITE_P(Depths, ScaledScreenTest, testing::Values(16, 32),
                         [](const testing::TestParamInfo<int> &param) {
                             return "Screen" + std::to_string(param.param) + "Bit";
                         });

}   // namespace
