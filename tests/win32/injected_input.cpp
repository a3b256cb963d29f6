/*
 * Builds marked INPUT records and sends them one by one from a helper thread, while the calling
 * thread pumps messages until the done flag is set and then joins the helper.
 */
#include "injected_input.h"

#include <atomic>
#include <thread>

#include "test_window.h"

using namespace std::chrono_literals;

INPUT KeyPress(WORD virtualKey) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwExtraInfo = kInjectedMarker;
    return input;
}

INPUT KeyRelease(WORD virtualKey) {
    INPUT input = KeyPress(virtualKey);
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    return input;
}

INPUT MouseAction(DWORD flags, DWORD data) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = data;
    input.mi.dwExtraInfo = kInjectedMarker;
    return input;
}

Injection InjectWhilePumping(const std::vector<INPUT>& inputs) {
    Injection result;
    std::atomic<bool> done{false};
    std::thread injector([&] {
        for (const INPUT& input : inputs) {
            result.lastSent = std::chrono::steady_clock::now();
            INPUT copy = input;
            result.inserted += SendInput(1, &copy, sizeof(INPUT));
        }
        done = true;
    });
    // Each SendInput waits for the hooks of this thread; a stalled one times out after seconds.
    PumpMessagesUntil([&done] { return done.load(); }, 20s);
    // The injector writes result without a lock, so it may be read only after this join, even when
    // the pump above gave up after its 20 s.
    injector.join();
    return result;
}
