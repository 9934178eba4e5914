// SPDX-License-Identifier: MIT
// The generated images and sounds, read back from the game folder the way the game reads them.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/system.h"
#include "rooms/room.h"
#include "sprite/sprite.h"
#include "tests/fixture.h"

namespace {

struct BitmapFree {
    void operator()(BITMAP *b) const { destroy_bitmap(b); }
};
using Image = std::unique_ptr<BITMAP, BitmapFree>;

struct Rect {
    int x, y, w, h;
};

std::string GamePath(const std::string &name) { return std::string(TESSARIN_GAME_DIR) + "/" + name; }

class AssetsTest : public HeadlessTest {
protected:
    Image Load(const char *name)
    {
        Image image(load_bitmap(GamePath(name).c_str(), nullptr));
        EXPECT_NE(image, nullptr) << name << " does not load";
        return image;
    }
    bool Masked(BITMAP *b, int x, int y) { return getpixel(b, x, y) == makecol(255, 0, 255); }
    int VisibleIn(BITMAP *b, const Rect &r)
    {
        int count = 0;
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++)
                count += !Masked(b, x, y);
        return count;
    }
    // Sum of brightness over the visible pixels of a rectangle.
    long Light(BITMAP *b, const Rect &r)
    {
        long sum = 0;
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++)
                if (!Masked(b, x, y)) {
                    const int c = getpixel(b, x, y);
                    sum += getr(c) * 3 + getg(c) * 6 + getb(c);
                }
        return sum;
    }
    // Every pixel outside the given cells must be the mask colour; returns the first stray one.
    std::string StrayPixel(BITMAP *b, const std::vector<Rect> &cells)
    {
        std::vector<char> inside(static_cast<size_t>(b->w * b->h), 0);
        for (const Rect &r : cells)
            for (int y = r.y; y < r.y + r.h && y < b->h; y++)
                for (int x = r.x; x < r.x + r.w && x < b->w; x++)
                    inside[static_cast<size_t>(y * b->w + x)] = 1;
        for (int y = 0; y < b->h; y++)
            for (int x = 0; x < b->w; x++)
                if (!inside[static_cast<size_t>(y * b->w + x)] && !Masked(b, x, y))
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return "";
    }
};

Rect TileCell(int code) { return {36 * (code % 16), 36 * (code / 16), 32, 32}; }

Rect FrameCell(int row, int frame)
{
    const SpriteType &t = spriteTypes[row];
    return {t.sheetX + SPRITE_FRAME_PITCH * frame, t.sheetY, t.width, t.height};
}

// The frames each row's objects show; the explosion's frame 0 may hold a faint flash.
struct RowFrames {
    int row, first, last;
};
const RowFrames shownFrames[] = {
    {SPRITE_TYPE_SHIP, 0, 1},        {SPRITE_TYPE_ANIM_A, 0, 2},       {SPRITE_TYPE_ANIM_B, 0, 2},
    {SPRITE_TYPE_DROPPER_UP, 0, 0},  {SPRITE_TYPE_DROPPER_DOWN, 0, 0}, {SPRITE_TYPE_PICKUP, 0, 0},
    {SPRITE_TYPE_EXPLOSION, 1, 3},   {SPRITE_TYPE_PARTICLE, 0, 3},     {SPRITE_TYPE_ALIEN_1, 0, 3},
    {SPRITE_TYPE_ALIEN_2, 0, 3},     {SPRITE_TYPE_ALIEN_3, 0, 3},      {SPRITE_TYPE_ALIEN_4, 0, 3},
    {SPRITE_TYPE_BULLET, 0, 0},      {SPRITE_TYPE_BLOCK_A, 0, 0},      {SPRITE_TYPE_BLOCK_B, 0, 0},
    {SPRITE_TYPE_DEBRIS, 0, 1},      {SPRITE_TYPE_TRAIL, 0, 7},        {SPRITE_TYPE_ROCKET, 0, 1},
    {SPRITE_TYPE_BOUNCER, 0, 0},
};

TEST_F(AssetsTest, ImagesHaveTheSizesTheLayoutsNeed)
{
    struct Expected {
        const char *file;
        int minW, minH, maxW, maxH;
    };
    const Expected sizes[] = {
        {"blocks.bmp", 576, 216, 576, 216},     {"sprites.bmp", 272, 512, 272, 512},
        {"back.bmp", 512, 320, 512, 320},        {"tessarinlogo.bmp", 300, 100, 300, 100},
        {"calyxlogo.bmp", 1, 1, SCREEN_WIDTH, SCREEN_HEIGHT},
    };
    for (const Expected &e : sizes) {
        Image image = Load(e.file);
        ASSERT_NE(image, nullptr);
        EXPECT_GE(image->w, e.minW) << e.file;
        EXPECT_GE(image->h, e.minH) << e.file;
        EXPECT_LE(image->w, e.maxW) << e.file;
        EXPECT_LE(image->h, e.maxH) << e.file;
    }
}

TEST_F(AssetsTest, EveryTileIsDrawnAndNothingLiesBetweenTiles)
{
    Image tiles = Load("blocks.bmp");
    ASSERT_NE(tiles, nullptr);
    std::vector<Rect> cells;
    for (int code = 1; code < TILE_CODES; code++) {
        EXPECT_GT(VisibleIn(tiles.get(), TileCell(code)), 32 * 32 / 4) << "tile " << code << " " << tileNames[code];
        cells.push_back(TileCell(code));
    }
    // Code 0's cell, the 4-pixel gaps and the unused codes 93 up stay transparent.
    EXPECT_EQ(StrayPixel(tiles.get(), cells), "");
}

TEST_F(AssetsTest, EveryShownFrameIsDrawnInsideItsCell)
{
    Image sheet = Load("sprites.bmp");
    ASSERT_NE(sheet, nullptr);
    std::vector<Rect> cells = {FrameCell(SPRITE_TYPE_EXPLOSION, 0)};
    for (const RowFrames &r : shownFrames)
        for (int f = r.first; f <= r.last; f++) {
            const Rect cell = FrameCell(r.row, f);
            EXPECT_LE(cell.x + cell.w, sheet->w) << "row " << r.row << " frame " << f;
            EXPECT_LE(cell.y + cell.h, sheet->h) << "row " << r.row << " frame " << f;
            EXPECT_GT(VisibleIn(sheet.get(), cell), 0) << "row " << r.row << " frame " << f;
            cells.push_back(cell);
        }
    // Rows 5 and 8, the gaps between cells and the frames nobody shows stay transparent.
    EXPECT_EQ(StrayPixel(sheet.get(), cells), "");
}

// The ship and the Rocket face right in frame 0 and left in frame 1: the same picture mirrored.
TEST_F(AssetsTest, LeftFacingFramesMirrorTheRightFacingOnes)
{
    Image sheet = Load("sprites.bmp");
    ASSERT_NE(sheet, nullptr);
    for (int row : {SPRITE_TYPE_SHIP, SPRITE_TYPE_ROCKET}) {
        const Rect right = FrameCell(row, 0), left = FrameCell(row, 1);
        int mismatches = 0;
        for (int y = 0; y < right.h; y++)
            for (int x = 0; x < right.w; x++)
                mismatches += getpixel(sheet.get(), right.x + x, right.y + y) !=
                              getpixel(sheet.get(), left.x + right.w - 1 - x, left.y + y);
        EXPECT_EQ(mismatches, 0) << "row " << row;
    }
}

TEST_F(AssetsTest, TrailSegmentsFadeFromBrightToFaint)
{
    Image sheet = Load("sprites.bmp");
    ASSERT_NE(sheet, nullptr);
    for (int f = 1; f < 8; f++)
        EXPECT_LT(Light(sheet.get(), FrameCell(SPRITE_TYPE_TRAIL, f)),
                  Light(sheet.get(), FrameCell(SPRITE_TYPE_TRAIL, f - 1)))
            << "frame " << f;
}

// A blast at 50 steps/s shows each frame for 60 ms: it must open with its brightest flash and
// cool frame by frame, while the fireball is never smaller than the flash.
TEST_F(AssetsTest, ExplosionFlashesThenCools)
{
    Image sheet = Load("sprites.bmp");
    ASSERT_NE(sheet, nullptr);
    long brightness[4] = {}, size[4] = {};
    for (int f = 1; f <= 3; f++) {
        const Rect cell = FrameCell(SPRITE_TYPE_EXPLOSION, f);
        size[f] = VisibleIn(sheet.get(), cell);
        ASSERT_GT(size[f], 0) << "frame " << f;
        brightness[f] = Light(sheet.get(), cell) / size[f];
    }
    EXPECT_GT(brightness[1], brightness[2]);
    EXPECT_GT(brightness[2], brightness[3]);
    EXPECT_GE(size[2], size[1]);
}

// What is solid must read at a glance: the backdrop is darker on average than the tiles.
TEST_F(AssetsTest, BackdropIsDarkerThanTheTiles)
{
    Image tiles = Load("blocks.bmp"), back = Load("back.bmp");
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(back, nullptr);
    long tileLight = 0, tilePixels = 0;
    for (int code = 1; code < TILE_CODES; code++) {
        tileLight += Light(tiles.get(), TileCell(code));
        tilePixels += VisibleIn(tiles.get(), TileCell(code));
    }
    const Rect field = {0, 0, 512, 320};
    const long backAverage = Light(back.get(), field) / (512L * 320L);
    EXPECT_EQ(VisibleIn(back.get(), field), 512 * 320) << "the backdrop has no transparent pixels";
    EXPECT_LT(backAverage * 3, tileLight / tilePixels);
}

TEST_F(AssetsTest, SoundsAreShortUnclippedAndAudible)
{
    for (const char *name : {"audio/shoot.wav", "audio/explode.wav", "audio/launch.wav"}) {
        SAMPLE *sample = load_sample(GamePath(name).c_str());
        ASSERT_NE(sample, nullptr) << name;
        EXPECT_EQ(sample->bits, 16) << name;
        EXPECT_EQ(sample->stereo, 0) << name;
        EXPECT_TRUE(sample->freq == 22050 || sample->freq == 44100) << name;
        EXPECT_GT(sample->len, 0UL) << name;
        EXPECT_LE(sample->len, static_cast<unsigned long>(sample->freq)) << name << " is longer than a second";
        // Allegro keeps 16-bit samples unsigned, centred on 0x8000.
        const auto *data = static_cast<const unsigned short *>(sample->data);
        int peak = 0;
        for (unsigned long i = 0; i < sample->len; i++)
            peak = std::max(peak, std::abs(static_cast<int>(data[i]) - 0x8000));
        EXPECT_GT(peak, 8000) << name << " is nearly silent";
        EXPECT_LT(peak, 32000) << name << " reaches full scale";
        // Fades at both ends: no click when it starts or stops.
        EXPECT_LT(std::abs(static_cast<int>(data[0]) - 0x8000), 500) << name;
        EXPECT_LT(std::abs(static_cast<int>(data[sample->len - 1]) - 0x8000), 500) << name;
        destroy_sample(sample);
    }
}

}  // namespace
