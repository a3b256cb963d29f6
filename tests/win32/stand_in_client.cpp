/*
 * Copies the game-window program into a temporary folder under the wanted file name and starts it
 * with its output sent to a file. The parent learns about the child only through that file:
 * WaitUntilReady pumps messages until the "ready" line appears, and Reported then picks window
 * handles out of the other lines. A null process handle marks a start that failed.
 */
#include "stand_in_client.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "test_window.h"

namespace {

std::string FolderOfThisProgram() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // Keeps the last backslash, so a file name can be appended directly: "C:\t\a.exe" gives
    // "C:\t\".
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// One folder per test process, so that two runs side by side do not share copies.
std::string StandInFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder =
        std::string(temp) + "tarnwhistle-stand-ins-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

}  // namespace

StandInClient::StandInClient(const std::string& program, const std::string& arguments) {
    const std::string folder = StandInFolder();
    const std::string executable = folder + program;
    // While another client runs from the same file, Windows refuses to overwrite it; the result is
    // ignored and the copy already there is started.
    CopyFileA((FolderOfThisProgram() + "win32_game_windows.exe").c_str(), executable.c_str(), FALSE);
    // Two clients may run one program (two Wow.exe, as players run them): each has a file of its own.
    static int started = 0;
    outputPath_ = folder + program + "." + std::to_string(++started) + ".out";

    // The handle must be inheritable, and CreateProcessA must be told to inherit, or the child
    // could not write to the file. The sharing flags let Output() read while the child still has
    // it open.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE output = CreateFileA(outputPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    // The quotes keep a temporary path with spaces together as one argument.
    std::string commandLine = "\"" + executable + "\" " + arguments;
    if (!CreateProcessA(executable.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                        &startup, &process_)) {
        process_ = PROCESS_INFORMATION{};
    }
    // The child has its own inherited handle, so closing this one does not cut off its output.
    CloseHandle(output);
}

StandInClient::~StandInClient() {
    if (process_.hProcess != nullptr) {
        TerminateProcess(process_.hProcess, 0);
        // TerminateProcess returns before the process is gone, so its end is awaited, for at most
        // 5 s.
        WaitForSingleObject(process_.hProcess, 5000);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
}

std::string StandInClient::Output() const {
    // Binary mode leaves line ends as written, and the search for "ready\n" needs a plain line
    // feed.
    std::ifstream file(outputPath_, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

testing::AssertionResult StandInClient::WaitUntilReady() {
    using namespace std::chrono_literals;
    if (process_.hProcess == nullptr) {
        return testing::AssertionFailure() << "the stand-in could not be started: " << GetLastError();
    }
    const bool ready = PumpMessagesUntil(
        [this] {
            return Output().find("ready\n") != std::string::npos ||
                   WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0;
        },
        20s);
    // The pump also stops when the client has ended, so the output decides whether it got ready.
    if (ready && Output().find("ready\n") != std::string::npos) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the stand-in did not open its windows; it wrote:\n" << Output();
}

platform::WindowHandle StandInClient::Reported(const std::string& kind) const {
    std::istringstream lines(Output());
    std::string line;
    // Including " 0x" keeps "window 1" from matching a line for "window 10". From "window 1
    // 0x2034a" the digits after the prefix are read as hexadecimal, giving 0x2034a.
    const std::string prefix = kind + " 0x";
    while (std::getline(lines, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            return std::stoull(line.substr(prefix.size()), nullptr, 16);
        }
    }
    return 0;
}
