// The session name as the tests meet it, from the seam's own code, so that a test never aims at a
// name that the program does not use.
//
// Usage: tarnwhistle_session_name lock-file DISPLAY
//          prints the file whose lock is the program's claim on DISPLAY (status 1 when there is none)
//        tarnwhistle_session_name claim|ask NAME DISPLAY
//          claims NAME as the program does and prints "claimed" (claim then holds it until it is
//          ended; ask ends at once, as a start that only asks), "held" (a copy of this account
//          holds it: status 0) or "failed" (status 1)

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/single_instance.h"
#include "platform/x11/session_name.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "lock-file") == 0) {
        std::string problem;
        const std::string file = platform::x11::SessionLockFile(kInstanceMutexName, argv[2], problem);
        std::puts(file.empty() ? problem.c_str() : file.c_str());
        return file.empty() ? 1 : 0;
    }
    if (argc != 4 || (std::strcmp(argv[1], "claim") != 0 && std::strcmp(argv[1], "ask") != 0)) {
        std::fprintf(stderr, "usage: %s lock-file DISPLAY | claim|ask NAME DISPLAY\n", argv[0]);
        return 2;
    }
    bool alreadyExists = false;
    if (!platform::x11::ClaimSessionName(argv[2], argv[3], alreadyExists)) {
        std::puts("failed");
        return 1;
    }
    std::puts(alreadyExists ? "held" : "claimed");
    std::fflush(stdout);
    if (!alreadyExists && std::strcmp(argv[1], "claim") == 0) {
        pause();
    }
    return 0;
}
