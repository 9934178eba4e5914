// SPDX-License-Identifier: MIT
// The player's settings file kept up to date under --desktop: only the settings changed in the
// game are written, each where its line stands, and every other byte of the file stays.
#include "app/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/folders.h"

// A new file starts with this line, so that a player who opens it knows what it is.
static const char NEW_FILE_HEADER[] =
    "# Tessarin settings, kept by tessarin --desktop: your own lines and comments stay as they are."
    "\n# One setting a line; # starts a comment; tessarin --print-settings lists them all.\n";

// ---- The merge ----

struct TextLine {
    size_t start;    // where the line begins in the text
    size_t length;   // without its '\n'
    int setting;     // what it sets, or SETTING_LINE_BLANK or SETTING_LINE_BAD
};

// Each line of the text with the setting it sets. An editor's byte order mark is no part of the
// first line's setting, though it stays in the text.
static std::vector<TextLine> TextLines(const std::string &text)
{
    std::vector<TextLine> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t newline = text.find('\n', at);
        const size_t end = newline == std::string::npos ? text.size() : newline;
        const size_t skip = at == 0 && text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        Settings scratch;
        SettingsDefaults(&scratch);
        const int setting = SettingsLineTake(text.data() + at + skip, end - at - skip, &scratch);
        lines.push_back({at, end - at, setting});
        at = end + 1;
    }
    return lines;
}

// The line that gives the setting its value: the last good one, or -1.
static int LastLineOf(const std::vector<TextLine> &lines, int setting)
{
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; i--)
        if (lines[static_cast<size_t>(i)].setting == setting)
            return i;
    return -1;
}

// What the text gives the setting as a file writes it, or "" when no line sets it.
static std::string TextValue(const std::string &text, int setting)
{
    const std::vector<TextLine> lines = TextLines(text);
    const int last = LastLineOf(lines, setting);
    if (last < 0)
        return "";
    const TextLine &line = lines[static_cast<size_t>(last)];
    const size_t skip = line.start == 0 && text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    Settings read;
    SettingsDefaults(&read);
    SettingsLineTake(text.data() + line.start + skip, line.length - skip, &read);
    char value[256];
    return SettingsValueFormat(setting, &read, value, sizeof value) < 0 ? "" : value;
}

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The line with its value, between "=" and any comment, blanks around it kept, replaced.
static std::string ValueReplaced(const std::string &line, const char *value)
{
    const size_t hash = line.find('#');
    const size_t end = hash == std::string::npos ? line.size() : hash;
    size_t from = line.find('=') + 1;
    size_t to = end;
    while (from < to && IsBlank(line[from]))
        from++;
    while (to > from && IsBlank(line[to - 1]))
        to--;
    return line.substr(0, from) + value + line.substr(to);
}

// A setting to write and the line it goes into, -1 for a new one.
struct Change {
    int line;
    int setting;
};

// From the last line up, so that the places of the lines above stay where they were; the new
// lines last, in the order --print-settings has them.
static std::vector<Change> Changes(const std::vector<TextLine> &lines, const Settings *before,
                                   const Settings *after)
{
    std::vector<Change> changes;
    for (int s = 0; s < SETTING_COUNT; s++)
        if (!SettingsSame(s, before, after))
            changes.push_back({LastLineOf(lines, s), s});
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change &a, const Change &b) { return a.line > b.line; });
    return changes;
}

// A file from Windows gets its own line end on a new line.
static const char *LineEnding(const std::string &text)
{
    const size_t newline = text.find('\n');
    return newline != std::string::npos && newline > 0 && text[newline - 1] == '\r' ? "\r\n" : "\n";
}

std::string SettingsMerge(const std::string &text, const Settings *before, const Settings *after)
{
    const std::vector<TextLine> lines = TextLines(text);
    std::string merged = text.empty() ? NEW_FILE_HEADER : text;
    const char *ending = LineEnding(text);
    std::string appended;
    for (const Change &c : Changes(lines, before, after)) {
        char name[32], value[256];
        SettingsName(c.setting, name, sizeof name);
        SettingsValueFormat(c.setting, after, value, sizeof value);
        if (c.line < 0) {
            appended += std::string(name) + " = " + value + ending;
            continue;
        }
        const TextLine &line = lines[static_cast<size_t>(c.line)];
        merged.replace(line.start, line.length,
                       ValueReplaced(merged.substr(line.start, line.length), value));
    }
    if (appended.empty())
        return merged;
    if (!merged.empty() && merged.back() != '\n')
        merged += ending;
    return merged + appended;
}

std::string SettingsClashes(const std::string &seen, const std::string &now, const Settings *before,
                            const Settings *after)
{
    std::string clashes;
    for (int s = 0; s < SETTING_COUNT; s++) {
        if (SettingsSame(s, before, after))
            continue;
        const std::string then = TextValue(seen, s);
        const std::string there = TextValue(now, s);
        char name[32], value[256];
        SettingsValueFormat(s, after, value, sizeof value);
        if (then != there && there != value)
            clashes +=
                std::string(clashes.empty() ? "" : ", ") + SettingsName(s, name, sizeof name);
    }
    return clashes;
}

// ---- The file ----

static char savePath[4096];
static Settings saveWritten;   // the settings as the file was last read or written
static std::string saveSeen;   // the file's text then

// The file's text; ENOENT gives an empty one. Returns 0 or the errno.
static int TextRead(const char *path, std::string *text)
{
    text->clear();
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    struct stat st;
    int failure = fstat(fd, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? EINVAL : 0;
    char buffer[8192];
    while (!failure && text->size() <= SETTINGS_FILE_MAX) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failure = n < 0 ? errno : 0;
            break;
        }
        text->append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return failure;
}

int SettingsSaveBegin(const char *path, const Settings *inForce)
{
    savePath[0] = 0;
    if (!path || !path[0] || strlen(path) >= sizeof savePath)
        return -1;
    snprintf(savePath, sizeof savePath, "%s", path);
    saveWritten = *inForce;
    TextRead(savePath, &saveSeen);
    return 0;
}

int SettingsSaveStop()
{
    savePath[0] = 0;
    return 0;
}

static int SaveSay(char *message, size_t size, const char *format, const char *detail)
{
    char line[4096 + 256];
    snprintf(line, sizeof line, format, savePath, detail);
    fprintf(stderr, "tessarin: %s\n", line);
    if (message && size)
        snprintf(message, size, "%s", line);
    return -1;
}

int SettingsSave(const Settings *settings, char *message, size_t messageSize)
{
    if (message && messageSize)
        message[0] = 0;
    int changed = 0;
    for (int s = 0; s < SETTING_COUNT; s++)
        changed += !SettingsSame(s, &saveWritten, settings);
    if (!savePath[0] || !changed)
        return 0;
    std::string now;
    if (const int failure = TextRead(savePath, &now))
        return SaveSay(message, messageSize,
                       "cannot save the settings in %s: %s; they apply until the game ends",
                       failure == EINVAL ? "not a regular file" : strerror(failure));
    if (SettingsTextCheck(now.data(), now.size(), savePath, nullptr) != 0)
        return SaveSay(message, messageSize,
                       "cannot save the settings in %s: %s; they apply until the game ends",
                       "the game does not read it (too large, a NUL byte or too long a line)");
    const std::string merged = SettingsMerge(now, &saveWritten, settings);
    const std::string clashes =
        now == saveSeen ? "" : SettingsClashes(saveSeen, now, &saveWritten, settings);
    const std::filesystem::path path = savePath;
    if (merged.size() > SETTINGS_FILE_MAX)
        errno = EFBIG;
    if (merged.size() > SETTINGS_FILE_MAX || FolderMake(path.parent_path()) != 0 ||
        FolderFileReplace(path, merged.data(), merged.size()) != 0)
        return SaveSay(message, messageSize,
                       "cannot save the settings in %s: %s; they apply until the game ends",
                       strerror(errno));
    saveWritten = *settings;
    saveSeen = merged;
    if (!clashes.empty())
        SaveSay(message, messageSize, "%s was changed while the game ran: the game's %s kept",
                clashes.c_str());
    return 0;
}
