#pragma once

// Keeps the two low-level hooks alive. The system removes a hook without notice when its procedure
// does not return in time (under load, after sleep, after the workstation was locked), and no call
// tells whether a hook is still installed. So an independent witness, the system's raw input,
// reports every keyboard and mouse event too; a hook that stays silent while the witness sees
// input of its device is installed again, each hook on its own. Unlocking the session and resuming
// from sleep reinstall both, because that is when hooks are lost most often.
//
// The hook records and the witness's reports carry the event's time, so each report says whether
// the hook has been called for that event (or a later one) yet, however the two are queued. A report
// that the hook has not caught up with makes the hook suspect; when it has still not caught up after
// a whole 250 ms tick, it is reinstalled, so within half a second of the event it missed. An idle
// player produces no reports and is never judged. While the window in front runs with higher
// rights than the program the system keeps its input from the hooks on purpose, and nothing is
// reinstalled. A reinstallation that fails is announced once per hook, and tried again later.
//
// Threading model: started, fed and stopped on the GUI thread, which installed the hooks.

#include <cstdint>

inline constexpr std::uint32_t kHookWatchdogTickMs = 250;

// Starts watching the hooks that InstallHooks installed; false when the platform has no witness
// (the hooks are then not judged, but still reinstalled after unlocking and resuming).
bool StartHookWatchdog();
// Does nothing when not started.
void StopHookWatchdog();
