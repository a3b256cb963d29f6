#include "input/pause_key.h"

#include "engine_fixture.h"
#include "input/hooks.h"
#include "platform/os_codes.h"

namespace {

constexpr std::uint32_t kWheelDown = static_cast<std::uint32_t>(-120) << 16;
constexpr std::uint32_t kSpace = 0x20;
constexpr std::uint32_t kPause = 0x13;  // the Pause key: no lock, no light
constexpr std::int32_t kWheel = 7;

// Three game windows and a foreign one, the hooks installed, SPACE and the wheel in the key list
// and the N-th chord on Shift+Control+F1, as a player on Linux has them at first.
class PauseKeyTest : public EngineTest {
protected:
    PauseKeyTest() {
        AddThreeGameWindowsAndOneForeign();
        desktop.SetForeground(0x10);
        InstallHooks();
    }
    ~PauseKeyTest() override { RemoveHooks(); }

    void Publish(KeyBinding pauseKey, std::vector<KeyBinding> keys = {Binding(kSpace), Binding(kWheel)}) {
        SwitchConfig config;
        config.switchKeys = std::move(keys);
        config.switchToNthKey = Binding(vk::F1, {Modifier::Shift, Modifier::Control});
        config.switchClickWithMod = true;
        config.pauseKey = pauseKey;
        SetSwitchConfig(config);
        FollowPauseKey(pauseKey);
    }

    void Hold(std::initializer_list<int> keys) {
        for (int key : {vk::Menu, vk::Shift, vk::Control, vk::LShift}) {
            desktop.SetKeyDown(key, false);
        }
        for (int key : keys) {
            desktop.SetKeyDown(key);
        }
    }
    void Tap(std::uint32_t key) {
        desktop.SendKey(wm::KeyDown, key);
        desktop.SendKey(wm::KeyUp, key);
    }
};

TEST_F(PauseKeyTest, PressWithExactlyItsModifiersTogglesFromAnyWindowInFront) {
    Publish(Binding(vk::F12, {Modifier::Control}));
    const struct {
        platform::WindowHandle front;
        std::initializer_list<int> held;
        bool toggles;
    } cases[] = {
        {0x10, {vk::Control}, true},              // a game window
        {0x99, {vk::Control}, true},              // any other window, the program's own among them
        {0, {vk::Control}, true},                 // none at all
        {0x10, {}, false},                        // without its modifier
        {0x10, {vk::Control, vk::Shift}, false},  // with one too many
    };
    for (const auto& c : cases) {
        desktop.SetForeground(c.front);
        Hold(c.held);
        const bool before = SwitchingPaused();
        Tap(vk::F12);
        EXPECT_EQ(SwitchingPaused() != before, c.toggles) << "front " << c.front;
    }
    Publish(Binding(vk::F12, {}, true));
    Hold({vk::Shift});
    const bool before = SwitchingPaused();
    Tap(vk::F12);
    EXPECT_NE(SwitchingPaused(), before) << "WHATEVER F12 with Shift";
}

TEST_F(PauseKeyTest, WhilePausedNoTriggerSwitchesAndEveryEventPassesOn) {
    Publish(Binding(vk::Scroll));
    const struct {
        const char* trigger;
        std::function<void()> send;
    } triggers[] = {
        {"SPACE from the key list", [this] { Hold({}), Tap(kSpace); }},
        {"the wheel", [this] { Hold({}), desktop.SendMouse(wm::MouseWheel, kWheelDown); }},
        {"the N-th chord",
         [this] {
             Hold({vk::Shift, vk::Control}), Tap(vk::F1 + 1);
         }},
        {"a click with Shift",
         [this] {
             Hold({vk::LShift}), desktop.SendMouse(wm::LButtonDown), desktop.SendMouse(wm::LButtonUp);
         }},
    };
    Hold({});
    Tap(vk::Scroll);
    ASSERT_TRUE(SwitchingPaused());
    for (const auto& t : triggers) {
        const std::size_t passedBefore = desktop.PassedOn().size();
        t.send();
        EXPECT_EQ(desktop.RunQueuedThreads(), 0u) << t.trigger << " while paused";
        EXPECT_GT(desktop.PassedOn().size(), passedBefore) << t.trigger;
    }
    EXPECT_EQ(desktop.CountCalls("EnumWindows"), 0u);  // paused costs no look at the windows

    Hold({});
    Tap(vk::Scroll);
    ASSERT_FALSE(SwitchingPaused());
    for (const auto& t : triggers) {
        t.send();
        EXPECT_EQ(desktop.RunQueuedThreads(), 1u) << t.trigger << " after resuming";
    }
}

TEST_F(PauseKeyTest, PauseKeyInTheKeyListPausesAndResumesWithoutSwitching) {
    Publish(Binding(vk::Scroll), {Binding(vk::Scroll, {}, true)});
    desktop.SendKey(wm::KeyDown, vk::Scroll);
    desktop.SendKey(wm::KeyDown, vk::Scroll);  // auto-repeat does not toggle back
    EXPECT_TRUE(SwitchingPaused());
    desktop.SendKey(wm::KeyUp, vk::Scroll);
    desktop.SendKey(wm::KeyDown, vk::Scroll);
    EXPECT_FALSE(SwitchingPaused());
    Hold({vk::Shift});  // a modifier pressed before letting go still leaves the release to the pause
    desktop.SendKey(wm::KeyUp, vk::Scroll);
    EXPECT_EQ(desktop.QueuedThreads(), 0u);
    EXPECT_EQ(desktop.PassedOn().size(), 5u);
    Hold({});
    desktop.SendKey(wm::KeyUp, vk::Scroll);  // a release whose press the pause key did not take
    EXPECT_EQ(desktop.QueuedThreads(), 1u);
}

TEST_F(PauseKeyTest, NewPauseKeySetsTheStateFromTheLockLightOrKeepsIt) {
    desktop.SetKeyToggled(vk::Scroll);
    const struct {
        KeyBinding key;
        bool pausedBefore;
        bool pausedAfter;
    } cases[] = {
        {Binding(vk::Scroll), false, true},   // the light is on
        {Binding(vk::Capital), true, false},  // the light is off
        {Binding(vk::NumLock, {Modifier::Shift}), true, false},
        {Binding(vk::F12), true, true},  // no light: the player's state stays
        {Binding(vk::F12), false, false},
        {KeyBinding{}, true, false},  // no key could resume
    };
    for (const auto& c : cases) {
        Publish(Binding(kPause));  // keeps the state, which the Pause key then sets
        if (SwitchingPaused() != c.pausedBefore) {
            Tap(kPause);
        }
        ASSERT_EQ(SwitchingPaused(), c.pausedBefore);
        Publish(c.key);
        EXPECT_EQ(SwitchingPaused(), c.pausedAfter) << "key " << c.key.code;
    }
    // The same key published again at every status tick changes nothing.
    Publish(Binding(vk::Scroll));
    Tap(vk::Scroll);
    Publish(Binding(vk::Scroll));
    EXPECT_FALSE(SwitchingPaused());
}

// The window's Pause and the pause key share one state: either resumes what the other paused.
TEST_F(PauseKeyTest, TheWindowsPauseAndThePauseKeyToggleTheSameState) {
    Publish(Binding(kPause));
    TogglePause();
    ASSERT_TRUE(SwitchingPaused());
    Tap(kSpace);
    EXPECT_EQ(desktop.RunQueuedThreads(), 0u) << "SPACE while paused from the window";
    Tap(kPause);
    ASSERT_FALSE(SwitchingPaused()) << "the key resumes";
    Tap(kPause);
    ASSERT_TRUE(SwitchingPaused());
    TogglePause();
    EXPECT_FALSE(SwitchingPaused()) << "the window resumes";
    Tap(kSpace);
    EXPECT_EQ(desktop.RunQueuedThreads(), 1u);
}

}  // namespace
