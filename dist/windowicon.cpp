// Gives the game's window the ship icon in every mode, since every mode opens the same X11 window.
#include "dist/windowicon.h"

#include "tessarin.xpm"   // generated from the ship's pixel art

// Set before main: the library reads it while it starts up.
[[maybe_unused]] static const bool iconSet =
    (allegro_icon = const_cast<char **>(tessarinIconXpm), true);
