// SPDX-License-Identifier: MIT
// The test hook's command reader: whole lines as they arrive, each run at once.
#include "platform/padscript.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/pad.h"
#include "platform/padvirtual.h"

// Text commands read from a file or FIFO drive virtual pads. Opening a script puts PadScriptPoll
// in padPollHook, so PadPoll, once the pads are started, runs the newly arrived lines before it
// takes SDL's events and reads the pads. The state is static, so one script is open at a time, and
// a line may arrive in pieces over several polls.
constexpr int SCRIPT_LINE_MAX = 256;

static int scriptFd = -1;
static char scriptPath[4096];
static char scriptBuffer[SCRIPT_LINE_MAX];
static size_t scriptFill;
static int scriptLine;
// Set while the rest of a too long line is skipped, up to its newline.
static int scriptOverlong;
static char scriptShown[SCRIPT_LINE_MAX];   // the line being run, as it came, for messages

static void PadScriptComplain(const char *what)
{
    fprintf(stderr, "tessarin: %s: line %d: %s: %s\n", scriptPath, scriptLine, what, scriptShown);
}

// "1" to "8" for the slot numbers shown to the script's writer; -1 otherwise.
static int PadScriptSlot(const char *text)
{
    // "3" gives slot 2; "3x", "0" and an empty text give -1.
    char *end = nullptr;
    const long number = strtol(text, &end, 10);
    return end != text && *end == 0 && number >= 1 && number <= PAD_VIRTUAL_MAX
               ? static_cast<int>(number - 1)
               : -1;
}

static void PadScriptSet(char *rest)
{
    char *slotText = strtok(rest, " \t");
    char *input = strtok(nullptr, " \t");
    char *valueText = strtok(nullptr, " \t");
    char *end = nullptr;
    const long value = valueText ? strtol(valueText, &end, 10) : 0;
    // The order matters: `end` is set only when there is a value text. The last strtok refuses a
    // fourth word.
    if (!slotText || !input || !valueText || *end != 0 || strtok(nullptr, " \t")) {
        PadScriptComplain("expected set N INPUT VALUE");
        return;
    }
    // The range is checked on the long, before the cast could cut it down to an int.
    if (value < -32768 || value > 32767 ||
        PadVirtualSet(PadScriptSlot(slotText), input, static_cast<int>(value)) != 0)
        PadScriptComplain("no such pad, input or value");
}

static void PadScriptRun(char *line)
{
    while (*line == ' ' || *line == '\t')
        line++;
    if (*line == 0 || *line == '#')
        return;
    // Copied before the line is cut at its first blank, so that messages show it whole.
    snprintf(scriptShown, sizeof scriptShown, "%s", line);
    char *rest = line + strcspn(line, " \t");
    // Without a blank, `rest` stays on the closing null and reads as empty, so a bare "attach"
    // takes the default name.
    if (*rest)
        *rest++ = 0;
    if (strcmp(line, "attach") == 0) {
        if (PadVirtualAttach(*rest ? rest : "Virtual pad") < 0)
            PadScriptComplain("cannot attach a pad");
    } else if (strcmp(line, "detach") == 0) {
        if (PadVirtualDetach(PadScriptSlot(rest)) != 0)
            PadScriptComplain("no such pad");
    } else if (strcmp(line, "set") == 0) {
        PadScriptSet(rest);
    } else {
        PadScriptComplain("unknown command");
    }
}

// Runs every whole line in the buffer and keeps the part line after them.
static void PadScriptLinesRun()
{
    size_t start = 0;
    for (size_t i = 0; i < scriptFill; i++) {
        if (scriptBuffer[i] != '\n')
            continue;
        scriptBuffer[i] = 0;
        scriptLine++;
        if (!scriptOverlong)
            PadScriptRun(scriptBuffer + start);
        scriptOverlong = 0;
        start = i + 1;
    }
    // With "set 1 a 1\nse" in the buffer, `start` is 10 and the 2 bytes "se" move to the front.
    memmove(scriptBuffer, scriptBuffer + start, scriptFill - start);
    scriptFill -= start;
    // 256 bytes without a newline: emptying the buffer leaves the next read room, as a read of 0
    // bytes would look like the end of the file.
    if (scriptFill == sizeof scriptBuffer) {
        if (!scriptOverlong)
            fprintf(stderr, "tessarin: %s: line %d: too long\n", scriptPath, scriptLine + 1);
        scriptOverlong = 1;
        scriptFill = 0;
    }
}

static void PadScriptPoll()
{
    for (;;) {
        const ssize_t got =
            read(scriptFd, scriptBuffer + scriptFill, sizeof scriptBuffer - scriptFill);
        // The end of the file or nothing waiting ends only this poll; the next one reads on from
        // there.
        if (got <= 0)
            return;
        scriptFill += static_cast<size_t>(got);
        PadScriptLinesRun();
    }
}

int PadScriptOpen(const char *path, char *error, size_t errorSize)
{
    PadScriptClose();
    snprintf(scriptPath, sizeof scriptPath, "%s", path);
    // Without O_NONBLOCK, a FIFO that has no writer would hold up the game here.
    scriptFd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (scriptFd < 0) {
        snprintf(error, errorSize, "%s: cannot read the pad script: %s", path, strerror(errno));
        return -1;
    }
    struct stat st;
    // A directory opens for reading without an error, and only its reads would fail.
    if (fstat(scriptFd, &st) == 0 && S_ISDIR(st.st_mode)) {
        PadScriptClose();
        snprintf(error, errorSize, "%s: cannot read the pad script: %s", path, strerror(EISDIR));
        return -1;
    }
    scriptFill = 0;
    scriptLine = 0;
    scriptOverlong = 0;
    padPollHook = PadScriptPoll;
    return 0;
}

// The script's pads go with it, while SDL is still there to take them.
int PadScriptClose()
{
    PadVirtualDetachAll();
    if (scriptFd >= 0)
        close(scriptFd);
    scriptFd = -1;
    // A hook that someone else has set stays.
    if (padPollHook == PadScriptPoll)
        padPollHook = nullptr;
    return 0;
}
