#pragma once

// Whether this program runs under Wine, and whether with its windows as windows of the host's X
// desktop, where switching between game clients of separate processes moves Wine's foreground but
// not the X keyboard focus, so the next keys still go to the old client. In Wine's virtual desktop,
// or on Windows, switching works as it should.

namespace win32 {

// Decided once, on the first call.
bool RunsUnderWine();
// Decided once, on the first call: the desktop does not change while the program runs.
bool RunsUnderWineOnHostDesktop();

}  // namespace win32
