// SPDX-License-Identifier: MIT
// The sound gate, and behind it the library's WAV reader for every sound the gate passes: the
// reader must give a sample, stay inside the input and leak nothing.
#include <allegro.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzzmemory.h"
#include "platform/filecheck.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzLibraryStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!FileCheckSoundBytes(data, size))
        return 0;
    FuzzMemory memory{data, size, 0, 0};
    PACKFILE *file = FuzzMemoryOpen(&memory);
    SAMPLE *sample = load_wav_pf(file);
    pack_fclose(file);
    if (!sample)
        FuzzFail("the WAV reader turned down a sound the gate passed");
    // The reader ends its chunk walk with one short read of a chunk tag; any other would be a
    // chunk or samples the input does not hold.
    if (memory.shortReads > 1)
        FuzzFail("the WAV reader read past the end of a sound the gate passed");
    destroy_sample(sample);
    return 0;
}
