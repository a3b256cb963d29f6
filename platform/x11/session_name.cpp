#include "platform/x11/session_name.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <thread>

namespace platform::x11 {
namespace {

// A name taken by another account is passed over for the next of these; the program's own copies
// all look at them in the same order.
constexpr int kNamesTried = 8;

struct AbstractAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

// An abstract name (leading zero byte) lives in no file system: nothing stale is left behind
// after a crash, and no folder must be writable. It has no owner or permissions either: any
// account can bind any name, so the holder's account is checked (HeldByThisUser).
AbstractAddress AddressOf(const std::string& name, const std::string& displayName, int attempt) {
    std::string abstractName =
        name + "/uid " + std::to_string(getuid()) + "/display " + DisplayWithoutScreen(displayName);
    if (attempt > 0) {
        abstractName += "/" + std::to_string(attempt);
    }
    AbstractAddress result;
    result.address.sun_family = AF_UNIX;
    const std::size_t length = std::min(abstractName.size(), sizeof result.address.sun_path - 1);
    std::memcpy(result.address.sun_path + 1, abstractName.data(), length);
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    return result;
}

// Takes every connection that a later start makes to ask who holds the name, and lets it go: the
// kernel has told that start the holder's account by then (SO_PEERCRED).
void AnswerAskers(int listening) {
    std::thread([listening] {
        while (true) {
            const int asker = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (asker >= 0) {
                close(asker);
            } else if (errno != EINTR && errno != ECONNABORTED) {
                return;
            }
        }
    }).detach();
}

enum class Holder { ThisUser, OtherAccount, Unknown };

Holder HolderOf(const AbstractAddress& name) {
    // Without waiting: a holder that never takes its connections (not ours, which always does)
    // would otherwise keep this start waiting forever once its queue is full.
    const int asking = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (asking < 0) {
        return Holder::Unknown;
    }
    Holder holder = Holder::Unknown;
    if (connect(asking, reinterpret_cast<const sockaddr*>(&name.address), name.length) == 0) {
        ucred credentials{};
        socklen_t size = sizeof credentials;
        if (getsockopt(asking, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0) {
            holder = credentials.uid == getuid() ? Holder::ThisUser : Holder::OtherAccount;
        }
    } else if (errno == ECONNREFUSED || errno == EAGAIN) {
        holder = Holder::OtherAccount;  // bound but not listening, or never answering: not one of ours
    }
    close(asking);
    return holder;
}

}  // namespace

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
    for (int attempt = 0; attempt < kNamesTried; ++attempt) {
        const AbstractAddress address = AddressOf(name, displayName, attempt);
        const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socketFd < 0) {
            return false;
        }
        if (bind(socketFd, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0 &&
            listen(socketFd, SOMAXCONN) == 0) {
            AnswerAskers(socketFd);  // the descriptor stays open, and the name held, for the process's life
            return true;
        }
        const int error = errno;
        close(socketFd);
        if (error != EADDRINUSE) {
            return false;
        }
        switch (HolderOf(address)) {
            case Holder::ThisUser:
                alreadyExists = true;
                return true;
            case Holder::OtherAccount:
                continue;  // squatted: not a copy of ours, so not "running"
            case Holder::Unknown:
                return false;
        }
    }
    return false;
}

}  // namespace platform::x11
