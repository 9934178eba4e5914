// SPDX-License-Identifier: MIT
// What the desktop asks of the game's window in every mode: the close button, the switch between a
// window and the full screen (Alt+Enter, F11), the picture saved as a PNG (F12, Print Screen), the
// focus, and a display connection that breaks.
#pragma once

#include <cstddef>

// Installs the close button, keyboard and focus callbacks and the X connection's I/O error
// handler, and catches the stop signals again over the library's; SystemStartup calls it once
// the screen is open.
int WindowEventsInstall();

// The callbacks themselves, which only set flags: the library calls them from its own thread, and
// tests call them to stand in for the desktop. WindowKeyEvent takes the library's scancodes, with
// 0x80 set on a release.
void WindowKeyEvent(int scancode);
void WindowCloseButton();
void WindowFocusOut();
void WindowFocusIn();

// Set once the close button was pressed; it stays set, so every wait on the way out sees it.
int WindowCloseRequested();
// Nonzero while another window has the focus and the game is in a window (a full screen grabs
// the keyboard, which the library reports as a focus change).
int WindowFocusLost();
// Whether `scancode` was pressed since the last take (Enter taken by Alt+Enter does not count).
int WindowKeyPressTake(int scancode);
// Puts every flag back as a program just started has them.
int WindowEventsReset();

// Carries out the switch or the picture save asked for since the last call: between frames and in
// every wait, never inside a game step; or ends the program asked to stop by a signal (StopServe,
// served from WindowEventsInstall on). Returns 1 when the screen was switched.
int WindowServe();

// The window's icon at every size as _NET_WM_ICON holds it (width, height, then the ARGB pixels
// row by row, one size after another), `windowIconLength` longs; set before the window opens. Each
// window the game opens also gets a UTF-8 title, its process id and its machine's name.
extern const unsigned long *windowIconData;
extern size_t windowIconLength;
// Asks for the switch Alt+Enter asks for, carried out at the next WindowServe.
void WindowSwitchAsk();
// The picture at another scale at once (ScreenRescale), said on one line when refused. Returns 1
// when the scale changed.
int WindowRescale(int scale);

// Called after a switch, since where the game draws has changed (the sprite engine keeps it).
extern void (*windowTargetHook)();
// Carries out a switch: ScreenToggle, replaced in tests.
extern int (*windowSwitchHook)(char *reason, size_t reasonSize);
