// SPDX-License-Identifier: MIT
// The library's X11 window icon: XPM rows it reads when it opens the game's window. The library
// defines it but its headers do not declare it.
#pragma once

extern "C" void *allegro_icon;
