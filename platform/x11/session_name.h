#pragma once

// A name that one process at a time holds for the user on one X display: the user's session as
// far as the program can tell. It lets a second copy of the program find out that one already
// runs there.

#include <string>

namespace platform::x11 {

// The display part of an X display name, without its screen: ":0.1" and ":0" are one display.
std::string DisplayWithoutScreen(const std::string& displayName);

// Claims `name` for the user on `displayName` until the process ends, however it ends: a listening
// abstract Unix socket named after the three, which the kernel releases with the process. A name
// that another account holds (any account can bind any abstract name) is no copy of the user's:
// the next of a few names is tried. True when claimed, or when a process of this user holds it
// (`alreadyExists`); false when no name could be claimed.
//
// Threading model: a detached thread answers later starts' questions for the life of the process.
bool ClaimSessionName(const std::string& name, const std::string& displayName, bool& alreadyExists);

}  // namespace platform::x11
