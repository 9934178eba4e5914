// SPDX-License-Identifier: MIT
// Gives the game's window the ship icon (the library's hint and the desktop's one at every size)
// and the window class the desktop entry names
// (StartupWMClass), in every mode, since every mode opens the same X11 window.
#include "dist/windowicon.h"

#include <allegro.h>
#include <xalleg.h>

#include "platform/window.h"
#include "tessarin-argb.h"   // generated from the ship's pixel art, at every size the build draws
#include "tessarin.xpm"      // the same at 48 pixels, for the library's own icon hint

// Both are read when the library opens its window during start-up, so they are set before main.
static bool WindowIdentitySet()
{
    allegro_icon = const_cast<char **>(tessarinIconXpm);
    windowIconData = tessarinIconArgb;
    windowIconLength = sizeof tessarinIconArgb / sizeof tessarinIconArgb[0];
    xwin_set_window_name("tessarin", "Tessarin");
    return true;
}

[[maybe_unused]] static const bool identitySet = WindowIdentitySet();
