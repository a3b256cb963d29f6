#pragma once

// An X server of a test's own (Xvfb), for tests that need a real server but no desktop.
// Include it after GoogleTest: X's None macro would clash with GoogleTest's own.

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform::x11 {

// Found through -displayfd, so that tests running in parallel never collide.
class PrivateServer {
public:
    PrivateServer() {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(pipeEnds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "320x240x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        // The server writes its display number, then a newline, once it takes connections.
        std::string number;
        char digit = 0;
        while (read(pipeEnds[0], &digit, 1) == 1 && digit != '\n') {
            number += digit;
        }
        close(pipeEnds[0]);
        if (!number.empty()) {
            name_ = ":" + number;
            display_ = XOpenDisplay(name_.c_str());
        }
    }

    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    ~PrivateServer() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    // The test's own connection, open for as long as the server runs: with it the server never
    // resets, which would also reset the keyboard layout.
    Display* display() const { return display_; }
    const std::string& name() const { return name_; }

    // Sets the keyboard layouts as a player would, with setxkbmap; options set before are cleared.
    bool SetLayouts(const std::string& arguments) const {
        return std::system(("setxkbmap -display " + name_ + " -option '' " + arguments).c_str()) == 0;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

}  // namespace platform::x11
