// SPDX-License-Identifier: MIT
// The library's X connection, used from the game's thread under the library's own lock: so that
// its background thread and the game never handle the same event or write the connection at once.
#pragma once

// Sends what is queued for the X server (a frame just presented) without waiting for it. Nothing
// without an X display (tests, tools).
int DisplayFlush();

// Takes in the events the X server has sent, as the library's thread does about every 10 ms: the
// key array and the window's callbacks are up to date when it returns. Nothing without an X
// display.
int DisplayEventsTake();
