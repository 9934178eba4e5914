// SPDX-License-Identifier: MIT
// The game's own uses of the library's X connection.
#include "platform/display.h"

#include <allegro.h>
#include <xalleg.h>   // after allegro.h: the connection, its lock and the driver's event handling

static bool DisplayOpen()
{
    return system_driver && system_driver->id == SYSTEM_XWINDOWS && _xwin.display;
}

int DisplayFlush()
{
    if (!DisplayOpen())
        return 0;
    XLOCK();
    XFlush(_xwin.display);
    XUNLOCK();
    return 0;
}

// The driver's own entry point, the one its thread calls: it takes the lock itself.
int DisplayEventsTake()
{
    if (DisplayOpen())
        _xwin_handle_input();
    return 0;
}
