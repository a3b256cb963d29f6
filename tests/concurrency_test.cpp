// Real threads against the configuration lock and the detached switch threads; CI runs this under
// ThreadSanitizer as well.

#include <atomic>
#include <thread>

#include "engine_fixture.h"
#include "input/hooks.h"
#include "platform/os_codes.h"
#include "switching/switch_request.h"

namespace {

// Each argument reaches a different part of the record, and the two flags always agree with the
// last key, so a mix of two records can be recognised. With keys = 3 the list holds 0x41, 0x42 and
// 0x43, all under Alt and Shift.
SwitchConfig Record(std::size_t keys, bool flags, SwitchMethod method) {
    SwitchConfig config;
    for (std::size_t i = 0; i < keys; ++i) {
        config.switchKeys.push_back(
            Binding(static_cast<std::int32_t>(0x41 + i), {Modifier::Alt, Modifier::Shift}));
    }
    config.switchClickWithMod = flags;
    config.moveMouse = flags;
    config.switchMethod = method;
    config.switchToNthKey = Binding(flags ? 112 : 49, {Modifier::Control}, flags);
    return config;
}

// Covers each field that Record fills in; a field added there must be compared here too, or a torn
// copy of it goes unnoticed.
bool SameRecord(const SwitchConfig& a, const SwitchConfig& b) {
    return a.switchKeys == b.switchKeys && a.switchClickWithMod == b.switchClickWithMod &&
           a.moveMouse == b.moveMouse && a.switchMethod == b.switchMethod &&
           a.switchToNthKey == b.switchToNthKey;
}

TEST_F(EngineTest, ReadersNeverSeeAHalfPublishedRecord) {
    const SwitchConfig small = Record(1, false, SwitchMethod::Fast2);
    const SwitchConfig large = Record(40, true, SwitchMethod::Slow);
    // Published before any reader starts, because a record left from before the test would match
    // neither small nor large and count as torn.
    SetSwitchConfig(small);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread publisher([&] {
        for (int i = 0; i < 20000; ++i) {
            SetSwitchConfig(i % 2 == 0 ? large : small);
        }
        // Set only after the last publication, so the readers overlap the whole run and then leave
        // their loops.
        done = true;
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!done) {
                const SwitchConfig copy = GetSwitchConfig();
                // Forty keys together with Fast2, for example, match neither record.
                if (!SameRecord(copy, small) && !SameRecord(copy, large)) {
                    ++torn;
                }
            }
        });
    }
    publisher.join();
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(torn, 0);
}

TEST_F(EngineTest, SwitchThreadsFinishAfterTheirRequesterHasReturned) {
    AddThreeGameWindowsAndOneForeign();
    desktop.SetForeground(0x10);
    desktop.SetThreadMode(fake::ThreadMode::Real);
    PublishKeyList({Binding(0x20)});
    InstallHooks();
    std::thread requester([&] {
        for (int i = 0; i < 50; ++i) {
            desktop.SendKey(wm::KeyUp, 0x20);
        }
    });
    std::thread publisher([&] {
        for (int i = 0; i < 200; ++i) {
            SwitchConfig config = Record(2, i % 2 == 0, SwitchMethod(i % 5));
            config.switchKeys.push_back(Binding(0x20));
            SetSwitchConfig(config);
        }
    });
    requester.join();
    publisher.join();
    desktop.WaitForThreads();
    RemoveHooks();
    EXPECT_EQ(desktop.CountCalls("StartThread"), 50u);
    // Every thread ran to its end: each activates its target once, whichever method it was given
    // (the fake grants every activation at the first attempt).
    EXPECT_EQ(desktop.CountCalls("SetForegroundWindow") + desktop.CountCalls("SwitchToThisWindow") +
                  desktop.CountCalls("BringWindowToTop"),
              50u);
    // Each reads the cursor once to warm up, and once more after its delay when the record it
    // found there moves the cursor.
    EXPECT_GE(desktop.CountCalls("GetCursorPos"), 50u);
    EXPECT_LE(desktop.CountCalls("GetCursorPos"), 100u);
}

}  // namespace
