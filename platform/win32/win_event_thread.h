#pragma once

// The thread that holds the program's WinEvent hooks. Out-of-context WinEvents are delivered, one
// message each, to the thread that set the hook, while it pumps messages. On the GUI thread every
// window event of the desktop, and on Windows every move of the cursor and the caret (which come
// as location changes too), would queue in front of the low-level keyboard and mouse hooks that
// the GUI thread serves; this thread pumps for the WinEvent hooks alone.
//
// Threading model: both calls may be made from any thread. They are carried out on the event
// thread, which starts on the first call and then runs until the process ends (waiting in
// GetMessage while no hook is set), and wait for it; while waiting, the calling thread still serves
// its own low-level hooks. The procedures run on the event thread.

#include <windows.h>

#include "platform/platform.h"

namespace win32 {

// SetWinEventHook(WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS) for the range, on the event
// thread; null when the thread or the hook could not be had.
HWINEVENTHOOK SetWinEventHookOnEventThread(DWORD eventMin, DWORD eventMax,
                                           platform::WinEventProcedure procedure);
bool UnhookWinEventOnEventThread(HWINEVENTHOOK hook);

}  // namespace win32
