/*
 * Runs a callable and turns the way it ends into a status.
 */
#include "app/exit_guard.h"

#include <cstdio>
#include <exception>

int RunWithExitGuard(const std::function<void()>& steps) {
    int status = 0;
    try {
        steps();
    } catch (const std::exception& error) {
        std::printf("Error: %s\n", error.what());
        status = 1;
    } catch (...) {
        std::printf("Generic fail.");
        status = 2;
    }
    // Pushes the buffered message out before returning.
    std::fflush(stdout);
    return status;
}
