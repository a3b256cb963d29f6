#pragma once

// One copy of the program per session: a second start hands over to the copy that runs.

// Claims the program's name for this session. When another copy holds it already, brings that
// copy's window to the front (restored if minimised) and returns true: this start must then end,
// before it watches any input, so nothing switches twice. False when this is the only copy.
bool HandOverToRunningCopy();
