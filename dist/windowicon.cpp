// SPDX-License-Identifier: MIT
// Gives the game's window the ship icon and the window class the desktop entry names
// (StartupWMClass), in every mode, since every mode opens the same X11 window.
#include "dist/windowicon.h"

#include <allegro.h>
#include <xalleg.h>

#include "tessarin.xpm"   // generated from the ship's pixel art

// Both are read when the library opens its window during start-up, so they are set before main.
static bool WindowIdentitySet()
{
    allegro_icon = const_cast<char **>(tessarinIconXpm);
    xwin_set_window_name("tessarin", "Tessarin");
    return true;
}

[[maybe_unused]] static const bool identitySet = WindowIdentitySet();
