#pragma once
// AppKit's window side for tests and the window programs: whether a display is there, the
// X window of an NSWindow, and closing the connection before a test's server stops.

#include "ui/platform/objc/laufzeit.h"

namespace ostrel::plattform::appkit {

// Opens the X connection (DISPLAY) when it is not open; false when there is no server.
bool HatAnzeige();
// The X window id of an NSWindow, 0 for nil or a closed window.
unsigned long XFensterVon(id nsWindow);
// The X connection's Display*, null while none is open.
void* Anzeige();
// Closes the connection (every window must be closed before).
void SchliesseAnzeige();

}  // namespace ostrel::plattform::appkit
