// SPDX-License-Identifier: MIT
// The backdrop behind the rooms and the two logos of the title sequence.
#include "assetgen.h"

#include <cmath>

static int P(char key) { return PaletteColour(key); }

static void Dot(Canvas &c, int x, int y, char key) { CanvasSet(c, x, y, P(key)); }

// Two colours mixed by ordered dither: level 0 is all a, 16 all b.
static void Mix(Canvas &c, int x, int y, char a, char b, int level)
{
    Dot(c, x, y, Dither(x, y, level) ? b : a);
}

// A deep cavern: haze brightening towards the middle, far rock pillars, faint motes.
// Only the four backdrop colours appear, so every tile stands out against it.
Canvas BackdropMake()
{
    Canvas c = CanvasMake(512, 320);
    const char ramp[] = "uvwx";
    for (int y = 0; y < 320; y++)
        for (int x = 0; x < 512; x++) {
            const double haze = 1.0 - std::fabs(y - 170.0) / 190.0;
            const double n = NoisePeriodic(x, y, 32, 512, 1) / 255.0 * 0.6 + NoisePeriodic(x, y, 8, 512, 2) / 255.0 * 0.25;
            const double v = haze * 1.2 + n * 0.9 - 0.35;
            const double level = v < 0 ? 0 : v > 1.99 ? 1.99 : v;
            const int k = static_cast<int>(level);
            Mix(c, x, y, ramp[k], ramp[k + 1], static_cast<int>((level - k) * 16));
        }
    // Far pillars of rock, darker than the haze, lit faintly on their left.
    Rng rng = RngMake(77);
    for (int p = 0; p < 9; p++) {
        const int cx = 20 + p * 58 + RngRange(rng, 30);
        const int width = 14 + RngRange(rng, 22);
        const bool fromTop = p % 2 == 0;
        const int length = 90 + RngRange(rng, 110);
        for (int i = 0; i < length; i++) {
            const int y = fromTop ? i : 319 - i;
            const double taper = 1.0 - static_cast<double>(i) / length;
            const int half = static_cast<int>(width * (0.35 + 0.65 * std::sqrt(taper)) / 2 +
                                              3 * std::sin(i * 0.07 + p));
            for (int x = cx - half; x <= cx + half; x++)
                Dot(c, x, y, x < cx - half + 2 ? 'w' : (NoiseHash(x / 2, y / 3, 5) % 7 == 0 ? 'v' : 'u'));
        }
    }
    // Faint motes drifting in the dark.
    for (int k = 0; k < 140; k++) {
        const int x = RngRange(rng, 512), y = RngRange(rng, 320);
        Dot(c, x, y, k % 9 == 0 ? 'P' : 'x');
    }
    return c;
}

// Letters from assets/letters.txt, each grid cell sx by sy pixels, as a mask of ink.
static int LetterMask(Canvas &mask, const char *text, int x, int y, int sx, int sy, int gap)
{
    for (const char *ch = text; *ch; ch++) {
        const Canvas *glyph = ArtFind(std::string(1, *ch));
        if (!glyph)
            return x;
        for (int j = 0; j < glyph->h; j++)
            for (int i = 0; i < glyph->w; i++)
                if (CanvasGet(*glyph, i, j) != CLEAR)
                    CanvasFill(mask, x + i * sx, y + j * sy, x + i * sx + sx - 1, y + j * sy + sy - 1, 1);
        x += glyph->w * sx + gap;
    }
    return x - gap;
}

static int LetterWidth(const char *text, int sx, int gap)
{
    Canvas scratch = CanvasMake(1, 1);
    return LetterMask(scratch, text, 0, 0, sx, 1, gap);
}

// Lettering in metal: a gradient down the letters, lit top-left edges, a dark rim and a drop shadow.
static void Lettering(Canvas &c, const char *text, int y, int sx, int sy, const char *gradient, char shadow)
{
    const int width = LetterWidth(text, sx, sx + 2);
    const int x = (c.w - width) / 2;
    Canvas mask = CanvasMake(c.w, c.h);
    LetterMask(mask, text, x, y, sx, sy, sx + 2);
    const int height = 11 * sy;
    const int stops = static_cast<int>(std::string(gradient).size());
    for (int j = 0; j < c.h; j++)
        for (int i = 0; i < c.w; i++) {
            const bool ink = CanvasGet(mask, i, j);
            if (!ink && (CanvasGet(mask, i - 3, j - 3) || CanvasGet(mask, i - 2, j - 2)))
                Dot(c, i, j, shadow);
        }
    for (int j = 0; j < c.h; j++)
        for (int i = 0; i < c.w; i++) {
            if (!CanvasGet(mask, i, j))
                continue;
            const int band = (j - y) * stops / height;
            char key = gradient[band < 0 ? 0 : band >= stops ? stops - 1 : band];
            if (!CanvasGet(mask, i, j - 1) || !CanvasGet(mask, i - 1, j))
                key = '7';
            else if (!CanvasGet(mask, i, j + 1) || !CanvasGet(mask, i + 1, j))
                key = '2';
            Dot(c, i, j, key);
        }
    Canvas rimmed = c;
    for (int j = 0; j < c.h; j++)
        for (int i = 0; i < c.w; i++)
            if (!CanvasGet(mask, i, j) &&
                (CanvasGet(mask, i - 1, j) || CanvasGet(mask, i + 1, j) || CanvasGet(mask, i, j - 1) ||
                 CanvasGet(mask, i, j + 1) || CanvasGet(mask, i - 1, j - 1) || CanvasGet(mask, i + 1, j + 1)))
                CanvasSet(rimmed, i, j, P('K'));
    c = rimmed;
}

// A hot streak behind the lettering, tapering to both ends.
static void Streak(Canvas &c, int y, int x0, int x1)
{
    for (int x = x0; x <= x1; x++) {
        const double t = static_cast<double>(x - x0) / (x1 - x0);
        const double half = 3.5 * std::sin(t * M_PI);
        for (int j = static_cast<int>(-half); j <= static_cast<int>(half); j++) {
            const double e = std::fabs(j) / (half + 0.01);
            Dot(c, x, y + j, e < 0.3 ? 'W' : e < 0.6 ? 'z' : e < 0.85 ? 'y' : 't');
        }
    }
}

Canvas LogoTessarinMake()
{
    Canvas c = CanvasMake(300, 100);
    Streak(c, 84, 4, 295);
    Lettering(c, "TESSARIN", 12, 3, 6, "FFEEDD4455", 'P');
    return c;
}

// The presenting group: a calyx of five sepals cupping a glowing bud, and the name beside it.
Canvas LogoCalyxMake()
{
    Canvas c = CanvasMake(320, 120);
    const double cx = 60, cy = 62;
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < 130; x++) {
            const double dx = x - cx, dy = y - cy;
            const double r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
            // Five sepals opening upwards; the lower half of the flower is closed into a cup.
            const double petal = std::fabs(std::cos(2.5 * (a + M_PI / 2)));
            const double reach = 18 + 32 * std::pow(petal, 0.6) * (dy < 10 ? 1.0 : 0.55);
            if (r > reach)
                continue;
            const double lit = (-dx - dy) / (reach + 1) + petal * 0.3;
            char key = r > reach - 2 ? 'g' : lit > 0.55 ? 'j' : lit > 0.1 ? 'i' : lit > -0.35 ? 'h' : 'g';
            Dot(c, x, y, key);
        }
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < 130; x++) {
            const double d = std::sqrt((x - cx) * (x - cx) + (y - cy + 8) * (y - cy + 8));
            if (d < 13)
                Dot(c, x, y, d < 4 ? 'W' : d < 8 ? 'z' : d < 11 ? 'y' : 't');
        }
    CanvasOutline(c, P('K'));
    Canvas text = CanvasMake(190, 120);
    Lettering(text, "CALYX", 38, 3, 4, "jjiihhg", 'g');
    CanvasBlit(c, text, 125, 0);
    return c;
}
