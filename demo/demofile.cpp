// SPDX-License-Identifier: MIT
// Demos: the tables a demo lives in, and its text reader and writer.
#include "demo/demofile.h"

#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdlib>
#include <cstring>


// Keeps one demo at a time in global tables and moves it between play, text and file. A recorder
// clears the tables, begins a game, may attach the kept game it continues from, then appends
// steps, which are folded into runs of equal controls. DemoLoad reads a file whole and passes it
// to DemoParse, which fills the same tables line by line and empties them on an error. The writer
// is in two layers: the line functions format into a caller's buffer and return a length without a
// terminating NUL, and the DemoWrite functions send those lines to a stream.
static_assert(DEMO_CONTROLS_MASK == (((1u << CONTROL_COUNT) - 1) & ~(1u << CONTROL_PAUSE)),
              "a demo step holds every control but the pause");
// The longest run line ("4320000 LRUFQ12345\n") times the run cap, with room for the game lines.
static_assert(DEMO_RUN_MAX * 20L + DEMO_GAME_MAX * 20L + 64 < DEMO_FILE_MAX,
              "every demo the recorder writes is one the reader takes");

unsigned demoSeed;
int demoGameCount;
// Only the latest game can grow. Recording and reading both work on entry demoGameCount - 1.
DemoGame demoGames[DEMO_GAME_MAX];
int demoRunCount;
// Runs of all games lie back to back. A game owns runCount entries from its firstRun on, which
// holds because a new game starts where the last one's runs end.
DemoRun demoRuns[DEMO_RUN_MAX];
// Kept-game bytes are packed the same way. A game finds its own through fromAt and fromSize, and a
// fromSize of 0 means it has none.
unsigned char demoFrom[DEMO_FROM_MAX];
size_t demoFromUsed;
// The format version that the header writer puts out. It goes up when a game gets kept-game bytes,
// and a parsed header sets it too.
int demoVersion = DEMO_VERSION;

static const char DEMO_MAGIC[] = "tessarin-demo";

// Resetting the counts is enough to empty the tables: old entries stay in memory, but lie past the
// counts. The result is always 0.
int DemoClear(unsigned seed)
{
    demoSeed = seed;
    demoGameCount = 0;
    demoRunCount = 0;
    demoFromUsed = 0;
    demoVersion = DEMO_VERSION;
    return 0;
}

int DemoGameBegin()
{
    if (demoGameCount >= DEMO_GAME_MAX)
        return -1;
    // The first field is the current run count, so this game's runs begin just after those of the
    // game before.
    demoGames[demoGameCount++] = DemoGame{demoRunCount, 0, 0, 0, 0};
    return 0;
}

int DemoGameFrom(const unsigned char *bytes, size_t size)
{
    // Kept bytes must come before the first step of the latest game. Subtracting what is used from
    // the cap, instead of adding size to it, keeps a huge size from wrapping round and passing.
    if (demoGameCount == 0 || demoGames[demoGameCount - 1].steps > 0 || size == 0 ||
        size > DEMO_FROM_MAX - demoFromUsed)
        return -1;
    memcpy(demoFrom + demoFromUsed, bytes, size);
    demoGames[demoGameCount - 1].fromAt = demoFromUsed;
    demoGames[demoGameCount - 1].fromSize = size;
    demoFromUsed += size;
    // The higher version lasts until DemoClear. A header already written still names the earlier
    // one, which DemoWriteHeaderAgain can replace.
    demoVersion = DEMO_VERSION_FROM;
    return 0;
}

// Adds one step by run-length coding: left, left, then nothing held becomes the runs {2, left} and
// {1, 0}, with the game's steps at 3. A -1 leaves the tables as they were.
int DemoStepAppend(unsigned controls)
{
    if (demoGameCount == 0)
        return -1;
    DemoGame &g = demoGames[demoGameCount - 1];
    if (g.steps >= DEMO_STEP_MAX)
        return -1;
    // Masking comes before the comparison, so a press of pause neither enters the demo nor splits
    // a run.
    controls &= DEMO_CONTROLS_MASK;
    // The test of runCount keeps the first step of a game from being merged into the last run of
    // the game before, even when the controls match.
    if (g.runCount > 0 && demoRuns[demoRunCount - 1].controls == controls) {
        demoRuns[demoRunCount - 1].steps++;
    } else {
        // A full run table refuses only a change of controls. A step that lengthens the current
        // run still fits.
        if (demoRunCount >= DEMO_RUN_MAX)
            return -1;
        demoRuns[demoRunCount++] = DemoRun{1, controls};
        g.runCount++;
    }
    g.steps++;
    return 0;
}

// ---- Reader ----

namespace {

// One line split into at most three fields; `extra` is set when a fourth one follows.
struct DemoLine {
    // Fields point into the text being parsed and have no terminating NUL, so they must be used
    // with their lengths.
    const char *field[3];
    size_t fieldLength[3];
    int fieldCount;
    int extra;
};

struct DemoReader {
    const char *name;
    char *error;
    size_t errorSize;
    // Counts from 1 once the first line is taken, and also decides which lines are the header and
    // the seed.
    int line;
    int runSteps;    // steps the runs of the latest game hold so far
    int afterGame;   // the line before was a game line: a from line may follow
};

}   // namespace

// Returns -1 so that a caller can report and leave in one statement. The reason is formatted
// first, then put behind the name and, if asked for, the line number.
static int DemoFail(DemoReader &r, int withLine, const char *format, ...)
{
    char reason[DEMO_ERROR_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(reason, sizeof reason, format, args);
    va_end(args);
    if (withLine)
        snprintf(r.error, r.errorSize, "%s: line %d: %s", r.name, r.line, reason);
    else
        snprintf(r.error, r.errorSize, "%s: %s", r.name, reason);
    // A refused demo leaves empty tables, not the games read before the bad line.
    DemoClear(0);
    return -1;
}

static int DemoSpace(char c)
{
    // Counting the carriage return as a space lets files with CRLF line ends read like those with
    // LF.
    return c == ' ' || c == '\t' || c == '\r';
}

static DemoLine DemoLineSplit(const char *text, size_t length)
{
    DemoLine l{};
    size_t i = 0;
    for (;;) {
        while (i < length && DemoSpace(text[i]))
            i++;
        if (i == length)
            return l;
        // Reached only when more text follows three full fields. "game 5 x y" gives three fields
        // and extra set, while trailing spaces set nothing.
        if (l.fieldCount == 3) {
            l.extra = 1;
            return l;
        }
        const size_t start = i;
        while (i < length && !DemoSpace(text[i]))
            i++;
        l.field[l.fieldCount] = text + start;
        l.fieldLength[l.fieldCount] = i - start;
        l.fieldCount++;
    }
}

static int DemoFieldIs(const DemoLine &l, int f, const char *word)
{
    // The length must match as well, so "games" is not taken for "game". A field that is absent
    // compares as false.
    return f < l.fieldCount && l.fieldLength[f] == strlen(word) &&
           memcmp(l.field[f], word, l.fieldLength[f]) == 0;
}

// A decimal number of digits only. Returns 0, -1 for no number, 1 for one above `max` (however
// many digits it has: the value stops growing once it passes `max`).
static int DemoNumber(const char *text, size_t length, uint64_t max, uint64_t *value)
{
    if (length == 0)
        return -1;
    uint64_t v = 0;
    for (size_t i = 0; i < length; i++) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        // With v at most max before the multiplication, it cannot pass max * 10 + 9, far inside 64
        // bits for the limits used here. For a max of 100, "1234" stops at 123 and returns 1. The
        // loop still goes on, so a later non-digit gives -1.
        if (v <= max)
            v = v * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    *value = v;
    return v > max ? 1 : 0;
}

static int DemoControlBit(char letter)
{
    // The result is the control's index, which the caller shifts into a mask. Controls with a zero
    // letter are passed over and cannot be named in a demo.
    for (int c = 0; c < CONTROL_COUNT; c++)
        if (demoControlLetters[c] && demoControlLetters[c] == letter)
            return c;
    return -1;
}

// "-" for none, or the letters of the held controls, each at most once.
static int DemoControlsRead(DemoReader &r, const char *text, size_t length, unsigned *controls)
{
    *controls = 0;
    if (length == 1 && text[0] == '-')
        return 0;
    for (size_t i = 0; i < length; i++) {
        const int c = DemoControlBit(text[i]);
        // A byte outside printable ASCII is shown as '?' to keep the message readable.
        if (c < 0)
            return DemoFail(r, 1,
                            "unknown control '%c' (the controls are L R U F Q 1 2 3 4 5, "
                            "or - for none)",
                            text[i] >= ' ' && text[i] <= '~' ? text[i] : '?');
        // The shift binds tighter than the &, so this tests the single bit c. Letters may come in
        // any order: "RL" and "LR" give the same mask.
        if (*controls & 1u << c)
            return DemoFail(r, 1, "control '%c' given twice", text[i]);
        *controls |= 1u << c;
    }
    return 0;
}

static int DemoHeaderRead(DemoReader &r, const DemoLine &l)
{
    uint64_t version = 0;
    // Only a result below 0 counts as no demo here. A number above 999999 returns 1 and goes on to
    // the version test, which gives the more exact message. The field count is tested first, so
    // field[1] exists when it is read.
    if (!DemoFieldIs(l, 0, DEMO_MAGIC) || l.fieldCount != 2 || l.extra ||
        DemoNumber(l.field[1], l.fieldLength[1], 999999, &version) < 0)
        return DemoFail(r, 0, "not a Tessarin demo (the first line is not \"%s %d\")", DEMO_MAGIC,
                        DEMO_VERSION);
    if (version != DEMO_VERSION && version != DEMO_VERSION_FROM)
        return DemoFail(r, 0,
                        "demo format version %.*s is not known (this game reads versions "
                        "%d and %d)",
                        static_cast<int>(l.fieldLength[1] > 20 ? 20 : l.fieldLength[1]), l.field[1],
                        DEMO_VERSION, DEMO_VERSION_FROM);
    demoVersion = static_cast<int>(version);
    return 0;
}

static int DemoSeedRead(DemoReader &r, const DemoLine &l)
{
    uint64_t seed = 0;
    if (!DemoFieldIs(l, 0, "seed") || l.fieldCount != 2 || l.extra)
        return DemoFail(r, 1, "expected \"seed N\"");
    const int got = DemoNumber(l.field[1], l.fieldLength[1], UINT32_MAX, &seed);
    if (got < 0)
        return DemoFail(r, 1, "expected \"seed N\"");
    if (got > 0)
        return DemoFail(r, 1, "the seed is out of range (0 to %" PRIu32 ")", UINT32_MAX);
    demoSeed = static_cast<unsigned>(seed);
    return 0;
}

// A game must hold all the steps it announced before the next game or the end begins.
static int DemoGameComplete(DemoReader &r)
{
    if (demoGameCount == 0)
        return 0;
    const DemoGame &g = demoGames[demoGameCount - 1];
    // Only a shortfall needs testing here, since DemoRunRead refuses a run that would exceed the
    // announced steps.
    if (r.runSteps < g.steps)
        return DemoFail(r, 1, "game %d has runs for only %d of its %d steps", demoGameCount,
                        r.runSteps, g.steps);
    return 0;
}

static int DemoGameRead(DemoReader &r, const DemoLine &l)
{
    uint64_t steps = 0;
    const int got = l.fieldCount == 2 && !l.extra
                        ? DemoNumber(l.field[1], l.fieldLength[1], DEMO_STEP_MAX, &steps)
                        : -1;
    if (got < 0)
        return DemoFail(r, 1, "expected \"game STEPS\"");
    if (got > 0)
        return DemoFail(r, 1, "a game of more steps than a demo may hold (%d)", DEMO_STEP_MAX);
    // This must come before the new entry is added, because the check looks at the latest game and
    // the step count gathered for it.
    if (DemoGameComplete(r) != 0)
        return -1;
    if (demoGameCount >= DEMO_GAME_MAX)
        return DemoFail(r, 1, "more games than a demo may hold (%d)", DEMO_GAME_MAX);
    // Here steps is the announced total from the start, and runSteps counts up towards it. While
    // recording, steps itself does the counting.
    demoGames[demoGameCount++] = DemoGame{demoRunCount, 0, static_cast<int>(steps), 0, 0};
    r.runSteps = 0;
    return 0;
}

static int DemoRunRead(DemoReader &r, const DemoLine &l)
{
    uint64_t steps = 0;
    const int got = l.fieldCount == 2 && !l.extra
                        ? DemoNumber(l.field[0], l.fieldLength[0], DEMO_STEP_MAX, &steps)
                        : -1;
    // Any line that starts with no known word ends up here, which is why the message lists the
    // other kinds of line too.
    if (got < 0)
        return DemoFail(r, 1, "expected \"game STEPS\", a run \"STEPS CONTROLS\" or \"end\"");
    if (demoGameCount == 0)
        return DemoFail(r, 1, "a run before the first game");
    if (got > 0)
        return DemoFail(r, 1, "a run of more steps than a demo may hold (%d)", DEMO_STEP_MAX);
    if (steps == 0)
        return DemoFail(r, 1, "a run of no steps");
    unsigned controls = 0;
    if (DemoControlsRead(r, l.field[1], l.fieldLength[1], &controls) != 0)
        return -1;
    DemoGame &g = demoGames[demoGameCount - 1];
    // The sum is made in 64 bits so that it cannot overflow an int. For a game of 10 steps with 8
    // read, a run of 2 fits and a run of 3 is refused.
    if (static_cast<uint64_t>(r.runSteps) + steps > static_cast<uint64_t>(g.steps))
        return DemoFail(r, 1, "game %d has runs for more than its %d steps", demoGameCount,
                        g.steps);
    if (demoRunCount >= DEMO_RUN_MAX)
        return DemoFail(r, 1, "more runs than a demo may hold (%d)", DEMO_RUN_MAX);
    // Runs are stored as they stand in the text. Neighbours with equal controls are not joined as
    // they are when recording.
    demoRuns[demoRunCount++] = DemoRun{static_cast<int>(steps), controls};
    g.runCount++;
    r.runSteps += static_cast<int>(steps);
    return 0;
}

static int DemoHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Capitals only, as the writer puts them out. A lower-case digit makes the line fail.
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The kept game a continued game starts from; what it holds is checked when it is played.
static int DemoFromRead(DemoReader &r, const DemoLine &l)
{
    if (demoVersion != DEMO_VERSION_FROM)
        return DemoFail(r, 1, "a continued game in a demo of version %d", demoVersion);
    // Passing this test also means that a game exists, so the index demoGameCount - 1 below is
    // valid.
    if (!r.afterGame)
        return DemoFail(r, 1, "a \"from\" line not right after its game line");
    if (l.fieldCount != 2 || l.extra || l.fieldLength[1] % 2 != 0)
        return DemoFail(r, 1, "expected \"from HEX\" (two hexadecimal digits a byte)");
    const size_t size = l.fieldLength[1] / 2;
    if (size > DEMO_FROM_MAX - demoFromUsed)
        return DemoFail(r, 1, "more kept games than a demo may hold (%zu bytes)", DEMO_FROM_MAX);
    for (size_t i = 0; i < size; i++) {
        const int high = DemoHexDigit(l.field[1][2 * i]);
        const int low = DemoHexDigit(l.field[1][2 * i + 1]);
        if (high < 0 || low < 0)
            return DemoFail(r, 1, "expected \"from HEX\" (two hexadecimal digits a byte)");
        // The first digit is the high half: "1F" gives 1 << 4 | 15 = 31.
        demoFrom[demoFromUsed + i] = static_cast<unsigned char>(high << 4 | low);
    }
    demoGames[demoGameCount - 1].fromAt = demoFromUsed;
    demoGames[demoGameCount - 1].fromSize = size;
    demoFromUsed += size;
    return 0;
}

// Blank lines and comments are passed over after the header.
static int DemoLineSkipped(const DemoLine &l)
{
    // The empty line is tested first because its field[0] is null. A '#' counts only at the start
    // of the first field, so a comment cannot follow a run on the same line.
    return l.fieldCount == 0 || l.field[0][0] == '#';
}

// A NUL or other control byte means the file is no text at all, wherever it appears.
static int DemoLineText(const char *text, size_t length)
{
    for (size_t i = 0; i < length; i++) {
        // As unsigned, bytes above 127 pass, so UTF-8 text in a comment is accepted. With a signed
        // char they would be negative and look like control bytes.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < ' ' && c != '\t' && c != '\r')
            return 0;
        if (c == 127)
            return 0;
    }
    return 1;
}

// After "end" only blank lines and comments may follow.
static int DemoLineRead(DemoReader &r, const DemoLine &l, int *ended)
{
    if (*ended)
        return DemoLineSkipped(l) ? 0 : DemoFail(r, 1, "text after \"end\"");
    // The first two lines are known by position and come before the skipping of blanks, so neither
    // may be preceded by a comment.
    if (r.line == 1)
        return DemoHeaderRead(r, l);
    if (r.line == 2)
        return DemoSeedRead(r, l);
    if (DemoLineSkipped(l))
        return 0;
    // Each line with content uses up the mark left by a game line, and a "from" line gets it back
    // for its own check. Blank lines and comments have returned already, so they may stand between
    // the two.
    const int afterGame = r.afterGame;
    r.afterGame = 0;
    if (DemoFieldIs(l, 0, "game")) {
        r.afterGame = 1;
        return DemoGameRead(r, l);
    }
    if (DemoFieldIs(l, 0, "from")) {
        r.afterGame = afterGame;
        return DemoFromRead(r, l);
    }
    if (DemoFieldIs(l, 0, "end")) {
        if (l.fieldCount != 1 || l.extra)
            return DemoFail(r, 1, "expected \"end\" alone");
        if (DemoGameComplete(r) != 0)
            return -1;
        *ended = 1;
        return 0;
    }
    return DemoRunRead(r, l);
}

// The text needs no terminating NUL, as only length bounds it. On success the error buffer is left
// untouched.
int DemoParse(const char *text, size_t length, const char *name, char *error, size_t errorSize)
{
    DemoReader r{name, error, errorSize, 0, 0, 0};
    DemoClear(0);
    if (length == 0)
        return DemoFail(r, 0, "empty file, not a Tessarin demo");
    int ended = 0;
    size_t at = 0;
    while (at < length) {
        const char *lineEnd = static_cast<const char *>(memchr(text + at, '\n', length - at));
        const size_t lineLength =
            lineEnd ? static_cast<size_t>(lineEnd - (text + at)) : length - at;
        r.line++;
        if (!DemoLineText(text + at, lineLength))
            return r.line == 1 ? DemoFail(r, 0,
                                          "not a Tessarin demo (the first line is not "
                                          "\"%s %d\")",
                                          DEMO_MAGIC, DEMO_VERSION)
                               : DemoFail(r, 1, "not text (a control byte)");
        if (DemoLineRead(r, DemoLineSplit(text + at, lineLength), &ended) != 0)
            return -1;
        // Steps over the newline. After a last line without one, at becomes length + 1, which ends
        // the loop just as well.
        at += lineLength + 1;
    }
    if (ended)
        return 0;
    if (r.line < 2)
        return DemoFail(r, 0, "truncated: no seed line");
    // No "end" was seen, so the file was cut short. This tells a break inside a game from one
    // after a complete game.
    if (demoGameCount > 0 && r.runSteps < demoGames[demoGameCount - 1].steps)
        return DemoFail(r, 0, "truncated: game %d ends after %d of its %d steps", demoGameCount,
                        r.runSteps, demoGames[demoGameCount - 1].steps);
    return DemoFail(r, 0, "truncated: no \"end\" line after the last game");
}

int DemoLoad(const char *path, char *error, size_t errorSize)
{
    // Clearing first means that a file that cannot be opened or read also leaves empty tables,
    // since those failures do not go through DemoFail.
    DemoClear(0);
    FILE *file = fopen(path, "rb");
    if (!file) {
        snprintf(error, errorSize, "%s: cannot open: %s", path, strerror(errno));
        return -1;
    }
    // One byte past the cap tells a file that is too large from one that just fits.
    char *text = static_cast<char *>(malloc(DEMO_FILE_MAX + 1));
    if (!text) {
        fclose(file);
        snprintf(error, errorSize, "%s: cannot read: out of memory", path);
        return -1;
    }
    const size_t got = fread(text, 1, DEMO_FILE_MAX + 1, file);
    const int failed = ferror(file);
    // Saved before fclose, which may change errno.
    const int failure = errno;
    fclose(file);
    int result;
    if (failed) {
        snprintf(error, errorSize, "%s: cannot read: %s", path, strerror(failure));
        result = -1;
    } else if (got > static_cast<size_t>(DEMO_FILE_MAX)) {
        snprintf(error, errorSize, "%s: larger than a demo may be (%ld bytes)", path,
                 DEMO_FILE_MAX);
        result = -1;
    } else {
        result = DemoParse(text, got, path, error, errorSize);
    }
    free(text);
    return result;
}

// ---- Writer ----

// Plain digits, no stdio and no locale, so that a signal handler can format a line too.
static size_t DemoDigits(uint64_t value, char *out)
{
    // Twenty digits hold the largest 64-bit value, 18446744073709551615.
    char reversed[20];
    size_t n = 0;
    // The body runs at least once, so 0 gives "0". For 305 the digits come out as 5, 0, 3 and are
    // turned round below.
    do {
        reversed[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (size_t i = 0; i < n; i++)
        out[i] = reversed[n - 1 - i];
    return n;
}

static size_t DemoWord(const char *word, char *out)
{
    const size_t n = strlen(word);
    memcpy(out, word, n);
    return n;
}

size_t DemoHeaderLines(unsigned seed, char *out)
{
    size_t n = DemoWord(DEMO_MAGIC, out);
    out[n++] = ' ';
    n += DemoDigits(static_cast<uint64_t>(demoVersion), out + n);
    n += DemoWord("\nseed ", out + n);
    n += DemoDigits(seed, out + n);
    out[n++] = '\n';
    return n;
}

size_t DemoGameLine(int steps, char *out)
{
    size_t n = DemoWord("game ", out);
    // A negative count is written as 0, as the cast would turn it into a huge number.
    n += DemoDigits(static_cast<uint64_t>(steps < 0 ? 0 : steps), out + n);
    out[n++] = '\n';
    return n;
}

size_t DemoRunLine(int steps, unsigned controls, char *out)
{
    size_t n = DemoDigits(static_cast<uint64_t>(steps < 0 ? 0 : steps), out);
    out[n++] = ' ';
    const size_t letters = n;
    // Letters come out in the order of the control indexes, so equal masks give equal text.
    for (int c = 0; c < CONTROL_COUNT; c++)
        if (controls & 1u << c && demoControlLetters[c])
            out[n++] = demoControlLetters[c];
    // The dash keeps the second field present, without which the reader would refuse the line.
    // Controls that have no letter leave no trace.
    if (n == letters)
        out[n++] = '-';
    out[n++] = '\n';
    return n;
}

size_t DemoEndLine(char *out)
{
    return DemoWord("end\n", out);
}

size_t DemoFromLinePiece(const unsigned char *bytes, size_t size, int first, int last, char *out)
{
    static const char digits[] = "0123456789ABCDEF";
    size_t n = first ? DemoWord("from ", out) : 0;
    // The size may be all that remains; at most DEMO_FROM_PIECE bytes are taken, and the caller
    // moves on by that amount.
    for (size_t i = 0; i < size && i < DEMO_FROM_PIECE; i++) {
        out[n++] = digits[bytes[i] >> 4];
        out[n++] = digits[bytes[i] & 15];
    }
    if (last)
        out[n++] = '\n';
    return n;
}

static int DemoLinePut(FILE *out, const char *line, size_t length)
{
    return fwrite(line, 1, length, out) == length ? 0 : -1;
}

int DemoWriteHeader(FILE *out, unsigned seed)
{
    char line[DEMO_LINE_MAX];
    return DemoLinePut(out, line, DemoHeaderLines(seed, line));
}

// Writes over the header in place, so the new one must be as long as the old: same seed, and a
// version with as many digits. The stream must be seekable, and is left at its end for further
// lines.
int DemoWriteHeaderAgain(FILE *out, unsigned seed)
{
    if (fflush(out) != 0 || fseek(out, 0, SEEK_SET) != 0 || DemoWriteHeader(out, seed) != 0 ||
        fflush(out) != 0)
        return -1;
    return fseek(out, 0, SEEK_END);
}

static int DemoWriteFrom(FILE *out, const DemoGame &g)
{
    char line[DEMO_LINE_MAX];
    // A game without kept bytes skips the loop and gets no "from" line. For two full pieces and
    // one byte over, three pieces are written, "from " before the first and the newline after the
    // third.
    for (size_t at = 0; at < g.fromSize; at += DEMO_FROM_PIECE) {
        const size_t size = g.fromSize - at;
        const size_t n = DemoFromLinePiece(demoFrom + g.fromAt + at, size, at == 0,
                                           size <= DEMO_FROM_PIECE, line);
        if (DemoLinePut(out, line, n) != 0)
            return -1;
    }
    return 0;
}

int DemoWriteGame(FILE *out, int game)
{
    if (game < 0 || game >= demoGameCount)
        return -1;
    const DemoGame &g = demoGames[game];
    char line[DEMO_LINE_MAX];
    // The kept game goes straight after the game line, the place where the reader accepts it.
    if (DemoLinePut(out, line, DemoGameLine(g.steps, line)) != 0 || DemoWriteFrom(out, g) != 0)
        return -1;
    for (int i = 0; i < g.runCount; i++) {
        const DemoRun &run = demoRuns[g.firstRun + i];
        if (DemoLinePut(out, line, DemoRunLine(run.steps, run.controls, line)) != 0)
            return -1;
    }
    return 0;
}

int DemoWriteEnd(FILE *out)
{
    char line[DEMO_LINE_MAX];
    return DemoLinePut(out, line, DemoEndLine(line));
}

int DemoWrite(FILE *out)
{
    if (DemoWriteHeader(out, demoSeed) != 0)
        return -1;
    // Stops at the first failed write, so a -1 may leave part of a demo in the stream.
    for (int g = 0; g < demoGameCount; g++)
        if (DemoWriteGame(out, g) != 0)
            return -1;
    return DemoWriteEnd(out);
}
