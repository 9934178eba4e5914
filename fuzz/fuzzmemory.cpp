// SPDX-License-Identifier: MIT
#include "fuzz/fuzzmemory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Starts Allegro once per process and lets its PACKFILE readers run over a byte array in memory.
// FuzzMemoryOpen rewinds the caller's FuzzMemory and hands it to the callbacks, which move its
// position and count requests beyond the end. The array is neither copied nor freed, so it and the
// FuzzMemory must outlive the PACKFILE.
void FuzzLibraryStart()
{
    static int started;
    if (started)
        return;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        FuzzFail("the library did not start");
    set_color_depth(16);
    started = 1;
}

static int MemoryClose(void *) { return 0; }

static int MemoryGetc(void *user)
{
    FuzzMemory *m = static_cast<FuzzMemory *>(user);
    if (m->at < m->size)
        return m->bytes[m->at++];
    m->shortReads++;
    return EOF;
}

static int MemoryUngetc(int c, void *user)
{
    FuzzMemory *m = static_cast<FuzzMemory *>(user);
    if (m->at == 0)
        return EOF;
    // Only the position moves back; c is not stored, so the next read gives the array's own byte.
    m->at--;
    return c;
}

static long MemoryRead(void *out, long count, void *user)
{
    FuzzMemory *m = static_cast<FuzzMemory *>(user);
    // No callback moves `at` beyond `size`, so this subtraction cannot wrap.
    const size_t left = m->size - m->at;
    size_t n = count < 0 ? 0 : static_cast<size_t>(count);
    if (n > left) {
        n = left;
        m->shortReads++;
    }
    if (n)
        memcpy(out, m->bytes + m->at, n);
    m->at += n;
    return static_cast<long>(n);
}

static int MemoryPutc(int, void *) { return EOF; }

static long MemoryWrite(const void *, long, void *) { return 0; }

static int MemorySeek(void *user, int offset)
{
    FuzzMemory *m = static_cast<FuzzMemory *>(user);
    // With 10 bytes and `at` at 6, a skip of 4 lands on the end and passes; a skip of 5 counts as
    // a short read.
    if (offset < 0 || static_cast<size_t>(offset) > m->size - m->at) {
        m->shortReads++;
        m->at = m->size;
        return -1;
    }
    m->at += static_cast<size_t>(offset);
    return 0;
}

static int MemoryEof(void *user)
{
    const FuzzMemory *m = static_cast<const FuzzMemory *>(user);
    return m->at >= m->size;
}

static int MemoryError(void *) { return 0; }

static PACKFILE_VTABLE memoryVtable = {
    MemoryClose, MemoryGetc, MemoryUngetc, MemoryRead, MemoryPutc,
    MemoryWrite, MemorySeek, MemoryEof,    MemoryError,
};

PACKFILE *FuzzMemoryOpen(FuzzMemory *memory)
{
    memory->at = 0;
    memory->shortReads = 0;
    PACKFILE *file = pack_fopen_vtable(&memoryVtable, memory);
    if (!file)
        FuzzFail("could not open the input as a PACKFILE");
    return file;
}

void FuzzFail(const char *what)
{
    fprintf(stderr, "fuzz: %s\n", what);
    abort();
}

uint32_t FuzzLittle(const uint8_t *bytes, size_t size, size_t at, int width)
{
    uint32_t value = 0;
    // Comparing with size - at avoids the overflow that at + width could have.
    if (at > size || static_cast<size_t>(width) > size - at)
        return 0;
    // Goes from the highest byte down: 34 12 in hex gives 0x12, then 0x1234.
    for (int i = width - 1; i >= 0; i--)
        value = value << 8 | bytes[at + i];
    return value;
}
