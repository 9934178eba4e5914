// Start-up, shutdown and the screen utilities shared by the title, menu and status lines.
#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>

#include "shell/filecheck.h"
#include "sprite/sprite.h"

BITMAP *tileSheet;
BITMAP *spriteSheet;
BITMAP *backdrop;
BITMAP *backBuffer;

// Start-up failures are fatal: one line with the library's reason, then status 1. The library
// often leaves its reason empty (no display, a missing file); ours stands in for it then.
[[noreturn]] static void StartupFail(const char *format, const char *fallback)
{
    fprintf(stderr, format, allegro_error[0] ? allegro_error : fallback);
    exit(1);
}

static BITMAP *SheetLoad(const char *path, const char *failFormat)
{
    // A reason left over from the mode search (a refused full screen) would mislead here.
    allegro_error[0] = 0;
    int width, height;
    BITMAP *sheet = ImageLoad(path, &width, &height);
    if (!sheet)
        StartupFail(failFormat, "missing, unreadable or not a BMP picture");
    return sheet;
}

int ShellStartup()
{
    // Without any display the library itself does not start; that is the graphics failure too.
    if (allegro_init() != 0)
        StartupFail("Could not set gfx mode: %s\n", "no display to open (is DISPLAY set?)");
    if (install_keyboard() != 0)
        StartupFail("Could not install the keyboard: %s\n", "no keyboard driver");
    install_timer();
    set_color_depth(16);
    if (set_gfx_mode(GFX_AUTODETECT, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0) != 0)
        StartupFail("Could not set gfx mode: %s\n", "no 512x384 16-bit mode");

    tileSheet = SheetLoad("blocks.bmp", "Couldn't load blocks.bmp: %s\n");
    spriteSheet = SheetLoad("sprites.bmp", "Couldn't load sprites.bmp: %s\n");
    backdrop = SheetLoad("back.bmp", "Couldn't load back.bmp: %s\n");
    SpriteInit(spriteSheet);

    backBuffer = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!backBuffer) {
        // Only memory runs out here, and the library leaves no reason of its own for it.
        fprintf(stderr, "Couldn't create the %dx%d back buffer: out of memory\n", SCREEN_WIDTH,
                SCREEN_HEIGHT);
        exit(1);
    }
    SpriteSetTargets(screen, backBuffer);
    return 0;
}

static void BitmapRelease(BITMAP **bitmap)
{
    if (*bitmap)
        destroy_bitmap(*bitmap);
    *bitmap = nullptr;
}

int ShellShutdown()
{
    BitmapRelease(&spriteSheet);
    BitmapRelease(&backBuffer);
    BitmapRelease(&tileSheet);
    BitmapRelease(&backdrop);
    return 0;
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
    masked_blit(image, screen, 0, 0, x, y, image->w, image->h);
    return 0;
}

int ScreenClear()
{
    clear_bitmap(screen);
    return 0;
}

int TextDraw(int x, int y, const char *text)
{
    // Opaque black cells, so a new text of the same length fully replaces an older one.
    const int depth = bitmap_color_depth(screen);
    textout_ex(screen, font, text, x, y, makecol_depth(depth, 255, 255, 255),
               makecol_depth(depth, 0, 0, 0));
    return 0;
}
