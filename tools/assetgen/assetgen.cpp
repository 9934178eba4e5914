// Placeholder images and sounds at the sizes the game's layouts need.
#include <allegro.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sprite/sprite.h"

static std::string outDir;

static int Save(BITMAP *bitmap, const char *name)
{
    const std::string path = outDir + "/" + name;
    if (save_bitmap(path.c_str(), bitmap, nullptr) != 0) {
        fprintf(stderr, "Could not write %s\n", path.c_str());
        return 1;
    }
    destroy_bitmap(bitmap);
    return 0;
}

static void Put16(FILE *f, int v) { fputc(v & 0xFF, f); fputc((v >> 8) & 0xFF, f); }
static void Put32(FILE *f, uint32_t v) { Put16(f, v & 0xFFFF); Put16(f, v >> 16); }

static int WavSave(const char *name, double freq, int samples)
{
    const std::string path = outDir + "/" + name;
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return 1;
    fwrite("RIFF", 1, 4, f); Put32(f, 36 + samples * 2); fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16); Put16(f, 1); Put16(f, 1); Put32(f, 22050); Put32(f, 44100); Put16(f, 2); Put16(f, 16);
    fwrite("data", 1, 4, f); Put32(f, samples * 2);
    for (int i = 0; i < samples; i++) {
        const double fade = 1.0 - static_cast<double>(i) / samples;
        Put16(f, static_cast<int>(std::sin(i * freq * 6.2831853 / 22050) * 12000 * fade));
    }
    return fclose(f) != 0;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: tessarin_assets OUTPUT_DIR\n");
        return 2;
    }
    outDir = argv[1];
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(16);
    const int mask = makecol(255, 0, 255);

    BITMAP *tiles = create_bitmap(576, 216);
    clear_to_color(tiles, mask);
    for (int k = 1; k < 96; k++)
        rectfill(tiles, 36 * (k % 16), 36 * (k / 16), 36 * (k % 16) + 31, 36 * (k / 16) + 31,
                 makecol(60 + k, 90, 140));

    BITMAP *sheet = create_bitmap(272, 512);
    clear_to_color(sheet, mask);
    for (int t = 0; t < SPRITE_TYPE_COUNT; t++) {
        const SpriteType &row = spriteTypes[t];
        for (int f = 0; f < 8 && row.sheetX + 36 * f + row.width <= 272; f++)
            rectfill(sheet, row.sheetX + 36 * f, row.sheetY, row.sheetX + 36 * f + row.width - 1,
                     row.sheetY + row.height - 1, makecol(200, 40 * (f + 1) % 256, 12 * t));
    }

    BITMAP *back = create_bitmap(512, 320);
    clear_to_color(back, makecol(10, 10, 30));
    BITMAP *logo = create_bitmap(300, 100);
    clear_to_color(logo, makecol(80, 80, 200));
    BITMAP *calyx = create_bitmap(200, 80);
    clear_to_color(calyx, makecol(200, 120, 40));

    int failed = Save(tiles, "blocks.bmp") | Save(sheet, "sprites.bmp") | Save(back, "back.bmp") |
                 Save(logo, "tessarinlogo.bmp") | Save(calyx, "calyxlogo.bmp");
    failed |= WavSave("audio/shoot.wav", 880, 2000) | WavSave("audio/explode.wav", 110, 8000) |
              WavSave("audio/launch.wav", 330, 6000);
    return failed;
}
