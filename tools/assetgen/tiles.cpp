// SPDX-License-Identifier: MIT
// The tile sheet: codes 1 to 92, each 32x32 at (36 * (k % 16), 36 * (k / 16)).
// Rock repeats every 32 pixels so fill tiles join any rock neighbour; steel bars share one
// 24-pixel profile centred on the tile (4..27); pipes and ducts share the centre line 15.5.
#include "assetgen.h"

#include <cmath>
#include <algorithm>
#include <functional>
#include <string>

using Mask = std::function<bool(int, int)>;

// Builds the tile sheet in memory. TileSheetMake gives each code a fresh 32x32 canvas, TileDraw
// paints it by calling the helpers of one family or several, and the result is copied to its slot
// on the sheet. Rock tiles cut a shape with RockSolid, fill it from a wrapping cell texture and
// then rim it with EdgeShade; steel tiles are put together from Bar, Frame and Plate; pipes share
// one shading function. Unpainted pixels stay clear, and later strokes cover earlier ones, so the
// order of calls within a tile matters. The noise uses fixed seeds and nothing is carried from one
// tile to the next.
static int P(char key) { return PaletteColour(key); }

// ---------------------------------------------------------------- rock texture

struct Cell {
    // Distances to the nearest and second nearest cell points. Their difference drops towards zero
    // on the border between two cells, which is how the cracks and seams are found.
    double f1, f2;
    // Position of the nearest point. It can lie below 0 or above 31 when that point belongs to a
    // wrapped neighbour, so compare it with a pixel already brought into 0..31.
    int cx, cy;
    // Hash of the nearest point, the same over the whole boulder, so it can choose one tone for
    // it.
    uint32_t id;
};

// Cellular noise over a 4x4 grid of 8-pixel cells that wraps every 32 pixels.
static Cell Worley(int x, int y, uint32_t seed, int cell = 8)
{
    // The cell size must divide 32 for the pattern to wrap, and must be above 2 because the point
    // offset is taken modulo cell - 2.
    const int cells = 32 / cell;
    Cell best{1e9, 1e9, 0, 0, 0};
    // Adding 32 before the second remainder brings negative input into range: x = -1 becomes 31
    // and falls in column 3. RockPixel relies on this when it looks at the pixel before the tile's
    // edge.
    const int gx = ((x % 32) + 32) % 32 / cell, gy = ((y % 32) + 32) % 32 / cell;
    const int px = ((x % 32) + 32) % 32, py = ((y % 32) + 32) % 32;
    for (int j = gy - 1; j <= gy + 1; j++)
        for (int i = gx - 1; i <= gx + 1; i++) {
            // The index is wrapped for the hash but not for the position. Column -1 thus has the
            // same point as column 3, placed 32 pixels to the left, and the texture runs on across
            // the tile edge.
            const int wi = (i + cells) % cells, wj = (j + cells) % cells;
            const uint32_t h = NoiseHash(wi, wj, seed);
            // For 8-pixel cells the offset is 1 to 6, so a point stays off the border of its cell.
            // The y offset takes higher bits of the same hash.
            const int fx = i * cell + 1 + static_cast<int>(h % static_cast<uint32_t>(cell - 2));
            const int fy = j * cell + 1 + static_cast<int>((h >> 8) % static_cast<uint32_t>(cell - 2));
            const double d = std::sqrt(static_cast<double>((fx - px) * (fx - px) + (fy - py) * (fy - py)));
            // Keeps the two smallest distances in one pass: a new nearest pushes the old one down
            // to second. A point exactly as near as the first becomes the second, which gives a
            // gap of 0.
            if (d < best.f1) {
                best.f2 = best.f1;
                best.f1 = d;
                best.cx = fx;
                best.cy = fy;
                best.id = h;
            } else if (d < best.f2) {
                best.f2 = d;
            }
        }
    (void)px;
    return best;
}

// True where the two nearest points are almost equally far away. The overload below that takes a
// canvas is a different thing: it draws the one large crack of tile 2.
static bool RockCrack(int x, int y) { const Cell c = Worley(x, y, 101); return c.f2 - c.f1 < 1.1; }

// Boulders lit from the top-left, dark cracks between them, a lit lip below and right of a crack.
static int RockPixel(int x, int y)
{
    static const char ramp[] = "bcdef";
    if (RockCrack(x, y))
        return P('a');
    // The crack itself was dealt with above, so this pixel lies just right of or below one and
    // catches the light. A hash picks the brighter tone when its low two bits are zero. The shaded
    // side is tested afterwards, so the lit lip wins where a pixel touches cracks on both sides.
    if (RockCrack(x - 1, y) || RockCrack(x, y - 1))
        return P((NoiseHash(x, y, 7) & 3) ? 'e' : 'f');
    if (RockCrack(x + 1, y) || RockCrack(x, y + 1))
        return P('b');
    const Cell c = Worley(x, y, 101);
    const int px = ((x % 32) + 32) % 32, py = ((y % 32) + 32) % 32;
    // Positive towards the top-left of the boulder's point, negative towards the bottom-right. The
    // added 2.0 avoids a division by zero on the point itself and softens the light near it. Three
    // pixels left and three up gives 6 / 6.24 = 0.96.
    const double lit = (-(px - c.cx) - (py - c.cy)) / (c.f1 + 2.0);
    // Base level, a tone of 0, 0.4 or 0.8 per boulder, the light, and fine noise around zero. With
    // tone 0, lit 0.96 and noise 128 the level is 1.6 + 0.86 = 2.46, so k is 2.
    const double level = 1.6 + static_cast<double>(c.id % 3) * 0.4 + lit * 0.9 +
                         (NoisePeriodic(x, y, 4, 32, 55) - 128) / 180.0;
    int k = static_cast<int>(std::floor(level));
    const double frac = level - std::floor(level);
    // Dithering is limited to levels close to the next step, so most of a tone stays flat and just
    // its border is broken up.
    if (Dither(x, y, static_cast<int>(frac * 16)) && frac > 0.7)
        k++;
    // Capped at 3, so the body of a boulder stops at 'e' and 'f' is left to the lip beside a
    // crack.
    k = k < 0 ? 0 : (k > 3 ? 3 : k);
    return P(ramp[k]);
}

// Edge profiles of open rock sides, repeating every 32 pixels so neighbours meet.
static int ProfileTop(int x) { return 4 + static_cast<int>(std::lround(1.6 * std::sin(x * M_PI / 16) + 0.8 * std::sin(x * M_PI / 8 + 1.0))); }
// The four profiles add a wave of 32 pixels to one of 16, so they return to the same value at the
// next tile. After rounding the depth is 2 to 6 pixels. The phases differ so that opposite sides
// are not copies of each other.
static int ProfileBottom(int x) { return 4 + static_cast<int>(std::lround(1.5 * std::sin(x * M_PI / 16 + 2.0) + 0.8 * std::sin(x * M_PI / 8 + 0.3))); }
static int ProfileLeft(int y) { return 4 + static_cast<int>(std::lround(1.5 * std::sin(y * M_PI / 16 + 0.7) + 0.8 * std::sin(y * M_PI / 8 + 2.2))); }
static int ProfileRight(int y) { return 4 + static_cast<int>(std::lround(1.5 * std::sin(y * M_PI / 16 + 2.6) + 0.8 * std::sin(y * M_PI / 8 + 1.4))); }

// Bit flags, combined with | for tiles with two open sides.
enum { OPEN_UP = 1, OPEN_DOWN = 2, OPEN_LEFT = 4, OPEN_RIGHT = 8,
       // A notch is for a tile whose two sides both continue as rock while the corner between them
       // is open.
       NOTCH_UL = 16, NOTCH_UR = 32, NOTCH_DL = 64, NOTCH_DR = 128 };

// Which pixels of a rock tile are solid, given its open sides and inner-corner notches.
static bool RockSolid(int x, int y, int open)
{
    // Marks the strips along the sides that an opening would remove. With a profile of 4, up
    // covers rows 0 to 3 and down covers rows 28 to 31.
    const bool up = y < ProfileTop(x), down = y > 31 - ProfileBottom(x);
    const bool left = x < ProfileLeft(y), right = x > 31 - ProfileRight(y);
    if ((open & OPEN_UP && up) || (open & OPEN_DOWN && down) || (open & OPEN_LEFT && left) ||
        (open & OPEN_RIGHT && right))
        return false;
    // A notch takes away only the overlap of two strips, so the sides themselves stay solid up to
    // the corner.
    if ((open & NOTCH_UL && up && left) || (open & NOTCH_UR && up && right) ||
        (open & NOTCH_DL && down && left) || (open & NOTCH_DR && down && right))
        return false;
    // Round outer corners so two open sides meet in a curve.
    const int r = 5;
    // Compares squares, so no root is needed. For the top-left the arc's centre is (9,9): pixel
    // (4,4) gives 50 against 25 and is cut, while (6,5) gives exactly 25 and stays.
    auto outside = [&](int cx, int cy) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r; };
    if ((open & OPEN_UP) && (open & OPEN_LEFT) && x < 4 + r && y < 4 + r && outside(4 + r, 4 + r))
        return false;
    if ((open & OPEN_UP) && (open & OPEN_RIGHT) && x > 27 - r && y < 4 + r && outside(27 - r, 4 + r))
        return false;
    if ((open & OPEN_DOWN) && (open & OPEN_LEFT) && x < 4 + r && y > 27 - r && outside(4 + r, 27 - r))
        return false;
    if ((open & OPEN_DOWN) && (open & OPEN_RIGHT) && x > 27 - r && y > 27 - r && outside(27 - r, 27 - r))
        return false;
    return true;
}

struct EdgeColours {
    // Palette letters by distance from open space: outline touches it, lit is the second pixel in
    // from the top or left, lit2 the third from the top, and shade the second from the bottom or
    // right.
    char outline, lit, lit2, shade;
};

// Rims a shape where it meets open space: an outline, light on the top and left, shade below
// and right. Pixels beyond the tile count as solid, so pieces continue into their neighbours.
static void EdgeShade(Canvas &c, const EdgeColours &e)
{
    // The shape is read from this copy while the colours go into c, so the result does not depend
    // on the order in which pixels are visited.
    const Canvas before = c;
    auto open = [&](int x, int y) {
        // The range test comes first, so pixels beyond the tile are never looked up and count as
        // not open.
        return x >= 0 && y >= 0 && x < c.w && y < c.h && CanvasGet(before, x, y) == CLEAR;
    };
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            if (CanvasGet(before, x, y) == CLEAR)
                continue;
            // Tested from the nearest distance outwards, so the outline wins over the light, and
            // the light wins over the shade on parts too thin for both.
            if (open(x - 1, y) || open(x + 1, y) || open(x, y - 1) || open(x, y + 1))
                CanvasSet(c, x, y, P(e.outline));
            else if (open(x, y - 2) || open(x - 2, y))
                CanvasSet(c, x, y, P(e.lit));
            else if (open(x, y - 3))
                CanvasSet(c, x, y, P(e.lit2));
            else if (open(x, y + 2) || open(x + 2, y))
                CanvasSet(c, x, y, P(e.shade));
        }
}

static const EdgeColours ROCK_EDGE = {'a', 'f', 'e', 'b'};

// Pixels the mask rejects are left as they were, which on a fresh tile means clear. EdgeShade then
// finds the open space by those clear pixels.
static void PaintMask(Canvas &c, const Mask &solid, const std::function<int(int, int)> &colour)
{
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++)
            if (solid(x, y))
                CanvasSet(c, x, y, colour(x, y));
}

static void RockTile(Canvas &c, int open)
{
    // With open = 0 the whole tile is filled, so EdgeShade finds no clear pixel and changes
    // nothing. Moss, snow and crystals are added after this function, so they do not get the
    // rock's rim.
    PaintMask(c, [open](int x, int y) { return RockSolid(x, y, open); }, RockPixel);
    EdgeShade(c, ROCK_EDGE);
}

// ---------------------------------------------------------------- small decorations

static void Dot(Canvas &c, int x, int y, char key) { CanvasSet(c, x, y, P(key)); }

// Here the centre is given in whole pixel positions, unlike the half-pixel sampling of a pipe
// bend. A disc at (16,16) with radius 2 covers 13 pixels.
static void Disc(Canvas &c, double cx, double cy, double r, char key)
{
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); y++)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); x++)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                CanvasSet(c, x, y, P(key));
}

// A ball lit from the top-left: dark rim, body, a highlight.
static void Ball(Canvas &c, double cx, double cy, double r, const char *ramp4)
{
    // A disc one pixel larger goes down first; the body then covers all but its rim.
    Disc(c, cx, cy, r + 1, 'K');
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); y++)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); x++) {
            const double dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy > r * r)
                continue;
            // Dividing by r * 1.414 scales the light to about -1..1 along the diagonal, and 0.15
            // shifts the highlight towards the middle. The centre gives 0.15 and ramp4[2], the
            // top-left rim about 1.15 and ramp4[3], the bottom-right rim about -0.85 and ramp4[0].
            const double lit = (-dx - dy) / (r * 1.414) + 0.15;
            int k = lit > 0.55 ? 3 : lit > 0.1 ? 2 : lit > -0.45 ? 1 : 0;
            CanvasSet(c, x, y, P(ramp4[k]));
        }
}

// A 2x2 stud whose top-left pixel is (x, y).
static void Rivet(Canvas &c, int x, int y)
{
    Dot(c, x, y, '6');
    Dot(c, x + 1, y, '4');
    Dot(c, x, y + 1, '4');
    Dot(c, x + 1, y + 1, '1');
}

static void Line(Canvas &c, int x0, int y0, int x1, int y1, char key)
{
    // One step per pixel along the longer axis, both ends included. Equal end points give zero
    // steps, and the tests below then draw a single dot instead of dividing by zero.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; i++) {
        const int x = steps ? x0 + (x1 - x0) * i / steps : x0;
        const int y = steps ? y0 + (y1 - y0) * i / steps : y0;
        Dot(c, x, y, key);
    }
}

// A bevelled plate: outline, lit top-left rim, shaded bottom-right rim, flat body.
static void Plate(Canvas &c, int x0, int y0, int x1, int y1, char body)
{
    // Each fill covers part of the one before. For 0..31 the '6' survives in row 1 and column 1 up
    // to 29, and the second '2' fill in row 30 and column 30; the first '2' fill shows only at the
    // two corners (30,1) and (1,30), where light meets shade.
    CanvasFill(c, x0, y0, x1, y1, P('K'));
    CanvasFill(c, x0 + 1, y0 + 1, x1 - 1, y1 - 1, P('2'));
    CanvasFill(c, x0 + 1, y0 + 1, x1 - 2, y1 - 2, P('6'));
    CanvasFill(c, x0 + 2, y0 + 2, x1 - 1, y1 - 1, P('2'));
    CanvasFill(c, x0 + 2, y0 + 2, x1 - 2, y1 - 2, P(body));
}

// A full-tile steel panel that joins its neighbours plate to plate.
static void Panel(Canvas &c, char body)
{
    // The outline lies on the tile's edge, so two panels side by side show a seam two pixels wide.
    Plate(c, 0, 0, 31, 31, body);
}

// Fill-tile details stay 3 pixels clear of the edges so every rock tile meets every other.
static void RockCrack(Canvas &c)
{
    // The seed is fixed, so the crack takes the same path on each run.
    Rng rng = RngMake(202);
    int x = 9, y = 5;
    while (y < 27) {
        Dot(c, x, y, 'K');
        Dot(c, x + 1, y, 'a');
        Dot(c, x + 2, y, 'f');
        Dot(c, x - 1, y, 'b');
        y++;
        const int turn = RngRange(rng, 5);
        // A turn of 0 steps left, 1 or 2 keeps straight on, and 3 or more steps right, so the
        // crack tends to drift right.
        x += turn == 0 ? -1 : turn >= 3 ? 1 : 0;
        // The four dots of a row span x - 1 to x + 2, so this range keeps the main crack within
        // columns 4 to 27.
        x = std::clamp(x, 5, 25);
        if (y == 15) {   // a branch off to the right
            for (int i = 1; i < 7; i++) { Dot(c, x + i, y + i / 2, 'K'); Dot(c, x + i, y + i / 2 + 1, 'f'); }
        }
    }
}

static void Pebbles(Canvas &c)
{
    static const double stones[][3] = {{9, 10, 2.6}, {15, 8, 2.0}, {21, 12, 3.0}, {11, 19, 3.2},
                                       {18, 20, 2.2}, {24, 22, 2.6}, {14, 25, 1.8}, {7, 24, 1.6}};
    // Stones are drawn in list order, so a later one overlaps an earlier one where they touch.
    for (const auto &p : stones) {
        Disc(c, p[0], p[1], p[2] + 1.0, 'a');
        Ball(c, p[0], p[1], p[2], "bdef");
    }
}

static void Vein(Canvas &c)
{
    for (int x = 4; x < 28; x++) {
        // Two waves of different length keep the seam from looking regular. The body is three rows
        // with a dark row above and below, and a glint falls on each fifth column: 7, 12, 17, 22
        // and 27.
        const int y = 15 + static_cast<int>(std::lround(5 * std::sin(x * 0.28) + 1.5 * std::sin(x * 0.9)));
        Dot(c, x, y - 1, 'a');
        Dot(c, x, y, 'f');
        Dot(c, x, y + 1, (x % 5 == 2) ? 'z' : 'f');
        Dot(c, x, y + 2, 'e');
        Dot(c, x, y + 3, 'a');
    }
}

static void Ore(Canvas &c)
{
    static const double nuggets[][3] = {{12, 12, 2.5}, {18, 15, 3.0}, {14, 20, 2.0}, {22, 21, 1.8}, {9, 18, 1.5}};
    for (const auto &p : nuggets) {
        // This disc is 0.2 wider than the rim Ball draws over it, so a few dark pixels stay
        // outside. At radius 2.5 the offset (3,2), 3.61 away, lies beyond the rim at 3.5 but
        // inside 3.7.
        Disc(c, p[0], p[1], p[2] + 1.2, 'a');
        Ball(c, p[0], p[1], p[2], "tyzW");
    }
}

// ---------------------------------------------------------------- steel frame

enum { END_NONE = 0, END_START = 1, END_FINISH = 2 };

// A 24-pixel steel bar across t = 4..27 of the tile: flanges on both sides of a recessed web.
// Light falls on the first flange (top or left). Closed ends get a rim; open ends run on.
static void Bar(Canvas &c, bool vertical, int s0, int s1, int closedEnds, bool riveted)
{
    // Read across the bar from the lit side to the shaded side by t, one letter per pixel of the
    // 24.
    static const char profile[] = "K6554123333333333335443" "2K";
    for (int s = s0; s <= s1; s++)
        for (int t = 0; t < 24; t++) {
            char key = profile[t];
            // The web alone is dithered; the flanges keep clean lines so they join up from tile to
            // tile.
            if (t >= 7 && t <= 17 && Dither(s, t, 3))
                key = '4';
            // End rims replace the profile. The second pixel in skips t = 0 and t = 23, so the
            // outline along both sides is not broken at a closed end.
            if (closedEnds & END_START && s == s0)
                key = 'K';
            else if (closedEnds & END_START && s == s0 + 1 && t > 0 && t < 23)
                key = '6';
            else if (closedEnds & END_FINISH && s == s1)
                key = 'K';
            else if (closedEnds & END_FINISH && s == s1 - 1 && t > 0 && t < 23)
                key = '2';
            // The same s and t serve both directions with the axes swapped, so the lit flange
            // faces left on a column and up on a beam.
            if (vertical)
                Dot(c, 4 + t, s, key);
            else
                Dot(c, s, 4 + t, key);
        }
    // Plain bars starting at 0 get rivets at s = 4 and 20, which stay 16 apart into the next tile.
    // The test on s & 15 drops rivets that would fall out of that rhythm when a bar starts
    // elsewhere. Stubs of four pixels are too short for the loop to run.
    for (int s = s0 + 4; s <= s1 - 4; s += riveted ? 5 : 16) {
        if (riveted) {
            if (vertical) { Rivet(c, 4 + 9, s); Rivet(c, 4 + 14, s); }
            else { Rivet(c, s, 4 + 9); Rivet(c, s, 4 + 14); }
        } else if ((s & 15) == 12 || (s & 15) == 4) {
            if (vertical) Rivet(c, 4 + 11, s); else Rivet(c, s, 4 + 11);
        }
    }
}

// Joint plate where a floor meets a column and a beam.
static void Joint(Canvas &c)
{
    Plate(c, 6, 6, 25, 25, '4');
    Rivet(c, 9, 9);
    Rivet(c, 21, 9);
    Rivet(c, 9, 21);
    Rivet(c, 21, 21);
}

// A bar running from the node to one edge: used by corners, tees and crosses.
static void Arm(Canvas &c, char side)
{
    // The node drawn by Frame fills 4 to 27, so an arm needs just the four pixels between it and
    // the tile's edge. Any other letter draws nothing.
    switch (side) {
    case 'L': Bar(c, false, 0, 3, END_NONE, false); break;
    case 'R': Bar(c, false, 28, 31, END_NONE, false); break;
    case 'U': Bar(c, true, 0, 3, END_NONE, false); break;
    case 'D': Bar(c, true, 28, 31, END_NONE, false); break;
    }
}

// The 24x24 node where bars meet, welded so the flanges run on round every corner: a side
// without a bar is rimmed by a flange, and two bars meeting at a corner join their inner flanges.
static void Frame(Canvas &c, const char *arms)
{
    const std::string has(arms);
    const bool left = has.find('L') != std::string::npos, right = has.find('R') != std::string::npos;
    const bool up = has.find('U') != std::string::npos, down = has.find('D') != std::string::npos;
    static const char litRim[] = "K6554", darkRim[] = "K2344";
    for (const char *a = arms; *a; a++)
        Arm(c, *a);
    for (int v = 0; v < 24; v++)
        for (int u = 0; u < 24; u++) {
            // Distances from this pixel to the four edges of the node, 0 on the edge itself.
            const int dl = u, dr = 23 - u, dt = v, db = 23 - v;
            // The nearest edge wins, which mitres the flanges along the diagonal where two meet.
            // An equal distance does not replace the earlier one, so on the diagonal the order of
            // the calls below decides: top, left, bottom, right.
            int best = 99;
            char key = Dither(u, v, 3) ? '4' : '3';
            auto rim = [&](int d, bool lit) {
                // Distances 0 to 4 run through the flange from the outline inwards. Distance 5 is
                // a single line where the flange meets the web, dark beside a lit flange and light
                // beside a shaded one.
                if (d < 5 && d < best) { best = d; key = (lit ? litRim : darkRim)[d]; }
                else if (d == 5 && d < best) { best = d; key = lit ? '1' : '5'; }
            };
            if (!up) rim(dt, true);
            if (!left) rim(dl, true);
            if (!down) rim(db, false);
            if (!right) rim(dr, false);
            // Inner corners between two bars: the flange turns the corner.
            if (up && left && dt < 6 && dl < 6) rim(std::max(dt, dl), false);
            // Using the larger of the two distances makes square rings around the corner, so the
            // flange of one bar turns into that of the other. For example dt = 2 and dr = 4 give
            // ring 4.
            if (up && right && dt < 6 && dr < 6) rim(std::max(dt, dr), false);
            if (down && left && db < 6 && dl < 6) rim(std::max(db, dl), true);
            if (down && right && db < 6 && dr < 6) rim(std::max(db, dr), true);
            Dot(c, 4 + u, 4 + v, key);
        }
    // A bolted boss in the middle of the web.
    Plate(c, 11, 11, 20, 20, '4');
    Rivet(c, 15, 15);
}

// A triangular gusset welded into the inside angle of a corner whose bars go down and right.
static void Brace(Canvas &c)
{
    for (int v = 0; v < 24; v++)
        for (int u = 0; u < 24; u++) {
            // The slanted edge is where u + v = 26, and u and v stop at 17, so the gusset is a
            // triangle with corners (9,17), (17,9) and (17,17) in node coordinates. Call it after
            // Frame, since it covers part of the boss.
            const int d = u + v;
            if (d < 26 || u > 17 || v > 17)
                continue;
            Dot(c, 4 + u, 4 + v, d == 26 ? 'K' : d == 27 ? '6' : u == 17 || v == 17 ? '2' : '5');
        }
    Rivet(c, 18, 18);
}

// ---------------------------------------------------------------- floors and ceilings

// A floor: tread plate on top (the walking surface), the beam body below it.
static void Floor(Canvas &c, int x0, int x1, int closedEnds, char tread, int treadEnd = 31)
{
    // The beam goes down first across rows 4 to 27; the tread then covers rows 0 to 4, so the
    // walking surface lies on the tile's top edge.
    Bar(c, false, x0, x1, closedEnds, false);
    // A tread shorter than the beam gets a closed end of its own while the beam runs on
    // underneath. Tile 24 uses this: the tread stops at 27 and the beam reaches 31.
    if (treadEnd < x1) {
        x1 = treadEnd;
        closedEnds |= END_FINISH;
    }
    for (int x = x0; x <= x1; x++)
        for (int y = 0; y < 5; y++) {
            // Two outline and highlight rows are common to both kinds. Below them 'g' gives a
            // grate with a dark gap at each fourth column, and any other letter gives plate with
            // diagonal marks. Both patterns repeat every 4 pixels, so they join at the tile edge.
            char key = y == 0 ? 'K' : y == 1 ? '7' : (tread == 'g' ? ((x & 3) == 0 ? 'K' : '5')
                                                                   : (((x + y) % 4 == 0) ? '6' : '5'));
            if (tread == 'g' && y >= 2 && (x & 3) != 0)
                key = y == 2 ? '5' : '3';
            // End rims come last so that they override the tread pattern; row 0 keeps its outline.
            if (closedEnds & END_START && x == x0) key = 'K';
            if (closedEnds & END_START && x == x0 + 1 && y > 0) key = '6';
            if (closedEnds & END_FINISH && x == x1) key = 'K';
            if (closedEnds & END_FINISH && x == x1 - 1 && y > 0) key = '2';
            Dot(c, x, y, key);
        }
}

// Ceiling slab: dark plating with seams; its face is the bottom edge.
static void Ceiling(Canvas &c)
{
    // The slab stops at row 27, which leaves four clear rows where the fittings of tiles 7 to 9
    // can hang below its face.
    for (int y = 0; y < 28; y++)
        for (int x = 0; x < 32; x++) {
            char key = y < 22 ? ((NoisePeriodic(x, y, 4, 32, 9) > 150) ? '3' : '2') : y < 24 ? '4' : y < 26 ? '3' : y == 26 ? '1' : 'K';
            // Each seam is a dark line with a lit line right of it or below it. The lit test runs
            // second, so it wins where the two seams cross.
            if (y < 22 && (x == 15 || y == 10)) key = '1';
            if (y < 22 && (x == 16 || y == 11)) key = '4';
            Dot(c, x, y, key);
        }
    Rivet(c, 4, 4);
    Rivet(c, 26, 4);
    Rivet(c, 4, 16);
    Rivet(c, 26, 16);
}

// ---------------------------------------------------------------- pipes and ducts

// Cylindrical shading of a pipe of radius 6 lit from the top-left and a little from the front.
// o runs across the pipe from -6 to +6 along the unit direction (nx, ny). The light is taken
// relative to the brightest line of the cross-section, so a pipe running across the light is
// lit on one side and one running along it (a diagonal bend) gets a bright spine: every bend
// stays round and meets its straight neighbours with the same profile.
static char PipeShade(double o, double nx, double ny)
{
    if (std::fabs(o) > 5.5) return 'K';
    // m tells how far the direction across the pipe points along the light. The front part of 1.5
    // keeps the divisor below from reaching zero, even where m is 0.
    const double s = std::clamp(o / 6.0, -1.0, 1.0), m = nx + ny, front = 1.5;
    // The divisor is the largest value the sum can take, so lit peaks at 1. On a straight pipe (m
    // = 1) o = -3.5 gives about 1.0 and 'j', o = 0.5 about 0.78 and 'i', and o = 4.5 about 0.13
    // and 'g'.
    const double lit = (-s * m + front * std::sqrt(1.0 - s * s)) / std::sqrt(m * m + front * front);
    if (lit > 0.93) return 'j';
    if (lit > 0.7) return 'i';
    if (lit > 0.3) return 'h';
    return 'g';
}

static void PipeStraight(Canvas &c, bool vertical)
{
    for (int s = 0; s < 32; s++)
        for (int t = 9; t <= 22; t++) {
            // The centre line lies between pixels 15 and 16. The outermost t values, 9 and 22, are
            // 6.5 away and get skipped, so the pipe fills 10 to 21.
            const double o = t - 15.5;
            char key = vertical ? PipeShade(o, 1, 0) : PipeShade(o, 0, 1);
            if (std::fabs(o) > 6.0) continue;
            // The rings at both ends are halves of two pixels, which join with those of the next
            // tile into a ring as wide as the middle one.
            if (s < 2 || s > 29 || (s >= 14 && s <= 17)) {   // flange rings
                key = std::fabs(o) > 5.5 ? 'K' : (s == 0 || s == 14 ? '6' : s == 31 || s == 17 ? '2' : '4');
            }
            if (vertical) Dot(c, t, s, key); else Dot(c, s, t, key);
        }
    // Two lines that stick out beyond the pipe, from 8 to 23, make the middle ring into a raised
    // collar.
    for (int s : {14, 17})
        for (int t = 8; t <= 23; t++) {
            const char key = (t == 8 || t == 23) ? 'K' : (s == 14 ? '5' : '2');
            if (vertical) Dot(c, t, s, key); else Dot(c, s, t, key);
        }
}

// A quarter bend about one tile corner (cx, cy) at radius 16.
static void PipeElbow(Canvas &c, int cx, int cy)
{
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Offset from the arc of radius 16, which meets two tile edges at their middle and so
            // lines up with the straight pipes. Pixel centres are never on the corner itself, so d
            // is not zero in the division below.
            const double o = d - 16.0;
            if (std::fabs(o) > 6.0) continue;
            // The direction points away from the bend's corner. When that is opposite to a
            // straight pipe's direction, o changes sign as well, so the light still falls on the
            // same side.
            Dot(c, x, y, PipeShade(o, dx / d, dy / d));
        }
}

// Must come after both straight pipes, because the plate hides their crossing and the middle
// collars.
static void PipeHub(Canvas &c)
{
    Plate(c, 8, 8, 23, 23, 'h');
    CanvasFill(c, 10, 10, 11, 11, P('j'));
    Rivet(c, 10, 20);
    Rivet(c, 20, 10);
    Rivet(c, 20, 20);
}

static void Duct(Canvas &c, bool vertical)
{
    static const char cables[] = "syE";
    for (int s = 0; s < 32; s++)
        for (int t = 8; t <= 23; t++) {
            char key = t == 8 || t == 23 ? 'K' : t == 9 ? '5' : t == 22 ? '1' : t < 12 || t > 19 ? '3' : 'K';
            if (t >= 12 && t <= 19) {
                // Columns 12 to 19 hold three cables of two pixels with a one-pixel gap: 12-13,
                // 15-16 and 18-19. The first column takes the cable's colour and the second a
                // darker one, which the two lines below change for cables 1 and 2.
                const int cable = (t - 12) / 3;
                if ((t - 12) % 3 != 2 && cable < 3)
                    key = (t - 12) % 3 == 0 ? cables[cable] : 'r';
                if (cable == 1 && (t - 12) % 3 == 1) key = 't';
                if (cable == 2 && (t - 12) % 3 == 1) key = 'D';
            }
            // Clamps cross the cables every 8 pixels in two alternating tones. The pattern repeats
            // every 16, so ducts join from tile to tile.
            if ((s % 8 == 0) && t >= 9 && t <= 22) key = s % 16 == 0 ? '4' : '2';
            if (vertical) Dot(c, t, s, key); else Dot(c, s, t, key);
        }
}

// ---------------------------------------------------------------- tiles

// A faceted prism growing up (dir -1) or down (dir +1) from base, lit on its left face.
static void Crystal(Canvas &c, int x, int base, int height, int dir, const char *ramp)
{
    for (int i = 0; i < height; i++) {
        const int y = base + dir * i;
        const int tip = height - 1 - i;
        // The prism keeps its full width until the last three rows and then narrows. With height
        // 9, rows 0 to 5 have half = 3, followed by 2, 1 and 0; one outline pixel beyond that
        // closes the point.
        const int half = std::min(3, tip);
        for (int dx = -half - 1; dx <= half + 1; dx++) {
            // The column just left of the middle is the bright ridge between the facets, and the
            // right side is darkest.
            char key = dx < -1 ? ramp[2] : dx == -1 ? ramp[3] : dx <= 1 ? ramp[2] : ramp[1];
            if (dx == -half - 1 || dx == half + 1) key = 'K';
            Dot(c, x + dx, y, key);
        }
    }
    Dot(c, x, base + dir * height, 'K');
}

static void Moss(Canvas &c)
{
    for (int x = 0; x < 32; x++) {
        // Uses the same profile as RockTile with OPEN_UP, so the moss lies exactly on the rock's
        // surface. A different opening would leave it floating or buried.
        const int top = ProfileTop(x);
        // Two to four pixels deep, with a strand three longer in each column where x % 7 is 3.
        const int depth = 2 + static_cast<int>(NoiseHash(x, 0, 77) % 3) + ((x % 7 == 3) ? 3 : 0);
        for (int y = top; y < top + depth; y++)
            Dot(c, x, y, y == top ? 'j' : (y == top + depth - 1 ? 'g' : 'i'));
        // About a third of the columns get a tuft above the surface. The profile is at least 2, so
        // top - 2 stays within the tile. The second argument of the hash gives each decision its
        // own value for the same column.
        if (NoiseHash(x, 1, 78) % 3 == 0) {
            Dot(c, x, top - 1, 'i');
            if (NoiseHash(x, 2, 78) % 2) Dot(c, x, top - 2, 'h');
        }
    }
}

static void Spikes(Canvas &c, bool down)
{
    // Stalactites hang from rock reaching y = 12; stalagmites mirror them from y = 19.
    const int xs[] = {5, 14, 24};
    // The longest spike covers 18 rows: 12 to 29 when hanging, 19 up to 2 when standing.
    const int lengths[] = {13, 18, 10};
    for (int k = 0; k < 3; k++)
        for (int i = 0; i < lengths[k]; i++) {
            // Integer division narrows the spike in steps. At length 13 the half-width is 4 at the
            // root and 1 at i = 12, where the whole row is painted as outline to close the tip.
            const int half = 4 - i * 4 / lengths[k];
            for (int dx = -half; dx <= half; dx++) {
                const int y = down ? 12 + i : 19 - i;
                char key = dx < -half / 2 ? 'e' : dx <= half / 2 ? 'd' : 'c';
                if (dx == -half || dx == half || i == lengths[k] - 1) key = 'a';
                Dot(c, xs[k] + dx, y, key);
            }
        }
}

static void Bricks(Canvas &c, bool cracked, bool coping)
{
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            // Bricks are 16 by 8 pixels, mortar included, and odd rows are shifted by half a
            // brick.
            const int row = y / 8, off = (row & 1) ? 8 : 0;
            const int bx = (x + off) % 16, by = y % 8;
            // The first match wins: mortar, then the lit edge, then the shaded edge. A brick that
            // passes a hash on its column and row gets a dithered face, so whole bricks differ
            // rather than single pixels.
            char key = 'd';
            if (by == 7 || bx == 15) key = 'a';
            else if (by == 0 || bx == 0) key = 'e';
            else if (by == 6 || bx == 14) key = 'c';
            else if (NoiseHash((x + off) / 16, row, 31) % 3 == 0) key = Dither(x, y, 6) ? 'c' : 'd';
            Dot(c, x, y, key);
        }
    if (cracked) {
        const int xs[] = {9, 11, 10, 13, 15, 14, 17, 20, 21, 23};
        for (int i = 0; i < 10; i++) {
            // Each step paints two rows and moves down by two, so the crack has no gap from row 6
            // to row 25. The lighter pixel beside it gives it depth.
            Dot(c, xs[i], 6 + i * 2, 'a');
            Dot(c, xs[i], 7 + i * 2, 'a');
            Dot(c, xs[i] + 1, 7 + i * 2, 'e');
        }
    }
    if (coping) {
        // The slab is filled first and its lines are laid over it, which leaves the body colour in
        // rows 3 and 4. Joints fall at x = 15 and 31, so they keep the 16-pixel rhythm of the
        // bricks.
        CanvasFill(c, 0, 0, 31, 6, P('5'));
        CanvasFill(c, 0, 0, 31, 0, P('K'));
        CanvasFill(c, 0, 1, 31, 1, P('7'));
        CanvasFill(c, 0, 2, 31, 2, P('6'));
        CanvasFill(c, 0, 5, 31, 5, P('3'));
        CanvasFill(c, 0, 6, 31, 7, P('K'));
        for (int x = 0; x < 32; x += 16) Dot(c, x + 15, 3, '3'), Dot(c, x + 15, 4, '3');
    }
}

static void Stone(Canvas &c)
{
    Plate(c, 0, 0, 31, 31, 'Q');
    // The row number is part of the seed, so rows do not depend on each other and the flecks read
    // as horizontal grain. The loop stays clear of the plate's rim.
    for (int y = 2; y < 30; y++)
        for (int x = 2; x < 30; x++)
            if (NoisePeriodic(x, y, 4, 32, 300 + static_cast<uint32_t>(y)) > 200) Dot(c, x, y, 'R');
}

static void Ice(Canvas &c, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            // Slanted bands, bent a little by the noise, with a highlight at the start of each.
            const int n = (x * 2 + y * 3 + NoisePeriodic(x, y, 8, 32, 401) / 24) % 24;
            char key = n < 2 ? 'F' : n < 4 ? '7' : n < 14 ? 'E' : 'D';
            // A bright diagonal two pixels wide. Masking with 31 also works for negative
            // differences, so the line carries on into the next tile: x = 0, y = 29 gives -29 & 31
            // = 3.
            if (((x - y) & 31) == 3 || ((x - y) & 31) == 4) key = '7';
            Dot(c, x, y, key);
        }
}

// Dark basalt crust split by thin seams. Heat varies in patches: some seams glow white-hot to a
// red halo, some smoulder, some have cooled to plain cracks, so a lava wall reads as solid rock
// with fire in it rather than as a sheet of flame.
static int LavaPixel(int x, int y, bool glow)
{
    const Cell cell = Worley(x, y, 501);
    const double gap = cell.f2 - cell.f1;
    const int heat = NoisePeriodic(x, y, 8, 32, 503);
    // Heat chooses the palette and the gap chooses the place in it. At a gap of 1.0, heat 140
    // gives 't' and heat 100 gives 'r', while heat 80 gives plain crust. A wider gap than the last
    // band falls through to the crust below.
    if (glow && heat > 95) {
        if (gap < 0.45) return P(heat > 135 ? 'z' : 't');
        if (gap < 0.8) return P(heat > 135 ? 'y' : 's');
        if (gap < 1.2) return P(heat > 135 ? 't' : 'r');
        if (gap < 1.6) return P(heat > 135 ? 's' : 'b');
        if (gap < 2.1 && heat > 135) return P('r');
    } else if (gap < 0.8) {
        return P('a');
    }
    const int n = NoisePeriodic(x, y, 4, 32, 502);
    // Lights each plate of crust from the top-left as RockPixel does, with the pixel wrapped into
    // 0..31 first because cell.cx and cell.cy are relative to that.
    const double lit = (-(((x % 32) + 32) % 32 - cell.cx) - ((((y % 32) + 32) % 32) - cell.cy)) / (cell.f1 + 2);
    return P(lit + n / 400.0 > 0.7 ? 'c' : lit > -0.3 ? 'b' : 'a');
}

static void Obsidian(Canvas &c)
{
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            const Cell cell = Worley(x, y, 601);
            const double gap = cell.f2 - cell.f1;
            const int px = ((x % 32) + 32) % 32, py = ((y % 32) + 32) % 32;
            // The same cell lighting, with a smaller term added to the distance than in the rock,
            // so facets change tone more sharply around their point.
            const double lit = (-(px - cell.cx) - (py - cell.cy)) / (cell.f1 + 1.5);
            char key = gap < 1.0 ? 'K' : lit > 0.9 ? 'R' : lit > 0.35 ? 'Q' : lit > -0.4 ? 'P' : 'O';
            Dot(c, x, y, key);
        }
}

static void Tendrils(Canvas &c, bool full)
{
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            // Both the wave and its sway repeat every 16 pixels, so the strands meet at the tile
            // edges. b is the same pattern turned on its side, and the larger of the two makes the
            // strands seem to cross over each other.
            const double a = std::sin((x + 2.0 * std::sin(y * M_PI / 8)) * M_PI / 8);
            const double b = std::sin((y + 2.0 * std::sin(x * M_PI / 8)) * M_PI / 8 + 1.0);
            const double v = full ? std::max(a, b) : a;
            if (!full && v < 0.55) continue;
            char key = v > 0.96 ? 'S' : v > 0.78 ? 'R' : v > 0.45 ? 'Q' : v > 0.05 ? 'P' : 'g';
            Dot(c, x, y, key);
        }
}

static void Vines(Canvas &c)
{
    const int xs[] = {3, 10, 17, 23, 28};
    const int lens[] = {26, 31, 20, 30, 16};
    for (int k = 0; k < 5; k++)
        for (int y = 0; y < lens[k]; y++) {
            // The strand sways by up to two pixels, and adding k shifts the phase so that the five
            // strands do not move together.
            const int x = xs[k] + static_cast<int>(std::lround(1.5 * std::sin(y * 0.35 + k)));
            Dot(c, x - 1, y, 'K');
            Dot(c, x, y, 'i');
            Dot(c, x + 1, y, 'h');
            Dot(c, x + 2, y, 'K');
            // A pair of leaves grows at rows 4, 11, 18 and 25, as far as the strand reaches; the
            // left leaf hangs one row lower than the right.
            if (y % 7 == 4) {
                Dot(c, x - 2, y, 'h'); Dot(c, x - 3, y + 1, 'i'); Dot(c, x - 2, y + 1, 'K');
                Dot(c, x + 3, y - 1, 'h'); Dot(c, x + 4, y, 'i'); Dot(c, x + 3, y, 'K');
            }
            if (y == lens[k] - 1) { Ball(c, x + 0.5, y + 1, 1.6, "PQRS"); }
        }
    // Painted last so that this strip covers the tops of the strands.
    CanvasFill(c, 0, 0, 31, 1, P('g'));
    CanvasFill(c, 0, 2, 31, 2, P('K'));
}

static void Pod(Canvas &c)
{
    Tendrils(c, true);
    Ball(c, 16, 15, 11, "PQRS");
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            const double dx = x - 16, dy = y - 15, d = std::sqrt(dx * dx + dy * dy);
            // Less than one pixel from x = 16 leaves a single column, so this is a slit down the
            // middle that stops short of the ball's rim.
            if (d < 10 && std::fabs(dx) < 1.0) Dot(c, x, y, 'P');
        }
    Disc(c, 12, 11, 2, 'j');
    Dot(c, 11, 10, '7');
    Disc(c, 20, 19, 1.5, 'i');
}

static void Fan(Canvas &c)
{
    Panel(c, '3');
    Disc(c, 16, 16, 12, 'K');
    Disc(c, 16, 16, 11, '1');
    for (int y = 4; y < 28; y++)
        for (int x = 4; x < 28; x++) {
            const double dx = x - 15.5, dy = y - 15.5, d = std::sqrt(dx * dx + dy * dy);
            if (d > 10.5 || d < 3) continue;
            // Adding a little angle per pixel of radius curves the blades.
            const double a = std::atan2(dy, dx) + d * 0.12;
            // Adding full turns keeps the angle positive, because fmod would keep a negative sign.
            // The remainder of a quarter turn gives four blades, each covering 0.8 of 1.57 radians
            // with a bright leading strip of 0.25.
            const double blade = std::fmod(a + 8 * M_PI, M_PI / 2);
            if (blade < 0.8) Dot(c, x, y, blade < 0.25 ? '6' : '4');
        }
    Ball(c, 15.5, 15.5, 2.5, "2456");
}

static void Lights(Canvas &c)
{
    Panel(c, '3');
    static const char leds[] = "iytEsiEyitsE";
    for (int k = 0; k < 12; k++) {
        // Twelve lamps in three rows of four, at x = 6, 12, 18, 24 and y = 6, 13, 20; leds needs a
        // letter for each.
        const int x = 6 + (k % 4) * 6, y = 6 + (k / 4) * 7;
        CanvasFill(c, x - 1, y - 1, x + 2, y + 2, P('K'));
        CanvasFill(c, x, y, x + 1, y + 1, P(leds[k]));
        Dot(c, x, y, (k % 3) ? '7' : 'z');
    }
    CanvasFill(c, 5, 25, 26, 26, P('1'));
}

static void Screen(Canvas &c)
{
    Panel(c, '3');
    CanvasFill(c, 5, 5, 26, 22, P('K'));
    CanvasFill(c, 6, 6, 25, 21, P('g'));
    for (int x = 6; x <= 25; x++) {
        if (x % 4 == 0) for (int y = 6; y <= 21; y++) Dot(c, x, y, 'h');
        Dot(c, x, 13 + static_cast<int>(std::lround(4 * std::sin(x * 0.6))), 'j');
    }
    // Darkens alternate rows, but just where the plain background is still showing, so the grid
    // and the trace keep their colour. It has to run after both are drawn.
    for (int y = 6; y <= 21; y += 2) for (int x = 6; x <= 25; x++) if (CanvasGet(c, x, y) == P('g')) Dot(c, x, y, 'K');
    Dot(c, 7, 25, 's'); Dot(c, 10, 25, 'i'); Dot(c, 13, 25, 'y');
}

static void Grille(Canvas &c)
{
    Panel(c, '3');
    // Each louvre repeats every four rows: two dark, one lit lip, one row of panel left between.
    for (int y = 5; y < 27; y += 4) {
        CanvasFill(c, 5, y, 26, y + 1, P('K'));
        CanvasFill(c, 5, y + 2, 26, y + 2, P('5'));
    }
}

static void Hazard(Canvas &c)
{
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++)
            Dot(c, x, y, ((x + y) & 15) < 8 ? 'Y' : 'K');
    for (int i = 0; i < 32; i++) {
        Dot(c, i, 0, 'K'); Dot(c, i, 31, 'K'); Dot(c, 0, i, 'K'); Dot(c, 31, i, 'K');
        Dot(c, i, 1, '6'); Dot(c, 1, i, '6'); Dot(c, i, 30, '2'); Dot(c, 30, i, '2');
    }
}

static void Crate(Canvas &c, bool marked)
{
    Plate(c, 0, 0, 31, 31, 'd');
    Plate(c, 4, 4, 27, 27, 'c');
    if (marked) {
        Disc(c, 16, 16, 7, 'K');
        Disc(c, 16, 16, 6, 'Y');
        Disc(c, 16, 16, 2, 'K');
        for (int k = 0; k < 3; k++) {
            // Three spots a third of a turn apart, the first pointing straight up.
            const double a = k * 2 * M_PI / 3 - M_PI / 2;
            Disc(c, 16 + 4.2 * std::cos(a), 16 + 4.2 * std::sin(a), 1.4, 'K');
        }
    } else {
        for (int i = 5; i <= 26; i++) {
            Dot(c, i, i, 'e'); Dot(c, i + 1, i, 'b');
            Dot(c, 31 - i, i, 'e'); Dot(c, 32 - i, i, 'b');
        }
    }
    Rivet(c, 2, 2); Rivet(c, 28, 2); Rivet(c, 2, 28); Rivet(c, 28, 28);
}

static void Lattice(Canvas &c, bool vertical)
{
    // The truss is drawn lying down on a scratch canvas, so there is one set of coordinates for
    // both directions.
    Canvas h = CanvasMake(32, 32);
    for (int x = 0; x < 32; x++) {
        for (int y = 4; y <= 8; y++) Dot(h, x, y, y == 4 ? 'K' : y == 5 ? '6' : y == 8 ? 'K' : '4');
        for (int y = 23; y <= 27; y++) Dot(h, x, y, y == 23 ? 'K' : y == 24 ? '5' : y == 27 ? 'K' : '3');
    }
    for (int i = 0; i < 14; i++) {
        // Two crossed pairs of struts per tile, 16 pixels apart, fill rows 9 to 22 between the two
        // chords.
        for (int base : {0, 16}) {
            const int x = base + i, y = 9 + i;
            Dot(h, x - 1, y, 'K'); Dot(h, x, y, '5'); Dot(h, x + 1, y, '3'); Dot(h, x + 2, y, 'K');
            const int x2 = base + 15 - i;
            Dot(h, x2 - 1, y, 'K'); Dot(h, x2, y, '5'); Dot(h, x2 + 1, y, '3'); Dot(h, x2 + 2, y, 'K');
        }
    }
    // Swapping x and y turns the truss upright. Clear pixels are copied too, so this replaces
    // whatever was in c.
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++)
            CanvasSet(c, x, y, vertical ? CanvasGet(h, y, x) : CanvasGet(h, x, y));
}

static void Grating(Canvas &c)
{
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            // Eight-pixel meshes: two pixels of bar, one of shadow, and the dark opening. Four of
            // them fit the tile, so gratings join.
            const int gx = x % 8, gy = y % 8;
            char key = (gx < 2 || gy < 2) ? ((gx == 0 || gy == 0) ? '5' : '3') : (gx == 2 || gy == 2) ? 'K' : '1';
            Dot(c, x, y, key);
        }
}

static void WallLamp(Canvas &c)
{
    Panel(c, '3');
    Ball(c, 15.5, 15.5, 8, "tyzW");
    Disc(c, 13, 13, 2, 'W');
    // The guard bars go on after the lamp so that they pass in front of it, at x = 8, 12, 16, 20
    // and 24.
    for (int k = -8; k <= 8; k += 4) {
        Line(c, 16 + k, 6, 16 + k, 25, 'K');
    }
    Line(c, 6, 15, 25, 15, 'K');
}

static void Window(Canvas &c)
{
    Plate(c, 0, 0, 31, 31, '4');
    CanvasFill(c, 5, 5, 26, 26, P('K'));
    for (int y = 6; y <= 25; y++)
        for (int x = 6; x <= 25; x++) {
            const int d = x + y;
            char key = y < 12 ? 'D' : y < 20 ? 'C' : 'w';
            // Pixels with equal x + y lie on a diagonal, so these two tests draw reflections
            // across the glass: one three pixels wide at sums 15 to 17 and one at 21.
            if (d > 14 && d < 18) key = 'F';
            if (d > 20 && d < 22) key = 'E';
            Dot(c, x, y, key);
        }
    Rivet(c, 2, 2); Rivet(c, 28, 2); Rivet(c, 2, 28); Rivet(c, 28, 28);
    Rivet(c, 15, 2); Rivet(c, 15, 28); Rivet(c, 2, 15); Rivet(c, 28, 15);
}

// One function per tile code; codes 0 and 93 up stay clear.
static void TileDraw(Canvas &c, int code)
{
    // Most composite tiles lay down a base first and put the details over it, so the calls inside
    // a case should not be reordered.
    switch (code) {
    case 1: RockTile(c, 0); break;
    case 2: RockTile(c, 0); RockCrack(c); break;
    case 3: RockTile(c, 0); Pebbles(c); break;
    case 4: RockTile(c, 0); Vein(c); break;
    case 5: RockTile(c, 0); Ore(c); break;
    case 6: Bar(c, true, 0, 31, END_NONE, false); break;
    case 7:
        Ceiling(c);
        // The fitting covers part of the ceiling's face and hangs into the clear rows below it.
        Plate(c, 10, 24, 21, 29, '4');
        CanvasFill(c, 12, 29, 19, 31, P('K'));
        CanvasFill(c, 13, 29, 18, 30, P('z'));
        CanvasFill(c, 14, 29, 15, 29, P('W'));
        break;
    case 8:
        Ceiling(c);
        Plate(c, 6, 23, 25, 30, '2');
        for (int x = 8; x <= 23; x += 3) CanvasFill(c, x, 25, x + 1, 28, P('K'));
        for (int x = 8; x <= 23; x += 3) Dot(c, x, 28, 'D');
        break;
    case 9:
        Ceiling(c);
        for (int x = 0; x < 32; x++)
            for (int y = 23; y <= 30; y++) Dot(c, x, y, y == 23 || y == 30 ? 'K' : y == 24 ? 'j' : y < 27 ? 'i' : y < 29 ? 'h' : 'g');
        // Clamps every 16 pixels keep an even spacing along a row of these tiles.
        for (int x = 0; x < 32; x += 16) CanvasFill(c, x + 6, 22, x + 8, 31, P('K')), CanvasFill(c, x + 7, 23, x + 7, 30, P('5'));
        break;
    case 10: Frame(c, "DR"); Brace(c); break;
    case 11: Bar(c, false, 0, 31, END_NONE, false); break;
    // The bar ends at 27 and the plate then covers that end, so the closing rim is hidden under
    // it.
    case 12: Bar(c, false, 0, 27, END_FINISH, false); Plate(c, 24, 2, 29, 29, '4'); Rivet(c, 26, 6); Rivet(c, 26, 24); break;
    case 13: Frame(c, "DR"); break;
    case 14: Frame(c, "DL"); break;
    case 15: Frame(c, "UR"); break;
    case 16: Frame(c, "UL"); break;
    // Starts two pixels in, so columns 0 and 1 stay clear beyond the closed end. Tile 21 mirrors
    // this by stopping at 29.
    case 17: Floor(c, 2, 31, END_START, 'p'); break;
    case 18: Floor(c, 0, 31, END_NONE, 'p'); break;
    case 19: Floor(c, 0, 31, END_NONE, 'g'); break;
    case 20:
        Floor(c, 0, 31, END_NONE, 'p');
        Plate(c, 9, 0, 22, 14, '5');
        CanvasFill(c, 12, 0, 19, 5, P('K'));
        CanvasFill(c, 13, 0, 18, 3, P('C'));
        CanvasFill(c, 14, 0, 17, 1, P('E'));
        Dot(c, 15, 0, 'F');
        Rivet(c, 11, 10); Rivet(c, 19, 10);
        break;
    case 21: Floor(c, 0, 29, END_FINISH, 'p'); break;
    // The column is drawn first and the floor over it, so the support comes out from under the
    // beam.
    case 22: Bar(c, true, 20, 31, END_NONE, false); Floor(c, 2, 31, END_START, 'p'); break;
    case 23:
        Floor(c, 0, 31, END_NONE, 'p');
        CanvasFill(c, 10, 9, 21, 20, P('K'));
        CanvasFill(c, 11, 10, 20, 19, P('y'));
        CanvasFill(c, 12, 11, 19, 18, P('z'));
        CanvasFill(c, 12, 11, 14, 12, P('W'));
        Line(c, 10, 14, 21, 14, 'K'); Line(c, 15, 9, 15, 20, 'K');
        break;
    // The joint plate goes on last, over the beam.
    case 24: Floor(c, 0, 31, END_NONE, 'p', 27); Joint(c); break;
    case 25: Bar(c, true, 4, 31, END_NONE, false); Plate(c, 2, 2, 29, 8, '4'); Rivet(c, 6, 4); Rivet(c, 24, 4); break;
    case 26: Bar(c, true, 0, 27, END_NONE, false); Plate(c, 1, 24, 30, 31, '4'); Rivet(c, 5, 27); Rivet(c, 25, 27); break;
    case 27: Bar(c, true, 0, 31, END_NONE, true); break;
    case 28: Bar(c, false, 4, 31, END_START, false); Plate(c, 2, 2, 7, 29, '4'); Rivet(c, 4, 6); Rivet(c, 4, 24); break;
    case 29: Bar(c, false, 0, 31, END_NONE, true); break;
    case 30: Frame(c, "LRD"); break;
    case 31: Frame(c, "LRU"); break;
    case 32: Frame(c, "UDR"); break;
    case 33: Frame(c, "UDL"); break;
    case 34: Frame(c, "LRUD"); break;
    case 35: RockTile(c, OPEN_UP); break;
    case 36: RockTile(c, OPEN_DOWN); break;
    case 37: RockTile(c, OPEN_LEFT); break;
    case 38: RockTile(c, OPEN_RIGHT); break;
    case 39: RockTile(c, OPEN_UP | OPEN_LEFT); break;
    case 40: RockTile(c, OPEN_UP | OPEN_RIGHT); break;
    case 41: RockTile(c, OPEN_DOWN | OPEN_LEFT); break;
    case 42: RockTile(c, OPEN_DOWN | OPEN_RIGHT); break;
    case 43: RockTile(c, NOTCH_UL); break;
    case 44: RockTile(c, NOTCH_UR); break;
    case 45: RockTile(c, NOTCH_DL); break;
    case 46: RockTile(c, NOTCH_DR); break;
    case 47:
        PaintMask(c, [](int x, int y) { return y <= 12 - ProfileBottom(x) / 2; }, RockPixel);
        Spikes(c, true);
        // Runs after the spikes, so they get the same rim as the rock.
        EdgeShade(c, ROCK_EDGE);
        break;
    case 48:
        PaintMask(c, [](int x, int y) { return y >= 19 + ProfileTop(x) / 2; }, RockPixel);
        Spikes(c, false);
        EdgeShade(c, ROCK_EDGE);
        break;
    case 49: RockTile(c, OPEN_UP); Moss(c); break;
    case 50:
        RockTile(c, OPEN_UP);
        // Starting two pixels below the surface sinks the foot of each crystal into the rock at
        // that column.
        Crystal(c, 7, ProfileTop(7) + 2, 9, -1, "CDEF"); Crystal(c, 14, ProfileTop(14) + 2, 6, -1, "PQRS");
        Crystal(c, 22, ProfileTop(22) + 2, 11, -1, "CDEF");
        break;
    case 51:
        RockTile(c, 0);
        Crystal(c, 8, 27, 15, -1, "CDEF"); Crystal(c, 15, 29, 22, -1, "CDEF"); Crystal(c, 22, 27, 17, -1, "PQRS");
        Crystal(c, 12, 29, 9, -1, "PQRS"); Crystal(c, 26, 29, 10, -1, "CDEF");
        break;
    case 52:
        RockTile(c, OPEN_DOWN);
        Crystal(c, 7, 22, 9, 1, "CDEF"); Crystal(c, 14, 24, 7, 1, "PQRS"); Crystal(c, 21, 22, 10, 1, "CDEF");
        break;
    case 53: PipeStraight(c, false); break;
    case 54: PipeStraight(c, true); break;
    case 55: PipeElbow(c, 32, 32); break;
    // The corner given is the centre of the bend, and the pipe meets the two edges that touch it:
    // (32, 32) joins right and bottom, (0, 32) left and bottom, (32, 0) right and top, (0, 0) left
    // and top.
    case 56: PipeElbow(c, 0, 32); break;
    case 57: PipeElbow(c, 32, 0); break;
    case 58: PipeElbow(c, 0, 0); break;
    case 59:
        PipeStraight(c, false);
        CanvasFill(c, 14, 4, 17, 12, P('K')); CanvasFill(c, 15, 5, 16, 11, P('4'));
        for (int y = 0; y < 10; y++)
            for (int x = 0; x < 32; x++) {
                // Halving dx makes the ring twice as wide as it is high, so the valve wheel is
                // seen at a slant. It is drawn over the stem.
                const double dx = (x - 15.5) / 2.0, dy = y - 4.5;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d > 3.0 && d < 4.6) Dot(c, x, y, d > 4.2 || d < 3.3 ? 'K' : (dy < 0 ? 't' : 's'));
            }
        break;
    case 60: PipeStraight(c, false); PipeStraight(c, true); PipeHub(c); break;
    case 61: Lights(c); break;
    case 62: Screen(c); break;
    case 63: Grille(c); break;
    case 64: Fan(c); break;
    case 65: Hazard(c); break;
    case 66: Crate(c, false); break;
    case 67: Crate(c, true); break;
    case 68: Panel(c, '4'); break;
    case 69:
        Panel(c, '4');
        for (int k = 4; k <= 26; k += 7) { Rivet(c, k, 3); Rivet(c, k, 27); Rivet(c, 3, k); Rivet(c, 27, k); }
        break;
    case 70:
        Panel(c, '4');
        CanvasFill(c, 7, 7, 24, 24, P('K'));
        for (int y = 8; y <= 23; y++) for (int x = 8; x <= 23; x++) Dot(c, x, y, (x % 3 == 0 || y % 3 == 0) ? '3' : '1');
        break;
    case 71: Lattice(c, false); break;
    case 72: Lattice(c, true); break;
    case 73: Grating(c); break;
    case 74: WallLamp(c); break;
    case 75: Window(c); break;
    case 76: Duct(c, false); break;
    case 77: Duct(c, true); break;
    case 78: Vines(c); break;
    case 79: Pod(c); break;
    case 80: Tendrils(c, true); break;
    case 81: Bricks(c, false, false); break;
    case 82: Bricks(c, true, false); break;
    case 83: Bricks(c, false, true); break;
    case 84: Stone(c); Plate(c, 6, 6, 25, 25, 'Q'); break;
    case 85:
        Stone(c);
        for (int i = 0; i < 16; i++) { Dot(c, 8 + i, 8, 'P'); Dot(c, 8 + i, 9, 'S'); }
        for (int i = 0; i < 14; i++) { Dot(c, 15, 9 + i, 'P'); Dot(c, 16, 9 + i, 'S'); }
        for (int i = 0; i < 8; i++) { Dot(c, 10 + i, 22 - i / 2, 'P'); Dot(c, 21 - i, 22 - i / 2, 'P'); }
        Disc(c, 16, 16, 2, 'E');
        break;
    case 86:
        Stone(c);
        for (int y = 0; y < 32; y++) { Dot(c, 8, y, 'P'); Dot(c, 9, y, 'S'); Dot(c, 22, y, 'P'); Dot(c, 23, y, 'S'); Dot(c, 15, y, 'P'); Dot(c, 16, y, 'R'); }
        // The cap covers the tops of the flutes, so it follows them.
        CanvasFill(c, 0, 0, 31, 3, P('R')); CanvasFill(c, 0, 4, 31, 4, P('P'));
        break;
    case 87: Ice(c, 0, 0, 31, 31); break;
    case 88:
        Ice(c, 0, 0, 31, 11);
        // Six icicles, 5 pixels apart and 8 to 19 rows long according to a hash of their number.
        for (int k = 0; k < 6; k++) { const int x = 3 + k * 5, len = 8 + static_cast<int>(NoiseHash(k, 0, 88) % 12);
            // The half-width drops from 2 to 0 in three equal parts: at length 8 it is 2 for i = 0
            // to 2, 1 for 3 to 5, and 0 for 6 and 7.
            for (int i = 0; i < len; i++) { const int half = 2 - i * 3 / len; for (int dx = -half; dx <= half; dx++) Dot(c, x + dx, 12 + i, dx == -half ? '7' : 'E'); } }
        EdgeShade(c, {'C', '7', 'F', 'D'});
        break;
    case 89:
        RockTile(c, OPEN_UP);
        // The snow follows the rock's own top profile and is 4 to 6 pixels deep, so its lower edge
        // is uneven.
        for (int x = 0; x < 32; x++) { const int top = ProfileTop(x); const int depth = 4 + static_cast<int>(NoiseHash(x, 0, 89) % 3);
            for (int y = top; y < top + depth; y++) Dot(c, x, y, y == top ? 'C' : y == top + 1 ? '7' : y < top + depth - 1 ? 'F' : 'E'); }
        break;
    case 90: PaintMask(c, [](int, int) { return true; }, [](int x, int y) { return LavaPixel(x, y, true); }); break;
    case 91:
        // Cut like an open-topped rock tile but filled with lava; the hot skin below replaces the
        // EdgeShade rim and follows the same profile.
        PaintMask(c, [](int x, int y) { return RockSolid(x, y, OPEN_UP); }, [](int x, int y) { return LavaPixel(x, y, true); });
        for (int x = 0; x < 32; x++) { const int top = ProfileTop(x); Dot(c, x, top, 'K'); Dot(c, x, top + 1, 'z'); Dot(c, x, top + 2, 'y'); Dot(c, x, top + 3, 't');
            // One column in about four gets a spark just above the surface.
            if (NoiseHash(x, 3, 91) % 4 == 0) Dot(c, x, top - 1, 't'); }
        break;
    case 92: Obsidian(c); break;
    default: break;
    }
}

Canvas TileSheetMake()
{
    // Sixteen columns and six rows of 36-pixel slots; code 92 falls in the sixth row.
    Canvas sheet = CanvasMake(576, 216);
    for (int code = 1; code <= 92; code++) {
        Canvas tile = CanvasMake(32, 32);
        TileDraw(tile, code);
        // A 32-pixel tile in a 36-pixel slot leaves a clear gap of four pixels right of it and
        // below. Code 17 goes to (36, 36), and slot 0 stays empty because the loop starts at 1.
        CanvasBlit(sheet, tile, 36 * (code % 16), 36 * (code / 16));
    }
    return sheet;
}
