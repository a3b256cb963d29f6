#pragma once

// Starts detached threads for a caller that must not wait while a thread is created.
//
// The switch requests that start a thread run inside the low-level hook procedures, where every
// moment holds the event back from the game, and creating a thread is not cheap: ~5 ms under
// Wine, ~0.1 ms on Linux. The caller here only queues the thread's body and wakes one long-lived
// launcher thread, which creates the thread; each body still runs on a thread of its own.
//
// Threading model: LaunchDetached may be called from any thread. The launcher thread starts on
// first use and is never stopped or joined; its state is never destroyed, since bodies may still
// be queued when main returns.

#include <functional>

namespace platform {

// Starts the launcher thread now, so that the first request does not pay for it.
void StartThreadLauncher() noexcept;

// Queues `body` to run on a new detached thread; false when it cannot be queued. A thread that
// the launcher then fails to create drops its body unrun, as a failed start would.
bool LaunchDetached(std::function<void()> body) noexcept;

}  // namespace platform
