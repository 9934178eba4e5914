// SPDX-License-Identifier: MIT
#include "platform/present.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "tests/fixture.h"

namespace {

// The 32-bit layouts the library takes from a display: red above blue, as most have it, or below.
struct Layout32 {
    const char *name;
    int r, g, b;
};
const Layout32 LAYOUTS[] = {
    {"RGB", 16, 8, 0},
    {"BGR", 0, 8, 16},
};

// Pixel layouts and the wideners' choice as a fresh process has them, whatever a test set.
class PresentTest : public HeadlessTest {
protected:
    int shifts[6];
    std::vector<BITMAP *> owned;

    void SetUp() override
    {
        HeadlessTest::SetUp();
        const int now[] = {_rgb_r_shift_16, _rgb_g_shift_16, _rgb_b_shift_16,
                           _rgb_r_shift_32, _rgb_g_shift_32, _rgb_b_shift_32};
        std::copy(std::begin(now), std::end(now), shifts);
    }

    void TearDown() override
    {
        for (BITMAP *b : owned)
            destroy_bitmap(b);
        PresentRelease();
        presentPlain = 0;
        _rgb_r_shift_16 = shifts[0];
        _rgb_g_shift_16 = shifts[1];
        _rgb_b_shift_16 = shifts[2];
        _rgb_r_shift_32 = shifts[3];
        _rgb_g_shift_32 = shifts[4];
        _rgb_b_shift_32 = shifts[5];
    }

    BITMAP *Own(BITMAP *b)
    {
        owned.push_back(b);
        return b;
    }

    static void LayoutSet(const Layout32 &l)
    {
        _rgb_r_shift_32 = l.r;
        _rgb_g_shift_32 = l.g;
        _rgb_b_shift_32 = l.b;
    }
};

// Every one of the 65,536 16-bit pixels reaches a 32-bit screen as the colour the library shows for
// it on a 16-bit screen, red, green and blue alike, in either order of the display; and the game's
// 16-bit pixels keep the order that a 16-bit screen takes on that display.
TEST_F(PresentTest, EveryColourIsTheOneTheLibraryShowsForIt)
{
    const std::vector<uint32_t> shown = TestColoursShown32();
    for (const Layout32 &layout : LAYOUTS) {
        SCOPED_TRACE(layout.name);
        LayoutSet(layout);
        BITMAP *all = Own(create_bitmap_ex(16, 256, 256));
        for (int v = 0; v < 65536; v++)
            reinterpret_cast<uint16_t *>(all->line[v / 256])[v % 256] = static_cast<uint16_t>(v);
        BITMAP *dest = Own(create_bitmap_ex(32, 256, 256));
        ASSERT_EQ(PresentPrepare(dest), 0);
        EXPECT_EQ(_rgb_r_shift_16, layout.r > layout.b ? 11 : 0);
        EXPECT_EQ(_rgb_b_shift_16, layout.r > layout.b ? 0 : 11);
        ASSERT_EQ(PresentScale(all, dest, 1, 0, 0), 0);
        int wrong = 0;
        for (int v = 0; v < 65536; v++) {
            const int got = getpixel(dest, v % 256, v / 256);
            const int want = static_cast<int>(shown[v]);
            if (getr32(got) == getr32(want) && getg32(got) == getg32(want) &&
                getb32(got) == getb32(want))
                continue;
            if (wrong++ < 5)
                ADD_FAILURE() << std::hex << "pixel " << v << ": " << got << ", shown as " << want;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A picture in which no two neighbouring pixels agree, so any slip of a row or a column shows.
BITMAP *Pattern(int w, int h)
{
    BITMAP *b = create_bitmap_ex(16, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            putpixel(b, x, y, makecol16(x * 37 % 256, y * 53 % 256, (x + 3 * y) * 11 % 256));
    return b;
}

// Every scale, at 16 bits and in both 32-bit layouts, with the SSE2 and the plain wideners, turns
// each pixel into one square block of its colour at the given corner and leaves the rest of the
// destination alone: pictures as wide as the screen and odd sizes that leave the wideners a
// remainder.
TEST_F(PresentTest, EachPixelBecomesOneSquareBlockAndNothingElseChanges)
{
    struct Case {
        int w, h, scale, x, y;
    } cases[] = {
        {512, 384, 2, 0, 0}, {512, 384, 3, 0, 0}, {512, 384, 4, 5, 7}, {512, 7, 5, 1, 1},
        {7, 5, 1, 3, 2},     {7, 5, 5, 1, 0},     {7, 5, 6, 0, 3},     {7, 5, 7, 2, 2},
        {13, 3, 8, 4, 1},    {13, 3, 2, 1, 1},    {1, 1, 2, 0, 0},     {13, 3, 3, 2, 1},
        {5, 2, 3, 0, 0},     {11, 2, 4, 0, 1},    {3, 2, 5, 0, 0},     {9, 1, 8, 0, 0},
        {512, 2, 7, 0, 0},   {512, 1, 8, 0, 1},
        // 2x to 4x: four or eight pixels at a time, then the rest one by one; 5x to 7x at 16
        // bits: stores that run into the next pixel's copies, up to the end of the widest line
    };
    const std::vector<uint32_t> shown = TestColoursShown32();
    struct Format {
        int depth;
        const Layout32 *layout;
    } formats[] = {{16, nullptr}, {32, &LAYOUTS[0]}, {32, &LAYOUTS[1]}};
    for (const Format &f : formats)
        for (const int plain : {0, 1}) {
            const int depth = f.depth;
            if (f.layout)
                LayoutSet(*f.layout);
            presentPlain = plain;
            BITMAP *like = Own(create_bitmap_ex(depth, 1, 1));
            ASSERT_EQ(PresentPrepare(like), 0);
            const int sentinel = makecol_depth(depth, 10, 200, 30);
            for (const Case &c : cases) {
                SCOPED_TRACE(std::to_string(depth) + "-bit" + (f.layout ? f.layout->name : "") +
                             (plain ? ", plain " : ", ") + std::to_string(c.w) + "x" +
                             std::to_string(c.h) + " scale " + std::to_string(c.scale));
                BITMAP *picture = Own(Pattern(c.w, c.h));
                BITMAP *dest = Own(
                    create_bitmap_ex(depth, c.x + c.w * c.scale + 3, c.y + c.h * c.scale + 2));
                clear_to_color(dest, sentinel);
                ASSERT_EQ(PresentScale(picture, dest, c.scale, c.x, c.y), 0);
                std::string first;
                for (int j = 0; j < dest->h && first.empty(); j++)
                    for (int i = 0; i < dest->w && first.empty(); i++) {
                        const int u = i - c.x, v = j - c.y;
                        const bool inside = u >= 0 && v >= 0 && u < c.w * c.scale && v < c.h * c.scale;
                        int want = sentinel;
                        if (inside) {
                            want = getpixel(picture, u / c.scale, v / c.scale);
                            if (depth == 32)
                                want = static_cast<int>(shown[want]);
                        }
                        const int got = getpixel(dest, i, j);
                        if (got != want) {
                            char where[96];
                            snprintf(where, sizeof where, "at %d,%d: %x, expected %x", i, j, got,
                                     want);
                            first = where;
                        }
                    }
                EXPECT_EQ(first, "");
            }
        }
}

// A destination unlike the one readied, a layout changed since, or nothing readied: nothing is
// drawn, since the colours would be wrong.
TEST_F(PresentTest, RefusesADestinationItWasNotReadiedFor)
{
    BITMAP *picture = Own(Pattern(8, 6));
    BITMAP *dest16 = Own(create_bitmap_ex(16, 16, 12));
    BITMAP *dest32 = Own(create_bitmap_ex(32, 16, 12));
    EXPECT_EQ(PresentScale(picture, dest16, 2, 0, 0), -1) << "nothing readied";
    ASSERT_EQ(PresentPrepare(dest16), 0);
    EXPECT_EQ(PresentScale(picture, dest32, 2, 0, 0), -1) << "readied for 16 bits";
    ASSERT_EQ(PresentPrepare(dest32), 0);
    EXPECT_EQ(PresentScale(picture, dest16, 2, 0, 0), -1) << "readied for 32 bits";
    LayoutSet(_rgb_r_shift_32 == 0 ? LAYOUTS[0] : LAYOUTS[1]);
    clear_to_color(dest32, 5);
    EXPECT_EQ(PresentScale(picture, dest32, 2, 0, 0), -1) << "another layout since";
    EXPECT_EQ(getpixel(dest32, 0, 0), 5);
    for (const int depth : {8, 15, 24}) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(PresentPrepare(Own(create_bitmap_ex(depth, 4, 4))), -1);
    }
}

// Only an enlarged picture on a deep desktop is written at 32 bits.
TEST(PresentDepthChoose, DeepDesktopsGet32BitsOnlyForAnEnlargedPicture)
{
    struct Case {
        int scale, desktop, want;
    } cases[] = {
        {1, 32, 16},   // the plain game draws on its 16-bit screen
        {2, 32, 32}, {5, 32, 32}, {8, 24, 32}, {2, 16, 16}, {3, 15, 16}, {2, 8, 16},
        {2, 0, 16},    // a desktop the library could not ask
    };
    for (const Case &c : cases)
        EXPECT_EQ(PresentDepthChoose(c.scale, c.desktop), c.want)
            << "scale " << c.scale << " on a " << c.desktop << "-bit desktop";
}

}   // namespace
