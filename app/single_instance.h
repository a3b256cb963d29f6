#pragma once

// One copy of the program per session: a second start hands over to the copy that runs.

#include "platform/platform.h"

// Claims the program's name for this session. When another copy holds it already, brings that
// copy's window to the front (restored if minimised) and returns true: this start must then end,
// before it watches any input, so nothing switches twice. A running copy whose window does not
// show within five seconds is told of in a message box. False when this is the only copy.
bool HandOverToRunningCopy();

// Marks the main window as the running copy's, by which a later start of any version finds it.
void MarkAsRunningCopy(platform::WindowHandle window);
