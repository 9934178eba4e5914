// The screen: the graphics mode, the picture the game draws into and its enlargement, and the
// image and text utilities shared by the title, menu and status lines.
#include "platform/screen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/filecheck.h"

BITMAP *drawTarget;

static ScreenMode screenMode = {GFX_AUTODETECT, SCREEN_WIDTH, SCREEN_HEIGHT, 1, 0, 0};
static int screenAskedScale = 1;   // what ScreenOpen was asked for, SCALE_AUTO included

BITMAP *ScreenTarget()
{
    return drawTarget ? drawTarget : screen;
}

// The largest whole scale whose picture fits the area, at least 1.
static int ScaleFitting(int width, int height)
{
    return std::clamp(std::min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT), 1, SCALE_MAX);
}

int ScreenModeChoose(int displayMode, int scale, int desktopWidth, int desktopHeight,
                     ScreenMode *mode)
{
    static const int drivers[] = {
        GFX_AUTODETECT,              // DISPLAY_AUTO
        GFX_AUTODETECT_WINDOWED,     // DISPLAY_WINDOW
        GFX_AUTODETECT_FULLSCREEN    // DISPLAY_FULLSCREEN
    };
    if (displayMode < DISPLAY_AUTO || displayMode > DISPLAY_FULLSCREEN)
        return -1;
    const bool full = displayMode == DISPLAY_FULLSCREEN;
    const bool measured = desktopWidth > 0 && desktopHeight > 0;
    if (scale == SCALE_AUTO && !measured)
        scale = 1;
    else if (scale == SCALE_AUTO && full)
        scale = ScaleFitting(desktopWidth, desktopHeight);
    else if (scale == SCALE_AUTO)
        scale = ScaleFitting(desktopWidth - DESKTOP_MARGIN, desktopHeight - DESKTOP_MARGIN);
    if (scale < 1 || scale > SCALE_MAX)
        return -1;
    mode->driver = drivers[displayMode];
    mode->scale = scale;
    mode->width = SCREEN_WIDTH * scale;
    mode->height = SCREEN_HEIGHT * scale;
    // An enlarged full screen keeps the desktop's own size, sparing the monitor a mode change,
    // with the picture centred on black.
    if (full && scale > 1 && measured && desktopWidth >= mode->width &&
        desktopHeight >= mode->height) {
        mode->width = desktopWidth;
        mode->height = desktopHeight;
    }
    mode->x = (mode->width - SCREEN_WIDTH * scale) / 2;
    mode->y = (mode->height - SCREEN_HEIGHT * scale) / 2;
    return 0;
}

// A window larger than the desktop still opens as asked, but the player hears why it is cut.
static void ScreenSizeWarn(const ScreenMode *mode, int desktopWidth, int desktopHeight)
{
    if (mode->driver != GFX_AUTODETECT_WINDOWED || desktopWidth <= 0 ||
        (mode->width <= desktopWidth && mode->height <= desktopHeight))
        return;
    ScreenMode fitting;
    ScreenModeChoose(DISPLAY_WINDOW, SCALE_AUTO, desktopWidth, desktopHeight, &fitting);
    fprintf(stderr, "tessarin: a %dx%d window is larger than the %dx%d desktop; --scale %d is "
                    "the largest that fits\n",
            mode->width, mode->height, desktopWidth, desktopHeight, fitting.scale);
}

int ScreenOpen(int displayMode, int scale, char *reason, size_t reasonSize)
{
    int desktopWidth = 0;
    int desktopHeight = 0;
    if (scale != 1 && get_desktop_resolution(&desktopWidth, &desktopHeight) != 0)
        desktopWidth = desktopHeight = 0;
    ScreenMode mode;
    if (ScreenModeChoose(displayMode, scale, desktopWidth, desktopHeight, &mode) != 0) {
        snprintf(reason, reasonSize, "no such display mode");
        return -1;
    }
    screenAskedScale = scale;
    ScreenSizeWarn(&mode, desktopWidth, desktopHeight);
    snprintf(reason, reasonSize, "no %dx%d 16-bit mode", mode.width, mode.height);
    if (set_gfx_mode(mode.driver, mode.width, mode.height, 0, 0) != 0)
        return -1;
    return ScreenPictureSet(&mode);
}

int ScreenRelease()
{
    if (drawTarget)
        destroy_bitmap(drawTarget);
    drawTarget = nullptr;
    return 0;
}

int ScreenPictureSet(const ScreenMode *mode)
{
    ScreenRelease();
    screenMode = *mode;
    if (mode->scale == 1)
        return 0;
    clear_bitmap(screen);   // the borders around a centred picture stay black
    drawTarget = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!drawTarget) {
        fprintf(stderr, "Couldn't create the %dx%d picture: out of memory\n", SCREEN_WIDTH,
                SCREEN_HEIGHT);
        exit(1);
    }
    clear_bitmap(drawTarget);
    return 0;
}

int ScreenWindowed()
{
    return gfx_driver ? is_windowed_mode() : 1;
}

// The screen and everything on it go with the mode; a memory picture survives it. At scale 1 the
// picture is still the screen itself, so it is copied out first; from then on the game draws into
// the copy at every scale.
static int ScreenPictureKeep()
{
    if (drawTarget)
        return 0;
    drawTarget = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!drawTarget)
        return -1;
    blit(screen, drawTarget, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    return 0;
}

static void ScreenModeTake(const ScreenMode *mode)
{
    screenMode = *mode;
    clear_bitmap(screen);
    ScreenPresent();
}

int ScreenToggle(char *reason, size_t reasonSize)
{
    if (!gfx_driver) {
        snprintf(reason, reasonSize, "no display mode to switch from");
        return 1;
    }
    const bool toFull = ScreenWindowed();
    int desktopWidth = 0;
    int desktopHeight = 0;
    if (get_desktop_resolution(&desktopWidth, &desktopHeight) != 0)
        desktopWidth = desktopHeight = 0;
    ScreenMode next;
    ScreenModeChoose(toFull ? DISPLAY_FULLSCREEN : DISPLAY_WINDOW,
                     toFull ? SCALE_AUTO : screenAskedScale, desktopWidth, desktopHeight, &next);
    if (ScreenPictureKeep() != 0) {
        snprintf(reason, reasonSize, "out of memory for the picture");
        return 1;
    }
    const ScreenMode before = screenMode;
    if (set_gfx_mode(next.driver, next.width, next.height, 0, 0) == 0) {
        ScreenModeTake(&next);
        return 0;
    }
    snprintf(reason, reasonSize, "no %dx%d %s: %s", next.width, next.height,
             toFull ? "full screen" : "window", allegro_error[0] ? allegro_error : "refused");
    if (set_gfx_mode(before.driver, before.width, before.height, 0, 0) != 0)
        return -1;
    ScreenModeTake(&before);
    return 1;
}

// The caller owns the image. A missing or unreadable file is the caller's to report.
BITMAP *ImageLoad(const char *path, int *width, int *height)
{
    if (!FileCheckImage(path))
        return nullptr;
    BITMAP *image = load_bitmap(path, nullptr);
    if (!image)
        return nullptr;
    *width = image->w;
    *height = image->h;
    return image;
}

int ImageDraw(BITMAP *image, int x, int y)
{
    if (!image)
        return -1;
    masked_blit(image, ScreenTarget(), 0, 0, x, y, image->w, image->h);
    return 0;
}

int ScreenClear()
{
    clear_bitmap(ScreenTarget());
    return 0;
}

int TextDraw(int x, int y, const char *text)
{
    // Opaque black cells, so a new text of the same length fully replaces an older one.
    BITMAP *target = ScreenTarget();
    const int depth = bitmap_color_depth(target);
    textout_ex(target, font, text, x, y, makecol_depth(depth, 255, 255, 255),
               makecol_depth(depth, 0, 0, 0));
    return 0;
}

// Each row is widened once into a buffer that stays in the cache, then copied `N` times: the
// copies are plain memcpy, about as fast as the library's own blit of the enlarged picture.
template <int N>
static void RowWiden(const uint16_t *source, uint16_t *row, int width)
{
    for (int i = 0; i < width; i++) {
        const uint16_t pixel = source[i];
        for (int k = 0; k < N; k++)
            row[i * N + k] = pixel;
    }
}

#ifdef __SSE2__
// The usual scales with SSE2, which every x86-64 has, eight pixels at a time: a quarter to a half
// of the plain loop's time. 2x: each pixel interleaved with itself.
template <>
void RowWiden<2>(const uint16_t *source, uint16_t *row, int width)
{
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(row + 2 * i),
                         _mm_unpacklo_epi16(pixels, pixels));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(row + 2 * i + 8),
                         _mm_unpackhi_epi16(pixels, pixels));
    }
    for (; i < width; i++)
        row[2 * i] = row[2 * i + 1] = source[i];
}

// Shuffles of 32-bit lanes, picking two lanes of `a` and then two of `b`.
template <int A0, int A1, int B0, int B1>
static __m128i LanesPick(__m128i a, __m128i b)
{
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b),
                                           _MM_SHUFFLE(B1, B0, A1, A0)));
}

// 3x from eight pixels p0..p7: the lanes of the pixels (p0 p1, p2 p3, ...) and of the doubled
// pixels (p0 p0, p1 p1, ...) give the 24 copies, two 16-bit halves per lane.
template <>
void RowWiden<3>(const uint16_t *source, uint16_t *row, int width)
{
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + i));
        const __m128i lo = _mm_unpacklo_epi16(v, v);   // p0p0 p1p1 p2p2 p3p3
        const __m128i hi = _mm_unpackhi_epi16(v, v);   // p4p4 p5p5 p6p6 p7p7
        // p0p0 p0p1 p1p1 p2p2
        const __m128i out0 = LanesPick<0, 1, 1, 2>(_mm_unpacklo_epi32(lo, v), lo);
        // p2p3 p3p3 p4p4 p4p5
        const __m128i out1 = LanesPick<0, 2, 0, 2>(LanesPick<1, 1, 3, 3>(v, lo),
                                                   LanesPick<0, 0, 2, 2>(hi, v));
        // p5p5 p6p6 p6p7 p7p7
        const __m128i out2 = LanesPick<1, 2, 2, 3>(hi, _mm_unpackhi_epi32(v, hi));
        __m128i *out = reinterpret_cast<__m128i *>(row + 3 * i);
        _mm_storeu_si128(out, out0);
        _mm_storeu_si128(out + 1, out1);
        _mm_storeu_si128(out + 2, out2);
    }
    for (; i < width; i++)
        row[3 * i] = row[3 * i + 1] = row[3 * i + 2] = source[i];
}

// 4x: the doubled pixels doubled again.
template <>
void RowWiden<4>(const uint16_t *source, uint16_t *row, int width)
{
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + i));
        const __m128i lo = _mm_unpacklo_epi16(v, v);
        const __m128i hi = _mm_unpackhi_epi16(v, v);
        __m128i *out = reinterpret_cast<__m128i *>(row + 4 * i);
        _mm_storeu_si128(out, _mm_unpacklo_epi32(lo, lo));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi32(lo, lo));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi32(hi, hi));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi32(hi, hi));
    }
    for (; i < width; i++)
        row[4 * i] = row[4 * i + 1] = row[4 * i + 2] = row[4 * i + 3] = source[i];
}
#endif

using RowWidener = void (*)(const uint16_t *, uint16_t *, int);
static const RowWidener rowWideners[SCALE_MAX + 1] = {
    nullptr,        // no scale 0
    RowWiden<1>,    // 1
    RowWiden<2>,    // 2
    RowWiden<3>,    // 3
    RowWiden<4>,    // 4
    RowWiden<5>,    // 5
    RowWiden<6>,    // 6
    RowWiden<7>,    // 7
    RowWiden<8>,    // 8
};

int ScreenScale(BITMAP *source, BITMAP *dest, int scale, int x, int y)
{
    static uint16_t row[SCREEN_WIDTH * SCALE_MAX];
    if (scale < 1 || scale > SCALE_MAX || !is_memory_bitmap(source) || source->w > SCREEN_WIDTH ||
        bitmap_color_depth(source) != 16 || bitmap_color_depth(dest) != 16)
        return -1;
    const int width = source->w * scale;
    if (x < 0 || y < 0 || x + width > dest->w || y + source->h * scale > dest->h)
        return -1;
    // Through the library's line access, so that a screen that tracks its changes sees them.
    acquire_bitmap(dest);
    for (int j = 0; j < source->h; j++) {
        rowWideners[scale](reinterpret_cast<const uint16_t *>(source->line[j]), row, source->w);
        for (int k = 0; k < scale; k++) {
            auto *line = reinterpret_cast<uint16_t *>(bmp_write_line(dest, y + j * scale + k));
            memcpy(line + x, row, sizeof row[0] * width);
        }
    }
    bmp_unwrite_line(dest);
    release_bitmap(dest);
    return 0;
}

int ScreenPresent()
{
    if (!drawTarget)
        return 0;
    return ScreenScale(drawTarget, screen, screenMode.scale, screenMode.x, screenMode.y);
}
