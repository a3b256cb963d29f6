// Runs the engine on the Win32 seam without the main window, for the performance measurements:
// publishes a switching configuration as the main window's tick would, installs the hook
// procedures behind timing wrappers and pumps messages until it is ended.
//
// Usage: switch_harness [--method 0..4] [--wheel]
// The key list is SPACE, or MOUSEWHEEL with --wheel. Prints "ready", then "hold <ms>" for each
// trigger event (tests/hook_hold_timer.h).

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "keys/switch_config.h"
#include "platform/win32/win32_platform.h"
#include "tests/hook_hold_timer.h"

int main(int argc, char** argv) {
    constexpr std::int32_t kSpace = 0x20;
    constexpr std::int32_t kMouseWheel = 7;
    SwitchConfig config;
    KeyBinding trigger;
    trigger.code = kSpace;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--method") == 0 && i + 1 < argc) {
            config.switchMethod = static_cast<SwitchMethod>(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--wheel") == 0) {
            trigger.code = kMouseWheel;
        }
    }
    config.switchKeys = {trigger};
    platform::InstallPlatform(new Win32Platform());
    SetSwitchConfig(config);
    InstallTimedHooks();
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        DispatchMessageA(&message);
    }
    return 0;
}
