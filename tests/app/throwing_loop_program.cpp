// The real program from main through RunApplication, on a desktop whose window listing throws
// std::bad_alloc the first time it is asked: the window's first status tick lists the game
// windows, so the exception escapes the event loop, as a failed allocation deep in the system
// would make it. The program must end with status 1, not crash on its way out.

#include "app/native_input.h"
#include "app/program.h"
#include "fake/fake_desktop.h"

void InstallNativePlatform() {
    // Never destroyed, as the real platform is not.
    auto* desktop = new fake::FakeDesktop();
    desktop->ThrowBefore("EnumWindows");
}

std::unique_ptr<QObject> ConnectNativeInput() {
    return nullptr;  // the fake desktop delivers no input of its own
}

QString NativeDesktopNotice() {
    return {};
}

bool NativeNotificationAreaWanted() {
    return false;
}

const char* NativeInputFailure() {
    return nullptr;
}

int main(int argc, char* argv[]) {
    return RunProgram(argc, argv);
}
