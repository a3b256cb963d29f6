#include "platform/x11/windows/client_process.h"

#include <X11/extensions/XRes.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform::x11 {
namespace {

// The process at the other end of the window's connection, as the server knows it; 0 when it
// does not (no X-Resource 1.2, a connection over the network, or the window is gone).
std::uint32_t ProcessIdFromServer(Display* display, Window window) {
    int eventBase = 0;
    int errorBase = 0;
    if (!XResQueryExtension(display, &eventBase, &errorBase)) {
        return 0;
    }
    // Names one window as the client to ask about and limits the answer to its process id.
    XResClientIdSpec query{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* ids = nullptr;
    if (XResQueryClientIds(display, 1, &query, &count, &ids) != Success) {
        return 0;
    }
    std::uint32_t processId = 0;
    for (long i = 0; i < count; ++i) {
        if (XResGetClientIdType(&ids[i]) == XRES_CLIENT_ID_PID) {
            const pid_t pid = XResGetClientPid(&ids[i]);
            processId = pid > 0 ? static_cast<std::uint32_t>(pid) : 0;
        }
    }
    // The list belongs to the caller and needs the extension's own destroy function, as each entry
    // holds a separate allocation.
    XResClientIdsDestroy(count, ids);
    return processId;
}

}  // namespace

std::uint32_t ReadWindowProcessId(Display* display, const Atoms& atoms, Window window) {
    const std::uint32_t fromServer = ProcessIdFromServer(display, window);
    return fromServer != 0 ? fromServer : ReadProcessId(display, atoms, window);
}

std::string ReadProcessProgram(std::uint32_t processId) {
    std::string program;
    if (processId != 0) {
        std::ifstream commandLine("/proc/" + std::to_string(processId) + "/cmdline", std::ios::binary);
        // Arguments in cmdline are separated by zero bytes, so reading up to the first one gives
        // the program alone, spaces in its path included.
        std::getline(commandLine, program, '\0');
    }
    return program.empty() ? ReadProcessName(processId) : program;
}

bool ReadProcessStartTime(std::uint32_t processId, std::uint64_t& startTime) {
    if (processId == 0) {
        return false;
    }
    std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The program's name, in parentheses, may hold spaces and parentheses of its own: the fields
    // count from the last closing one, which is the second.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) {
        return false;
    }
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    constexpr int kFieldsAfterName = 20;  // the state (3rd) to the start time (22nd)
    for (int i = 0; i < kFieldsAfterName; ++i) {
        if (!(fields >> field)) {
            return false;
        }
    }
    startTime = std::strtoull(field.c_str(), nullptr, 10);
    return true;
}

std::string ReadProcessName(std::uint32_t processId) {
    std::string name;
    if (processId != 0) {
        std::ifstream comm("/proc/" + std::to_string(processId) + "/comm");
        std::getline(comm, name);
    }
    return name;
}

}  // namespace platform::x11
