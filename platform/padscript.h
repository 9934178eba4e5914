// SPDX-License-Identifier: MIT
// The --test-pad-script hook: a file or a FIFO of commands that plug in, drive and pull out
// virtual pads while the game runs, so that a test plays the real program from a pad. Read at
// every pad poll, as far as it has come, never waiting. One command a line:
//   attach NAME          plugs in a pad called NAME as the lowest free number from 1 to 8
//   set N INPUT VALUE    sets an input of pad N by SDL's name (see PadVirtualSet)
//   detach N             pulls pad N out
// Blank lines and lines starting with '#' are skipped; a wrong line is named on stderr and skipped.
#pragma once

#include <cstddef>

// Opens the file without blocking (a FIFO need not have a writer yet) and hooks its reading into
// PadPoll. Returns 0, or -1 with a message naming the file in `error`.
int PadScriptOpen(const char *path, char *error, size_t errorSize);
// Closes the file and pulls out every virtual pad; before PadStop.
int PadScriptClose();
