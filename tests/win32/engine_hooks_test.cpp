// The engine's two low-level hooks on real input: installed, fed by SendInput, passing every event
// on, switching on the triggers, removed, and announced when they fail.

#include <gmock/gmock.h>

#include <algorithm>

#include "engine_on_win32_fixture.h"
#include "injected_input.h"
#include "input/hooks.h"
#include "platform/os_codes.h"
#include "test_window.h"
#include "watched_window.h"

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Sends real input through SendInput and checks what the engine's keyboard and mouse hooks make of
// it, from installation to removal and when installation fails. The fixture puts one of two game
// windows in front but leaves InstallHooks to each test, so that a key list or a failure can be
// set up first. Results are read from two sides: the events that os() recorded as passed on, and
// the messages that the front window received. Input is injected while pumping because Windows
// calls a low-level hook on the thread that installed it, through that thread's message loop.
constexpr std::uint32_t kWheelUp = WHEEL_DELTA;
// The wheel distance is a signed 16-bit value in the high word. Turning down gives -120, which is
// 0xFF88 or 65416 in 16 bits; converted straight to 32 bits it would be 0xFFFFFF88 and never equal
// the recorded high word.
constexpr std::uint32_t kWheelDown = static_cast<std::uint16_t>(-WHEEL_DELTA);

PassedOnEvent Key(std::uintptr_t kind, std::uint32_t virtualKey) {
    return {os::HookKeyboardLowLevel, kind, virtualKey};
}

// The high word holds the wheel distance or the side button number. Middle button events carry
// neither, hence the default of 0.
PassedOnEvent Mouse(std::uintptr_t kind, std::uint32_t highWord = 0) {
    return {os::HookMouseLowLevel, kind, highWord};
}

// A SPACE tap and a wheel turn: one event for each hook, and both reach the window in front.
const std::vector<INPUT> kKeyAndWheel{KeyPress(kSpace), KeyRelease(kSpace),
                                      MouseAction(MOUSEEVENTF_WHEEL, WHEEL_DELTA)};

class HooksOnWin32Test : public EngineOnWin32Test {
protected:
    HooksOnWin32Test() {
        // Keys go to the window in front and clicks to the window under the cursor, so `game` has
        // to be both before anything is injected.
        EXPECT_TRUE(BringToFront(game.handle()));
        EXPECT_TRUE(PutCursorInto(game.handle()));
    }

    // Injects and waits until the window in front has dispatched the key release and the wheel.
    testing::AssertionResult InjectKeyAndWheel() {
        // Counts are taken before injecting and compared with greater-than, so messages from
        // earlier input cannot satisfy the wait. The result is an AssertionResult, so a caller's
        // ASSERT_TRUE prints which of the two stages failed.
        const int keyUps = game.Received(WM_KEYUP);
        const int wheels = game.Received(WM_MOUSEWHEEL);
        if (InjectWhilePumping(kKeyAndWheel).inserted != kKeyAndWheel.size()) {
            return testing::AssertionFailure() << "SendInput refused an event";
        }
        if (!PumpMessagesUntil(
                [&] { return game.Received(WM_KEYUP) > keyUps && game.Received(WM_MOUSEWHEEL) > wheels; },
                2s)) {
            return testing::AssertionFailure() << "the events did not reach the window in front";
        }
        return testing::AssertionSuccess();
    }

    WatchedWindow game{"GxWindowClass", Slot(0)};
    // With two game windows the cycle wraps: whichever handle is larger, this one comes next.
    WatchedWindow next{"GxWindowClassD3d", Slot(1)};
};

}  // namespace

TEST_F(HooksOnWin32Test, InjectedInputReachesBothProceduresWithTheKindsAndCodesTheRulesRead) {
    InstallHooks();
    ASSERT_NE(os().installedHook(os::HookKeyboardLowLevel), 0u);
    ASSERT_NE(os().installedHook(os::HookMouseLowLevel), 0u);

    // Each kind of event the hooks handle appears here, with both wheel directions and both side
    // buttons, because those differ only in the high word and not in the message.
    const std::vector<INPUT> inputs{
        KeyPress(kSpace),
        KeyRelease(kSpace),
        MouseAction(MOUSEEVENTF_WHEEL, WHEEL_DELTA),
        MouseAction(MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA)),
        MouseAction(MOUSEEVENTF_MIDDLEDOWN),
        MouseAction(MOUSEEVENTF_MIDDLEUP),
        MouseAction(MOUSEEVENTF_XDOWN, XBUTTON1),
        MouseAction(MOUSEEVENTF_XUP, XBUTTON1),
        MouseAction(MOUSEEVENTF_XDOWN, XBUTTON2),
        MouseAction(MOUSEEVENTF_XUP, XBUTTON2),
    };
    ASSERT_EQ(InjectWhilePumping(inputs).inserted, inputs.size());

    // ElementsAre demands exactly these ten events in the order sent, so a lost, repeated or
    // reordered one fails.
    EXPECT_THAT(os().passedOn(),
                ElementsAre(Key(wm::KeyDown, kSpace), Key(wm::KeyUp, kSpace), Mouse(wm::MouseWheel, kWheelUp),
                            Mouse(wm::MouseWheel, kWheelDown), Mouse(wm::MButtonDown), Mouse(wm::MButtonUp),
                            Mouse(wm::XButtonDown, XBUTTON1), Mouse(wm::XButtonUp, XBUTTON1),
                            Mouse(wm::XButtonDown, XBUTTON2), Mouse(wm::XButtonUp, XBUTTON2)));
    // Nothing is taken away from the game: every event also arrives at its window.
    EXPECT_TRUE(PumpMessagesUntil([&] { return game.Received(WM_XBUTTONUP) == 2; }, 2s));
    // The release of the second side button was sent last, so the earlier messages have been
    // counted by the time the wait above ends.
    EXPECT_EQ(game.Received(WM_KEYDOWN), 1);
    EXPECT_EQ(game.Received(WM_KEYUP), 1);
    EXPECT_EQ(game.Received(WM_MOUSEWHEEL), 2);
    EXPECT_EQ(game.Received(WM_MBUTTONDOWN), 1);
    EXPECT_EQ(game.Received(WM_MBUTTONUP), 1);
    EXPECT_EQ(game.Received(WM_XBUTTONDOWN), 2);
}

TEST_F(HooksOnWin32Test, RemoveHooksUnhooksBothAndTheProceduresSeeNoMoreInput) {
    InstallHooks();
    const platform::HookHandle keyboard = os().installedHook(os::HookKeyboardLowLevel);
    const platform::HookHandle mouse = os().installedHook(os::HookMouseLowLevel);
    RemoveHooks();
    // The order is part of the check: the keyboard hook goes first, then the mouse hook.
    EXPECT_THAT(os().unhooked(), ElementsAre(std::make_pair(keyboard, true), std::make_pair(mouse, true)));

    // The input must be seen to arrive at the window, otherwise an empty record would prove only
    // that nothing was sent.
    ASSERT_TRUE(InjectKeyAndWheel());
    EXPECT_THAT(os().passedOn(), IsEmpty());
}

// One trigger: its code in the key list, the input that should fire it, and the message by which
// its arrival is checked.
struct TriggerCase {
    const char* name;
    std::int32_t keyListCode;
    std::vector<INPUT> inputs;
    UINT lastMessage;  // what the window in front receives for the last input
};

class TriggerOnWin32Test : public HooksOnWin32Test, public testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerOnWin32Test, SwitchesToTheNextGameWindowAndTheEventStillReachesTheOneInFront) {
    // The list holds this one code alone, so a switch can come from no other entry.
    PublishKeyList({GetParam().keyListCode});
    InstallHooks();

    ASSERT_EQ(InjectWhilePumping(GetParam().inputs).inserted, GetParam().inputs.size());

    EXPECT_TRUE(WaitForForeground(next.handle(), 2s));
    // The count is exactly one: the event that caused the switch was neither swallowed nor
    // delivered twice to the window being left.
    EXPECT_EQ(game.Received(GetParam().lastMessage), 1);
}

// The button and wheel codes follow from the cases: 4 is the middle button, 5 and 6 the side
// buttons, 7 the wheel. Buttons and SPACE are sent as a press and a release, while the wheel has a
// single event.
INSTANTIATE_TEST_SUITE_P(
    KeyListEntries, TriggerOnWin32Test,
    testing::Values(
        TriggerCase{"SpaceRelease", kSpace, {KeyPress(kSpace), KeyRelease(kSpace)}, WM_KEYUP},
        TriggerCase{"MiddleButtonRelease",
                    4,
                    {MouseAction(MOUSEEVENTF_MIDDLEDOWN), MouseAction(MOUSEEVENTF_MIDDLEUP)},
                    WM_MBUTTONUP},
        TriggerCase{"FirstSideButtonRelease",
                    5,
                    {MouseAction(MOUSEEVENTF_XDOWN, XBUTTON1), MouseAction(MOUSEEVENTF_XUP, XBUTTON1)},
                    WM_XBUTTONUP},
        TriggerCase{"SecondSideButtonRelease",
                    6,
                    {MouseAction(MOUSEEVENTF_XDOWN, XBUTTON2), MouseAction(MOUSEEVENTF_XUP, XBUTTON2)},
                    WM_XBUTTONUP},
        TriggerCase{"Wheel", 7, {MouseAction(MOUSEEVENTF_WHEEL, WHEEL_DELTA)}, WM_MOUSEWHEEL}),
    NameOfCase());

// Failing and working hook types together must name both hooks, since the expected events and
// unhooks are derived from the working ones.
struct FailingHookCase {
    const char* name;
    std::vector<int> failingHookTypes;
    std::vector<const char*> expectedBoxTexts;
    std::vector<int> workingHookTypes;
};

class FailingHookOnWin32Test : public HooksOnWin32Test,
                               public testing::WithParamInterface<FailingHookCase> {};

TEST_P(FailingHookOnWin32Test, ShowsTheErrorBoxAndKeepsTheOtherHook) {
    // Failures have to be registered before InstallHooks, which is the call they are meant to
    // affect.
    for (int hookType : GetParam().failingHookTypes) {
        os().FailHookInstallation(hookType);
    }
    InstallHooks();

    std::vector<ShownMessageBox> expectedBoxes;
    // Boxes are compared in order, so with both hooks failing the keyboard text must come before
    // the mouse text.
    for (const char* text : GetParam().expectedBoxTexts) {
        expectedBoxes.push_back({0, text, "Error", os::IconError});
    }
    EXPECT_EQ(os().messageBoxes(), expectedBoxes);

    ASSERT_TRUE(InjectKeyAndWheel());
    std::vector<PassedOnEvent> expectedEvents;
    for (const PassedOnEvent& event :
         {Key(wm::KeyDown, kSpace), Key(wm::KeyUp, kSpace), Mouse(wm::MouseWheel, kWheelUp)}) {
        // Only events of a working hook can have been passed on. With the keyboard hook failing,
        // the two SPACE events drop out and the wheel event remains; with both failing, the
        // expected list is empty although the input still reaches the window.
        const auto& working = GetParam().workingHookTypes;
        if (std::find(working.begin(), working.end(), event.hookType) != working.end()) {
            expectedEvents.push_back(event);
        }
    }
    EXPECT_EQ(os().passedOn(), expectedEvents);

    RemoveHooks();
    std::vector<std::pair<platform::HookHandle, bool>> expectedUnhooks;
    // A hook that was never installed must not be unhooked, so the case where both fail expects no
    // entry at all.
    for (int hookType : GetParam().workingHookTypes) {
        expectedUnhooks.emplace_back(os().installedHook(hookType), true);
    }
    EXPECT_EQ(os().unhooked(), expectedUnhooks);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailingHookOnWin32Test,
                         testing::Values(FailingHookCase{"Keyboard",
                                                         {os::HookKeyboardLowLevel},
                                                         {"Failed to install keyboard hook!"},
                                                         {os::HookMouseLowLevel}},
                                         FailingHookCase{"Mouse",
                                                         {os::HookMouseLowLevel},
                                                         {"Failed to install mouse hook!"},
                                                         {os::HookKeyboardLowLevel}},
                                         FailingHookCase{"Both",
                                                         {os::HookKeyboardLowLevel, os::HookMouseLowLevel},
                                                         {"Failed to install keyboard hook!",
                                                          "Failed to install mouse hook!"},
                                                         {}}),
                         NameOfCase());
