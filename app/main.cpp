/*
 * Installs the platform and hooks before the application runs, all inside the exit guard.
 */
#include "app/exit_guard.h"
#include "app/native_input.h"
#include "app/run_application.h"
#include "input/hooks.h"

int main(int argc, char* argv[]) {
    return RunWithExitGuard([&] {
        InstallNativePlatform();
        InstallHooks();
        RunApplication(argc, argv);
        RemoveHooks();
    });
}
