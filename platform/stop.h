// SPDX-License-Identifier: MIT
// How the program ends when it is told to from outside, in one place:
//   the close button   WindowCloseRequested stays set; every loop and wait leaves, and the
//                      program ends as after Esc on the menu (a recording closed as usual);
//   TERM, INT, HUP     (a logout, kill, Ctrl+C) stopRescueHook at once in the handler; once the
//                      game's thread serves stops (StopServeStart), the program ends at the next
//                      StopServe, by that signal, with the display shut down; before that, or
//                      for a second signal, the process ends at once by it;
//   QUIT, ABRT         (a fault) stopRescueHook, the handler that was there before (the
//                      library's), then the signal's own end;
//   a lost display     StopNow: stopRescueHook, one line, status 1 (also when no display mode is
//                      left to go back to).
#pragma once

// Saves what must not be lost when the program ends at once (a recording). Async-signal-safe: it
// runs in signal handlers and in the library's X thread.
extern int (*stopRescueHook)();

// Catches the signals above, ahead of whatever handler is there (the library installs its own
// when it starts): call it before the library starts and again after.
int StopSignalsCatch();
// From now on TERM, INT and HUP wait for StopServe.
int StopServeStart();
// Ends the program here when a stop signal came since the last call.
int StopServe();
// Holds the signals above back (nonzero) or lets them through (0), around work a rescue must find
// whole.
int StopSignalsHold(int hold);

// Ends the program at once with `message` on one line and status 1, after stopRescueHook:
// async-signal-safe, from any thread; a second caller waits for the first.
[[noreturn]] void StopNow(const char *message);
