// The cycling keys as a player presses them: back, the last window, groups and skip, through the
// installed hooks, in both numberings.

#include "engine_fixture.h"
#include "input/hooks.h"
#include "platform/os_codes.h"
#include "switching/cycle_state.h"
#include "switching/switch_request.h"
#include "switching/window_cycles.h"

using platform::WindowHandle;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr std::uint32_t kNext = 0x20;  // SPACE
constexpr std::uint32_t kBack = 'B';
constexpr std::uint32_t kLast = 'L';
constexpr std::uint32_t kSkip = 'S';
constexpr std::uint32_t kWheelUp = 120u << 16;
constexpr std::uint32_t kWheelDown = static_cast<std::uint32_t>(-120) << 16;

struct Press {
    std::uint32_t key;
    bool shift = false;
    bool control = false;
};
const Press kGroupANext{vk::F1 + 4};
const Press kGroupABack{vk::F1 + 4, true};
const Press kGroupBNext{vk::F1 + 5};
const Press kGroupCNext{vk::F1 + 6};
const Press kSecondWindowChord{vk::F1 + 1, false, true};

// Five clients in a row, placed from the right in handle order: "System order" numbers them by
// handle, "Screen order" the other way round.
class CycleKeysTest : public EngineTest, public testing::WithParamInterface<WindowOrder> {
protected:
    CycleKeysTest() {
        for (int i = 1; i <= 5; ++i) {
            const int left = (5 - i) * 300;
            desktop.AddWindow(Handle(i), "GxWindowClass", {left, 0, left + 280, 200});
        }
        desktop.AddWindow(0x99, "ForeignWindowClass");
        SwitchConfig config;
        config.windowOrder = GetParam();
        config.switchKeys = {Binding(kNext), Binding(7, {}, false)};
        config.switchKeys.back().turn = WheelTurn::Down;
        config.switchBackKeys = {Binding(kBack), Binding(7)};
        config.switchBackKeys.back().turn = WheelTurn::Up;
        config.switchToNthKey = Binding(vk::F1, {Modifier::Control});
        config.lastWindowKey = Binding(kLast);
        config.skipKey = Binding(kSkip);
        // 7 has no window; the third group has one.
        config.cycleGroups = {
            {{1, 2, 3}, Binding(kGroupANext.key), Binding(kGroupABack.key, {Modifier::Shift})},
            {{4, 5, 7}, Binding(kGroupBNext.key), KeyBinding{}},
            {{5}, Binding(kGroupCNext.key), KeyBinding{}}};
        SetSwitchConfig(config);
        InstallHooks();
    }
    ~CycleKeysTest() override { RemoveHooks(); }

    static WindowHandle Handle(int i) { return static_cast<WindowHandle>(i * 0x10); }

    // The window of the player's number `n` (from 1); 0 for none.
    WindowHandle Numbered(int n) const {
        if (n == 0) {
            return 0;
        }
        return GetParam() == WindowOrder::ByHandle ? Handle(n) : Handle(6 - n);
    }
    int NumberOf(WindowHandle window) const {
        for (int n = 1; n <= 5; ++n) {
            if (Numbered(n) == window) {
                return n;
            }
        }
        return 0;
    }

    // The numbers of the windows that the press brought (one request each).
    std::vector<int> Tap(const Press& press) {
        desktop.SetKeyDown(vk::Shift, press.shift);
        desktop.SetKeyDown(vk::Control, press.control);
        desktop.SendKey(wm::KeyDown, press.key);
        desktop.SendKey(wm::KeyUp, press.key);
        desktop.SetKeyDown(vk::Shift, false);
        desktop.SetKeyDown(vk::Control, false);
        return Brought();
    }
    std::vector<int> Brought() {
        std::vector<int> numbers;
        for (const WindowHandle target : RunSwitches()) {
            numbers.push_back(NumberOf(target));
        }
        return numbers;
    }
};

TEST_P(CycleKeysTest, EachKeyBringsTheWindowItsRuleNames) {
    const struct {
        int front;  // the player brings this one to the front first; 0: the one in front stays
        Press press;
        int brought;  // 0: none
        const char* what;
    } steps[] = {
        {1, {kBack}, 5, "back wraps"},
        {3, {kBack}, 2, "back"},
        {5, {kNext}, 1, "next wraps"},
        {1, kGroupANext, 2, "group 1-3"},
        {3, kGroupANext, 1, "group 1-3 wraps"},
        {4, kGroupANext, 1, "from outside the group, its first"},
        {2, kGroupABack, 1, "group back"},
        {1, kGroupABack, 3, "group back wraps"},
        {5, kGroupABack, 3, "back from outside the group, its last"},
        {4, kGroupBNext, 5, "group 4,5,7"},
        {5, kGroupBNext, 4, "7 has no window: passed over"},
        {1, kGroupBNext, 4, "from outside"},
        {1, kGroupCNext, 5, "a group of one from outside"},
        {5, kGroupCNext, 0, "a group of one in front"},
        {2, {kNext}, 3, "next"},
        {0, {kLast}, 2, "last window"},
        {0, {kLast}, 3, "last window again returns"},
        {5, {kLast}, 3, "last window after the player's own change"},
        {0, {kLast}, 5, "and back"},
        {2, {kSkip}, 0, "skip 2"},
        {1, {kNext}, 3, "next passes over the skipped one"},
        {3, {kBack}, 1, "back too"},
        {1, kGroupANext, 3, "a group too"},
        {3, kGroupABack, 1, "a group's back too"},
        {1, kSecondWindowChord, 2, "the chord still reaches it"},
        {0, {kNext}, 3, "from a skipped window, onwards"},
        {0, {kLast}, 2, "the last window still reaches it"},
        {0, {kBack}, 1, "from a skipped window, back"},
        {2, {kSkip}, 0, "un-skip 2"},
        {1, {kNext}, 2, "next reaches it again"},
        {3, {kSkip}, 0, "skip 3"},
        {1, {kSkip}, 0, "skip 1"},
        {2, kGroupANext, 0, "every other window of the group skipped"},
        {2, {kNext}, 4, "next"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.front != 0) {
            desktop.SetForeground(Numbered(step.front));
        }
        const std::vector<int> brought = Tap(step.press);
        EXPECT_EQ(brought, step.brought == 0 ? std::vector<int>{} : std::vector<int>{step.brought});
    }
    EXPECT_THAT(SkippedWindows(), ElementsAre(Numbered(3), Numbered(1)));
}

TEST_P(CycleKeysTest, TheWheelsTwoDirectionsAreTwoKeys) {
    desktop.SetForeground(Numbered(2));
    desktop.SendMouse(wm::MouseWheel, kWheelDown);
    EXPECT_THAT(Brought(), ElementsAre(3));
    desktop.SendMouse(wm::MouseWheel, kWheelUp);
    EXPECT_THAT(Brought(), ElementsAre(2));
    desktop.SendMouse(wm::MouseWheel, kWheelUp);
    EXPECT_THAT(Brought(), ElementsAre(1));
}

TEST_P(CycleKeysTest, TheLastWindowGoneBringsNothing) {
    desktop.SetForeground(Numbered(1));
    EXPECT_THAT(Tap({kLast}), IsEmpty());  // none known yet
    EXPECT_THAT(Tap({kNext}), ElementsAre(2));
    const WindowHandle gone = Numbered(1);
    desktop.RemoveWindow(gone);
    EXPECT_THAT(Tap({kLast}), IsEmpty());
    // Nor when a window comes back under its handle after a tick saw it go.
    FollowCycles(CollectGameWindows());
    desktop.AddWindow(gone, "GxWindowClass");
    EXPECT_THAT(Tap({kLast}), IsEmpty());
}

TEST_P(CycleKeysTest, ASkipEndsWhenItsWindowGoes) {
    desktop.SetForeground(Numbered(2));
    Tap({kSkip});
    const WindowHandle skipped = Numbered(2);
    ASSERT_TRUE(IsSkippedWindow(skipped));
    desktop.RemoveWindow(skipped);
    FollowCycles(CollectGameWindows());
    desktop.AddWindow(skipped, "GxWindowClass", {0, 0, 10, 10});
    EXPECT_FALSE(IsSkippedWindow(skipped));
    EXPECT_THAT(SkippedWindows(), IsEmpty());
}

// A change of window that no event of the hooks saw still counts once a tick saw it.
TEST_P(CycleKeysTest, TheTickSeesThePlayersOwnChangeOfWindow) {
    desktop.SetForeground(Numbered(4));
    FollowCycles(CollectGameWindows());
    desktop.SetForeground(0x99);  // a chat window between the two
    FollowCycles(CollectGameWindows());
    desktop.SetForeground(Numbered(2));
    FollowCycles(CollectGameWindows());
    EXPECT_THAT(Tap({kLast}), ElementsAre(4));
}

INSTANTIATE_TEST_SUITE_P(BothNumberings, CycleKeysTest,
                         testing::Values(WindowOrder::ByHandle, WindowOrder::ByPlace),
                         [](const testing::TestParamInfo<WindowOrder>& order) {
                             return order.param == WindowOrder::ByHandle ? "SystemOrder" : "ScreenOrder";
                         });

TEST(StepThroughCycle, WalksEitherWayPassingOverSkippedWindows) {
    const GameWindowList cycle = {0x10, 0x20, 0x30};
    const struct {
        WindowHandle front;
        CycleDirection direction;
        GameWindowList skipped;
        WindowHandle brought;
    } cases[] = {
        {0x10, CycleDirection::Next, {}, 0x20},
        {0x30, CycleDirection::Next, {}, 0x10},
        {0x99, CycleDirection::Next, {}, 0x10},
        {0, CycleDirection::Next, {}, 0x10},
        {0x10, CycleDirection::Back, {}, 0x30},
        {0x99, CycleDirection::Back, {}, 0x30},
        {0x10, CycleDirection::Next, {0x20}, 0x30},
        {0x99, CycleDirection::Next, {0x10}, 0x20},
        {0x99, CycleDirection::Back, {0x30}, 0x20},
        {0x10, CycleDirection::Next, {0x20, 0x30}, 0},
        {0x20, CycleDirection::Next, {0x20}, 0x30},  // a skipped window in front: onwards from it
        {0x99, CycleDirection::Next, {0x10, 0x20, 0x30}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StepThroughCycle(cycle, c.front, c.direction, c.skipped), c.brought)
            << "front " << c.front << (c.direction == CycleDirection::Next ? " next" : " back");
    }
    EXPECT_EQ(StepThroughCycle({}, 0x10, CycleDirection::Next, {}), 0u);
}

// A number kept for a client that has not come back yet is free (0): the cycles pass over it.
TEST(StepThroughCycle, PassesOverFreeNumbers) {
    const GameWindowList cycle = {0x10, 0, 0x30, 0};
    EXPECT_EQ(StepThroughCycle(cycle, 0x10, CycleDirection::Next, {}), 0x30u);
    EXPECT_EQ(StepThroughCycle(cycle, 0x30, CycleDirection::Next, {}), 0x10u);
    EXPECT_EQ(StepThroughCycle(cycle, 0x10, CycleDirection::Back, {}), 0x30u);
    EXPECT_EQ(StepThroughCycle(cycle, 0x99, CycleDirection::Back, {}), 0x30u);
    EXPECT_EQ(StepThroughCycle({0, 0x20}, 0x20, CycleDirection::Next, {}), 0u);
}

}  // namespace
