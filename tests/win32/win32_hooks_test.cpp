// Low-level hooks and synthesised input through the seam.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/os_codes.h"
#include "platform/win32/win32_platform.h"
#include "test_window.h"

using namespace std::chrono_literals;

namespace {

// A key that nothing on a desktop is expected to act on.
constexpr std::uint16_t kHarmlessKey = VK_F24;
constexpr std::uintptr_t kOurMarker = 0x7A11;

struct SeenKey {
    std::uintptr_t messageKind;
    platform::KeyboardRecord record;
};

// Hook procedures run on the installing thread only, so the test thread reads these directly.
Win32Platform g_os;
platform::HookHandle g_hook = 0;
std::vector<SeenKey> g_seenKeys;

std::intptr_t RecordOurKeys(int code, std::uintptr_t messageKind, std::intptr_t record) noexcept {
    if (code >= 0) {
        const auto& key = *reinterpret_cast<const platform::KeyboardRecord*>(record);
        if (key.extraInfo == kOurMarker) {
            g_seenKeys.push_back({messageKind, key});
        }
    }
    return g_os.CallNextHookEx(g_hook, code, messageKind, record);
}

std::intptr_t PassOn(int code, std::uintptr_t messageKind, std::intptr_t record) noexcept {
    return g_os.CallNextHookEx(0, code, messageKind, record);
}

}  // namespace

class Win32LowLevelHookTest : public testing::TestWithParam<int> {};

TEST_P(Win32LowLevelHookTest, InstallsWithAHandleAndUnhooksOnce) {
    const platform::HookHandle hook = g_os.SetWindowsHookExA(GetParam(), PassOn);
    ASSERT_NE(hook, 0u);
    EXPECT_TRUE(g_os.UnhookWindowsHookEx(hook));
    EXPECT_FALSE(g_os.UnhookWindowsHookEx(hook));
}

INSTANTIATE_TEST_SUITE_P(KeyboardAndMouse, Win32LowLevelHookTest,
                         testing::Values(os::HookKeyboardLowLevel, os::HookMouseLowLevel),
                         [](const testing::TestParamInfo<int>& tested) {
                             return std::string(tested.param == os::HookKeyboardLowLevel ? "Keyboard"
                                                                                         : "Mouse");
                         });

TEST(Win32HookTest, RefusesHookTypesWithoutATrampolineAndAMissingProcedure) {
    EXPECT_EQ(g_os.SetWindowsHookExA(WH_KEYBOARD, PassOn), 0u);
    EXPECT_EQ(g_os.SetWindowsHookExA(os::HookKeyboardLowLevel, nullptr), 0u);
}

// Proves both directions of the record layout: SendInput's fields reach the system, and the
// system's record reaches the portable procedure unchanged.
TEST(Win32HookTest, InjectedKeyReachesTheKeyboardProcedureWithItsRecord) {
    // Under Wine the hooks see input only while a window of this prefix has the focus: right after
    // the prefix was made, none may have it yet.
    TestWindow window(0, 0, 200, 100);
    const auto hwnd = reinterpret_cast<HWND>(window.handle());
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    PumpMessagesUntil([hwnd] { return GetForegroundWindow() == hwnd; }, 2000ms);
    g_seenKeys.clear();
    g_hook = g_os.SetWindowsHookExA(os::HookKeyboardLowLevel, RecordOurKeys);
    ASSERT_NE(g_hook, 0u);

    // Injected from another thread: the system waits for this one to serve the hook, so it must
    // be free to pump messages.
    std::uint32_t inserted = 0;
    std::thread injector([&inserted] {
        platform::KeyboardInput input;
        input.virtualKey = kHarmlessKey;
        input.extraInfo = kOurMarker;
        inserted += g_os.SendInput(input);
        input.flags = os::KeyEventKeyUp;
        inserted += g_os.SendInput(input);
    });
    const bool seenBoth = PumpMessagesUntil([] { return g_seenKeys.size() >= 2; }, 5000ms);
    injector.join();
    EXPECT_TRUE(g_os.UnhookWindowsHookEx(g_hook));

    EXPECT_EQ(inserted, 2u);
    ASSERT_TRUE(seenBoth);
    EXPECT_EQ(g_seenKeys[0].messageKind, wm::KeyDown);
    EXPECT_EQ(g_seenKeys[1].messageKind, wm::KeyUp);
    for (const SeenKey& key : g_seenKeys) {
        EXPECT_EQ(key.record.vkCode, kHarmlessKey);
        EXPECT_NE(key.record.flags & LLKHF_INJECTED, 0u);
    }
}
