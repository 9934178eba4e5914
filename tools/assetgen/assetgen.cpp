// SPDX-License-Identifier: MIT
// tessarin_assets GAME_DIR [ASSET_SOURCES]: writes the game's images and sounds into GAME_DIR from
// the readable sources in the assets folder. The same sources give the same bytes on every run.
// tessarin_assets --icons ICON_DIR [ASSET_SOURCES]: writes the desktop icons (tessarin-N.png) and
// the window icon's sources (tessarin.xpm, and tessarin-argb.h at every size) into ICON_DIR instead.
#include "assetgen.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#ifndef TESSARIN_ASSET_SOURCES
#define TESSARIN_ASSET_SOURCES "assets"
#endif

static int SourcesLoad(const std::string &dir)
{
    if (PaletteLoad(dir + "/palette.txt") != 0) {
        fprintf(stderr, "tessarin_assets: cannot read the palette %s/palette.txt\n", dir.c_str());
        return 1;
    }
    for (const char *file : {"sprites.txt", "letters.txt"})
        if (ArtLoad(dir + "/" + file) != 0) {
            fprintf(stderr, "tessarin_assets: %s/%s: %s\n", dir.c_str(), file, ArtError().c_str());
            return 1;
        }
    return 0;
}

static const int ICON_SIZES[] = {32, 48, 64, 128, 256};   // as TESSARIN_ICON_SIZES installs them
static const int WINDOW_ICON_SIZE = 48;

static int IconsWrite(const std::string &out)
{
    int failed = 0;
    std::vector<Canvas> sizes;
    for (int size : ICON_SIZES) {
        sizes.push_back(IconMake(size));
        failed |= IconWritePng(sizes.back(), out + "/tessarin-" + std::to_string(size) + ".png");
    }
    failed |= IconWriteXpm(IconMake(WINDOW_ICON_SIZE), out + "/tessarin.xpm", "tessarinIconXpm");
    failed |= IconWriteArgb(sizes, out + "/tessarin-argb.h", "tessarinIconArgb");
    return failed;
}

int main(int argc, char **argv)
{
    const bool icons = argc > 1 && std::string(argv[1]) == "--icons";
    const int first = icons ? 2 : 1;
    if (argc < first + 1 || argc > first + 2) {
        fprintf(stderr, "usage: tessarin_assets GAME_DIR [ASSET_SOURCES]\n"
                        "       tessarin_assets --icons ICON_DIR [ASSET_SOURCES]\n");
        return 2;
    }
    const std::string out = argv[first];
    const std::string sources = argc == first + 2 ? argv[first + 1] : TESSARIN_ASSET_SOURCES;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "tessarin_assets: cannot start Allegro\n");
        return 1;
    }
    set_color_depth(16);
    if (SourcesLoad(sources) != 0)
        return 1;
    if (icons)
        return IconsWrite(out);
    int failed = CanvasSave(TileSheetMake(), out + "/blocks.bmp");
    failed |= CanvasSave(SpriteSheetMake(), out + "/sprites.bmp");
    failed |= CanvasSave(BackdropMake(), out + "/back.bmp");
    failed |= CanvasSave(LogoTessarinMake(), out + "/tessarinlogo.bmp");
    failed |= CanvasSave(LogoCalyxMake(), out + "/calyxlogo.bmp");
    failed |= SoundsWrite(sources + "/sounds.txt", out);
    return failed;
}
