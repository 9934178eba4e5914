// SPDX-License-Identifier: MIT
// Gates in front of the library's picture and sound readers. Those readers trust their headers:
// a damaged file can make them write past a bitmap, ask for gigabytes or skip through gigabytes
// of nothing. A gate reads only the header and the file's size and says whether the reader may
// have the file; a refused file counts as one that does not load.
#pragma once

#include <cstddef>

// 1 when the file at `path` is a BMP the library reads safely, else 0 (missing, not a regular
// file, damaged, compressed, or a kind the library does not read).
int FileCheckImage(const char *path);
// 1 when the file at `path` is a PCM WAV the library reads safely, else 0.
int FileCheckSound(const char *path);

// The same gates over a whole file held in memory.
int FileCheckImageBytes(const unsigned char *bytes, size_t size);
int FileCheckSoundBytes(const unsigned char *bytes, size_t size);
