// SPDX-License-Identifier: MIT
// A game kept at each entry into a room, to be continued from, in this run or a later one: every
// table of the list of the game's state that a game changes, the weapons' records and rand()'s
// state, in bytes with a version and a check. Under --desktop they are kept in a file of the
// player's state folder, written beside the game so that a step never waits on the disk.
//
// The bytes, integers little-endian:
//   "TSRNKEEP"             8 bytes
//   version                4 bytes
//   length                 4 bytes, of what follows the check
//   check                  4 bytes, the CRC-32 of what follows
//   room                   4 bytes, the room the game was kept in
//   then for each table of the list that a game changes, in the list's order: its name's length
//   (1 byte), its name, its size (4 bytes) and its bytes; for a table of records, each slot's
//   record after it (a byte 1 and the record's bytes) or none (a byte 0); and rand()'s state.
#pragma once

#include <cstddef>

constexpr int CONTINUE_VERSION = 1;
constexpr size_t CONTINUE_SIZE_MAX = 256 * 1024;
constexpr size_t CONTINUE_ERROR_SIZE = 4096 + 128;   // room for a path and the reason

// Keep the game at each entry into a room (GamePlay asks ContinueKeep), in continuePath when it is
// not empty. Set under --desktop.
extern int continueKeepOn;
extern char continuePath[4096];
// The room of the game kept last (read at the start or kept since), -1 when none.
extern int continueRoom;

// The game now as kept bytes in `out` (CONTINUE_SIZE_MAX bytes); returns their count, 0 when the
// tables do not fit (never with the built-in sizes).
size_t ContinueTake(unsigned char *out);
// Writes the check of kept bytes whose body was changed after they were taken, so that only the
// checks of what the tables hold can refuse them (the tests' and the fuzzer's edits).
void ContinueSeal(unsigned char *bytes, size_t size);
// Checks kept bytes: 0 with the room in `room`, or -1 with one line in `error` saying why they
// cannot be continued from (damaged, cut short, another version, another program's).
int ContinueCheck(const unsigned char *bytes, size_t size, int *room, char *error,
                  size_t errorSize);
// Puts the game kept in the bytes back into the tables, exactly; nothing changes when the bytes
// are refused (-1 with the line in `error`). The screen is not drawn.
int ContinuePut(const unsigned char *bytes, size_t size, char *error, size_t errorSize);

// Reads the kept game from continuePath: 0 with continueRoom set, 1 when there is no file yet,
// -1 with one line in `error` (and no game to continue) when it cannot be read or is refused.
int ContinueLoad(char *error, size_t errorSize);
// Keeps the game now in memory as the one to continue from and, with continueKeepOn, hands it to
// the writer. A write that fails says so on standard error, once until one goes well again; the
// file before stays whole.
int ContinueKeep();
// Enters the room of the game kept in the bytes as it was entered: the tables put back, the room
// and the status lines drawn. Returns 0, or -1 when the bytes are refused.
int ContinueEnterFrom(const unsigned char *bytes, size_t size);
// The same for the game kept last; -1 when there is none.
int ContinueEnter();
// The bytes of the game kept last and their count, or nullptr when there is none.
const unsigned char *ContinueKept(size_t *size);
// Waits until the last game handed to the writer is on the disk or refused. Returns 0, or -1 when
// a write failed.
int ContinueFinish();
