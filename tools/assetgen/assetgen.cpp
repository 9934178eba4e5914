// tessarin_assets GAME_DIR [ASSET_SOURCES]: writes the game's images and sounds into GAME_DIR from
// the readable sources in the assets folder. The same sources give the same bytes on every run.
#include "assetgen.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <string>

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

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: tessarin_assets GAME_DIR [ASSET_SOURCES]\n");
        return 2;
    }
    const std::string out = argv[1];
    const std::string sources = argc == 3 ? argv[2] : TESSARIN_ASSET_SOURCES;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "tessarin_assets: cannot start Allegro\n");
        return 1;
    }
    set_color_depth(16);
    if (SourcesLoad(sources) != 0)
        return 1;
    int failed = CanvasSave(TileSheetMake(), out + "/blocks.bmp");
    failed |= CanvasSave(SpriteSheetMake(), out + "/sprites.bmp");
    failed |= CanvasSave(BackdropMake(), out + "/back.bmp");
    failed |= CanvasSave(LogoTessarinMake(), out + "/tessarinlogo.bmp");
    failed |= CanvasSave(LogoCalyxMake(), out + "/calyxlogo.bmp");
    failed |= SoundsWrite(sources + "/sounds.txt", out);
    return failed;
}
