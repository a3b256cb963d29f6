// The switch thread against a desktop that does not cooperate: a set-foreground that always fails,
// and a target window that disappears just before any one of the platform calls the thread makes.
// Under every switch method the thread must end within a bounded (virtual) time, close every state
// it opened, and leave the cursor either where it was or where the target was.

#include <set>

#include "engine_fixture.h"
#include "platform/os_codes.h"
#include "switching/switch_methods.h"
#include "switching/switch_request.h"

using fake::FakeDesktop;
using platform::Point;

namespace {

constexpr platform::WindowHandle kFront = 0x10;
constexpr platform::WindowHandle kTarget = 0x20;
// The worked example of the cursor move: client (500, 400) of a 1000 x 800 window in front lands
// at (2250, 300) in a 500 x 400 target whose client area starts at (2000, 100).
constexpr Point kCursorBefore{510, 430};
constexpr Point kCursorInTarget{2250, 300};

const SwitchMethod kMethods[] = {SwitchMethod::Fast1,  SwitchMethod::Fast2, SwitchMethod::Fast3,
                                 SwitchMethod::Medium, SwitchMethod::Slow,  static_cast<SwitchMethod>(-1)};

// The delay, two foreground queries of three tries each, and the method's own retries.
std::uint32_t MostVirtualTime(SwitchMethod method, std::uint32_t tickStep) {
    const std::uint32_t retries = method == SwitchMethod::Fast1    ? kFast1GiveUpMs
                                  : method == SwitchMethod::Medium ? kMediumRetryMs
                                                                   : 0;
    return kSwitchDelayMs + 2 * 3 * 10 + retries + 2 * tickStep;
}

bool IsOpening(const std::string& call) {
    return call == "AllocConsole()" || call == "SendInput(18, 0, 0, 0, 0)" ||
           (call.rfind("AttachThreadInput(", 0) == 0 && call.find(", 1)") != std::string::npos);
}

// The call that undoes an opening one: the same attachment detached, the Alt key released.
std::string Closing(const std::string& opening) {
    if (opening == "AllocConsole()") {
        return "FreeConsole()";
    }
    if (opening.rfind("SendInput", 0) == 0) {
        return "SendInput(18, 0, 2, 0, 0)";
    }
    return opening.substr(0, opening.size() - 2) + "0)";
}

// A stuck Alt key, a lingering thread-input attachment or a kept console would outlast the switch.
void ExpectEveryOpenedStateClosed(const std::vector<std::string>& calls) {
    std::vector<std::string> toClose;
    for (const std::string& call : calls) {
        if (IsOpening(call)) {
            toClose.push_back(Closing(call));
        } else if (!toClose.empty() && call == toClose.back()) {
            toClose.pop_back();
        } else {
            EXPECT_TRUE(call != "FreeConsole()" && call != "SendInput(18, 0, 2, 0, 0)" &&
                        call.rfind("AttachThreadInput", 0) != 0)
                << call << " closes nothing that was opened";
        }
    }
    EXPECT_TRUE(toClose.empty()) << toClose.size() << " left open, first: " << toClose.front();
}

bool operator==(Point a, Point b) {
    return a.x == b.x && a.y == b.y;
}

// A desktop of its own for each run: the window in front, the target after it, and one switch
// requested under `method`, its thread not yet run.
class SwitchScene {
public:
    explicit SwitchScene(SwitchMethod method) {
        desktop.AddWindow(kFront, "GxWindowClass", {0, 0, 1000, 800}).clientOrigin = {10, 30};
        desktop.AddWindow(kTarget, "GxWindowClass", {1990, 70, 2490, 470}).clientOrigin = {2000, 100};
        desktop.SetForeground(kFront);
        desktop.SetCursor(kCursorBefore);
        SwitchConfig config;
        config.moveMouse = true;
        config.switchMethod = method;
        SetSwitchConfig(config);
        SwitchToNextWindow();
        desktop.ClearCalls();
    }

    // The virtual time that the switch thread took.
    std::uint32_t RunSwitchThread() {
        const std::uint32_t start = desktop.Now();
        EXPECT_EQ(desktop.RunQueuedThreads(), 1u);
        return desktop.Now() - start;
    }

    // The distinct operations, in the order of their first call.
    std::vector<std::string> Operations() const {
        std::vector<std::string> operations;
        std::set<std::string> seen;
        for (const std::string& call : desktop.Calls()) {
            std::string name = call.substr(0, call.find('('));
            if (seen.insert(name).second) {
                operations.push_back(std::move(name));
            }
        }
        return operations;
    }

    FakeDesktop desktop;
};

class SwitchFaultDrill : public testing::Test {
protected:
    ~SwitchFaultDrill() override { SetSwitchConfig(SwitchConfig{}); }
};

TEST_F(SwitchFaultDrill, SetForegroundThatAlwaysFailsEndsInBoundedTime) {
    for (SwitchMethod method : kMethods) {
        for (std::uint32_t tickStep : {1u, 16u}) {  // a fine clock, and one as coarse as Windows'
            SCOPED_TRACE(testing::Message()
                         << "method " << static_cast<int>(method) << ", tick " << tickStep);
            SwitchScene scene(method);
            scene.desktop.FailSetForeground(FakeDesktop::kAlways);
            scene.desktop.SetTickPerRead(tickStep);
            EXPECT_LE(scene.RunSwitchThread(), MostVirtualTime(method, tickStep));
            ExpectEveryOpenedStateClosed(scene.desktop.Calls());
            EXPECT_EQ(scene.desktop.CountCalls("SetCursorPos"), 1u);  // the steps after the switch still run
        }
    }
}

TEST_F(SwitchFaultDrill, TargetDisappearingBeforeAnyCallOfTheSwitchThread) {
    for (SwitchMethod method : kMethods) {
        SwitchScene undisturbed(method);
        undisturbed.RunSwitchThread();
        const std::vector<std::string> operations = undisturbed.Operations();
        EXPECT_GE(operations.size(), 10u);
        for (const std::string& operation : operations) {
            SCOPED_TRACE(testing::Message()
                         << "method " << static_cast<int>(method) << ", gone before " << operation);
            SwitchScene scene(method);
            scene.desktop.RemoveWindowBefore(kTarget, operation);
            EXPECT_LE(scene.RunSwitchThread(), MostVirtualTime(method, 1));
            ExpectEveryOpenedStateClosed(scene.desktop.Calls());
            const Point cursor = scene.desktop.Cursor();
            EXPECT_TRUE(cursor == kCursorBefore || cursor == kCursorInTarget)
                << "cursor at " << cursor.x << ", " << cursor.y;
            EXPECT_NE(scene.desktop.Foreground(), kTarget);
        }
    }
}

}  // namespace
