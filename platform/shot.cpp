// SPDX-License-Identifier: MIT
// The picture saved as a PNG: the pictures folder the desktop names, a file name that never
// replaces another, and the PNG itself.
#include "platform/shot.h"

#include <fcntl.h>
#include <png.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/screen.h"

// Runs a save from end to end. ShotTake asks ShotFolderFind for a folder, which comes from the
// user-dirs file or else from the home folder, and hands it to ShotSave. ShotSave creates the
// folder, then claims a name by creating the empty file, and only then lets ShotPngWrite fill it,
// so a failure after the claim has a file to remove. Below ShotSave, failures travel as -1, with
// errno giving the reason where a system call set it; ShotSave turns that into text. The static
// text and row buffers are shared between calls, so two saves must not run at once.
static const char PICTURES_KEY[] = "XDG_PICTURES_DIR";
constexpr size_t USER_DIRS_MAX = 64 * 1024;   // a real file holds a dozen short lines
constexpr int SHOT_NAME_TRIES = 1000;
// Counts the terminating zero, so the longest path that fits is 4095 characters.
constexpr int SHOT_PATH_MAX = 4096;

static const char *ShotBlanksSkip(const char *p, const char *end)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        p++;
    return p;
}

// One line's value in `out`, unescaped, or -1 when the line is not a pictures line of either form.
static int ShotUserDirsLine(const char *p, const char *end, const char *home, char *out,
                            size_t outSize)
{
    const size_t keyLength = sizeof PICTURES_KEY - 1;
    p = ShotBlanksSkip(p, end);
    if (static_cast<size_t>(end - p) < keyLength || memcmp(p, PICTURES_KEY, keyLength) != 0)
        return -1;
    p = ShotBlanksSkip(p + keyLength, end);
    if (p == end || *p++ != '=')
        return -1;
    p = ShotBlanksSkip(p, end);
    if (p == end || *p++ != '"')
        return -1;
    size_t n = 0;
    // $HOME counts only as a whole word: "$HOME/Pictures" passes, while "$HOMEX/a" falls through
    // to the test for a leading slash and is refused.
    const bool fromHome = end - p >= 5 && memcmp(p, "$HOME", 5) == 0 &&
                          (p + 5 == end || p[5] == '/' || p[5] == '"');
    if (fromHome) {
        if (!home || !home[0] || strlen(home) >= outSize)
            return -1;
        n = strlen(home);
        memcpy(out, home, n);
        p += 5;
    } else if (p == end || *p != '/') {
        return -1;
    }
    for (; p < end && *p != '"'; p++) {
        // A backslash is dropped and the character after it taken as it is, so \" puts a quote
        // into the value instead of ending it.
        if (*p == '\\' && p + 1 < end)
            p++;
        // Keeps one byte back for the terminator written after the loop.
        if (n + 1 >= outSize)
            return -1;
        out[n++] = *p;
    }
    if (p == end)
        return -1;   // no closing quote
    // Stops at one character so that the root folder stays "/". With home /home/u,
    // "$HOME/Pictures/" becomes /home/u/Pictures.
    while (n > 1 && out[n - 1] == '/')
        n--;
    out[n] = 0;
    return 0;
}

int ShotUserDirsParse(const char *text, size_t length, const char *home, char *out,
                      size_t outSize)
{
    // Each line is parsed into a buffer of its own, because a line refused halfway has already
    // written part of its value; `out` keeps the last good one.
    char line[SHOT_PATH_MAX];
    int found = -1;
    const char *end = text + length;
    for (const char *p = text; p < end;) {
        // The text has no terminating zero, so the search is bounded by the bytes left; a last
        // line without a newline runs to the end.
        const void *newline = memchr(p, '\n', static_cast<size_t>(end - p));
        const char *lineEnd = newline ? static_cast<const char *>(newline) : end;
        if (ShotUserDirsLine(p, lineEnd, home, line, sizeof line) == 0 &&
            strlen(line) < outSize) {
            memcpy(out, line, strlen(line) + 1);
            found = 0;   // a later line overrides an earlier one
        }
        p = lineEnd + 1;
    }
    return found;
}

// The file's text, at most USER_DIRS_MAX bytes; -1 when there is none to read.
static long ShotFileRead(const char *path, char *buffer, size_t size)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return -1;
    const size_t got = fread(buffer, 1, size, file);
    fclose(file);
    return static_cast<long>(got);
}

int ShotFolderFind(const char *configHome, const char *home, char *out, size_t outSize)
{
    // A relative home is treated like none at all. An absolute folder in the user-dirs file still
    // works then, but "$HOME" lines and the Pictures fallback do not.
    const bool homeKnown = home && home[0] == '/';
    char path[SHOT_PATH_MAX];
    int written;
    if (configHome && configHome[0] == '/')
        written = snprintf(path, sizeof path, "%s/user-dirs.dirs", configHome);
    else if (homeKnown)
        written = snprintf(path, sizeof path, "%s/.config/user-dirs.dirs", home);
    else
        written = -1;
    char pictures[SHOT_PATH_MAX];
    int found = -1;
    if (written > 0 && static_cast<size_t>(written) < sizeof path) {
        static char text[USER_DIRS_MAX];
        const long length = ShotFileRead(path, text, sizeof text);
        if (length >= 0)
            found = ShotUserDirsParse(text, static_cast<size_t>(length), homeKnown ? home : nullptr,
                                      pictures, sizeof pictures);
    }
    if (found != 0 && !homeKnown)
        return -1;
    // A pictures folder of "/" already ends in the separator, giving /Tessarin rather than
    // //Tessarin.
    if (found != 0)
        written = snprintf(out, outSize, "%s/Pictures/Tessarin", home);
    else
        written = snprintf(out, outSize, "%s%sTessarin", pictures,
                           strcmp(pictures, "/") == 0 ? "" : "/");
    // snprintf returns the length the whole text needed, so a result of outSize or more means it
    // was cut short.
    return written > 0 && static_cast<size_t>(written) < outSize ? 0 : -1;
}

// libpng requires that an error handler never return; the jump lands in the setjmp of
// ShotPngWrite, which frees the structures and returns -1.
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
    // Both pointers are set before the setjmp and not changed until they are destroyed, so they
    // still hold their values after a jump. `out` stays open on every path, as closing it is the
    // caller's job.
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

// Every missing folder on the way, as mkdir -p; the last must be a folder we can write into.
static int ShotFolderMake(const char *folder)
{
    char path[SHOT_PATH_MAX];
    if (snprintf(path, sizeof path, "%s", folder) >= static_cast<int>(sizeof path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    // Cuts the path at each slash in turn, starting past the leading one: /home/u/Pictures is
    // tried as /home, /home/u and then whole. EEXIST is accepted because another program may
    // create the folder between the stat and the mkdir.
    for (char *p = path + 1;; p++) {
        const bool last = *p == 0;
        if (*p != '/' && !last)
            continue;
        *p = 0;
        struct stat st;
        // Asked first: mkdir of a folder that is there may say EACCES rather than EEXIST.
        if (stat(path, &st) != 0 && mkdir(path, 0777) != 0 && errno != EEXIST)
            return -1;
        if (last)
            break;
        *p = '/';
    }
    struct stat st;
    if (stat(path, &st) != 0)
        return -1;
    // The loop accepts anything that exists, even a plain file, so the last name is checked here.
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return -1;
    }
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
    // The first try has no suffix and the second gets -2, up to -1000.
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
        // O_EXCL makes the test for a free name and its creation one step, so two programs saving
        // in the same second cannot get the same file. Errors other than EEXIST end the search,
        // and the descriptor returned is the caller's to close.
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
    if (ShotFolderMake(folder) != 0 || (fd = ShotNameClaim(folder, when, saved, savedSize)) < 0) {
        snprintf(error, errorSize, "cannot save the picture in %s: %s", folder, strerror(errno));
        return -1;
    }
    FILE *out = fdopen(fd, "wb");
    int failed = !out || ShotPngWrite(picture, out) != 0;
    // Kept before fclose, which may change errno.
    int failure = errno;
    // fclose comes first in the test so that the stream is closed even after a failed write. It
    // also flushes the last bytes, so a full disk may show up only here. When fdopen failed, no
    // stream owns the descriptor and it is closed directly.
    if (out && fclose(out) != 0 && !failed) {
        failed = 1;
        failure = errno;
    } else if (!out) {
        close(fd);
    }
    if (!failed)
        return 0;
    // Removes only the file this call created, since the name was claimed with O_EXCL.
    unlink(saved);
    snprintf(error, errorSize, "cannot save the picture as %s: %s", saved,
             strerror(failure ? failure : EIO));
    return -1;
}

// HOME, or the password entry's folder when HOME is unset.
static const char *ShotHome()
{
    const char *home = getenv("HOME");
    if (home && home[0])
        return home;
    // The entry lives in the C library's own storage: it is not freed, and a later getpwuid may
    // overwrite it.
    const struct passwd *entry = getpwuid(getuid());
    return entry ? entry->pw_dir : nullptr;
}

int ShotTake(BITMAP *picture)
{
    char folder[SHOT_PATH_MAX];
    // The 64 extra bytes hold what ShotNameClaim appends, at most 34 characters with a four-digit
    // year and the suffix -1000.
    char saved[SHOT_PATH_MAX + 64];
    char error[SHOT_PATH_MAX + 128];
    if (ShotFolderFind(getenv("XDG_CONFIG_HOME"), ShotHome(), folder, sizeof folder) != 0) {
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
