// SPDX-License-Identifier: MIT
// The picture saved as a PNG: the pictures folder the desktop names, a file name that never
// replaces another, and the PNG itself.
#include "platform/shot.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/folders.h"
#include "platform/screen.h"

constexpr int SHOT_NAME_TRIES = 1000;
constexpr int SHOT_PATH_MAX = 4096;

int ShotFolderFind(const FolderEnvironment &environment, char *out, size_t outSize)
{
    const std::filesystem::path pictures = FolderFind(FOLDER_PICTURES, environment);
    if (pictures.empty())
        return -1;
    const int written = snprintf(out, outSize, "%s%sTessarin", pictures.c_str(),
                                 pictures == "/" ? "" : "/");
    return written > 0 && static_cast<size_t>(written) < outSize ? 0 : -1;
}

static void ShotPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// libpng reports errors by longjmp: nothing here lives across the setjmp but plain values.
int ShotPngWrite(BITMAP *picture, FILE *out)
{
    static png_byte row[SCREEN_WIDTH * 3];
    if (!picture || picture->w < SCREEN_WIDTH || picture->h < SCREEN_HEIGHT)
        return -1;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ShotPngError, nullptr);
    if (!png)
        return -1;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return -1;
    }
    png_init_io(png, out);
    png_set_compression_level(png, 1);   // zlib's fastest: a frame's worth, not a tenth of a second
    png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int depth = bitmap_color_depth(picture);
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        for (int x = 0; x < SCREEN_WIDTH; x++) {
            const int c = getpixel(picture, x, y);
            row[x * 3] = static_cast<png_byte>(getr_depth(depth, c));
            row[x * 3 + 1] = static_cast<png_byte>(getg_depth(depth, c));
            row[x * 3 + 2] = static_cast<png_byte>(getb_depth(depth, c));
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return 0;
}

// Claims the first free name of the series; -1 with errno set when none can be made.
static int ShotNameClaim(const char *folder, time_t when, char *saved, size_t savedSize)
{
    struct tm local;
    char stamp[32];
    if (!localtime_r(&when, &local) ||
        strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local) == 0) {
        errno = EINVAL;
        return -1;
    }
    for (int n = 1; n <= SHOT_NAME_TRIES; n++) {
        char suffix[16] = "";
        if (n > 1)
            snprintf(suffix, sizeof suffix, "-%d", n);
        const int written =
            snprintf(saved, savedSize, "%s/tessarin-%s%s.png", folder, stamp, suffix);
        if (written < 0 || static_cast<size_t>(written) >= savedSize) {
            errno = ENAMETOOLONG;
            return -1;
        }
        const int fd = open(saved, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

int ShotSave(BITMAP *picture, time_t when, const char *folder, char *saved, size_t savedSize,
             char *error, size_t errorSize)
{
    int fd = -1;
    if (FolderMake(folder) != 0 || (fd = ShotNameClaim(folder, when, saved, savedSize)) < 0) {
        snprintf(error, errorSize, "cannot save the picture in %s: %s", folder, strerror(errno));
        return -1;
    }
    FILE *out = fdopen(fd, "wb");
    int failed = !out || ShotPngWrite(picture, out) != 0;
    int failure = errno;
    if (out && fclose(out) != 0 && !failed) {
        failed = 1;
        failure = errno;
    } else if (!out) {
        close(fd);
    }
    if (!failed)
        return 0;
    unlink(saved);
    snprintf(error, errorSize, "cannot save the picture as %s: %s", saved,
             strerror(failure ? failure : EIO));
    return -1;
}

int ShotTake(BITMAP *picture)
{
    char folder[SHOT_PATH_MAX];
    char saved[SHOT_PATH_MAX + 64];
    char error[SHOT_PATH_MAX + 128];
    if (ShotFolderFind(FolderEnvironmentRead(), folder, sizeof folder) != 0) {
        fputs("tessarin: cannot save the picture: no pictures folder (HOME is not set)\n", stderr);
        return -1;
    }
    if (ShotSave(picture, time(nullptr), folder, saved, sizeof saved, error, sizeof error) != 0) {
        fprintf(stderr, "tessarin: %s\n", error);
        return -1;
    }
    printf("picture: %s\n", saved);
    fflush(stdout);
    return 0;
}
