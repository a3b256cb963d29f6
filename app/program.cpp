#include "app/program.h"

#include "app/exit_guard.h"
#include "app/native_input.h"
#include "app/run_application.h"
#include "app/single_instance.h"
#include "input/hook_watchdog.h"
#include "input/hooks.h"
#include "switching/synthesised_keys.h"

int RunProgram(int& argc, char** argv) {
    const int status = RunWithExitGuard([&] {
        InstallNativePlatform();
        if (HandOverToRunningCopy()) {
            return;  // the running copy is in front; this one ends with status 0
        }
        InstallHooks();
        StartHookWatchdog();
        RunApplication(argc, argv);
    });
    StopHookWatchdog();
    // On every path, also after an exception: a synthesised key waits for the low-level hooks of
    // the desktop, and these would no longer be run by any message loop.
    RemoveHooks();
    // A "Fast 3" switch may be holding Alt at this moment; left down, it would come with every key
    // the player types after the program has gone. Switch threads still asleep are simply dropped.
    OwnKeys().Close();
    return status;
}
