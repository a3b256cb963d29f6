#pragma once

// One copy of the program per session: a second start hands over to the copy that runs.

#include "platform/platform.h"

// The name that the running copy holds: per session on Windows (the "Local\" namespace), per user
// and display on Linux (session_name.h). The same for every version, so a newer copy never runs
// beside an older one; the installer asks for it too, and reads it from this line
// (scripts/make-windows-installer.sh).
inline constexpr char kInstanceMutexName[] = "Local\\Morvantile.Tarnwhistle";

// Claims the program's name for this session. When another copy holds it already, brings that
// copy's window to the front (restored if minimised) and returns true: this start must then end,
// before it watches any input, so nothing switches twice. A running copy whose window does not
// show within five seconds is told of in a message box. When the name can neither be claimed nor
// found held, says so in a message box and returns true too: a copy that ran unclaimed could run
// beside another. False when this is the only copy.
bool HandOverToRunningCopy();

// Marks the main window as the running copy's, by which a later start of any version finds it.
void MarkAsRunningCopy(platform::WindowHandle window);
