// SPDX-License-Identifier: MIT
// The kept game: taken from the tables the list names, checked whole before anything is put back,
// and written to the disk on a thread of its own, so that a slow disk never holds a step up.
#include "shell/continue.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/folders.h"
#include "platform/random.h"
#include "rooms/room.h"
#include "ship/ship.h"
#include "shell/gamestate.h"
#include "shell/keptcheck.h"
#include "weapons/weapon.h"

int continueKeepOn;
char continuePath[4096];
int continueRoom = -1;

static const char CONTINUE_MAGIC[8] = {'T', 'S', 'R', 'N', 'K', 'E', 'E', 'P'};
constexpr size_t HEADER_SIZE = 20;    // magic, version, length, check
constexpr size_t RECORDS_MAX = 256;   // records in all the tables of records together

// The game kept last, the one ContinueEnter goes back to.
static unsigned char kept[CONTINUE_SIZE_MAX];
static size_t keptSize;

// The game the writer writes, untouched by the game thread until the writer is joined.
static unsigned char writing[CONTINUE_SIZE_MAX];
static size_t writingSize;
static std::thread writer;
static std::atomic<int> writeFailed;   // the last write failed
static std::atomic<int> writeTold;     // told since the last write that went well

// ---- bytes ----

// CRC-32 (as zlib's), a byte at a time through a table made on first use.
static uint32_t Crc32(const unsigned char *bytes, size_t size)
{
    static uint32_t table[256];
    if (!table[1])
        for (uint32_t n = 0; n < 256; n++) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; bit++)
                c = c & 1 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            table[n] = c;
        }
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; i++)
        crc = table[(crc ^ bytes[i]) & 255] ^ (crc >> 8);
    return ~crc;
}

static uint32_t Get32(const unsigned char *at)
{
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// Appends to a buffer of fixed size; once it is full nothing more is written and `full` says so.
struct Writer {
    unsigned char *at;
    size_t left;
    bool full;
};

static void Put(Writer *w, const void *bytes, size_t size)
{
    if (w->full || size > w->left) {
        w->full = true;
        return;
    }
    memcpy(w->at, bytes, size);
    w->at += size;
    w->left -= size;
}

static void Put8(Writer *w, unsigned value)
{
    const unsigned char byte = static_cast<unsigned char>(value);
    Put(w, &byte, 1);
}

static void Put32(Writer *w, uint32_t value)
{
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    Put(w, bytes, 4);
}

// Reads from kept bytes; running past their end sets `cut` and gives zeros, of which no caller
// reads more than 8 (nothing is used once the bytes are found cut).
struct Reader {
    const unsigned char *at;
    size_t left;
    bool cut;
};

static const unsigned char *Take(Reader *r, size_t size)
{
    static const unsigned char zeros[8] = {};
    if (r->cut || size > r->left) {
        r->cut = true;
        return zeros;
    }
    const unsigned char *bytes = r->at;
    r->at += size;
    r->left -= size;
    return bytes;
}

// The tables a game changes: what a new game leaves alone is the player's, never kept.
static bool Kept(const StateTable &t)
{
    return t.start != STATE_KEPT;
}

static void *RecordAt(const StateTable &t, size_t slot)
{
    void *record;
    memcpy(&record, static_cast<const unsigned char *>(t.table) + slot * sizeof record,
           sizeof record);
    return record;
}

static void RecordSet(const StateTable &t, size_t slot, void *record)
{
    memcpy(static_cast<unsigned char *>(t.table) + slot * sizeof record, &record, sizeof record);
}

// ---- taking ----

size_t ContinueTake(unsigned char *out)
{
    unsigned char random[RANDOM_STATE_SIZE];
    if (RandomStateGet(random) != 0)
        return 0;
    Writer w{out + HEADER_SIZE, CONTINUE_SIZE_MAX - HEADER_SIZE, false};
    Put32(&w, static_cast<uint32_t>(roomIndex));
    for (int i = 0; i < stateTableCount; i++) {
        const StateTable &t = stateTables[i];
        if (!Kept(t))
            continue;
        const size_t nameLength = strlen(t.name);
        Put8(&w, static_cast<unsigned>(nameLength));
        Put(&w, t.name, nameLength);
        Put32(&w, static_cast<uint32_t>(t.size));
        Put(&w, t.table, t.size);
        for (size_t slot = 0; t.recordSize && slot < t.size / sizeof(void *); slot++) {
            const void *record = RecordAt(t, slot);
            Put8(&w, record != nullptr);
            if (record)
                Put(&w, record, t.recordSize);
        }
    }
    Put(&w, random, sizeof random);
    if (w.full)
        return 0;
    const size_t length = CONTINUE_SIZE_MAX - HEADER_SIZE - w.left;
    Writer h{out, HEADER_SIZE, false};
    Put(&h, CONTINUE_MAGIC, sizeof CONTINUE_MAGIC);
    Put32(&h, CONTINUE_VERSION);
    Put32(&h, static_cast<uint32_t>(length));
    ContinueSeal(out, HEADER_SIZE + length);
    return HEADER_SIZE + length;
}

void ContinueSeal(unsigned char *bytes, size_t size)
{
    const uint32_t check = Crc32(bytes + HEADER_SIZE, size - HEADER_SIZE);
    for (int i = 0; i < 4; i++)
        bytes[16 + i] = static_cast<unsigned char>(check >> (8 * i));
}

// ---- checking and putting back ----

// The records the bytes hold, in the order they stand, while they are checked.
struct Records {
    size_t count;
    size_t sizes[RECORDS_MAX];
};

static int Refuse(char *error, size_t errorSize, const char *why)
{
    snprintf(error, errorSize, "%s", why);
    return -1;
}

static int HeaderCheck(const unsigned char *bytes, size_t size, char *error, size_t errorSize)
{
    if (size == 0)
        return Refuse(error, errorSize, "empty");
    const size_t magic = size < sizeof CONTINUE_MAGIC ? size : sizeof CONTINUE_MAGIC;
    if (memcmp(bytes, CONTINUE_MAGIC, magic) != 0)
        return Refuse(error, errorSize, "not a game kept by Tessarin");
    if (size < HEADER_SIZE)
        return Refuse(error, errorSize, "cut short");
    const uint32_t version = Get32(bytes + 8);
    if (version != CONTINUE_VERSION) {
        snprintf(error, errorSize, "kept by another version of the game (%u, not %d)",
                 static_cast<unsigned>(version), CONTINUE_VERSION);
        return -1;
    }
    const uint32_t length = Get32(bytes + 12);
    if (length > size - HEADER_SIZE)
        return Refuse(error, errorSize, "cut short");
    if (length < size - HEADER_SIZE || Crc32(bytes + HEADER_SIZE, length) != Get32(bytes + 16))
        return Refuse(error, errorSize, "damaged: its check does not match");
    return 0;
}

// Reads every table's place in the bytes without changing any; the tables must be the list's, in
// its order, of its sizes.
static int BodyCheck(const unsigned char *bytes, size_t size, int *room, Records *records,
                     KeptTables *places, const unsigned char **random, char *error,
                     size_t errorSize)
{
    Reader r{bytes + HEADER_SIZE, size - HEADER_SIZE, false};
    *room = static_cast<int>(Get32(Take(&r, 4)));
    records->count = 0;
    int slots = 0;
    for (int i = 0; i < stateTableCount && !r.cut; i++) {
        const StateTable &t = stateTables[i];
        places->table[i] = nullptr;
        if (!Kept(t))
            continue;
        const size_t nameLength = *Take(&r, 1);
        const unsigned char *name = Take(&r, nameLength);
        const size_t tableSize = Get32(Take(&r, 4));
        if (r.cut)
            break;
        if (nameLength != strlen(t.name) || memcmp(name, t.name, nameLength) != 0 ||
            tableSize != t.size) {
            snprintf(error, errorSize, "kept by another build of the game (at the table %s)",
                     t.name);
            return -1;
        }
        places->table[i] = Take(&r, t.size);
        places->firstSlot[i] = slots;
        for (size_t slot = 0; t.recordSize && slot < t.size / sizeof(void *) && !r.cut; slot++) {
            const unsigned present = *Take(&r, 1);
            if (present > 1)
                return Refuse(error, errorSize, "damaged: a record is neither there nor not");
            if ((present && records->count == RECORDS_MAX) || slots == KEPT_SLOTS_MAX)
                return Refuse(error, errorSize, "damaged: too many records");
            places->slot[slots++] = nullptr;
            if (present) {
                records->sizes[records->count++] = t.recordSize;
                places->slot[slots - 1] = Take(&r, t.recordSize);
            }
        }
    }
    *random = Take(&r, RANDOM_STATE_SIZE);
    if (r.cut)
        return Refuse(error, errorSize, "cut short inside its tables");
    if (r.left != 0)
        return Refuse(error, errorSize, "damaged: bytes after its tables");
    if (RandomStateCheck(*random) != 0)
        return Refuse(error, errorSize, "damaged: its random numbers are no state");
    if (*room < 0 || *room > KEPT_ROOM_MAX)
        return Refuse(error, errorSize, "damaged: no room has that number");
    places->room = *room;
    if (const char *wrong = KeptTablesCheck(*places))
        return Refuse(error, errorSize, wrong);
    return 0;
}

int ContinueCheck(const unsigned char *bytes, size_t size, int *room, char *error, size_t errorSize)
{
    Records records;
    KeptTables places;
    const unsigned char *random;
    if (HeaderCheck(bytes, size, error, errorSize) != 0 ||
        BodyCheck(bytes, size, room, &records, &places, &random, error, errorSize) != 0)
        return -1;
    return 0;
}

// Every record the tables hold now is given back before the kept ones take their places.
static void RecordsFree()
{
    for (int i = 0; i < stateTableCount; i++) {
        const StateTable &t = stateTables[i];
        for (size_t slot = 0; t.recordSize && slot < t.size / sizeof(void *); slot++) {
            free(RecordAt(t, slot));
            RecordSet(t, slot, nullptr);
        }
    }
}

// The tables from the checked bytes, each record in an allocation taken before any table changes.
static int TablesPut(const unsigned char *bytes, size_t size, const Records &records,
                     const unsigned char *random)
{
    void *made[RECORDS_MAX];
    for (size_t n = 0; n < records.count; n++) {
        made[n] = malloc(records.sizes[n]);
        if (!made[n]) {
            while (n > 0)
                free(made[--n]);
            return -1;
        }
    }
    RecordsFree();
    Reader r{bytes + HEADER_SIZE, size - HEADER_SIZE, false};
    Take(&r, 4);
    size_t next = 0;
    for (int i = 0; i < stateTableCount; i++) {
        const StateTable &t = stateTables[i];
        if (!Kept(t))
            continue;
        Take(&r, *Take(&r, 1));
        Take(&r, 4);
        memcpy(t.table, Take(&r, t.size), t.size);
        for (size_t slot = 0; t.recordSize && slot < t.size / sizeof(void *); slot++) {
            void *record = nullptr;
            if (*Take(&r, 1)) {
                record = made[next++];
                memcpy(record, Take(&r, t.recordSize), t.recordSize);
            }
            RecordSet(t, slot, record);
        }
    }
    RandomStatePut(random);
    return 0;
}

int ContinuePut(const unsigned char *bytes, size_t size, char *error, size_t errorSize)
{
    int room;
    Records records;
    KeptTables places;
    const unsigned char *random;
    if (HeaderCheck(bytes, size, error, errorSize) != 0 ||
        BodyCheck(bytes, size, &room, &records, &places, &random, error, errorSize) != 0)
        return -1;
    if (TablesPut(bytes, size, records, random) != 0)
        return Refuse(error, errorSize, "out of memory for its weapons");
    return 0;
}

// ---- the file ----

int ContinueLoad(char *error, size_t errorSize)
{
    continueRoom = -1;
    keptSize = 0;
    if (!continuePath[0])
        return 1;
    FILE *in = fopen(continuePath, "rb");
    if (!in && errno == ENOENT)
        return 1;
    if (!in) {
        snprintf(error, errorSize, "%s: %s", continuePath, strerror(errno));
        return -1;
    }
    const size_t size = fread(kept, 1, sizeof kept, in);
    const bool failed = ferror(in) != 0;
    const int failure = errno;
    const bool more = fgetc(in) != EOF;
    fclose(in);
    char why[256] = "";
    int room = -1;
    if (failed)
        snprintf(why, sizeof why, "%s", strerror(failure));
    else if (more)
        snprintf(why, sizeof why, "too big to be a kept game");
    else
        ContinueCheck(kept, size, &room, why, sizeof why);
    if (why[0]) {
        snprintf(error, errorSize, "%s: %s", continuePath, why);
        return -1;
    }
    keptSize = size;
    continueRoom = room;
    return 0;
}

static void ContinueWrite()
{
    const std::filesystem::path path(continuePath);
    int failure = 0;
    if (FolderMake(path.parent_path()) != 0 || FolderFileReplace(path, writing, writingSize) != 0)
        failure = errno;
    writeFailed.store(failure != 0);
    if (!failure)
        writeTold.store(0);
    else if (!writeTold.exchange(1))
        fprintf(stderr, "tessarin: the game cannot be kept to continue: %s: %s\n", continuePath,
                failure == EINVAL ? "not a regular file" : strerror(failure));
}

int ContinueKeep()
{
    const size_t size = ContinueTake(kept);
    keptSize = size;
    continueRoom = size ? roomIndex : -1;
    if (!size || !continueKeepOn || !continuePath[0])
        return size ? 0 : -1;
    // A write still going when the ship is in the next room already is waited for: rare, and the
    // file then holds the newer game.
    if (writer.joinable())
        writer.join();
    // However the program ends, a write going on is waited for: a thread still running at the
    // end would end the program with an abort.
    static const int exitHooked = atexit([] { ContinueFinish(); });
    (void)exitHooked;
    memcpy(writing, kept, size);
    writingSize = size;
    writer = std::thread(ContinueWrite);
    return 0;
}

int ContinueEnterFrom(const unsigned char *bytes, size_t size)
{
    char error[CONTINUE_ERROR_SIZE];
    if (ContinuePut(bytes, size, error, sizeof error) != 0)
        return -1;
    StatusShowWeapon(currentWeapon);
    RoomDraw(roomMap);
    return 0;
}

int ContinueEnter()
{
    return keptSize ? ContinueEnterFrom(kept, keptSize) : -1;
}

const unsigned char *ContinueKept(size_t *size)
{
    *size = keptSize;
    return keptSize ? kept : nullptr;
}

int ContinueFinish()
{
    if (writer.joinable())
        writer.join();
    return writeFailed.load() ? -1 : 0;
}
