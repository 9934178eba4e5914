// SPDX-License-Identifier: MIT
// The picture saved as a PNG into the user's pictures folder (F12, Print Screen).
#pragma once

#include <allegro.h>

#include <cstddef>
#include <cstdio>
#include <ctime>

#include "platform/folders.h"

// Where pictures go: the Tessarin folder in the pictures folder. Returns -1 when there is none
// (no home folder) or the name does not fit.
int ShotFolderFind(const FolderEnvironment &environment, char *out, size_t outSize);

// The picture's 512x384 top-left corner as an 8-bit RGB PNG, each pixel's colour read through
// getr/getg/getb, whatever the bitmap's pixel layout. Returns 0, or -1 when writing failed.
int ShotPngWrite(BITMAP *picture, FILE *out);

// Saves the picture into `folder` (made when missing) as tessarin-YYYYMMDD-HHMMSS.png for the
// local time `when`, or -2, -3, ... rather than replace a file. Returns 0 with the file in `saved`,
// or -1 with the reason on one line in `error`.
int ShotSave(BITMAP *picture, time_t when, const char *folder, char *saved, size_t savedSize,
             char *error, size_t errorSize);

// The key's whole work: the folder from the environment, the save, and one line naming the file
// on standard output (or saying why not on standard error).
int ShotTake(BITMAP *picture);
