#include "platform/x11/session_name.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::x11 {
namespace {

std::string Environment(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? value : "";
}

// A folder of this account that no other account can write into: none can create, replace or
// lock a file there. `forbidden` is the mode bits that others must not have.
bool IsOwnFolder(const std::string& path, mode_t forbidden, std::string& problem) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        problem = path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & forbidden) != 0) {
        problem = path + " is not a folder that this account alone can write";
        return false;
    }
    return true;
}

std::string HomeFolder() {
    const std::string home = Environment("HOME");
    if (!home.empty()) {
        return home;
    }
    const passwd* account = getpwuid(geteuid());
    return account && account->pw_dir ? account->pw_dir : "";
}

// The user's cache folder, made private if it does not exist yet.
std::string CacheFolder(std::string& problem) {
    std::string folder = Environment("XDG_CACHE_HOME");
    if (folder.empty() || folder[0] != '/') {
        const std::string home = HomeFolder();
        if (home.empty()) {
            problem = "neither XDG_RUNTIME_DIR nor a home folder";
            return "";
        }
        folder = home + "/.cache";
    }
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = folder + ": " + std::strerror(errno);
        return "";
    }
    return IsOwnFolder(folder, S_IWGRP | S_IWOTH, problem) ? folder : "";
}

std::string HostName() {
    char host[HOST_NAME_MAX + 1] = {};
    return gethostname(host, sizeof host - 1) == 0 ? host : "unknown";
}

// The name without a Windows namespace ("Local\"), which has no meaning here; '/' cannot be part of
// a file name.
std::string FileName(const std::string& name, const std::string& where) {
    std::string fileName = name.substr(name.rfind('\\') + 1) + " " + where + ".lock";
    std::replace(fileName.begin(), fileName.end(), '/', '_');
    return fileName;
}

void Report(const std::string& problem) {
    std::fprintf(stderr, "Cannot make sure that only one copy runs: %s\n", problem.c_str());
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

std::string SessionLockFile(const std::string& name, const std::string& displayName, std::string& problem) {
    const std::string display = "display " + DisplayWithoutScreen(displayName);
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    std::string runtimeProblem;
    if (!runtime.empty() && runtime[0] == '/' && IsOwnFolder(runtime, S_IRWXG | S_IRWXO, runtimeProblem)) {
        return runtime + "/" + FileName(name, display);
    }
    const std::string cache = CacheFolder(problem);
    return cache.empty() ? "" : cache + "/" + FileName(name, "host " + HostName() + " " + display);
}

bool ClaimSessionName(const std::string& name, const std::string& displayName, bool& alreadyExists) {
    alreadyExists = false;
    std::string problem;
    const std::string path = SessionLockFile(name, displayName, problem);
    if (path.empty()) {
        Report(problem);
        return false;
    }
    // Not inherited by the programs that this one starts (a browser for the guide), which would keep
    // the lock after it ended.
    const int lockFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0) {
        Report(path + ": " + std::strerror(errno));
        return false;
    }
    while (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR) {
            continue;
        }
        close(lockFd);
        if (error == EWOULDBLOCK) {
            alreadyExists = true;  // no other account can open the file: a copy of this user's holds it
            return true;
        }
        Report(path + ": " + std::strerror(error));
        return false;
    }
    return true;  // the descriptor stays open, and the lock held, for the process's life
}

}  // namespace platform::x11
