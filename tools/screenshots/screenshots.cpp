// SPDX-License-Identifier: MIT
// Draws the pictures of the game in docs/screenshots from the kept demos, with nothing but the
// game's own code: the sheets the build generated, the game's start, step and sprite pass, each
// step holding the demo's controls, as a playback runs it.
//   tessarin_screenshots GAME_FOLDER DEMO_FOLDER OUT_FOLDER
//       every shot of the table (shots.cpp) as OUT_FOLDER/NAME.png, 512x384, and NAME-2x.png, as
//       --scale 2 shows it. Each demo is then played to its end, which must be the one its expect
//       file names, or none of its pictures is kept: they show the game only if it plays as the
//       real one does.
//   tessarin_screenshots --every N GAME_FOLDER DEMO_FILE OUT_FOLDER
//       the frame after every Nth step of the demo's first game as OUT_FOLDER/STEP.png, to choose
//       shots from
// The PNG files are the same bytes for the same frames: fixed libpng settings, no time or text.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "demo/demofile.h"
#include "demo/demoplay.h"
#include "effects/explosion.h"
#include "platform/input.h"
#include "platform/png.h"
#include "platform/present.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "shell/game.h"
#include "sprite/sprite.h"
#include "tools/pilot/expect.h"
#include "tools/pilot/forked.h"
#include "tools/screenshots/shots.h"

constexpr int PNG_PALETTE_MAX = 256;

struct Rgb {
    unsigned char red, green, blue;
};

// A picture as the PNG file holds it: palette indices when it has few enough colours, else RGB.
struct PngImage {
    int width = 0, height = 0;
    bool indexed = false;
    std::vector<unsigned char> palette;   // 3 bytes a colour
    std::vector<unsigned char> pixels;    // rows top to bottom, 1 byte a pixel indexed, else 3
};

static void KeyPollNone() {}

static BITMAP *SheetLoad(const std::string &folder, const char *name, BITMAP *blank)
{
    const std::string path = folder + "/" + name;
    int width, height;
    BITMAP *sheet = ImageLoad(path.c_str(), &width, &height);
    if (!sheet) {
        fprintf(stderr, "tessarin_screenshots: cannot load %s: missing or not a BMP picture\n",
                path.c_str());
        exit(1);
    }
    destroy_bitmap(blank);
    return sheet;
}

// The headless game with the real sheets in place of its blank stand-ins, so that its frames are
// the ones a player sees.
static void ShotsLibraryStart(const std::string &gameFolder)
{
    if (SystemHeadlessStart() != 0) {
        fprintf(stderr, "tessarin_screenshots: the library did not start\n");
        exit(1);
    }
    set_color_conversion(COLORCONV_TOTAL);
    tileSheet = SheetLoad(gameFolder, "blocks.bmp", tileSheet);
    spriteSheet = SheetLoad(gameFolder, "sprites.bmp", spriteSheet);
    backdrop = SheetLoad(gameFolder, "back.bmp", backdrop);
    SpriteInit(spriteSheet);
    SpriteSetTargets(screen, backBuffer);
    keyPollHook = KeyPollNone;
}

// ---- PNG ----

// Colours in the order the rows first show them, so the palette follows from the picture alone.
static void ImageIndex(const std::vector<Rgb> &rgb, PngImage *image)
{
    std::map<int, unsigned char> index;
    std::vector<unsigned char> pixels;
    for (const Rgb &c : rgb) {
        const int colour = c.red << 16 | c.green << 8 | c.blue;
        auto found = index.find(colour);
        if (found == index.end()) {
            if (index.size() == PNG_PALETTE_MAX)
                return;
            found = index.emplace(colour, static_cast<unsigned char>(index.size())).first;
            image->palette.insert(image->palette.end(), {c.red, c.green, c.blue});
        }
        pixels.push_back(found->second);
    }
    image->indexed = true;
    image->pixels = pixels;
}

// Through getr16 and its kin, which read the 16-bit layout the sheets were converted to.
static PngImage ImageFromBitmap(BITMAP *picture)
{
    PngImage image;
    image.width = picture->w;
    image.height = picture->h;
    std::vector<Rgb> rgb;
    for (int y = 0; y < picture->h; y++)
        for (int x = 0; x < picture->w; x++) {
            const int c = _getpixel16(picture, x, y);
            rgb.push_back({static_cast<unsigned char>(getr16(c)), static_cast<unsigned char>(getg16(c)),
                           static_cast<unsigned char>(getb16(c))});
        }
    ImageIndex(rgb, &image);
    if (!image.indexed) {
        image.palette.clear();
        for (const Rgb &c : rgb)
            image.pixels.insert(image.pixels.end(), {c.red, c.green, c.blue});
    }
    return image;
}

static int PictureWrite(BITMAP *picture, const std::string &path)
{
    PngImage image = ImageFromBitmap(picture);
    const size_t pitch = static_cast<size_t>(image.width) * (image.indexed ? 1 : 3);
    std::vector<unsigned char *> rows;
    for (int y = 0; y < image.height; y++)
        rows.push_back(image.pixels.data() + pitch * static_cast<size_t>(y));
    FILE *file = fopen(path.c_str(), "wb");
    if (!file) {
        fprintf(stderr, "tessarin_screenshots: cannot write %s: %s\n", path.c_str(), strerror(errno));
        return -1;
    }
    const PngPicture png = {image.width, image.height,
                            image.indexed ? PNG_COLOURS_PALETTE : PNG_COLOURS_RGB, rows.data(),
                            image.palette.data(), static_cast<int>(image.palette.size() / 3),
                            PNG_PACKING_SMALLEST, "tessarin_screenshots"};
    int failed = PngWrite(file, png);
    if (fclose(file) != 0 || failed) {
        fprintf(stderr, "tessarin_screenshots: cannot write %s\n", path.c_str());
        remove(path.c_str());
        return -1;
    }
    return 0;
}

// The frame as it is, and into `twicePath` (unless empty) enlarged by the game's own --scale code.
static int FrameWrite(const std::string &path, const std::string &twicePath)
{
    if (PictureWrite(screen, path) != 0)
        return -1;
    if (twicePath.empty())
        return 0;
    BITMAP *big = create_bitmap(SCREEN_WIDTH * 2, SCREEN_HEIGHT * 2);
    const int result = big && PresentPrepare(big) == 0 && ScreenScale(screen, big, 2, 0, 0) == 0
                           ? PictureWrite(big, twicePath)
                           : -1;
    if (big)
        destroy_bitmap(big);
    return result;
}

// ---- play ----

// Game 1 of the demo in memory, from a fresh start, each step followed by its frame as the loop
// draws it when it keeps up; `atFrame` sees each frame with the steps run so far and may stop the
// play by returning nonzero. The outcome is that of the steps run.
static int DemoFramesPlay(const std::function<int(int)> &atFrame, DemoOutcome *outcome)
{
    GameLeftoversClear();
    srand(demoSeed);
    GameStart();
    const DemoGame &game = demoGames[0];
    int steps = 0;
    int stopped = 0;
    for (int r = 0; r < game.runCount && !stopped; r++) {
        const DemoRun &run = demoRuns[game.firstRun + r];
        for (int k = 0; k < run.steps && !stopped; k++) {
            // A playback never quits early: the recorded steps after the quit key run too.
            DemoControlsApply(run.controls & ~(1u << CONTROL_QUIT));
            GameStep();
            SpriteDrawAll();
            ScreenPresent();
            stopped = atFrame(++steps);
        }
    }
    DemoControlsRelease();
    DemoOutcomeTake(steps, outcome);
    return stopped;
}

static int DemoRead(const std::string &path)
{
    char error[DEMO_ERROR_SIZE];
    if (DemoLoad(path.c_str(), error, sizeof error) != 0) {
        fprintf(stderr, "tessarin_screenshots: %s\n", error);
        return -1;
    }
    if (demoGameCount == 0) {
        fprintf(stderr, "tessarin_screenshots: %s holds no game\n", path.c_str());
        return -1;
    }
    return 0;
}

// ---- the shots ----

// Where a shot's picture goes: NAME.png or NAME-2x.png, first as a .part file beside it.
static std::string ShotPath(const std::string &outFolder, const Shot &shot, bool twice, bool part)
{
    return outFolder + "/" + shot.name + (twice ? "-2x" : "") + ".png" + (part ? ".part" : "");
}

static bool ShotOf(const Shot &shot, const char *demo)
{
    return strcmp(shot.demo, demo) == 0;
}

// In a child: the pictures of one demo as .part files, and the outcome of its whole game to `fd`.
// Returns the child's exit status.
static int DemoShotsDraw(const std::string &demoPath, const char *demo, const std::string &outFolder,
                         int fd)
{
    if (DemoRead(demoPath) != 0)
        return 2;
    for (const Shot &shot : shots)
        if (ShotOf(shot, demo) && (shot.step < 1 || shot.step > demoGames[0].steps)) {
            fprintf(stderr, "tessarin_screenshots: shot %s: %s has no step %d (its game has %d)\n",
                    shot.name, demoPath.c_str(), shot.step, demoGames[0].steps);
            return 2;
        }
    int failed = 0;
    DemoOutcome outcome;
    DemoFramesPlay(
        [&](int step) {
            for (const Shot &shot : shots)
                if (ShotOf(shot, demo) && shot.step == step)
                    failed |= FrameWrite(ShotPath(outFolder, shot, false, true),
                                         ShotPath(outFolder, shot, true, true));
            return 0;
        },
        &outcome);
    return !failed && ForkedWrite(fd, &outcome, sizeof outcome) ? 0 : 1;
}

// The demo's pictures are kept only when its game ended as its expect file says; otherwise they
// would show a game that no longer plays like the real one.
static int DemoShotsCheck(const std::string &demoFolder, const char *demo, int status,
                          const std::string &bytes)
{
    if (status != 0 || bytes.size() != sizeof(DemoOutcome))
        return -1;
    DemoOutcome got, want;
    memcpy(&got, bytes.data(), sizeof got);
    const std::string expectPath = demoFolder + "/" + demo + ".expect";
    std::string fault = ExpectRead(expectPath.c_str(), &want);
    if (fault.empty())
        fault = ExpectDiff(want, got);
    if (fault.empty())
        return 0;
    fprintf(stderr, "tessarin_screenshots: %s.demo, played here, does not end as %s.expect says: %s\n",
            demo, demo, fault.c_str());
    return -1;
}

// Each demo once, in a child of this untouched process, as every replay starts.
static int ShotsDraw(const std::string &demoFolder, const std::string &outFolder)
{
    int failed = 0;
    for (int i = 0; i < SHOT_COUNT; i++) {
        const char *demo = shots[i].demo;
        bool seen = false;
        for (int j = 0; j < i; j++)
            seen |= ShotOf(shots[j], demo);
        if (seen)
            continue;
        const std::string demoPath = demoFolder + "/" + demo + ".demo";
        int status = 0;
        const std::string bytes = ForkedRun(
            [&](int fd) { return DemoShotsDraw(demoPath, demo, outFolder, fd); }, &status);
        const bool keep = DemoShotsCheck(demoFolder, demo, status, bytes) == 0;
        for (const Shot &shot : shots)
            for (bool twice : {false, true})
                if (ShotOf(shot, demo) && keep)
                    failed |= rename(ShotPath(outFolder, shot, twice, true).c_str(),
                                     ShotPath(outFolder, shot, twice, false).c_str()) != 0;
                else if (ShotOf(shot, demo))
                    remove(ShotPath(outFolder, shot, twice, true).c_str());
        failed |= !keep;
    }
    return failed ? 1 : 0;
}

// The frame after every Nth step, to choose a shot's step by eye.
static int FramesSurvey(int every, const std::string &demoPath, const std::string &outFolder)
{
    if (DemoRead(demoPath) != 0)
        return 2;
    int failed = 0;
    DemoOutcome outcome;
    DemoFramesPlay(
        [&](int step) {
            if (step % every == 0)
                failed = FrameWrite(outFolder + "/" + std::to_string(step) + ".png", "");
            return failed;
        },
        &outcome);
    return failed ? 1 : 0;
}

int main(int argc, char **argv)
{
    const bool survey = argc == 6 && strcmp(argv[1], "--every") == 0 && atoi(argv[2]) > 0;
    if (argc != 4 && !survey) {
        fprintf(stderr, "usage: tessarin_screenshots GAME_FOLDER DEMO_FOLDER OUT_FOLDER\n"
                        "       tessarin_screenshots --every N GAME_FOLDER DEMO_FILE OUT_FOLDER\n");
        return 2;
    }
    char **args = survey ? argv + 3 : argv + 1;
    ShotsLibraryStart(args[0]);
    return survey ? FramesSurvey(atoi(argv[2]), args[1], args[2]) : ShotsDraw(args[1], args[2]);
}
