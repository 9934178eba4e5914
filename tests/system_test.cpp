// SPDX-License-Identifier: MIT
#include "platform/screen.h"
#include "platform/system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fixture.h"

namespace {

class SystemScreenTest : public HeadlessTest {
protected:
    BITMAP *image = nullptr;
    BITMAP *reference = nullptr;

    void TearDown() override
    {
        if (image)
            destroy_bitmap(image);
        if (reference)
            destroy_bitmap(reference);
    }

    // Whether screen and `other` agree on every pixel of the rectangle.
    static bool SameRect(BITMAP *other, int x, int y, int w, int h)
    {
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++)
                if (getpixel(screen, i, j) != getpixel(other, i, j))
                    return false;
        return true;
    }
};

constexpr int TEXT_X = 40;
constexpr int TEXT_Y = 330;
constexpr int CELL = 8;

// A text covers its cells completely: every cell of the newer text shows only that text, in white
// glyphs on black, and a longer older text keeps the cells beyond the newer one.
TEST_F(SystemScreenTest, TextReplacesWhatItsCellsCoverAndLeavesTheRest)
{
    struct Case {
        const char *first, *second;
    } cases[] = {
        {"Shield ", "Bullet "},   // same length: no trace of the first
        {"Shield ", "Mace"},      // shorter: "ld " stays visible
        {"Mace", "Rocket"},
        {"", "Homer"},
    };
    const int background = makecol(0, 96, 200);
    reference = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        const std::string first = c.first, second = c.second;
        const size_t cells = std::max(first.size(), second.size());

        // What each cell should show: the character drawn alone on a different background.
        clear_to_color(screen, makecol(200, 40, 0));
        for (size_t i = 0; i < cells; i++) {
            const char ch[2] = {i < second.size() ? second[i] : first[i], 0};
            TextDraw(TEXT_X + CELL * static_cast<int>(i), TEXT_Y, ch);
        }
        blit(screen, reference, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);

        clear_to_color(screen, background);
        EXPECT_EQ(TextDraw(TEXT_X, TEXT_Y, c.first), 0);
        EXPECT_EQ(TextDraw(TEXT_X, TEXT_Y, c.second), 0);

        const int width = CELL * static_cast<int>(cells);
        EXPECT_TRUE(SameRect(reference, TEXT_X, TEXT_Y, width, CELL));
        int white = 0;
        for (int y = TEXT_Y; y < TEXT_Y + CELL; y++)
            for (int x = TEXT_X; x < TEXT_X + width; x++) {
                const int p = getpixel(screen, x, y);
                const bool isWhite = getr(p) == 255 && getg(p) == 255 && getb(p) == 255;
                const bool isBlack = getr(p) == 0 && getg(p) == 0 && getb(p) == 0;
                ASSERT_TRUE(isWhite || isBlack) << x << "," << y;
                white += isWhite;
            }
        EXPECT_GT(white, 0);
        // Nothing outside the cells is touched.
        for (int x = TEXT_X - 1; x <= TEXT_X + width; x++) {
            EXPECT_EQ(getpixel(screen, x, TEXT_Y - 1), background) << x;
            EXPECT_EQ(getpixel(screen, x, TEXT_Y + CELL), background) << x;
        }
        EXPECT_EQ(getpixel(screen, TEXT_X - 1, TEXT_Y + 3), background);
        EXPECT_EQ(getpixel(screen, TEXT_X + width, TEXT_Y + 3), background);
    }
}

// Bright pink pixels are holes; the image may hang over any edge of the screen.
TEST_F(SystemScreenTest, ImageSkipsMaskPixelsAndIsCutByTheScreenEdges)
{
    const int W = 6, H = 4;
    const int pink = makecol(255, 0, 255);
    const int green = makecol(0, 200, 0);
    const int blue = makecol(0, 0, 200);
    image = create_bitmap(W, H);
    clear_to_color(image, green);
    for (int y : {0, H - 1})
        for (int x : {0, W - 1})
            putpixel(image, x, y, pink);
    putpixel(image, 2, 1, pink);

    struct Case {
        int x, y;
    } cases[] = {{10, 20}, {-3, -2}, {SCREEN_WIDTH - 3, SCREEN_HEIGHT - 2}, {SCREEN_WIDTH, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        clear_to_color(screen, blue);
        EXPECT_EQ(ImageDraw(image, c.x, c.y), 0);
        int drawn = 0;
        for (int y = 0; y < SCREEN_HEIGHT; y++)
            for (int x = 0; x < SCREEN_WIDTH; x++) {
                const int ix = x - c.x, iy = y - c.y;
                const bool inside = ix >= 0 && ix < W && iy >= 0 && iy < H;
                const bool hole = inside && getpixel(image, ix, iy) == pink;
                const int want = inside && !hole ? green : blue;
                ASSERT_EQ(getpixel(screen, x, y), want) << x << "," << y;
                drawn += want == green;
            }
        EXPECT_EQ(drawn > 0, c.x < SCREEN_WIDTH);
    }
    EXPECT_EQ(ImageDraw(nullptr, 0, 0), -1);
}

class ShellImageLoadTest : public TempFolderTest {
protected:
    std::string dir;

    void SetUp() override
    {
        TempFolderTest::SetUp();
        dir = folder.string();
    }

    std::string FileWith(const char *name, const std::string &bytes)
    {
        const std::string path = dir + "/" + name;
        TestBytesWrite(path.c_str(), std::vector<uint8_t>(bytes.begin(), bytes.end()));
        return path;
    }
};

TEST_F(ShellImageLoadTest, GivesTheImageAndItsSize)
{
    BITMAP *saved = create_bitmap(7, 5);
    clear_to_color(saved, makecol(255, 0, 255));
    putpixel(saved, 6, 4, makecol(255, 255, 0));
    const std::string path = dir + "/picture.bmp";
    ASSERT_EQ(save_bitmap(path.c_str(), saved, nullptr), 0);
    destroy_bitmap(saved);

    int w = -1, h = -1;
    BITMAP *loaded = ImageLoad(path.c_str(), &w, &h);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(bitmap_color_depth(loaded), 16);
    // The mask colour survives the round trip, so the loaded image keeps its holes.
    EXPECT_EQ(getpixel(loaded, 0, 0), bitmap_mask_color(loaded));
    const int corner = getpixel(loaded, 6, 4);
    EXPECT_EQ(getr(corner), 255);
    EXPECT_EQ(getg(corner), 255);
    EXPECT_EQ(getb(corner), 0);
    destroy_bitmap(loaded);
}

// Reporting is the caller's business: a failed load says nothing and leaves the sizes alone.
TEST_F(ShellImageLoadTest, FailsSilentlyOnAMissingOrBrokenFile)
{
    const std::string paths[] = {
        dir + "/missing.bmp",
        FileWith("empty.bmp", ""),
        FileWith("text.bmp", "this is not a picture\n"),
        dir,   // a folder
    };
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        int w = 11, h = 22;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        BITMAP *loaded = ImageLoad(path.c_str(), &w, &h);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded, nullptr);
        EXPECT_EQ(w, 11);
        EXPECT_EQ(h, 22);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, "");
        if (loaded)
            destroy_bitmap(loaded);
    }
}

// Each bitmap is destroyed once, a missing one is passed over, and a second shutdown is harmless.
TEST_F(SystemScreenTest, ShutdownReleasesTheSheetsThatExist)
{
    destroy_bitmap(tileSheet);
    tileSheet = nullptr;
    EXPECT_EQ(SystemShutdown(), 0);
    EXPECT_EQ(spriteSheet, nullptr);
    EXPECT_EQ(backBuffer, nullptr);
    EXPECT_EQ(tileSheet, nullptr);
    EXPECT_EQ(backdrop, nullptr);
    EXPECT_EQ(SystemShutdown(), 0);
    EXPECT_NE(screen, nullptr);
}

}  // namespace
