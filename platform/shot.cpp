// SPDX-License-Identifier: MIT
// The picture saved as a PNG: the pictures folder the desktop names, a file name that never
// replaces another, and the PNG itself.
#include "platform/shot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/folders.h"
#include "platform/png.h"
#include "platform/screen.h"

// Turns a bitmap into a PNG file under a name not used before. ShotTake drives it: it finds the
// folder, then ShotSave claims a name by creating the file, has ShotPngWrite fill it, and removes
// it again if writing fails. Reasons for a failed save travel in errno, so its value has to be
// picked up before another call changes it.
constexpr int SHOT_NAME_TRIES = 1000;
constexpr int SHOT_PATH_MAX = 4096;

int ShotFolderFind(const FolderEnvironment &environment, char *out, size_t outSize)
{
    const std::filesystem::path pictures = FolderFind(FOLDER_PICTURES, environment);
    if (pictures.empty())
        return -1;
    // The root folder already ends in a slash, so "/" gives "/Tessarin" and "/a" gives
    // "/a/Tessarin". A result that would be cut short counts as failure.
    const int written =
        snprintf(out, outSize, "%s%sTessarin", pictures.c_str(), pictures == "/" ? "" : "/");
    return written > 0 && static_cast<size_t>(written) < outSize ? 0 : -1;
}

// Each pixel's colour read through getr/getg/getb, whatever the bitmap's pixel layout.
int ShotPngWrite(BITMAP *picture, FILE *out)
{
    // Static, so over half a megabyte stays off the stack; two calls must not run at once.
    static unsigned char pixels[SCREEN_HEIGHT][SCREEN_WIDTH * 3];
    static unsigned char *rows[SCREEN_HEIGHT];
    if (!picture || picture->w < SCREEN_WIDTH || picture->h < SCREEN_HEIGHT)
        return -1;
    const int depth = bitmap_color_depth(picture);
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        rows[y] = pixels[y];
        for (int x = 0; x < SCREEN_WIDTH; x++) {
            // getpixel returns the value packed in the bitmap's own format, so it is unpacked with
            // that bitmap's depth. Pixel x = 2 fills bytes 6 to 8 of its row.
            const int c = getpixel(picture, x, y);
            pixels[y][x * 3] = static_cast<unsigned char>(getr_depth(depth, c));
            pixels[y][x * 3 + 1] = static_cast<unsigned char>(getg_depth(depth, c));
            pixels[y][x * 3 + 2] = static_cast<unsigned char>(getb_depth(depth, c));
        }
    }
    const PngPicture png = {SCREEN_WIDTH,     SCREEN_HEIGHT, PNG_COLOURS_RGB, rows, nullptr, 0,
                            PNG_PACKING_FAST, nullptr};
    return PngWrite(out, png);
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
        // O_EXCL makes the test for a free name and the creation one step, so no other process can
        // take the name in between. Only EEXIST moves on to the next suffix.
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
    // Kept now, since fclose may overwrite errno.
    int failure = errno;
    // Buffered data may reach the disk only here, so a failing fclose fails the save, but an
    // earlier reason is kept.
    if (out && fclose(out) != 0 && !failed) {
        failed = 1;
        failure = errno;
    } else if (!out) {
        close(fd);
    }
    if (!failed)
        return 0;
    unlink(saved);
    // A picture refused for its size sets no errno; a zero is reported as EIO.
    snprintf(error, errorSize, "cannot save the picture as %s: %s", saved,
             strerror(failure ? failure : EIO));
    return -1;
}

int ShotTake(BITMAP *picture)
{
    char folder[SHOT_PATH_MAX];
    // The longest name, with "-1000", adds 34 characters to the folder.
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
