// SPDX-License-Identifier: MIT
// The enlarged present: each source row widened into a band of `scale` lines in the destination's
// format (at 32 bits each pixel looked up once in a table of every 16-bit pixel on the way), and
// the band blitted.
#include "platform/present.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/screen.h"

int presentPlain;

constexpr int COLOURS = 65536;

// One source row widened, then copied down to `scale` lines: small enough to stay in the cache, and
// blitted whole, so a screen that sends what changed sends one rectangle per band.
static BITMAP *band;
// Each 16-bit pixel as the 32-bit pixel the library shows for it, in the screen's layout.
static uint32_t colours[COLOURS];

// The layouts the table was built for: a change of mode may give others.
struct PixelLayout {
    int r16, g16, b16, r32, g32, b32;
};
static PixelLayout preparedLayout;

static PixelLayout LayoutNow()
{
    return {_rgb_r_shift_16, _rgb_g_shift_16, _rgb_b_shift_16,
            _rgb_r_shift_32, _rgb_g_shift_32, _rgb_b_shift_32};
}

static bool LayoutIsPrepared()
{
    const PixelLayout now = LayoutNow();
    return now.r16 == preparedLayout.r16 && now.g16 == preparedLayout.g16 &&
           now.b16 == preparedLayout.b16 && now.r32 == preparedLayout.r32 &&
           now.g32 == preparedLayout.g32 && now.b32 == preparedLayout.b32;
}

int PresentDepthChoose(int scale, int desktopDepth)
{
    // On X11 a 24-bit desktop reports 32; a packed 24-bit screen would only cost a conversion.
    return scale > 1 && (desktopDepth == 24 || desktopDepth == 32) ? 32 : 16;
}

// The 16-bit layout the X11 driver gives a 16-bit screen on this display: red in the top bits when
// the display has red above blue, the library's own order (red at the bottom) otherwise. Keeping
// to it, the game's pixels are the same at either depth, and a later 16-bit mode shows alike the
// bitmaps made now.
static void Layout16Match()
{
    const bool redHigh = _rgb_r_shift_32 > _rgb_b_shift_32;
    _rgb_r_shift_16 = redHigh ? 11 : 0;
    _rgb_g_shift_16 = 5;
    _rgb_b_shift_16 = redHigh ? 0 : 11;
}

// The levels with which the library shows a 16-bit screen on a 32-bit display, as its converter
// gives them: red and blue widen by repeating their top bits; green is the sum of a part for its
// top three bits and one for its low three (so one off getg16's at half the levels). Written out,
// they need none of the library's internals and leave the converter's shared table alone, which
// the display driver uses for its own screens; the present test holds them to the converter.
static const int GREEN_HIGH[8] = {0, 32, 64, 97, 129, 162, 194, 226};
static const int GREEN_LOW[8] = {0, 4, 8, 12, 16, 20, 24, 29};

static int Level5(int v)
{
    return v << 3 | v >> 2;
}

// Every 16-bit pixel as that colour, in the screen's layout.
static void ColoursBuild()
{
    for (int v = 0; v < COLOURS; v++) {
        const int r = (v >> _rgb_r_shift_16) & 31;
        const int g = (v >> _rgb_g_shift_16) & 63;
        const int b = (v >> _rgb_b_shift_16) & 31;
        colours[v] = static_cast<uint32_t>(
            makecol32(Level5(r), GREEN_HIGH[g >> 3] + GREEN_LOW[g & 7], Level5(b)));
    }
}

int PresentPrepare(BITMAP *dest)
{
    PresentRelease();
    const int depth = bitmap_color_depth(dest);
    if (depth != 16 && depth != 32)
        return -1;
    if (depth == 32) {
        Layout16Match();
        ColoursBuild();
    }
    preparedLayout = LayoutNow();
    // A line's length off a multiple of 4 KiB, so that copying one line to the next does not keep
    // the processor guessing that the stores overlap the loads (a third of the 2x present).
    band = create_bitmap_ex(depth, SCREEN_WIDTH * SCALE_MAX + 32, SCALE_MAX);
    return band ? 0 : -1;
}

int PresentRelease()
{
    if (band)
        destroy_bitmap(band);
    band = nullptr;
    return 0;
}

// The plain widenings: each pixel `N` times; at 32 bits each 16-bit pixel looked up once first.
template <int N>
static void RowWiden16Plain(const uint16_t *source, uint16_t *row, int width)
{
    for (int i = 0; i < width; i++) {
        const uint16_t pixel = source[i];
        for (int k = 0; k < N; k++)
            row[i * N + k] = pixel;
    }
}

template <int N>
static void RowWiden32Plain(const uint16_t *source, uint32_t *row, int width)
{
    for (int i = 0; i < width; i++) {
        const uint32_t pixel = colours[source[i]];
        for (int k = 0; k < N; k++)
            row[i * N + k] = pixel;
    }
}

// The fast widenings: SSE2, which every x86-64 has, where it beats the plain loop (see
// tessarin_bench --benchmark_filter=Present), the plain loop elsewhere.
template <int N>
static void RowWiden16Fast(const uint16_t *source, uint16_t *row, int width)
{
    RowWiden16Plain<N>(source, row, width);
}

template <int N>
static void RowWiden32Fast(const uint16_t *source, uint32_t *row, int width)
{
    RowWiden32Plain<N>(source, row, width);
}

#ifdef __SSE2__
static __m128i Load(const void *p)
{
    return _mm_loadu_si128(static_cast<const __m128i *>(p));
}

static void Store(void *p, __m128i v)
{
    _mm_storeu_si128(static_cast<__m128i *>(p), v);
}

// 16 bits, eight pixels at a time. 2x: each pixel interleaved with itself.
template <>
void RowWiden16Fast<2>(const uint16_t *source, uint16_t *row, int width)
{
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        const __m128i pixels = Load(source + i);
        Store(row + 2 * i, _mm_unpacklo_epi16(pixels, pixels));
        Store(row + 2 * i + 8, _mm_unpackhi_epi16(pixels, pixels));
    }
    RowWiden16Plain<2>(source + i, row + 2 * i, width - i);
}

// Shuffles of 32-bit lanes, picking two lanes of `a` and then two of `b`.
template <int A0, int A1, int B0, int B1>
static __m128i LanesPick(__m128i a, __m128i b)
{
    return _mm_castps_si128(
        _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(B1, B0, A1, A0)));
}

// 3x from eight pixels p0..p7: the lanes of the pixels (p0 p1, p2 p3, ...) and of the doubled
// pixels (p0 p0, p1 p1, ...) give the 24 copies, two 16-bit halves per lane.
template <>
void RowWiden16Fast<3>(const uint16_t *source, uint16_t *row, int width)
{
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        const __m128i v = Load(source + i);
        const __m128i lo = _mm_unpacklo_epi16(v, v);   // p0p0 p1p1 p2p2 p3p3
        const __m128i hi = _mm_unpackhi_epi16(v, v);   // p4p4 p5p5 p6p6 p7p7
        // p0p0 p0p1 p1p1 p2p2
        Store(row + 3 * i, LanesPick<0, 1, 1, 2>(_mm_unpacklo_epi32(lo, v), lo));
        // p2p3 p3p3 p4p4 p4p5
        Store(row + 3 * i + 8,
              LanesPick<0, 2, 0, 2>(LanesPick<1, 1, 3, 3>(v, lo), LanesPick<0, 0, 2, 2>(hi, v)));
        // p5p5 p6p6 p6p7 p7p7
        Store(row + 3 * i + 16, LanesPick<1, 2, 2, 3>(hi, _mm_unpackhi_epi32(v, hi)));
    }
    RowWiden16Plain<3>(source + i, row + 3 * i, width - i);
}

// 4x: the doubled pixels doubled again.
template <>
void RowWiden16Fast<4>(const uint16_t *source, uint16_t *row, int width)
{
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        const __m128i v = Load(source + i);
        const __m128i lo = _mm_unpacklo_epi16(v, v);
        const __m128i hi = _mm_unpackhi_epi16(v, v);
        Store(row + 4 * i, _mm_unpacklo_epi32(lo, lo));
        Store(row + 4 * i + 8, _mm_unpackhi_epi32(lo, lo));
        Store(row + 4 * i + 16, _mm_unpacklo_epi32(hi, hi));
        Store(row + 4 * i + 24, _mm_unpackhi_epi32(hi, hi));
    }
    RowWiden16Plain<4>(source + i, row + 4 * i, width - i);
}

// 5x to 8x: each pixel broadcast to eight lanes and stored once; below 8x the store runs into the
// next pixel's copies, which its own store then covers, so the last pixel goes the plain way.
template <int N>
static void RowWiden16Broadcast(const uint16_t *source, uint16_t *row, int width)
{
    int i = 0;
    for (; i < width - (N < 8); i++)
        Store(row + i * N, _mm_set1_epi16(static_cast<short>(source[i])));
    RowWiden16Plain<N>(source + i, row + i * N, width - i);
}

template <>
void RowWiden16Fast<5>(const uint16_t *source, uint16_t *row, int width)
{
    RowWiden16Broadcast<5>(source, row, width);
}

template <>
void RowWiden16Fast<6>(const uint16_t *source, uint16_t *row, int width)
{
    RowWiden16Broadcast<6>(source, row, width);
}

template <>
void RowWiden16Fast<7>(const uint16_t *source, uint16_t *row, int width)
{
    RowWiden16Broadcast<7>(source, row, width);
}

template <>
void RowWiden16Fast<8>(const uint16_t *source, uint16_t *row, int width)
{
    RowWiden16Broadcast<8>(source, row, width);
}

// 32 bits, four pixels at a time, looked up one by one into one register: the four read at once
// (x86 is little-endian) save a quarter of the time over four reads.
static __m128i Lookup(uint64_t four, int k)
{
    return _mm_cvtsi32_si128(static_cast<int>(colours[four >> (16 * k) & 0xffff]));
}

static inline __m128i Lookup4(const uint16_t *source)
{
    uint64_t four;
    memcpy(&four, source, sizeof four);
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(Lookup(four, 0), Lookup(four, 1)),
                              _mm_unpacklo_epi32(Lookup(four, 2), Lookup(four, 3)));
}

// 2x: each pixel interleaved with itself.
template <>
void RowWiden32Fast<2>(const uint16_t *source, uint32_t *row, int width)
{
    int i = 0;
    for (; i + 4 <= width; i += 4) {
        const __m128i v = Lookup4(source + i);
        Store(row + 2 * i, _mm_unpacklo_epi32(v, v));
        Store(row + 2 * i + 4, _mm_unpackhi_epi32(v, v));
    }
    RowWiden32Plain<2>(source + i, row + 2 * i, width - i);
}

// 3x: p0p0p0p1 p1p1p2p2 p2p3p3p3, each a shuffle of the four pixels.
template <>
void RowWiden32Fast<3>(const uint16_t *source, uint32_t *row, int width)
{
    int i = 0;
    for (; i + 4 <= width; i += 4) {
        const __m128i v = Lookup4(source + i);
        Store(row + 3 * i, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 0, 0)));
        Store(row + 3 * i + 4, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 1)));
        Store(row + 3 * i + 8, _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 2)));
    }
    RowWiden32Plain<3>(source + i, row + 3 * i, width - i);
}

// 4x and more: each pixel broadcast and stored in fours; where `N` is no multiple of four the
// last store overlaps the one before it, writing the same pixel again.
template <int N>
static void RowWiden32Broadcast(const uint16_t *source, uint32_t *row, int width)
{
    for (int i = 0; i < width; i++) {
        const __m128i pixel = _mm_set1_epi32(static_cast<int>(colours[source[i]]));
        uint32_t *out = row + i * N;
        for (int k = 0; k + 4 <= N; k += 4)
            Store(out + k, pixel);
        if (N % 4 != 0)
            Store(out + N - 4, pixel);
    }
}

template <>
void RowWiden32Fast<4>(const uint16_t *source, uint32_t *row, int width)
{
    RowWiden32Broadcast<4>(source, row, width);
}

template <>
void RowWiden32Fast<5>(const uint16_t *source, uint32_t *row, int width)
{
    RowWiden32Broadcast<5>(source, row, width);
}

template <>
void RowWiden32Fast<6>(const uint16_t *source, uint32_t *row, int width)
{
    RowWiden32Broadcast<6>(source, row, width);
}

template <>
void RowWiden32Fast<7>(const uint16_t *source, uint32_t *row, int width)
{
    RowWiden32Broadcast<7>(source, row, width);
}

template <>
void RowWiden32Fast<8>(const uint16_t *source, uint32_t *row, int width)
{
    RowWiden32Broadcast<8>(source, row, width);
}
#endif

using RowWidener16 = void (*)(const uint16_t *, uint16_t *, int);
using RowWidener32 = void (*)(const uint16_t *, uint32_t *, int);
struct Wideners {
    RowWidener16 plain16, fast16;
    RowWidener32 plain32, fast32;
};

#define WIDENERS(N)                                                                                \
    {                                                                                              \
        RowWiden16Plain<N>, RowWiden16Fast<N>, RowWiden32Plain<N>, RowWiden32Fast<N>               \
    }
static const Wideners wideners[SCALE_MAX + 1] = {
    {nullptr, nullptr, nullptr, nullptr},   // no scale 0
    WIDENERS(1),                            // 1
    WIDENERS(2),                            // 2
    WIDENERS(3),                            // 3
    WIDENERS(4),                            // 4
    WIDENERS(5),                            // 5
    WIDENERS(6),                            // 6
    WIDENERS(7),                            // 7
    WIDENERS(8),                            // 8
};
#undef WIDENERS

// The band's first line from one source row, then copied down to the band's `scale` lines.
static void BandFill(const unsigned char *sourceLine, int width, int scale)
{
    const Wideners &w = wideners[scale];
    const auto *source = reinterpret_cast<const uint16_t *>(sourceLine);
    size_t bytes;
    if (bitmap_color_depth(band) == 16) {
        (presentPlain ? w.plain16 : w.fast16)(source, reinterpret_cast<uint16_t *>(band->line[0]),
                                              width);
        bytes = sizeof(uint16_t) * static_cast<size_t>(width * scale);
    } else {
        (presentPlain ? w.plain32 : w.fast32)(source, reinterpret_cast<uint32_t *>(band->line[0]),
                                              width);
        bytes = sizeof(uint32_t) * static_cast<size_t>(width * scale);
    }
    for (int k = 1; k < scale; k++)
        memcpy(band->line[k], band->line[0], bytes);
}

int PresentScale(BITMAP *source, BITMAP *dest, int scale, int x, int y)
{
    if (!band || scale < 1 || scale > SCALE_MAX || !is_memory_bitmap(source) ||
        source->w > SCREEN_WIDTH || bitmap_color_depth(source) != 16 ||
        bitmap_color_depth(dest) != bitmap_color_depth(band) ||
        (bitmap_color_depth(band) == 32 && !LayoutIsPrepared()))
        return -1;
    const int width = source->w * scale;
    if (x < 0 || y < 0 || x + width > dest->w || y + source->h * scale > dest->h)
        return -1;
    for (int j = 0; j < source->h; j++) {
        BandFill(source->line[j], source->w, scale);
        blit(band, dest, 0, 0, x, y + j * scale, width, scale);
    }
    return 0;
}
