// SPDX-License-Identifier: MIT
// Virtual game controllers: pads that SDL announces, reads and removes as it does real ones, with
// inputs set by code. For the tests and the --test-pad-script hook; no hardware or display needed.
#pragma once

constexpr int PAD_VIRTUAL_MAX = 8;

// Plugs in a pad named `name` (SDL's controller system must be started: PadStart). Returns its
// slot, 0 to PAD_VIRTUAL_MAX - 1 (the lowest free one), or -1. The game sees it at its next poll.
int PadVirtualAttach(const char *name);

// Sets an input by SDL's name: a button ("a", "start", "dpleft" ...) to 0 or 1, a stick axis
// ("leftx", "lefty" ...) from -32768 to 32767, a trigger ("righttrigger") from 0 (released) to
// 32767. Returns 0, or -1 for an unknown slot or name.
int PadVirtualSet(int slot, const char *input, int value);

// Pulls the pad out; the game lets it go at its next poll. Returns 0, or -1 for an unknown slot.
int PadVirtualDetach(int slot);
int PadVirtualDetachAll();
