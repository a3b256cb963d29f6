// Checks that a key release that waits unread on the events connection is still announced by the
// seam's descriptor after the GUI thread's other calls of a status tick have run. The program reads
// events only when that descriptor is readable; a call that reads the waiting events into Xlib's
// queue and leaves them there would hold a switch key's release until the player's next input.
//
// For each call: a SPACE tap faked from another connection, waited for on the descriptor but not
// read; then the call; then the descriptor alone, for up to three seconds, must bring the release
// to the hook procedure.
//
// Usage: tarnwhistle_x11_queued_release_check
//   on a desktop with an EWMH window manager and game windows (class GxWindowClass) whose places
//   have not been asked yet; prints one line per call and "queued release: passed", or what failed;
//   exit status 0 or 1.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "platform/os_codes.h"
#include "platform/x11/x11_platform.h"
#include "switching/game_windows.h"
#include "switching/window_changes.h"

namespace {

using platform::Os;

// Never destroyed, as in the program: the seam lives until the process ends.
platform::x11::X11Platform* g_x11 = nullptr;
int g_releases = 0;

std::intptr_t CountReleases(int, std::uintptr_t messageKind, std::intptr_t) noexcept {
    g_releases += messageKind == wm::KeyUp ? 1 : 0;
    return 0;
}

std::intptr_t IgnoreMouse(int, std::uintptr_t, std::intptr_t) noexcept {
    return 0;
}

bool DescriptorReadable(int timeoutMs) {
    pollfd descriptor{g_x11->ConnectionFd(), POLLIN, 0};
    return poll(&descriptor, 1, timeoutMs) > 0;
}

// Reads events until none wait: the state each call starts from.
void ReadUntilQuiet() {
    while (DescriptorReadable(100)) {
        g_x11->ProcessPendingEvents();
    }
}

// Pumps as the program's event loop does, on the descriptor alone, until the release has come.
bool ReleaseReadWithin(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (g_releases == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !DescriptorReadable(static_cast<int>(left.count()))) {
            return false;
        }
        g_x11->ProcessPendingEvents();
    }
    return true;
}

struct TickCall {
    const char* name;
    std::function<void()> call;
};

}  // namespace

int main() {
    g_x11 = platform::x11::X11Platform::Open(nullptr);
    // The other client, which types as a player would; closed on every return.
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr), XCloseDisplay);
    Display* player = connection.get();
    if (g_x11 == nullptr || player == nullptr) {
        std::fprintf(stderr, "tarnwhistle_x11_queued_release_check: cannot open the X display\n");
        return 1;
    }
    platform::InstallPlatform(g_x11);
    Os().SetWindowsHookExA(os::HookKeyboardLowLevel, CountReleases);
    g_x11->ProcessPendingEvents();  // as the program does once it listens: this is the event thread
    ReadUntilQuiet();
    const std::size_t gameWindows = CollectGameWindows(WindowOrder::ByHandle).size();
    if (gameWindows == 0) {
        std::printf("FAIL: no game windows\n");
        return 1;
    }
    GameWindowList windows;
    // What the status tick calls on the GUI thread, outside the event loop's reading.
    const TickCall calls[] = {
        {"the windows numbered by place", [&] { CollectGameWindows(windows, WindowOrder::ByPlace); }},
        {"window changes watched", [] { WatchWindowChanges(true); }},
        {"the mouse hook installed", [] { Os().SetWindowsHookExA(os::HookMouseLowLevel, IgnoreMouse); }},
    };
    bool passed = true;
    const KeyCode space = XKeysymToKeycode(player, XK_space);
    for (const TickCall& call : calls) {
        ReadUntilQuiet();
        g_releases = 0;
        XTestFakeKeyEvent(player, space, True, CurrentTime);
        XTestFakeKeyEvent(player, space, False, CurrentTime);
        XSync(player, False);
        if (!DescriptorReadable(3000)) {
            std::printf("FAIL: the tap before %s never arrived\n", call.name);
            return 1;
        }
        call.call();
        if (ReleaseReadWithin(3000)) {
            std::printf("%s: the waiting release was read\n", call.name);
        } else {
            std::printf("FAIL: after %s the release waited unannounced in Xlib's queue\n", call.name);
            passed = false;
        }
    }
    std::printf(passed ? "queued release: passed\n" : "queued release: failed\n");
    return passed ? 0 : 1;
}
