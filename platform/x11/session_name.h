#pragma once

// A name that one process at a time holds for the user on one X display: the user's session as
// far as the program can tell. It lets a second copy of the program find out that one already
// runs there.

#include <string>

namespace platform::x11 {

// The display part of an X display name, without its screen: ":0.1" and ":0" are one display.
std::string DisplayWithoutScreen(const std::string& displayName);

// The file whose lock is the claim of `name` for the user on `displayName`, in a folder that only
// the user can write, so that no other account can take or hold it: $XDG_RUNTIME_DIR where it is
// the user's own (mode 0700, as logind makes it), else the user's cache folder
// (${XDG_CACHE_HOME:-$HOME/.cache}, made if missing), whose file names the host as well, for a home
// shared between machines. Empty, with `problem` saying why, when neither is the user's alone.
std::string SessionLockFile(const std::string& name, const std::string& displayName, std::string& problem);

// Claims `name` for the user on `displayName` until the process ends, however it ends: an exclusive
// lock (flock) of SessionLockFile, which the kernel releases with the process. Taking the lock is a
// single step, so a copy that is starting or ending at that moment holds it or does not; there is
// no state between. True when claimed, or when another process of the user holds it
// (`alreadyExists`); false, with a line on standard error saying why, when it can be neither.
bool ClaimSessionName(const std::string& name, const std::string& displayName, bool& alreadyExists);

}  // namespace platform::x11
