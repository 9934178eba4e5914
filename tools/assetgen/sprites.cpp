// SPDX-License-Identifier: MIT
// The sprite sheet: every row of spriteTypes with the frames its objects show. Hand-made
// pictures come from assets/sprites.txt; round and glowing things are drawn here.
#include "assetgen.h"

#include "sprite/sprite.h"

#include <cmath>

// Builds the sprite sheet in memory. SpriteSheetMake makes the sheet, asks one drawing function
// per picture for a small canvas of its own, and passes each result to Put, which places it by the
// row's position in spriteTypes and the frame number. Colours are written as single letters that
// PaletteColour turns into canvas values, and a ramp is a string of four such letters. Later
// strokes cover earlier ones, so the order inside a picture matters, and the outline is put on
// after the shape is finished. Frame numbers index fixed arrays without a check.
static int P(char shade) { return PaletteColour(shade); }

static void Dot(Canvas &c, int x, int y, char shade) { CanvasSet(c, x, y, P(shade)); }

// Changes each pixel that exactly matches one palette value and leaves the rest alone. Alien uses
// it to turn the 'W' pixels of the art into the light colour of the current frame.
static void Recolour(Canvas &c, char from, char to)
{
    for (uint8_t &p : c.px)
        if (p == P(from))
            p = static_cast<uint8_t>(P(to));
}

// A disc shaded from the top-left with a four-colour ramp, dark to light.
static void Shaded(Canvas &c, double cx, double cy, double rx, double ry, const char *ramp)
{
    // The box is a pixel wider than the ellipse on each side so that rounding down cannot clip it;
    // the test below drops the extra pixels.
    for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); y++)
        for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); x++) {
            // Adding 0.5 samples the middle of the pixel, so a centre of 16 lies between pixels 15
            // and 16 and the shape is symmetric on an even-sized canvas. The result is scaled so
            // that 1.0 is the rim.
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy > 1.0)
                continue;
            // Up and left are negative, so they raise the light, and the squared distance darkens
            // the rim. At the centre lit is 0.1, giving ramp[2]; at dx = dy = -0.5 it is 0.65,
            // giving ramp[3]; at dx = dy = 0.5 it is -0.75, giving ramp[0].
            const double lit = (-dx - dy) * 0.7 + 0.1 - (dx * dx + dy * dy) * 0.3;
            const int k = lit > 0.45 ? 3 : lit > 0.0 ? 2 : lit > -0.45 ? 1 : 0;
            Dot(c, x, y, ramp[k]);
        }
}

// Works like Shaded but has no light direction: the colour depends on the distance from the centre
// alone, so the rings are concentric.
static void Glow(Canvas &c, double cx, double cy, double r, const char *ramp)
{
    // Brightest in the middle: ramp[0] at the rim to ramp[3] at the core.
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); y++)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); x++) {
            const double d = std::sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy)) / r;
            if (d > 1.0)
                continue;
            // With r = 10 the core reaches 3 pixels out, the next ring 5.5, the next 8, and
            // ramp[0] fills the last 2 pixels. The ramp must hold four letters.
            Dot(c, x, y, ramp[d > 0.8 ? 0 : d > 0.55 ? 1 : d > 0.3 ? 2 : 3]);
        }
}

// Takes the canvas by value, so the caller's picture stays without an outline. Call it once the
// shape is complete, because anything drawn later would lie over the outline.
static Canvas Outlined(Canvas c)
{
    CanvasOutline(c, P('K'));
    return c;
}

// Returns a copy, so Alien can recolour it without changing the stored art. An unknown name gives
// a fresh 32x32 canvas instead of stopping the build.
static Canvas Art(const char *name)
{
    const Canvas *art = ArtFind(name);
    return art ? *art : CanvasMake(32, 32);
}

// ---------------------------------------------------------------- pictures

// Energy node in a steel cage; frames 0..2 glow dim to bright.
static Canvas AnimNode(int frame)
{
    Canvas c = CanvasMake(32, 32);
    CanvasFill(c, 0, 0, 31, 31, P('K'));
    // The whole plate starts in the shaded colour; the next two fills light the top row and the
    // left column but stop at 29, which leaves the right and bottom edges shaded.
    CanvasFill(c, 1, 1, 30, 30, P('2'));
    CanvasFill(c, 1, 1, 29, 1, P('6'));
    CanvasFill(c, 1, 1, 1, 29, P('6'));
    CanvasFill(c, 3, 3, 28, 28, P('K'));
    CanvasFill(c, 4, 4, 27, 27, P('u'));
    static const char *rings[3] = {"CCDE", "CDEF", "DEF7"};
    // The radius grows through 7, 9.5 and 12, and each ramp starts one step brighter than the one
    // before, so the frames differ in both size and colour.
    Glow(c, 16, 16, 7.0 + frame * 2.5, rings[frame]);
    // The cage bars stand at x = 4, 10, 16 and 22 and go on after the glow so that they pass in
    // front of it. The second fill shades the right half of each bar.
    for (int k = 4; k < 28; k += 6) {
        CanvasFill(c, k, 3, k + 1, 28, P('4'));
        CanvasFill(c, k + 1, 3, k + 1, 28, P('2'));
    }
    for (int x : {2, 28}) for (int y : {2, 28}) { Dot(c, x, y, '6'); Dot(c, x + 1, y + 1, '1'); }
    return c;
}

// Plasma coil: an arc jumps between two electrodes.
static Canvas AnimCoil(int frame)
{
    Canvas c = CanvasMake(32, 32);
    CanvasFill(c, 0, 0, 31, 31, P('K'));
    CanvasFill(c, 1, 1, 30, 30, P('1'));
    // Both electrodes use the same eight-row profile, at rows 0 to 7 and 24 to 31, so the arc has
    // the gap between them to cross.
    for (int y : {0, 24})
        for (int x = 2; x < 30; x++)
            for (int t = 0; t < 8; t++) {
                const char shade = t == 0 || t == 7 || x == 2 || x == 29 ? 'K' : t == 1 ? '6' : t < 4 ? '5' : t < 6 ? '4' : '2';
                Dot(c, x, y + t, shade);
            }
    for (int x = 6; x < 26; x += 5) { Dot(c, x, 3, '7'); Dot(c, x, 27, '7'); }
    // The arc wanders differently in each frame.
    const int offsets[3][5] = {{0, 3, -2, 2, 0}, {0, -3, 1, -2, 0}, {0, 2, 4, -3, 0}};
    // Four segments join five offsets. Each covers five rows and shares its last row with the
    // first row of the next, so the arc is unbroken from y = 8 to y = 24. The first and last
    // offsets are 0 in each frame, which keeps the ends at x = 16.
    for (int seg = 0; seg < 4; seg++) {
        const int y0 = 8 + seg * 4;
        const int x0 = 16 + offsets[frame][seg] * 2, x1 = 16 + offsets[frame][seg + 1] * 2;
        for (int i = 0; i <= 4; i++) {
            // Integer steps along the segment: in frame 0 the first one goes from 16 to 22 through
            // x = 16, 17, 19, 20, 22.
            const int x = x0 + (x1 - x0) * i / 4, y = y0 + i;
            Dot(c, x - 2, y, 'Q'); Dot(c, x + 2, y, 'Q');
            Dot(c, x - 1, y, 'R'); Dot(c, x + 1, y, 'R');
            Dot(c, x, y, frame == 2 ? '7' : 'S');
        }
    }
    // The glows come last to cover both ends of the arc, and swell from radius 3 to 5 over the
    // three frames.
    Glow(c, 16, 9, 3.0 + frame, "QRS7");
    Glow(c, 16, 23, 3.0 + frame, "QRS7");
    return c;
}

// Falling dropper: a finned bomb, nose down.
static Canvas DropperDown()
{
    Canvas c = CanvasMake(32, 32);
    for (int y = 3; y < 11; y++) {
        // The fins taper towards the body: the half-width is 7 at y = 3 and 3 at y = 10.
        const int spread = (11 - y) / 2 + 3;
        for (int x = 16 - spread; x < 16 + spread; x++)
            Dot(c, x, y, x < 14 ? '5' : x < 18 ? '4' : '3');
    }
    CanvasFill(c, 15, 3, 16, 11, P('2'));
    // The body starts near row 8, so it covers the lower part of the fins and they seem to grow
    // out of it.
    Shaded(c, 16, 18, 8, 10, "rsty");
    CanvasFill(c, 8, 14, 23, 15, P('Y'));
    CanvasFill(c, 8, 16, 23, 16, P('K'));
    Shaded(c, 16, 27, 3, 2.5, "2456");
    Dot(c, 12, 13, 'z'); Dot(c, 11, 14, 'z'); Dot(c, 12, 14, 'W');
    return Outlined(c);
}

// Rising dropper: a spiked float mine with a glowing eye, spines pointing up.
static Canvas DropperUp()
{
    Canvas c = CanvasMake(32, 32);
    for (int k = 0; k < 5; k++) {
        // The middle spine is the tallest: the tops lie at y = 9, 6, 3, 6 and 9. All run down to
        // row 13, where the body drawn next hides their roots.
        const int x = 8 + k * 4, top = 3 + std::abs(k - 2) * 3;
        for (int y = top; y < 14; y++) { Dot(c, x, y, '5'); Dot(c, x + 1, y, '3'); }
        Dot(c, x, top, '7');
    }
    Shaded(c, 16, 19, 10, 9, "CDEF");
    CanvasFill(c, 7, 22, 25, 23, P('C'));
    Glow(c, 16, 18, 3.5, "sty7");
    CanvasFill(c, 12, 27, 20, 29, P('3'));
    CanvasFill(c, 12, 27, 20, 27, P('5'));
    return Outlined(c);
}

// Spiked orb: the Mace pick-up, the Mace itself and the Homer.
static Canvas Orb()
{
    Canvas c = CanvasMake(32, 32);
    for (int k = 0; k < 8; k++) {
        const double a = k * M_PI / 4;
        // Each spike is stepped outwards along its angle from radius 7 to 13. It is three pixels
        // wide up to radius 10 and one pixel wide beyond that, with a bright tip at 13.
        for (int i = 7; i < 14; i++) {
            const double x = 15.5 + std::cos(a) * i, y = 15.5 + std::sin(a) * i;
            const int w = i < 11 ? 1 : 0;
            for (int d = -w; d <= w; d++) {
                // (-sin, cos) is the direction across the spike, so d widens it evenly on both
                // sides whatever the angle.
                const double px = x - std::sin(a) * d, py = y + std::cos(a) * d;
                Dot(c, static_cast<int>(px), static_cast<int>(py), i == 13 ? '7' : (std::sin(a) + std::cos(a) < 0 ? '6' : '4'));
            }
        }
    }
    // A ball of radius 9 covers the spike roots that start at 7, so it must follow them; the glow
    // and the highlights then go on top.
    Shaded(c, 16, 16, 9, 9, "2456");
    Glow(c, 16, 16, 5, "styz");
    Dot(c, 16, 16, 'W');
    Dot(c, 11, 11, '7'); Dot(c, 12, 11, '7'); Dot(c, 11, 12, '6');
    return Outlined(c);
}

// The blast is seen for three frames of 60 ms each: a white-hot flash with rays, the full
// fireball, then smoke breaking up round dying embers. Frame 0 is never shown.
static Canvas Explosion(int frame)
{
    Canvas c = CanvasMake(32, 32);
    static const double radii[4] = {4, 12, 15, 15};
    const double r = radii[frame];
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            const double d = std::sqrt((x - 15.5) * (x - 15.5) + (y - 15.5) * (y - 15.5));
            // The noise is looked up per 3x3 block, which gives a ragged rim, and the seed changes
            // with the frame so the rim does too. It adds 0 to 2.97 pixels to the distance, so it
            // can pull the rim inwards but not push it past r.
            const double wobble = (NoiseHash(x / 3, y / 3, 700 + static_cast<uint32_t>(frame)) % 100) / 100.0 * 3.0;
            const double e = (d + wobble) / r;
            if (e > 1.0)
                continue;
            char shade;
            if (frame == 3) {
                // Holes open through the smoke as it thins.
                const int n = NoisePeriodic(x, y, 4, 32, 760);
                // The tests run in order, so a hole wins over an ember and an ember over plain
                // smoke. The core within 0.35 of the radius is open whatever the noise says.
                shade = e < 0.35 || n < 70 ? CLEAR : n > 200 ? 's' : e < 0.55 ? 'r' : n > 150 ? '3' : e < 0.85 ? '2' : '1';
            } else if (frame == 2) {
                shade = e < 0.15 ? 'W' : e < 0.35 ? 'z' : e < 0.6 ? 'y' : e < 0.8 ? 't' : e < 0.93 ? 's' : 'r';
            } else {
                shade = e < 0.45 ? 'W' : e < 0.7 ? 'z' : e < 0.88 ? 'y' : 't';
            }
            // CLEAR is a canvas value, not a palette letter, so it serves here as a marker for
            // "leave this pixel unpainted" and must not reach Dot.
            if (shade != CLEAR)
                Dot(c, x, y, shade);
        }
    if (frame == 1)   // rays of the flash, past the ball's rim
        for (int k = 0; k < 8; k++) {
            // The turn of 0.3 radians keeps the rays off the horizontal, vertical and diagonal
            // lines.
            const double a = k * M_PI / 4 + 0.3;
            for (int i = 9; i < 15; i++)
                Dot(c, static_cast<int>(15.5 + std::cos(a) * i), static_cast<int>(15.5 + std::sin(a) * i), i < 12 ? 'z' : 'y');
        }
    // Embers are painted after the smoke, so they can also show in its holes.
    if (frame == 3)
        for (int k = 0; k < 10; k++) {
            Rng rng = RngMake(910 + static_cast<uint32_t>(k));
            Dot(c, 4 + RngRange(rng, 24), 4 + RngRange(rng, 24), k % 3 ? 'y' : 'z');
        }
    return c;
}

// Fountain drops: frames 0/1 and 2/3 alternate a sparkle on two sizes of drop.
static Canvas Particle(int frame)
{
    Canvas c = CanvasMake(16, 16);
    const bool big = frame < 2;
    // The first two ramp letters are the same, so the drop has three tones instead of four.
    Shaded(c, 8, 8, big ? 3.5 : 2.5, big ? 4 : 3, "DDEF");
    if (frame & 1) {
        Dot(c, 6, 6, '7');
        // These specks stand apart from the drop and are drawn before the outline, so the outline
        // call sees them as part of the picture.
        Dot(c, 3, 8, 'F'); Dot(c, 12, 7, 'F'); Dot(c, 8, 2, 'F');
    } else {
        Dot(c, 7, 6, '7');
    }
    CanvasOutline(c, P('C'));
    return c;
}

static Canvas Debris(int frame)
{
    Canvas c = CanvasMake(16, 16);
    // Corners are listed clockwise as seen on the screen, where y grows downwards. The edge test
    // depends on that order; reversed, it would reject the inside.
    static const int shapes[2][6][2] = {{{3, 5}, {8, 2}, {13, 5}, {12, 11}, {6, 13}, {2, 10}},
                                        {{5, 2}, {12, 4}, {13, 10}, {9, 13}, {3, 12}, {2, 6}}};
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            // Inside the convex hexagon when on the inner side of every edge.
            bool inside = true;
            for (int k = 0; k < 6; k++) {
                const int *a = shapes[frame][k], *b = shapes[frame][(k + 1) % 6];
                // The cross product is negative on the outer side of the edge from a to b. For
                // frame 0 and the edge (3,5) to (8,2), pixel (8,8) gives 5*3 + 3*5 = 30 and
                // passes, while (0,0) gives -25 - 9 = -34 and fails. Zero, on the edge itself,
                // counts as inside.
                if ((b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]) < 0) inside = false;
            }
            if (inside)
                Dot(c, x, y, (x + y) < 12 ? 'e' : (x + y) < 17 ? 'd' : 'c');
        }
    Dot(c, 6, 6, 'f');
    Dot(c, 9, 9, 'y');
    return Outlined(c);
}

// Trail segments: a glowing mote that cools from white to a faint ember, frame by frame.
static Canvas Trail(int frame)
{
    Canvas c = CanvasMake(16, 15);
    static const char *ramps[8] = {"yzWW", "tyzW", "tyyz", "styy", "rsty", "rrst", "xrrs", "wxxr"};
    // The mote shrinks from 6.5 at frame 0 to 2.65 at frame 7 while its ramp cools.
    const double r = 6.5 - frame * 0.55;
    Glow(c, 8, 7.5, r, ramps[frame]);
    return c;
}

static Canvas Bouncer()
{
    Canvas c = CanvasMake(16, 16);
    Glow(c, 8, 8, 6.5, "styW");
    Dot(c, 6, 5, '7');
    Dot(c, 5, 6, 'z');
    return Outlined(c);
}

static Canvas Bullet()
{
    Canvas c = CanvasMake(10, 2);
    // Both rows read the same backwards, so the bullet looks alike flying left or right. Each
    // needs one letter for each of the ten columns.
    static const char top[] = "tyzW77Wzyt", bottom[] = "styzzzzyts";
    for (int x = 0; x < 10; x++) {
        Dot(c, x, 0, top[x]);
        Dot(c, x, 1, bottom[x]);
    }
    return c;
}

// Destructible block A: an armoured cargo block with hazard chevrons and bolted corners.
static Canvas BlockArmoured()
{
    Canvas c = CanvasMake(64, 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            // The first matching test wins, working from the edge inwards: outline, bevel, frame,
            // groove, then the hazard band or the plain body. The border is part of the chain, so
            // this block needs no Outlined call.
            char shade = '4';
            if (x == 0 || y == 0 || x == 63 || y == 63) shade = 'K';
            else if (x == 1 || y == 1) shade = '6';
            else if (x == 62 || y == 62) shade = '2';
            else if (x < 6 || y < 6 || x > 57 || y > 57) shade = (x < 6 || y < 6) ? '5' : '3';
            else if (x == 6 || y == 6) shade = '2';
            else if (y > 22 && y < 41) shade = ((x + y) % 12 < 6) ? 'Y' : 'K';
            else shade = (NoisePeriodic(x, y, 8, 64, 800) > 170) ? '3' : '4';
            Dot(c, x, y, shade);
        }
    for (int x : {3, 59}) for (int y : {3, 59}) { Dot(c, x, y, '7'); Dot(c, x + 1, y + 1, '1'); }
    // These two lines close off the hazard band, which fills rows 23 to 40.
    CanvasFill(c, 7, 22, 56, 22, P('K'));
    CanvasFill(c, 7, 41, 56, 41, P('K'));
    // Stress cracks say it can be broken.
    const int crack[][2] = {{44, 8}, {46, 11}, {45, 14}, {48, 17}, {50, 20}};
    for (const auto &p : crack) { Dot(c, p[0], p[1], 'K'); Dot(c, p[0] + 1, p[1] + 1, 'K'); Dot(c, p[0] + 1, p[1], '6'); }
    return c;
}

// Destructible block B: a boulder of rock shot through with glowing crystal seams.
static Canvas BlockCrystal()
{
    Canvas c = CanvasMake(64, 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            const double dx = (x - 31.5) / 31.5, dy = (y - 31.5) / 31.5;
            // Fourth powers give a square with rounded corners: on the diagonal the shape reaches
            // 0.84 of the half-width, where a circle would stop at 0.71.
            if (dx * dx * dx * dx + dy * dy * dy * dy > 1.0)
                continue;
            const int n = NoisePeriodic(x, y, 8, 64, 850);
            const double lit = -dx - dy + n / 300.0;
            char shade = lit > 0.9 ? 'f' : lit > 0.3 ? 'e' : lit > -0.4 ? 'd' : lit > -1.0 ? 'c' : 'b';
            // A second noise field with its own seed places the seams apart from the rock tint.
            // They follow the contour where it passes about 125: 'F' for 123 to 127, 'E' out to
            // 119 and 131, 'D' out to 113 and 137.
            const int seam = NoisePeriodic(x, y, 16, 64, 851);
            if (seam > 118 && seam < 132) shade = seam > 122 && seam < 128 ? 'F' : 'E';
            else if (seam > 112 && seam < 138) shade = 'D';
            Dot(c, x, y, shade);
        }
    return Outlined(c);
}

// ---------------------------------------------------------------- sheet

static void Put(Canvas &sheet, int row, int frame, const Canvas &cell)
{
    const SpriteType &t = spriteTypes[row];
    // Frames of a row lie side by side to the right, one pitch apart. Nothing here checks that the
    // cell fits its slot or the sheet.
    CanvasBlit(sheet, cell, t.sheetX + SPRITE_FRAME_PITCH * frame, t.sheetY);
}

// Four alien frames from two poses, with the lights pulsing through a colour cycle.
static void Alien(Canvas &sheet, int row, const char *a, const char *b, const char *cycle)
{
    for (int f = 0; f < 4; f++) {
        Canvas cell = Art(f & 1 ? b : a);
        // Recolouring comes before the outline and works on this frame's own copy. The cycle needs
        // four letters, one per frame; poses a and b alternate underneath it.
        Recolour(cell, 'W', cycle[f]);
        Put(sheet, row, f, Outlined(cell));
    }
}

Canvas SpriteSheetMake()
{
    Canvas sheet = CanvasMake(272, 512);
    const Canvas ship = Outlined(Art("ship"));
    // The ship is outlined once and then mirrored, so frames 0 and 1 match pixel for pixel. The
    // rocket below is handled the same way.
    Put(sheet, SPRITE_TYPE_SHIP, 0, ship);
    Put(sheet, SPRITE_TYPE_SHIP, 1, CanvasMirror(ship));
    // The limits of this loop and those below match the frame counts that the drawing functions
    // accept; raising one means extending the arrays indexed by frame as well.
    for (int f = 0; f < 3; f++) {
        Put(sheet, SPRITE_TYPE_ANIM_A, f, AnimNode(f));
        Put(sheet, SPRITE_TYPE_ANIM_B, f, AnimCoil(f));
    }
    Put(sheet, SPRITE_TYPE_DROPPER_UP, 0, DropperUp());
    Put(sheet, SPRITE_TYPE_DROPPER_DOWN, 0, DropperDown());
    Put(sheet, SPRITE_TYPE_PICKUP, 0, Orb());
    for (int f = 0; f < 4; f++)
        Put(sheet, SPRITE_TYPE_EXPLOSION, f, Explosion(f));
    for (int f = 0; f < 4; f++)
        Put(sheet, SPRITE_TYPE_PARTICLE, f, Particle(f));
    Alien(sheet, SPRITE_TYPE_ALIEN_1, "alien1a", "alien1b", "Wzyz");
    Alien(sheet, SPRITE_TYPE_ALIEN_2, "alien2a", "alien2b", "styt");
    Alien(sheet, SPRITE_TYPE_ALIEN_3, "alien3a", "alien3b", "zEFE");
    Alien(sheet, SPRITE_TYPE_ALIEN_4, "alien4a", "alien4b", "styt");
    Put(sheet, SPRITE_TYPE_BULLET, 0, Bullet());
    Put(sheet, SPRITE_TYPE_BLOCK_A, 0, BlockArmoured());
    Put(sheet, SPRITE_TYPE_BLOCK_B, 0, BlockCrystal());
    for (int f = 0; f < 2; f++)
        Put(sheet, SPRITE_TYPE_DEBRIS, f, Debris(f));
    for (int f = 0; f < 8; f++)
        Put(sheet, SPRITE_TYPE_TRAIL, f, Trail(f));
    const Canvas rocket = Outlined(Art("rocket"));
    Put(sheet, SPRITE_TYPE_ROCKET, 0, rocket);
    Put(sheet, SPRITE_TYPE_ROCKET, 1, CanvasMirror(rocket));
    Put(sheet, SPRITE_TYPE_BOUNCER, 0, Bouncer());
    return sheet;
}
