#include "switching/window_arrangement.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>

#include "engine_fixture.h"
#include "input/hooks.h"
#include "platform/os_codes.h"
#include "switching/cycle_state.h"
#include "switching/players_hand.h"
#include "switching/switch_request.h"
#include "switching/team.h"
#include "switching/window_layout.h"

using platform::Rect;
using platform::WindowHandle;
using testing::ElementsAreArray;

namespace {

// Shared edges count as inside, so a window that fills the work area exactly passes.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
// The comparisons are strict because right and bottom are exclusive: a window ending at x = 960
// and a neighbour starting at 960 touch without overlapping.
bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
std::string Show(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// A desktop's screens: the primary monitor with its task bar on one edge, and maybe a second,
// smaller monitor to its right that holds the window in front.
struct Screens {
    const char* name;
    Rect primaryWork;
    bool onSecond;
    FrameSize frame;  // the clients' frames at this scaling
};
constexpr Rect kPrimary{0, 0, 1920, 1080};
constexpr Rect kSecond{1920, 120, 3200, 1144};
constexpr Rect kSecondWork{1920, 120, 3200, 1104};
constexpr FrameSize kFrame100{8, 31, 8, 8};
constexpr FrameSize kFrame125{10, 39, 10, 10};
constexpr FrameSize kFrame150{12, 47, 12, 12};
const Screens kScreens[] = {
    {"task bar below", {0, 0, 1920, 1040}, false, kFrame100},
    {"task bar above", {0, 40, 1920, 1080}, false, kFrame100},
    {"task bar left", {62, 0, 1920, 1080}, false, kFrame100},
    {"task bar right", {0, 0, 1858, 1080}, false, kFrame100},
    {"second monitor", {0, 0, 1920, 1040}, true, kFrame100},
    {"125 %", {0, 0, 1920, 1030}, false, kFrame125},
    {"150 %", {0, 0, 2880, 1656}, false, kFrame150},
    {"frameless", {0, 0, 1920, 1040}, false, FrameSize{}},
};

class WindowArrangementTest : public EngineTest {
protected:
    // A client whose window has the frame; its client area is 4:3 at first.
    fake::Window& AddClient(WindowHandle handle, const FrameSize& frame, int x = 100, int y = 100) {
        const int width = 640 + frame.left + frame.right;
        const int height = 480 + frame.top + frame.bottom;
        // The outer rectangle is grown by the frame and the client origin shifted by its left and
        // top, so the client area stays 640 by 480 whatever the scaling.
        fake::Window& window = desktop.AddWindow(handle, "GxWindowClass", Rect{x, y, x + width, y + height});
        window.clientOrigin = {x + frame.left, y + frame.top};
        window.clientSize = {640, 480};
        return window;
    }

    // Four framed clients in a row, made out of handle order: by place too 0x10, 0x20, 0x30, 0x40;
    // 0x10 in front.
    void AddFourClientsInARow() {
        for (WindowHandle handle : {0x40, 0x10, 0x30, 0x20}) {
            AddClient(handle, kFrame100, static_cast<int>(handle) * 20, 50);
        }
        desktop.SetForeground(0x10);
    }

    // Three framed clients, 0x10 in front.
    void AddThreeClients() {
        for (WindowHandle handle : {0x10, 0x20, 0x30}) {
            AddClient(handle, kFrame100);
        }
        desktop.SetForeground(0x10);
    }

    // No game window, no layout.
    void StartAfresh() {
        // The windows go first, so that the reset engine starts with no client left over from the
        // previous scenario.
        for (const WindowHandle window : CollectGameWindows()) {
            desktop.RemoveWindow(window);
        }
        ResetEngine();
    }

    // `count` clients of the screens' frame, afresh, settled in the layout; returns the work area
    // that holds them.
    Rect ArrangeOn(const Screens& screens, Layout layout, std::size_t count) {
        StartAfresh();
        desktop.AddMonitor(fake::Window::kPrimaryMonitor, kPrimary, screens.primaryWork);
        desktop.AddMonitor(2, kSecond, kSecondWork);
        for (std::size_t i = 0; i < count; ++i) {
            AddClient(0x100 + i * 0x10, screens.frame, 50 + static_cast<int>(i) * 37, 60).monitor =
                screens.onSecond ? 2 : fake::Window::kPrimaryMonitor;
        }
        desktop.SetForeground(0x100 + (count - 1) * 0x10);
        Settle(layout);
        return screens.onSecond ? kSecondWork : screens.primaryWork;
    }

    void Follow(Layout layout, WindowOrder order = WindowOrder::ByHandle) {
        const GameWindowList windows = CollectGameWindows();
        FollowWindowNumbers(windows, order);
        FollowArrangement(windows, layout, order);
    }
    // Ticks until every move has settled.
    void Settle(Layout layout, WindowOrder order = WindowOrder::ByHandle) {
        for (int tick = 0; tick < kSettleTicks + 1; ++tick) {
            Follow(layout, order);
        }
    }
    double ClientAspect(WindowHandle handle) {
        Rect client;
        desktop.GetClientRect(handle, client);
        return static_cast<double>(client.right) / client.bottom;
    }

    // The player drags the window's frame: a press on it brings the window to the front, the
    // button is held while it moves.
    void DragByHand(WindowHandle window, const Rect& rect) {
        desktop.SetForeground(window);
        NoteMouseButton(wm::LButtonDown);
        desktop.MoveByHand(window, rect);
        NoteMouseButton(wm::LButtonUp);
    }

    // Shift+Ctrl+F<number>, the chord that UseSwapOnSwitch publishes.
    void PressNthWindowChord(int number) {
        desktop.SetKeyDown(vk::Shift);
        desktop.SetKeyDown(vk::Control);
        desktop.SendKey(wm::KeyDown, static_cast<std::uint32_t>(vk::F1 + number - 1));
        desktop.SendKey(wm::KeyUp, static_cast<std::uint32_t>(vk::F1 + number - 1));
        desktop.SetKeyDown(vk::Shift, false);
        desktop.SetKeyDown(vk::Control, false);
    }

    // Changes a copy of the current configuration and publishes it whole. It opens four ways to
    // switch: SPACE, the wheel, a click with a modifier held, and Shift+Control with a function
    // key, where F1 stands for number 1 and F1 + 2 for number 3.
    void UseSwapOnSwitch(WindowOrder order) {
        SwitchConfig config = GetSwitchConfig();
        config.layout = Layout::MainAndRow;
        config.swapOnSwitch = true;
        config.windowOrder = order;
        config.switchKeys = {Binding(0x20), Binding(7)};  // SPACE, MOUSEWHEEL
        config.switchClickWithMod = true;
        config.switchToNthKey = Binding(vk::F1, {Modifier::Shift, Modifier::Control});
        SetSwitchConfig(config);
    }
};

TEST_F(WindowArrangementTest, EveryLayoutKeepsEveryWindowInsideTheWorkAreaAndInTheNumberingsOrder) {
    for (const Screens& screens : kScreens) {
        for (const Layout layout : {Layout::MainAndRow, Layout::Grid, Layout::Stacked}) {
            for (std::size_t count = 1; count <= 10; ++count) {
                const Rect work = ArrangeOn(screens, layout, count);
                const GameWindowList numbered = NumberedGameWindows(WindowOrder::ByHandle);
                const std::string where = std::string(screens.name) + ", layout " +
                                          std::to_string(static_cast<int>(layout)) + ", " +
                                          std::to_string(count) + " windows";
                for (std::size_t i = 0; i < numbered.size(); ++i) {
                    const Rect rect = desktop.WindowRect(numbered[i]);
                    EXPECT_TRUE(Inside(rect, work)) << where << ": " << Show(rect);
                    if (layout == Layout::Stacked) {
                        EXPECT_TRUE(rect == work) << where;
                        continue;
                    }
                    for (std::size_t j = i + 1; j < numbered.size(); ++j) {
                        EXPECT_FALSE(Overlap(rect, desktop.WindowRect(numbered[j]))) << where << ": " << i << ", " << j;
                    }
                }
                if (layout != Layout::Stacked) {
                    GameWindowList byPlace = numbered;
                    SortByPlace(byPlace);
                    EXPECT_EQ(byPlace, numbered) << where;
                }
                if (layout == Layout::MainAndRow) {
                    EXPECT_NEAR(ClientAspect(numbered.front()), 4.0 / 3.0, 0.01) << where;
                    const Rect main = desktop.WindowRect(numbered.front());
                    EXPECT_EQ(main.top, work.top) << where;
                    EXPECT_GE(main.bottom - main.top, (work.bottom - work.top) * 7 / 10) << where;
                }
            }
        }
    }
}

// "Arrange now" puts the program's own window in front: the layout goes to the monitor of the game
// window that was in front before; at a start, before any was, to the monitor of most of them.
TEST_F(WindowArrangementTest, TheLayoutGoesToTheMonitorOfTheGameWindowLastInFront) {
    desktop.AddMonitor(2, kSecond, kSecondWork);
    AddClient(0x10, kFrame100);
    AddClient(0x20, kFrame100, 2000, 200).monitor = 2;
    AddClient(0x30, kFrame100, 2400, 200).monitor = 2;
    desktop.AddWindow(0x99, "QWidget");  // the program's own window
    desktop.SetForeground(0x99);
    Settle(Layout::Grid);
    for (const WindowHandle window : {0x10, 0x20, 0x30}) {
        EXPECT_TRUE(Inside(desktop.WindowRect(window), kSecondWork)) << window << ": " << Show(desktop.WindowRect(window));
    }
    desktop.SetForeground(0x10);
    Follow(Layout::Grid);
    desktop.SetForeground(0x99);
    Follow(Layout::Grid);
    // The fake keeps a window's monitor where the test put it: 0x10 stays on the primary one.
    RequestArrangement();
    Settle(Layout::Grid);
    for (const WindowHandle window : {0x10, 0x20, 0x30}) {
        EXPECT_TRUE(Inside(desktop.WindowRect(window), kPrimary)) << window << ": " << Show(desktop.WindowRect(window));
    }
}

// The program's own window opens in front of the game window that the player had in front: the
// first arrangement goes to that game window's monitor, not to the monitor of most of them; a
// window in front at the start that is no game window counts for nothing.
TEST_F(WindowArrangementTest, AtTheStartTheLayoutGoesToTheMonitorOfTheGameWindowThatWasInFront) {
    for (const bool gameInFront : {true, false}) {
        SCOPED_TRACE(gameInFront ? "a game window in front at the start" : "another window in front");
        StartAfresh();
        desktop.AddMonitor(2, kSecond, kSecondWork);
        AddClient(0x10, kFrame100);
        AddClient(0x20, kFrame100, 200, 100);
        AddClient(0x30, kFrame100, 2000, 200).monitor = 2;
        desktop.AddWindow(0x98, "Browser");
        desktop.AddWindow(0x99, "QWidget");  // the program's own window
        desktop.SetForeground(gameInFront ? 0x30 : 0x98);
        NoteWindowInFrontAtStart();
        desktop.SetForeground(0x99);
        Settle(Layout::MainAndRow);
        for (const WindowHandle window : {0x10, 0x20, 0x30}) {
            EXPECT_TRUE(Inside(desktop.WindowRect(window), gameInFront ? kSecondWork : kPrimary))
                << window << ": " << Show(desktop.WindowRect(window));
        }
    }
}

// The main window fills the work area of its monitor, the others share the next monitor in a
// grid; with one monitor the layout is "Main and row".
TEST_F(WindowArrangementTest, MainAndOthersOnTwoScreensFillsOneMonitorAndGridsTheNext) {
    for (const bool twoMonitors : {false, true}) {
        SCOPED_TRACE(twoMonitors ? "two monitors" : "one monitor");
        StartAfresh();
        if (twoMonitors) {
            desktop.AddMonitor(2, kSecond, kSecondWork);
        }
        for (WindowHandle handle : {0x10, 0x20, 0x30, 0x40}) {
            AddClient(handle, kFrame100);
        }
        desktop.SetForeground(0x10);
        Settle(Layout::MainAndOthersOnTwoScreens);
        const Rect main = desktop.WindowRect(0x10);
        if (!twoMonitors) {
            std::vector<Rect> placed;
            for (const WindowHandle window : {0x10, 0x20, 0x30, 0x40}) {
                placed.push_back(desktop.WindowRect(window));
            }
            StartAfresh();
            for (WindowHandle handle : {0x10, 0x20, 0x30, 0x40}) {
                AddClient(handle, kFrame100);
            }
            desktop.SetForeground(0x10);
            Settle(Layout::MainAndRow);
            std::size_t i = 0;
            for (const WindowHandle window : {0x10, 0x20, 0x30, 0x40}) {
                EXPECT_TRUE(desktop.WindowRect(window) == placed[i++]) << window;
            }
            continue;
        }
        EXPECT_TRUE(Inside(main, kPrimary)) << Show(main);
        EXPECT_EQ(main.top, kPrimary.top);
        EXPECT_GE(main.bottom - main.top, kPrimary.bottom - kPrimary.top - 1);
        EXPECT_NEAR(ClientAspect(0x10), 4.0 / 3.0, 0.01);
        for (const WindowHandle window : {0x20, 0x30, 0x40}) {
            EXPECT_TRUE(Inside(desktop.WindowRect(window), kSecondWork)) << window << ": " << Show(desktop.WindowRect(window));
            for (const WindowHandle other : {0x20, 0x30, 0x40}) {
                EXPECT_TRUE(other == window || !Overlap(desktop.WindowRect(window), desktop.WindowRect(other)));
            }
        }
        Rect sent;
        ASSERT_TRUE(SwapIntoMainPlace(0x30, sent)) << "its main place is a main place for swaps";
        EXPECT_TRUE(desktop.WindowRect(0x30) == main);
    }
}

// An aspect-fitted window that no longer fills its share across stands in the middle of it: the
// main window in the work area's width, each row window in its equal part of the row.
TEST_F(WindowArrangementTest, MainAndRowCentresEachFittedWindowAcrossItsShare) {
    for (const Screens& screens : kScreens) {
        for (std::size_t count = 1; count <= 6; ++count) {
            const Rect work = ArrangeOn(screens, Layout::MainAndRow, count);
            const GameWindowList numbered = NumberedGameWindows(WindowOrder::ByHandle);
            // Row window i has part i of the row's equal parts, which tile its width.
            const auto rowEdge = [&](std::size_t i) {
                return work.left + (work.right - work.left) * static_cast<std::int32_t>(i) /
                                       static_cast<std::int32_t>(numbered.size() - 1);
            };
            for (std::size_t i = 0; i < numbered.size(); ++i) {
                const Rect rect = desktop.WindowRect(numbered[i]);
                const std::int32_t shareLeft = i == 0 ? work.left : rowEdge(i - 1);
                const std::int32_t shareRight = i == 0 ? work.right : rowEdge(i);
                // Twice the distance between the two middles: 1 when the spare width is odd.
                const std::int32_t offCentre = (rect.left + rect.right) - (shareLeft + shareRight);
                EXPECT_LE(std::abs(offCentre), 1)
                    << screens.name << ", " << count << " windows, window " << i << ": " << Show(rect);
            }
        }
    }
}

TEST_F(WindowArrangementTest, GridUsesTheFewestRowsAndColumns) {
    // Five windows need 3 by 2 because 2 by 2 has just four cells; ten need 4 by 3 because 3 by 3
    // has nine.
    const std::pair<std::size_t, GridSize> cases[] = {
        {1, {1, 1}}, {2, {2, 1}}, {3, {2, 2}}, {4, {2, 2}}, {5, {3, 2}}, {7, {3, 3}}, {10, {4, 3}},
    };
    for (const auto& [count, grid] : cases) {
        EXPECT_EQ(GridFor(count).columns, grid.columns) << count;
        EXPECT_EQ(GridFor(count).rows, grid.rows) << count;
    }
}

TEST_F(WindowArrangementTest, LeavingThemMovesNothing) {
    AddClient(0x10, kFrame100);
    AddClient(0x20, kFrame100);
    for (int tick = 0; tick < 5; ++tick) {
        Follow(Layout::Leave);
    }
    // Even an explicit request must not move a window under Leave.
    RequestArrangement();
    Follow(Layout::Leave);
    EXPECT_EQ(desktop.CountCalls("SetWindowPos"), 0u);
}

TEST_F(WindowArrangementTest, AppliedOnceWithOneMovePerWindowAndThenOnlyWatched) {
    for (WindowHandle handle : {0x10, 0x20, 0x30, 0x40, 0x50}) {
        AddClient(handle, kFrame100);
    }
    Follow(Layout::Grid);
    EXPECT_EQ(desktop.CountCalls("SetWindowPos"), 5u);
    for (int tick = 0; tick < 20; ++tick) {
        Follow(Layout::Grid);
    }
    // The calls were not cleared after the first tick, so an unchanged total of 5 means the 20
    // later ticks sent no move.
    EXPECT_EQ(desktop.CountCalls("SetWindowPos"), 5u);
}

// Every switch asks for the swap: by key, wheel, click with a modifier and chord.
TEST_F(WindowArrangementTest, SwapOnSwitchKeepsEveryWindowsNumberInBothNumberings) {
    for (const WindowOrder order : {WindowOrder::ByHandle, WindowOrder::ByPlace}) {
        StartAfresh();
        AddFourClientsInARow();
        UseSwapOnSwitch(order);
        Settle(Layout::MainAndRow, order);
        const GameWindowList numbering = NumberedGameWindows(order);
        ASSERT_EQ(numbering, (GameWindowList{0x10, 0x20, 0x30, 0x40}));
        const Rect mainPlace = desktop.WindowRect(0x10);
        InstallHooks();
        const std::function<void()> triggers[] = {
            [&] { desktop.SendKey(wm::KeyDown, 0x20), desktop.SendKey(wm::KeyUp, 0x20); },
            [&] { desktop.SendMouse(wm::MouseWheel, 120u << 16); },
            [&] {
                desktop.SetKeyDown(vk::LShift);
                desktop.SendMouse(wm::LButtonDown);
                desktop.SendMouse(wm::LButtonUp);
                desktop.SetKeyDown(vk::LShift, false);
            },
            [&] { PressNthWindowChord(3); },
        };
        for (int swap = 0; swap < 10; ++swap) {
            const WindowHandle front = desktop.Foreground();
            triggers[swap % 4]();
            desktop.RunQueuedThreads();
            const WindowHandle target = desktop.Foreground();
            ASSERT_NE(target, front) << swap;
            EXPECT_TRUE(desktop.WindowRect(target) == mainPlace) << swap;
            EXPECT_EQ(NumberedGameWindows(order), numbering) << swap;
            Settle(Layout::MainAndRow, order);
            EXPECT_EQ(NumberedGameWindows(order), numbering) << swap;
            // The row holds the others in their number order, from the left.
            GameWindowList row;
            std::copy_if(numbering.begin(), numbering.end(), std::back_inserter(row),
                         [target](WindowHandle w) { return w != target; });
            for (std::size_t i = 1; i < row.size(); ++i) {
                EXPECT_LT(desktop.WindowRect(row[i - 1]).left, desktop.WindowRect(row[i]).left) << swap;
            }
            if (swap % 4 == 3) {
                EXPECT_EQ(target, 0x30u);  // the chord for 3 reaches number 3 wherever it is
            }
        }
        for (std::size_t i = 0; i < numbering.size(); ++i) {
            for (std::size_t j = i + 1; j < numbering.size(); ++j) {
                EXPECT_FALSE(Overlap(desktop.WindowRect(numbering[i]), desktop.WindowRect(numbering[j])));
            }
        }
        RemoveHooks();
    }
}

// Back, a group's keys and the last-window key are switches like the next key: the window each
// brings takes the main place, in both numberings, and no number changes.
TEST_F(WindowArrangementTest, SwapOnSwitchBringsTheWindowOfEveryCycleKeyIntoTheMainPlace) {
    for (const WindowOrder order : {WindowOrder::ByHandle, WindowOrder::ByPlace}) {
        StartAfresh();
        AddFourClientsInARow();
        UseSwapOnSwitch(order);
        SwitchConfig config = GetSwitchConfig();
        config.switchBackKeys = {Binding('B')};
        config.lastWindowKey = Binding('L');
        config.cycleGroups = {{{2, 3}, Binding(vk::F1 + 4), KeyBinding{}}};
        SetSwitchConfig(config);
        Settle(Layout::MainAndRow, order);
        const GameWindowList numbering = NumberedGameWindows(order);
        ASSERT_EQ(numbering, (GameWindowList{0x10, 0x20, 0x30, 0x40}));
        const Rect mainPlace = desktop.WindowRect(0x10);
        InstallHooks();
        const struct {
            std::uint32_t key;
            WindowHandle brought;
        } steps[] = {{'B', 0x40}, {vk::F1 + 4, 0x20}, {vk::F1 + 4, 0x30}, {'L', 0x20}, {'B', 0x10}, {'L', 0x20}};
        for (const auto& step : steps) {
            desktop.SendKey(wm::KeyDown, step.key);
            desktop.SendKey(wm::KeyUp, step.key);
            desktop.RunQueuedThreads();
            EXPECT_EQ(desktop.Foreground(), step.brought) << step.key;
            EXPECT_TRUE(desktop.WindowRect(step.brought) == mainPlace) << step.key;
            Settle(Layout::MainAndRow, order);
            EXPECT_EQ(NumberedGameWindows(order), numbering) << step.key;
        }
        RemoveHooks();
    }
}

// Its release does what "Arrange now" does, on the monitor of the game window in front; at the
// next tick, as the hook takes no lock of the arrangement's.
TEST_F(WindowArrangementTest, TheArrangeKeyArrangesAfreshOnTheMonitorOfTheWindowInFront) {
    desktop.AddMonitor(2, kSecond, kSecondWork);
    AddClient(0x10, kFrame100);
    AddClient(0x20, kFrame100, 2000, 200).monitor = 2;
    AddClient(0x30, kFrame100, 2400, 200).monitor = 2;
    desktop.SetForeground(0x20);
    Settle(Layout::Grid);
    const Rect place = desktop.WindowRect(0x30);
    ASSERT_TRUE(Inside(place, kSecondWork));
    DragByHand(0x30, Rect{2500, 300, 2900, 600});
    Settle(Layout::Grid);
    SwitchConfig config = GetSwitchConfig();
    config.arrangeKey = Binding(vk::F1 + 11, {Modifier::Control});
    SetSwitchConfig(config);
    InstallHooks();
    desktop.SendKey(wm::KeyDown, vk::F1 + 11);
    desktop.SendKey(wm::KeyUp, vk::F1 + 11);  // without Control: not the key
    FollowCycles(CollectGameWindows());
    Settle(Layout::Grid);
    EXPECT_FALSE(desktop.WindowRect(0x30) == place);
    desktop.SetKeyDown(vk::Control);
    desktop.SendKey(wm::KeyDown, vk::F1 + 11);
    desktop.SendKey(wm::KeyUp, vk::F1 + 11);
    desktop.SetKeyDown(vk::Control, false);
    EXPECT_EQ(desktop.QueuedThreads(), 0u);  // no switch
    desktop.SetForeground(0x10);  // the next tick's layout goes to the primary monitor
    FollowCycles(CollectGameWindows());
    Settle(Layout::Grid);
    for (const WindowHandle window : {0x10, 0x20, 0x30}) {
        EXPECT_TRUE(Inside(desktop.WindowRect(window), kPrimary)) << window << ": " << Show(desktop.WindowRect(window));
    }
    RemoveHooks();
}

TEST_F(WindowArrangementTest, SwapMovesTheNewcomerFirstAndNothingWithoutSwapOrInOtherLayouts) {
    AddThreeClients();
    Settle(Layout::MainAndRow);
    const Rect mainPlace = desktop.WindowRect(0x10);
    const Rect firstRowPlace = desktop.WindowRect(0x20);
    const Rect secondRowPlace = desktop.WindowRect(0x30);
    Rect sent;
    EXPECT_FALSE(SwapIntoMainPlace(0x10, sent));  // already there
    desktop.ClearCalls();
    ASSERT_TRUE(SwapIntoMainPlace(0x30, sent));
    EXPECT_TRUE(sent == mainPlace);
    const auto moves = desktop.CallsTo({"SetWindowPos"});
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].rfind("SetWindowPos(48,", 0), 0u) << moves[0];
    // The row reads in number order: 1, 2.
    EXPECT_TRUE(desktop.WindowRect(0x10) == firstRowPlace);
    EXPECT_TRUE(desktop.WindowRect(0x20) == secondRowPlace);

    SwitchConfig config = GetSwitchConfig();
    config.layout = Layout::MainAndRow;  // swapOnSwitch off
    SetSwitchConfig(config);
    desktop.ClearCalls();
    RequestSwitching(0x20, 0);
    desktop.RunQueuedThreads();
    EXPECT_EQ(desktop.CountCalls("SetWindowPos"), 0u);
    Settle(Layout::Grid);
    EXPECT_FALSE(SwapIntoMainPlace(0x20, sent));
}

// With "Screen order" a number is its window's own: a window that goes leaves its number free
// while the places close up, and a newcomer takes the lowest free number.
TEST_F(WindowArrangementTest, OthersCloseUpWhenAWindowGoesAndANewcomerTakesItsFreeNumber) {
    for (WindowHandle handle : {0x10, 0x20, 0x30, 0x40}) {
        AddClient(handle, kFrame100, static_cast<int>(handle) * 10, 0);
    }
    desktop.SetForeground(0x10);
    Settle(Layout::MainAndRow, WindowOrder::ByPlace);
    const Rect firstRowPlace = desktop.WindowRect(0x20);
    const Rect secondRowPlace = desktop.WindowRect(0x30);
    desktop.RemoveWindow(0x20);
    Settle(Layout::MainAndRow, WindowOrder::ByPlace);
    EXPECT_EQ(NumberedGameWindows(WindowOrder::ByPlace), (GameWindowList{0x10, 0, 0x30, 0x40}));
    const Rect closedUp = desktop.WindowRect(0x30);
    EXPECT_LT(closedUp.left, secondRowPlace.left);

    AddClient(0x05, kFrame100, 0, 0);  // comes first by handle and by place
    Settle(Layout::MainAndRow, WindowOrder::ByPlace);
    EXPECT_EQ(NumberedGameWindows(WindowOrder::ByPlace), (GameWindowList{0x10, 0x05, 0x30, 0x40}));
    EXPECT_EQ(NumberedGameWindows(WindowOrder::ByHandle), (GameWindowList{0x05, 0x10, 0x30, 0x40}));
    // Number 2 in the row's first place, not on the main place.
    EXPECT_TRUE(desktop.WindowRect(0x05) == firstRowPlace) << Show(desktop.WindowRect(0x05));

    RequestArrangement();  // afresh: numbered by place as they now stand
    Settle(Layout::MainAndRow, WindowOrder::ByPlace);
    GameWindowList byPlace = CollectGameWindows();
    SortByPlace(byPlace);
    EXPECT_EQ(NumberedGameWindows(WindowOrder::ByPlace), byPlace);
}

// The player dragged the main window away: its place stays the main one, empty, and the next
// window switched to takes it.
TEST_F(WindowArrangementTest, ASwapAfterTheMainWindowWasMovedByHandFillsTheMainPlace) {
    AddThreeClients();
    UseSwapOnSwitch(WindowOrder::ByHandle);
    Settle(Layout::MainAndRow);
    const Rect mainPlace = desktop.WindowRect(0x10);
    const Rect byHand{900, 500, 1300, 800};
    DragByHand(0x10, byHand);
    Settle(Layout::MainAndRow);
    RequestSwitching(0x30, 0);
    desktop.RunQueuedThreads();
    ASSERT_EQ(desktop.Foreground(), 0x30u);
    EXPECT_TRUE(desktop.WindowRect(0x30) == mainPlace) << Show(desktop.WindowRect(0x30));
    Settle(Layout::MainAndRow);
    EXPECT_TRUE(desktop.WindowRect(0x10) == byHand);
    EXPECT_TRUE(desktop.WindowRect(0x30) == mainPlace);
    RequestSwitching(0x20, 0);
    desktop.RunQueuedThreads();
    EXPECT_TRUE(desktop.WindowRect(0x20) == mainPlace);
    EXPECT_FALSE(Overlap(desktop.WindowRect(0x30), mainPlace)) << Show(desktop.WindowRect(0x30));
}

// Without a layout as well: a client that closes or crashes renumbers no other one; the chord for
// its free number brings nothing, and the cycle passes it over.
TEST_F(WindowArrangementTest, ANumberStaysWithItsWindowWhenAnotherGoes) {
    for (WindowHandle handle : {0x10, 0x20, 0x30}) {
        AddClient(handle, kFrame100, static_cast<int>(handle) * 20, 0);
    }
    desktop.SetForeground(0x10);
    UseSwapOnSwitch(WindowOrder::ByPlace);
    Follow(Layout::Leave, WindowOrder::ByPlace);
    ASSERT_EQ(NumberedGameWindows(WindowOrder::ByPlace), (GameWindowList{0x10, 0x20, 0x30}));
    desktop.MoveByHand(0x30, Rect{0, 500, 656, 1019});  // moved below the others: still number 3
    desktop.RemoveWindow(0x20);
    Follow(Layout::Leave, WindowOrder::ByPlace);
    EXPECT_EQ(NumberedGameWindows(WindowOrder::ByPlace), (GameWindowList{0x10, 0, 0x30}));
    InstallHooks();
    PressNthWindowChord(2);
    desktop.RunQueuedThreads();
    EXPECT_EQ(desktop.Foreground(), 0x10u) << "the chord for the free number 2 brings nothing";
    desktop.SendKey(wm::KeyDown, 0x20);
    desktop.SendKey(wm::KeyUp, 0x20);
    desktop.RunQueuedThreads();
    EXPECT_EQ(desktop.Foreground(), 0x30u) << "SPACE passes the free number over";
    RemoveHooks();
}

// Quitting and starting the program again with the same clients running: each window keeps its
// number and its place, the main place's window too, known again by its process, whatever its
// handle; a client that no longer runs is dropped and a new one takes the free number.
// A team's shapes: the first-run clients, and small ones whose sizes in the layout round off their
// aspect (read from such a window, the aspect would shrink the main place by a pixel).
struct TeamShape {
    const char* name;
    fake::Point clientSize;
    FrameSize frame;
    Rect work;
};
const TeamShape kTeamShapes[] = {
    {"4:3 clients", {640, 480}, kFrame100, {0, 0, 1920, 1080}},
    {"small clients", {232, 134}, FrameSize{4, 22, 4, 4}, {0, 0, 1280, 760}},
};

TEST_F(WindowArrangementTest, ARestartKeepsTheTeamsNumbersAndTheMainPlace) {
    for (const TeamShape& shape : kTeamShapes) {
        SCOPED_TRACE(shape.name);
        StartAfresh();
        desktop.AddMonitor(fake::Window::kPrimaryMonitor, shape.work, shape.work);
        const auto addClient = [&](WindowHandle handle, int x, int y) -> fake::Window& {
            fake::Window& window = AddClient(handle, shape.frame, x, y);
            window.clientSize = shape.clientSize;
            window.rect.right = x + shape.frame.left + shape.clientSize.x + shape.frame.right;
            window.rect.bottom = y + shape.frame.top + shape.clientSize.y + shape.frame.bottom;
            return window;
        };
        std::map<WindowHandle, platform::ProcessId> processes;
        for (WindowHandle handle : {0x10, 0x20, 0x30, 0x40}) {
            addClient(handle, static_cast<int>(handle) * 10, 0).process = processes[handle] =
                desktop.AddProcess("C:\\Games\\Wow.exe");
        }
        desktop.SetForeground(0x10);
        UseSwapOnSwitch(WindowOrder::ByPlace);
        Settle(Layout::MainAndRow, WindowOrder::ByPlace);
        RequestSwitching(0x30, 0);  // number 3 takes the main place
        desktop.RunQueuedThreads();
        Settle(Layout::MainAndRow, WindowOrder::ByPlace);
        const Team team = CurrentTeam();
        std::map<WindowHandle, Rect> places;
        for (WindowHandle handle : {0x10, 0x20, 0x30, 0x40}) {
            places[handle] = desktop.WindowRect(handle);
        }
        // The program ends and starts again; the clients' windows are the same, under other handles
        // (as a system may give them), given back by their processes. `running` old handle: new one.
        const auto restart = [&](const std::map<WindowHandle, WindowHandle>& running) {
            ResetEngine();
            for (const WindowHandle window : CollectGameWindows()) {
                desktop.RemoveWindow(window);
            }
            for (const auto& [old, handle] : running) {
                const Rect& rect = places[old];
                addClient(handle, rect.left, rect.top).process = processes[old];
                desktop.MoveByHand(handle, rect);
            }
            desktop.SetForeground(running.begin()->second);
            UseSwapOnSwitch(WindowOrder::ByPlace);
            RememberTeam(team);
            desktop.ClearCalls();
        };

        restart({{0x10, 0x110}, {0x20, 0x120}, {0x30, 0x130}, {0x40, 0x140}});
        Settle(Layout::MainAndRow, WindowOrder::ByPlace);
        EXPECT_EQ(NumberedGameWindows(WindowOrder::ByPlace), (GameWindowList{0x110, 0x120, 0x130, 0x140}));
        EXPECT_EQ(desktop.CountCalls("SetWindowPos"), 0u) << "every window stays in its place";
        EXPECT_TRUE(desktop.WindowRect(0x130) == places[0x30]) << "number 3 keeps the main place";

        restart({{0x10, 0x210}, {0x30, 0x230}, {0x40, 0x240}});  // client 2 ended meanwhile
        addClient(0x250, 1500, 900).process = desktop.AddProcess("C:\\Games\\Wow.exe");
        Settle(Layout::MainAndRow, WindowOrder::ByPlace);
        EXPECT_EQ(NumberedGameWindows(WindowOrder::ByPlace), (GameWindowList{0x210, 0x250, 0x230, 0x240}));
        EXPECT_TRUE(desktop.WindowRect(0x230) == places[0x30]);
    }
}

// The clients' aspect is read from the main place's window, which rounds least: after a restart
// with number 3 in the main place, number 1's window in the row, its client area rounded to the
// row's pixels, would give every place another size.
TEST_F(WindowArrangementTest, ARestartGivesEveryWindowThePlaceItHadWhateverItsAspect) {
    for (WindowHandle handle : {0x10, 0x20, 0x30}) {
        const int x = static_cast<int>(handle) * 10;
        AddClient(handle, kFrame100, x, 0).process = desktop.AddProcess("C:\\Games\\Wow.exe");
        desktop.MoveByHand(handle, {x, 0, x + 1005 + 16, 575 + 39});  // as Wine's stand-ins open
    }
    desktop.SetForeground(0x10);
    UseSwapOnSwitch(WindowOrder::ByPlace);
    Settle(Layout::MainAndRow, WindowOrder::ByPlace);
    RequestSwitching(0x30, 0);
    desktop.RunQueuedThreads();
    Settle(Layout::MainAndRow, WindowOrder::ByPlace);
    const Team team = CurrentTeam();
    std::map<WindowHandle, Rect> places;
    for (WindowHandle handle : {0x10, 0x20, 0x30}) {
        places[handle] = desktop.WindowRect(handle);
    }
    ResetEngine();
    UseSwapOnSwitch(WindowOrder::ByPlace);
    RememberTeam(team);
    desktop.ClearCalls();
    Settle(Layout::MainAndRow, WindowOrder::ByPlace);
    EXPECT_EQ(desktop.CountCalls("SetWindowPos"), 0u);
    for (WindowHandle handle : {0x10, 0x20, 0x30}) {
        EXPECT_TRUE(desktop.WindowRect(handle) == places[handle]) << Show(desktop.WindowRect(handle));
    }
}

TEST_F(WindowArrangementTest, AHandMovedWindowIsLeftAloneUntilArrangeNow) {
    AddThreeClients();
    Settle(Layout::Grid);
    const Rect place = desktop.WindowRect(0x20);
    const Rect byHand{900, 500, 1300, 800};
    DragByHand(0x20, byHand);
    desktop.ClearCalls();
    for (int tick = 0; tick < 30; ++tick) {
        desktop.Elapse(200);
        Follow(Layout::Grid);
    }
    AddClient(0x40, kFrame100);  // the others take the newcomer in; the moved one stays
    Settle(Layout::Grid);
    EXPECT_TRUE(desktop.WindowRect(0x20) == byHand);
    EXPECT_EQ(desktop.CountCallsStartingWith("SetWindowPos(32, "), 0u);

    RequestArrangement();
    Settle(Layout::Grid);
    EXPECT_TRUE(desktop.WindowRect(0x20) == place);
}

// Arrange now and picking a layout are the player's own acts: a maximised client is restored and
// placed like the others, and stays in its place through a minimise and restore; a move alone
// would leave it maximised, to come back filling the screen.
TEST_F(WindowArrangementTest, ArrangingAfreshRestoresAMaximisedClientAndPlacesIt) {
    for (const bool arrangeNow : {false, true}) {
        SCOPED_TRACE(arrangeNow ? "Arrange now" : "a layout picked");
        StartAfresh();
        AddThreeClients();
        if (arrangeNow) {
            Settle(Layout::Grid);
        }
        desktop.MaximiseByHand(0x20);
        if (arrangeNow) {
            RequestArrangement();
        }
        Settle(Layout::Grid);
        const Rect place = desktop.WindowRect(0x20);
        EXPECT_FALSE(desktop.IsZoomed(0x20));
        EXPECT_FALSE(Overlap(place, desktop.WindowRect(0x10)));
        EXPECT_EQ(MaximisedWindowsLeftAlone(), 0u);
        EXPECT_EQ(RefusedArrangements(), 0u);
        desktop.MinimiseByHand(0x20);
        desktop.ShowWindow(0x20, os::ShowCommandRestore);
        Settle(Layout::Grid);
        EXPECT_TRUE(desktop.WindowRect(0x20) == place) << Show(desktop.WindowRect(0x20));
    }
}

// Under an X window manager a maximised window has no frame and is restored a moment after it is
// asked: Arrange now places it once it is restored, by the frame it then has, in a place made for
// that frame.
TEST_F(WindowArrangementTest, ArrangingAfreshPlacesAMaximisedClientOnceTheWindowManagerRestoredIt) {
    for (WindowHandle handle : {0x10, 0x20, 0x30}) {
        AddClient(handle, kFrame100).restoresLater = true;
    }
    desktop.SetForeground(0x10);
    Settle(Layout::MainAndRow);
    const Rect place = desktop.WindowRect(0x20);
    desktop.MaximiseByHand(0x20);
    Settle(Layout::MainAndRow);
    RequestArrangement();
    Follow(Layout::MainAndRow);
    EXPECT_TRUE(desktop.IsZoomed(0x20)) << "restored only by the window manager";
    desktop.LandRestorations();
    Settle(Layout::MainAndRow);
    EXPECT_FALSE(desktop.IsZoomed(0x20));
    EXPECT_TRUE(desktop.WindowRect(0x20) == place)
        << Show(desktop.WindowRect(0x20)) << " instead of " << Show(place);
    EXPECT_EQ(RefusedArrangements(), 0u);
}

// Keeping the layout is not the player's act: a client the player maximised stays so, through
// ticks, a newcomer and a swap, and the status line can count it.
TEST_F(WindowArrangementTest, KeepingTheLayoutLeavesAClientThePlayerMaximised) {
    AddThreeClients();
    UseSwapOnSwitch(WindowOrder::ByHandle);
    Settle(Layout::MainAndRow);
    desktop.MaximiseByHand(0x30);
    const Rect maximised = desktop.WindowRect(0x30);
    desktop.ClearCalls();
    Settle(Layout::MainAndRow);
    EXPECT_EQ(MaximisedWindowsLeftAlone(), 1u);
    AddClient(0x40, kFrame100);
    Settle(Layout::MainAndRow);
    RequestSwitching(0x30, 0);
    desktop.RunQueuedThreads();
    Settle(Layout::MainAndRow);
    EXPECT_TRUE(desktop.IsZoomed(0x30));
    EXPECT_TRUE(desktop.WindowRect(0x30) == maximised);
    EXPECT_EQ(desktop.CountCallsStartingWith("SetWindowPos(48, "), 0u);
    EXPECT_EQ(desktop.CountCallsStartingWith("ShowWindow(48, "), 0u);
    EXPECT_EQ(MaximisedWindowsLeftAlone(), 1u);
    EXPECT_EQ(RefusedArrangements(), 0u);
    // Restored by the player, it is the player's window still, no longer counted as maximised.
    desktop.ShowWindow(0x30, os::ShowCommandRestore);
    desktop.ClearCalls();
    Settle(Layout::MainAndRow);
    EXPECT_EQ(MaximisedWindowsLeftAlone(), 0u);
    EXPECT_EQ(desktop.CountCallsStartingWith("SetWindowPos(48, "), 0u);
}

// Another numbering renumbers the windows that hold places; the one the player moved stays.
TEST_F(WindowArrangementTest, AnotherNumberingLeavesAHandMovedWindowWhereItIs) {
    AddThreeClients();
    Settle(Layout::Grid);
    const Rect byHand{900, 500, 1300, 800};
    DragByHand(0x20, byHand);
    Settle(Layout::Grid);
    desktop.ClearCalls();
    Settle(Layout::Grid, WindowOrder::ByPlace);
    EXPECT_TRUE(desktop.WindowRect(0x20) == byHand);
    EXPECT_EQ(desktop.CountCallsStartingWith("SetWindowPos(32, "), 0u);
    Settle(Layout::Grid);
    EXPECT_TRUE(desktop.WindowRect(0x20) == byHand);
}

// A client resizes its window by itself while it loads and long after (a resolution of its own
// at 8 s, 15 s): put back whenever it does. The player's drag, made with a button held on the
// window in front, stays.
TEST_F(WindowArrangementTest, AClientsOwnMoveIsPutBackWheneverItComesAndThePlayersDragStays) {
    AddClient(0x10, kFrame100);
    desktop.SetForeground(0x10);
    Settle(Layout::Grid);
    AddClient(0x20, kFrame100);
    Settle(Layout::Grid);
    const Rect place = desktop.WindowRect(0x20);
    for (const std::uint32_t later : {0u, 500u, 8000u, 15000u}) {
        desktop.Elapse(later);
        desktop.MoveByHand(0x20, Rect{0, 0, 1024, 768});  // no button held: the client's own
        Settle(Layout::Grid);
        EXPECT_TRUE(desktop.WindowRect(0x20) == place) << "after " << later << " ms";
    }
    struct Drag {
        const char* what;
        bool onTheWindowInFront;
        bool held;  // the button still held when the layout looks
    };
    for (const Drag drag : {Drag{"a drag that ended", true, false}, Drag{"a drag under way", true, true},
                            Drag{"a click elsewhere meanwhile", false, false}}) {
        SCOPED_TRACE(drag.what);
        RequestArrangement();
        Settle(Layout::Grid);
        desktop.SetForeground(drag.onTheWindowInFront ? 0x20 : 0x10);
        NoteMouseButton(wm::LButtonDown);
        desktop.MoveByHand(0x20, Rect{5, 5, 500, 500});
        if (!drag.held) {
            NoteMouseButton(wm::LButtonUp);
        }
        Settle(Layout::Grid);
        NoteMouseButton(wm::LButtonUp);
        EXPECT_EQ(desktop.WindowRect(0x20) == (Rect{5, 5, 500, 500}), drag.onTheWindowInFront);
    }
}

// The hook notes the player's buttons whatever is in front, also while switching is paused.
TEST_F(WindowArrangementTest, TheMouseHookNotesThePlayersButtonsWhateverIsInFront) {
    AddClient(0x10, kFrame100);
    AddClient(0x20, kFrame100);
    desktop.AddWindow(0x99, "ForeignWindowClass");
    desktop.SetForeground(0x10);
    Settle(Layout::Grid);
    InstallHooks();
    desktop.SetForeground(0x99);
    desktop.SendMouse(wm::LButtonDown);
    desktop.SetForeground(0x20);
    desktop.MoveByHand(0x20, Rect{5, 5, 500, 500});
    desktop.SendMouse(wm::LButtonUp);
    Settle(Layout::Grid);
    EXPECT_TRUE(desktop.WindowRect(0x20) == (Rect{5, 5, 500, 500}));
    RemoveHooks();
}

TEST_F(WindowArrangementTest, AWindowThatStaysWhereItWasCountsAsRefusedAndIsNotAskedAgain) {
    AddClient(0x10, kFrame100);
    AddClient(0x20, kFrame100).refusesMoves = true;
    // Its minimum is larger than a cell, so it ends up with another rectangle than asked for. It
    // did move, though, and the count of refusals stays at 1.
    AddClient(0x30, kFrame100).minimumClientSize = {1900, 1000};  // goes elsewhere: not refused
    Settle(Layout::Grid);
    EXPECT_EQ(RefusedArrangements(), 1u);
    desktop.ClearCalls();
    for (int tick = 0; tick < 20; ++tick) {
        Follow(Layout::Grid);
    }
    EXPECT_EQ(desktop.CountCalls("SetWindowPos"), 0u);
    // Leaving the layout also forgets the refusals.
    Follow(Layout::Leave);
    EXPECT_EQ(RefusedArrangements(), 0u);
}

TEST_F(WindowArrangementTest, AMinimisedWindowIsPlacedOnceItIsRestored) {
    AddClient(0x10, kFrame100);
    AddClient(0x20, kFrame100).minimised = true;
    desktop.SetForeground(0x10);
    Settle(Layout::Grid);
    // While minimised the window is not asked to move; the tick after its restoration has to
    // notice it and place it.
    EXPECT_EQ(desktop.CountCallsStartingWith("SetWindowPos(32, "), 0u);
    desktop.ShowWindow(0x20, os::ShowCommandRestore);
    Settle(Layout::Grid);
    EXPECT_FALSE(Overlap(desktop.WindowRect(0x10), desktop.WindowRect(0x20)));
    // Two windows share a single row, so the second one starts at the top of the screen as well.
    EXPECT_EQ(desktop.WindowRect(0x20).top, 0);
}

// The player minimises a client with a click on its frame; the window manager's animation moves
// the frame while it goes. Switched to, the client comes back and, with swap on, takes the main
// place: the animation was no one's move.
TEST_F(WindowArrangementTest, AClientMinimisedAndSwitchedToTakesTheMainPlace) {
    AddThreeClients();
    UseSwapOnSwitch(WindowOrder::ByHandle);
    Settle(Layout::MainAndRow);
    const Rect mainPlace = desktop.WindowRect(0x10);
    const Rect rowPlace = desktop.WindowRect(0x20);
    desktop.Elapse(60'000);  // long after the clients loaded
    desktop.SetForeground(0x20);
    NoteMouseButton(wm::LButtonDown);
    desktop.MinimiseByHand(0x20);
    desktop.MoveByHand(0x20, Rect{700, 1000, 800, 1040});  // on its way to the task bar
    NoteMouseButton(wm::LButtonUp);
    desktop.SetForeground(0x10);
    Settle(Layout::MainAndRow);
    desktop.MoveByHand(0x20, rowPlace);  // the animation over: its frame back where it comes back to
    Settle(Layout::MainAndRow);
    RequestSwitching(0x20, 0);
    desktop.RunQueuedThreads();
    Settle(Layout::MainAndRow);
    EXPECT_FALSE(desktop.IsIconic(0x20));
    EXPECT_TRUE(desktop.WindowRect(0x20) == mainPlace) << Show(desktop.WindowRect(0x20));
    EXPECT_TRUE(desktop.WindowRect(0x10) == rowPlace) << Show(desktop.WindowRect(0x10));
}

// Told of the windows' changes by the system, the layout asks nothing at a tick while none came.
TEST_F(WindowArrangementTest, WhileTheSystemTellsOfNoChangeATickAsksNothing) {
    ASSERT_TRUE(WatchWindowChanges(true));
    AddThreeClients();
    Settle(Layout::Grid);
    desktop.ClearCalls();
    for (int tick = 0; tick < 10; ++tick) {
        Follow(Layout::Grid);
    }
    EXPECT_EQ(desktop.CountCalls("GetWindowPlace"), 0u);

    DragByHand(0x20, Rect{900, 500, 1300, 800});
    desktop.SendWindowChange(0x20);
    Settle(Layout::Grid);
    EXPECT_TRUE(desktop.WindowRect(0x20) == (Rect{900, 500, 1300, 800}));  // seen, and left alone
    RequestArrangement();
    Settle(Layout::Grid);
    EXPECT_FALSE(desktop.WindowRect(0x20) == (Rect{900, 500, 1300, 800}));
}

}  // namespace
