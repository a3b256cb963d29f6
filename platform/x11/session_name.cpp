#include "platform/x11/session_name.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace platform::x11 {

std::string DisplayWithoutScreen(const std::string& displayName) {
    const std::size_t colon = displayName.rfind(':');
    if (colon == std::string::npos) {
        return displayName;
    }
    const std::size_t dot = displayName.find('.', colon);
    return dot == std::string::npos ? displayName : displayName.substr(0, dot);
}

bool ClaimSessionName(const std::string& name, const std::string& displayName, bool& alreadyExists) {
    alreadyExists = false;
    // An abstract name (leading zero byte) lives in no file system: nothing stale is left behind
    // after a crash, and no folder must be writable.
    const std::string abstractName =
        name + "/uid " + std::to_string(getuid()) + "/display " + DisplayWithoutScreen(displayName);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t length = std::min(abstractName.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, abstractName.data(), length);

    const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0) {
        return false;
    }
    const auto addressLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (bind(socketFd, reinterpret_cast<const sockaddr*>(&address), addressLength) == 0) {
        return true;  // the descriptor stays open, and the name held, for the life of the process
    }
    const int error = errno;
    close(socketFd);
    alreadyExists = error == EADDRINUSE;
    return alreadyExists;
}

}  // namespace platform::x11
