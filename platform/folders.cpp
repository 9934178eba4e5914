// SPDX-License-Identifier: MIT
// The player's folders: one home folder for all of them, the XDG variables over it, and the
// writes that must never leave a half file.
#include "platform/folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

// Works out the player's folders from the environment, the account entry and the user-dirs file,
// and replaces files whole. FolderEnvironmentRead gathers the inputs and FolderFind derives a path
// from them, an empty path meaning that there is no such folder. FolderResolveAll stores the paths
// in static arrays for FolderResolved, which gives empty strings until then. Apart from that
// store, FolderFileReplace writes a temporary file beside the target and renames it over.
static const char PICTURES_KEY[] = "XDG_PICTURES_DIR";
constexpr size_t USER_DIRS_MAX = 64 * 1024;   // a real file holds a dozen short lines
constexpr size_t FOLDER_PATH_MAX = 4096;

// ---- Finding them ----

// An absolute path without its trailing slashes (the root stays "/"); empty for anything else.
static fs::path FolderAbsolute(const char *value)
{
    if (!value || value[0] != '/')
        return {};
    std::string text = value;
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// The account entry is looked up only when HOME is unset or not absolute; otherwise accountHome
// stays null. The strings belong to the C library, so use them before the environment changes or
// another account is looked up.
FolderEnvironment FolderEnvironmentRead()
{
    FolderEnvironment environment = {getenv("HOME"), nullptr, getenv("XDG_CONFIG_HOME"),
                                     getenv("XDG_STATE_HOME")};
    if (FolderAbsolute(environment.home).empty()) {
        const struct passwd *entry = getpwuid(getuid());
        environment.accountHome = entry ? entry->pw_dir : nullptr;
    }
    return environment;
}

static fs::path FolderHome(const FolderEnvironment &environment)
{
    const fs::path home = FolderAbsolute(environment.home);
    return home.empty() ? FolderAbsolute(environment.accountHome) : home;
}

// The XDG variable's folder, or `under` in the home folder.
static fs::path FolderBase(const char *variable, const char *under,
                           const FolderEnvironment &environment)
{
    const fs::path set = FolderAbsolute(variable);
    if (!set.empty())
        return set;
    const fs::path home = FolderHome(environment);
    return home.empty() ? fs::path() : home / under;
}

static fs::path FolderPictures(const FolderEnvironment &environment)
{
    const fs::path home = FolderHome(environment);
    const fs::path config = FolderBase(environment.configHome, ".config", environment);
    // Static to keep 64 KiB off the stack, so calls share it and must not overlap. Bytes of the
    // file past that size are not read.
    static char text[USER_DIRS_MAX];
    char pictures[FOLDER_PATH_MAX];
    FILE *file = config.empty() ? nullptr : fopen((config / "user-dirs.dirs").c_str(), "rb");
    if (file) {
        const size_t length = fread(text, 1, sizeof text, file);
        fclose(file);
        if (FolderUserDirsParse(text, length, home.empty() ? nullptr : home.c_str(), pictures,
                                sizeof pictures) == 0)
            return pictures;
    }
    return home.empty() ? fs::path() : home / "Pictures";
}

fs::path FolderFind(FolderKind kind, const FolderEnvironment &environment)
{
    switch (kind) {
    case FOLDER_HOME:
        return FolderHome(environment);
    case FOLDER_CONFIG:
        return FolderBase(environment.configHome, ".config", environment);
    case FOLDER_STATE:
        return FolderBase(environment.stateHome, ".local/state", environment);
    case FOLDER_PICTURES:
        return FolderPictures(environment);
    default:
        return {};
    }
}

fs::path FolderOf(FolderKind kind)
{
    return FolderFind(kind, FolderEnvironmentRead());
}

// Plain arrays: a signal handler reads them, and must find nothing half made.
static char folderResolved[FOLDER_KIND_COUNT][FOLDER_PATH_MAX];

int FolderResolveAll()
{
    const FolderEnvironment environment = FolderEnvironmentRead();
    for (int k = 0; k < FOLDER_KIND_COUNT; k++) {
        const std::string found = FolderFind(static_cast<FolderKind>(k), environment).string();
        const bool fits = found.size() < FOLDER_PATH_MAX;
        // A path of 4095 characters still fits with its terminator. A longer one is stored as
        // empty, since a cut path would name another folder.
        memcpy(folderResolved[k], found.c_str(), fits ? found.size() + 1 : 1);
        if (!fits)
            folderResolved[k][0] = 0;
    }
    return 0;
}

const char *FolderResolved(FolderKind kind)
{
    return kind >= 0 && kind < FOLDER_KIND_COUNT ? folderResolved[kind] : "";
}

// ---- The user-dirs file ----

static const char *BlanksSkip(const char *p, const char *end)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        p++;
    return p;
}

// One line's value in `out`, unescaped, or -1 when the line is not a pictures line of either form.
static int UserDirsLine(const char *p, const char *end, const char *home, char *out, size_t outSize)
{
    const size_t keyLength = sizeof PICTURES_KEY - 1;
    p = BlanksSkip(p, end);
    if (static_cast<size_t>(end - p) < keyLength || memcmp(p, PICTURES_KEY, keyLength) != 0)
        return -1;
    // A longer name that merely starts with the key fails at the '=' test.
    p = BlanksSkip(p + keyLength, end);
    if (p == end || *p++ != '=')
        return -1;
    p = BlanksSkip(p, end);
    if (p == end || *p++ != '"')
        return -1;
    size_t n = 0;
    // $HOME must end there: "$HOMER/x" is not taken as the home folder, and then fails for not
    // starting with '/'.
    const bool fromHome =
        end - p >= 5 && memcmp(p, "$HOME", 5) == 0 && (p + 5 == end || p[5] == '/' || p[5] == '"');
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
        if (*p == '\\' && p + 1 < end)
            p++;
        if (n + 1 >= outSize)
            return -1;
        out[n++] = *p;
    }
    if (p == end)
        return -1;   // no closing quote
    while (n > 1 && out[n - 1] == '/')
        n--;
    out[n] = 0;
    return 0;
}

// Gives 0 when a line was taken, else -1 with `out` untouched. Each line is parsed into its own
// buffer, so a bad later line cannot spoil a value already found.
int FolderUserDirsParse(const char *text, size_t length, const char *home, char *out,
                        size_t outSize)
{
    char line[FOLDER_PATH_MAX];
    int found = -1;
    const char *end = text + length;
    for (const char *p = text; p < end;) {
        const void *newline = memchr(p, '\n', static_cast<size_t>(end - p));
        const char *lineEnd = newline ? static_cast<const char *>(newline) : end;
        if (UserDirsLine(p, lineEnd, home, line, sizeof line) == 0 && strlen(line) < outSize) {
            memcpy(out, line, strlen(line) + 1);
            found = 0;   // a later line overrides an earlier one
        }
        p = lineEnd + 1;
    }
    return found;
}

// ---- Writing into them ----

int FolderMake(const fs::path &folder)
{
    std::error_code failed;
    fs::create_directories(folder, failed);
    if (fs::is_directory(folder))
        return 0;
    // When creation reported no error but the path is still no folder, something else holds the
    // name.
    errno = failed ? failed.value() : ENOTDIR;
    return -1;
}

// write may take only part of the bytes, so the loop goes on from where it stopped. On failure
// errno is left for the caller.
static int WriteAll(int fd, const void *bytes, size_t size)
{
    const char *at = static_cast<const char *>(bytes);
    while (size > 0) {
        const ssize_t n = write(fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

// The file a replace writes: a link's target, so that a settings file kept elsewhere and linked
// in stays where it is. Anything but a regular file (a device, a folder) is not replaced.
static int ReplaceTarget(const fs::path &path, fs::path *target, mode_t *mode)
{
    constexpr int LINKS_MAX = 40;   // as the kernel's own limit
    std::error_code failed;
    *target = path;
    // Up to 40 links are followed; one more gives ELOOP. A relative target counts from the link's
    // own folder: /a/conf linked to ../b/conf becomes /a/../b/conf. A link to a missing file ends
    // at that missing path, which is then created.
    for (int links = 0; fs::is_symlink(fs::symlink_status(*target, failed)); links++) {
        const fs::path next = fs::read_symlink(*target, failed);
        if (failed || links == LINKS_MAX) {
            errno = failed ? failed.value() : ELOOP;
            return -1;
        }
        *target = next.is_absolute() ? next : target->parent_path() / next;
    }
    struct stat st;
    if (stat(target->c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return -1;
        }
        *mode = st.st_mode & 07777;
        return 0;
    }
    if (errno != ENOENT)
        return -1;
    // The mask can only be read by setting it, so the second call puts it back. With mask 022 a
    // new file gets 0644, as a plain open would give.
    const mode_t mask = umask(0);
    umask(mask);
    *mode = 0666 & ~mask;
    return 0;
}

int FolderFileReplace(const fs::path &path, const void *bytes, size_t size)
{
    fs::path target;
    mode_t mode = 0;
    if (ReplaceTarget(path, &target, &mode) != 0)
        return -1;
    // /c/game.conf is written first as /c/.game.conf.XXXXXX, with the X's filled in. The same
    // folder means the same file system, which rename needs to swap the file in one step.
    std::string temporary =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    // mkostemp creates the file as 0600, so the mode is set here. The data is flushed before the
    // rename, or a crash could leave the final name on a file without its contents.
    int failure =
        fchmod(fd, mode) != 0 || WriteAll(fd, bytes, size) != 0 || fsync(fd) != 0 ? errno : 0;
    if (close(fd) != 0 && !failure)
        failure = errno;
    if (!failure && rename(temporary.c_str(), target.c_str()) != 0)
        failure = errno;
    // unlink may change errno, so the first failure is put back after it.
    if (failure) {
        unlink(temporary.c_str());
        errno = failure;
        return -1;
    }
    // The rename itself reaches the disk with the folder's own flush.
    const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // A failure here is not reported, because the new file is already in place.
    const int folder = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return 0;
}
