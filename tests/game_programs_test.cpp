// Game windows told by their program: which windows count, what is read once, and when a changed
// list takes effect.

#include "switching/game_programs.h"

#include "engine_fixture.h"
#include "platform/os_codes.h"
#include "switching/game_windows.h"

using testing::ElementsAre;

namespace {

// The lists in these tests mix upper and lower case on purpose: "WowClassic.exe" here has to match
// a path ending in "wowclassic.exe" in the cases below.
const std::vector<std::string> kWowPrograms{"Wow.exe", "WowClassic.exe"};

using GameProgramsTest = EngineTest;

// One window on an otherwise empty desktop and the two answers expected for it. The answers are
// separate fields because a window can count as a game window and still arm no triggers, as the
// triuiScreen case does.
struct WindowCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* className;
    const char* program;  // the process's program path; empty: it cannot be read
    bool visible;
    // 0 means that the window has no owner.
    platform::WindowHandle owner;
    std::intptr_t exStyle;
    bool gameWindow;
    bool armsTriggers;
};

// Only has to differ from 0: these tests add no window with this handle.
constexpr platform::WindowHandle kOwner = 0x500;

// The first three cases are decided by the class alone, even when the window is hidden or its
// process cannot be read. With other classes the last part of the path must equal a listed name as
// a whole, so "Wow.exe.bak" and a folder called "Wow.exe" both fail. A listed program is still not
// enough: the window must be visible, and an owner or the tool window style rules it out, but the
// application window style outweighs an owner.
constexpr WindowCase kWindowCases[] = {
    {"ClientClassCountsWhateverItsProcess", "waApplication Window", "C:\\Battle.net\\Battle.net.exe", true, 0, 0,
     true, true},
    {"ClientClassCountsWhenTheProcessCannotBeRead", "waApplication Window", "", true, 0, 0, true, true},
    {"OldClientClassCountsHiddenAsBefore", "GxWindowClass", "", false, 0, 0, true, true},
    {"ProgramsMainWindowCounts", "Other", "C:\\Games\\World of Warcraft\\_retail_\\Wow.exe", true, 0, 0, true,
     true},
    {"ProgramIsComparedWithoutCase", "Other", "C:\\Games\\WOW.EXE", true, 0, 0, true, true},
    {"ProgramPathWithSlashes", "Other", "/home/player/Games/_classic_/WowClassic.exe", true, 0, 0, true, true},
    {"ProgramWithoutFolder", "Other", "wowclassic.exe", true, 0, 0, true, true},
    {"UnlistedProgramDoesNotCount", "Other", "C:\\Battle.net\\Battle.net.exe", true, 0, 0, false, false},
    {"ProgramNameMustBeWhole", "Other", "C:\\Games\\Wow.exe.bak", true, 0, 0, false, false},
    {"FolderNamedLikeAProgramDoesNotCount", "Other", "C:\\Wow.exe\\Launcher.exe", true, 0, 0, false, false},
    {"ProcessThatCannotBeReadIsDecidedByClass", "Other", "", true, 0, 0, false, false},
    {"HiddenHelperWindowDoesNotCount", "Other", "C:\\Games\\Wow.exe", false, 0, 0, false, false},
    {"OwnedDialogDoesNotCount", "#32770", "C:\\Games\\Wow.exe", true, kOwner, 0, false, false},
    {"ToolWindowDoesNotCount", "Other", "C:\\Games\\Wow.exe", true, 0, os::ExStyleToolWindow, false, false},
    {"OwnedApplicationWindowCounts", "Other", "C:\\Games\\Wow.exe", true, kOwner, os::ExStyleAppWindow, true,
     true},
    {"TriuiWindowIsATargetThatArmsNothing", "triuiScreen", "C:\\EVE\\bin\\exefile.exe", true, 0, 0, true, false},
};

class GameProgramWindowTest : public EngineTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(GameProgramWindowTest, CountsAndArmsAsTheTaskbarWouldShowIt) {
    const WindowCase& c = GetParam();
    FollowGamePrograms(kWowPrograms);
    // The fields are filled in through the reference before the first question, because an answer
    // about the window's shape is kept until the next tick.
    fake::Window& window = desktop.AddWindow(0x10, c.className);
    window.process = desktop.AddProcess(c.program);
    window.visible = c.visible;
    window.owner = c.owner;
    window.exStyle = c.exStyle;
    EXPECT_EQ(IsGameWindow(0x10), c.gameWindow);
    // The desktop holds this one window, so the collected list must agree with the single
    // question: one entry or none.
    EXPECT_EQ(CollectGameWindows().size(), c.gameWindow ? 1u : 0u);
    EXPECT_EQ(ArmsTriggers(0x10), c.armsTriggers);
}

INSTANTIATE_TEST_SUITE_P(Windows, GameProgramWindowTest, testing::ValuesIn(kWindowCases),
                         [](const testing::TestParamInfo<WindowCase>& tested) { return tested.param.name; });

// The same class and program as the triuiScreen case of the table, which arms nothing; here the
// program is in the list, and that alone changes the answer.
TEST_F(GameProgramsTest, ListedTriuiProgramArmsTheTriggers) {
    FollowGamePrograms({"Wow.exe", "exefile.exe"});
    desktop.AddWindow(0x10, "triuiScreen").process = desktop.AddProcess("C:\\EVE\\bin\\exefile.exe");
    EXPECT_TRUE(ArmsTriggers(0x10));
}

// Most top-level windows of a desktop are hidden: their programs are never read.
TEST_F(GameProgramsTest, ProgramIsReadOncePerShownWindowAndAgainForAReusedHandle) {
    FollowGamePrograms(kWowPrograms);
    const platform::ProcessId wow = desktop.AddProcess("C:\\Games\\Wow.exe");
    desktop.AddWindow(0x10, "Other").process = wow;
    desktop.AddWindow(0x20, "Other").process = wow;
    desktop.AddWindow(0x30, "Other").process = desktop.AddProcess("C:\\Windows\\explorer.exe");
    // These run the listed program too, so being hidden is all that keeps them out, and reading
    // them would show in the count below.
    for (platform::WindowHandle hidden = 0x1000; hidden < 0x1000 + 200; ++hidden) {
        fake::Window& window = desktop.AddWindow(hidden, "OleMainThreadWndClass");
        window.process = wow;
        window.visible = false;
    }
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_THAT(CollectGameWindows(), ElementsAre(0x10, 0x20));
        // Passing an unchanged list begins the next tick and must not discard the programs already
        // read.
        FollowGamePrograms(kWowPrograms);
    }
    // One read each for 0x10, 0x20 and 0x30 over three ticks. The first two share a process and
    // are still read separately; reading at every tick would give 9.
    EXPECT_EQ(desktop.CountCalls("QueryFullProcessImageNameUtf8"), 3u);
    // The first client closes and another process gets its handle.
    desktop.RemoveWindow(0x10);
    // Same handle, new process id: an answer remembered by handle alone would still count this
    // window.
    desktop.AddWindow(0x10, "Other").process = desktop.AddProcess("C:\\Battle.net\\Battle.net.exe");
    EXPECT_THAT(CollectGameWindows(), ElementsAre(0x20));
    EXPECT_EQ(desktop.CountCalls("QueryFullProcessImageNameUtf8"), 4u);
}

TEST_F(GameProgramsTest, ChangedListTakesEffectAtTheNextTick) {
    FollowGamePrograms(kWowPrograms);
    desktop.AddWindow(0x10, "Other").process = desktop.AddProcess("C:\\Games\\Wow.exe");
    desktop.AddWindow(0x20, "Other").process = desktop.AddProcess("D:\\Games\\Other Game\\Game.exe");
    desktop.SetForeground(0x20);
    EXPECT_THAT(CollectGameWindows(), ElementsAre(0x10));
    EXPECT_FALSE(ArmsTriggers(0x20));

    // 0x20 has already been turned down under the old list, so that answer must not outlive the
    // change.
    FollowGamePrograms({"Wow.exe", "game.exe"});
    EXPECT_THAT(CollectGameWindows(), ElementsAre(0x10, 0x20));
    EXPECT_TRUE(ArmsTriggers(0x20));

    FollowGamePrograms({"game.exe"});
    EXPECT_THAT(CollectGameWindows(), ElementsAre(0x20));
    FollowGamePrograms({});
    EXPECT_TRUE(CollectGameWindows().empty());
    EXPECT_FALSE(ArmsTriggers(0x20));
}

TEST_F(GameProgramsTest, ProgramWindowInFrontCostsAForegroundQueryAndAProcessIdPerEvent) {
    FollowGamePrograms(kWowPrograms);
    desktop.AddWindow(0x10, "Other").process = desktop.AddProcess("C:\\Games\\Wow.exe");
    // The first question does the reading that later ones save; its calls are cleared from the log
    // before the cost is measured.
    ASSERT_TRUE(ArmsTriggers(0x10));
    desktop.ClearCalls();
    EXPECT_TRUE(ArmsTriggers(0x10));
    EXPECT_TRUE(ArmsTriggers(0x10));
    // 16 is 0x10 in decimal. The whole log is compared, so any further system call per question
    // fails the test.
    EXPECT_THAT(desktop.Calls(), ElementsAre("GetWindowProcessId(16)", "GetWindowProcessId(16)"));
    // At the next tick the class is read again, the program is not.
    FollowGamePrograms(kWowPrograms);
    EXPECT_TRUE(ArmsTriggers(0x10));
    EXPECT_EQ(desktop.CountCalls("GetClassNameA"), 1u);
    EXPECT_EQ(desktop.CountCalls("QueryFullProcessImageNameUtf8"), 0u);
}

// A client may show its window as a tool window or with an owner while it starts, and make it a
// main window later: it counts from the next tick on, its program read once.
TEST_F(GameProgramsTest, WindowThatTakesTheMainShapeLaterCountsAtTheNextTick) {
    struct Start {
        platform::WindowHandle owner;
        std::intptr_t exStyle;
    };
    for (const Start start : {Start{kOwner, 0}, Start{0, os::ExStyleToolWindow}}) {
        SCOPED_TRACE(start.owner != 0 ? "owned first" : "tool window first");
        // Going through an empty list makes the next call a real change in the second round as
        // well, where repeating the same list would be no more than another tick.
        FollowGamePrograms({});
        FollowGamePrograms(kWowPrograms);
        desktop.ClearCalls();
        fake::Window& window = desktop.AddWindow(0x10, "Other");
        window.process = desktop.AddProcess("C:\\Games\\Wow.exe");
        window.owner = start.owner;
        window.exStyle = start.exStyle;
        EXPECT_TRUE(CollectGameWindows().empty());
        window.owner = 0;
        window.exStyle = 0;
        EXPECT_TRUE(CollectGameWindows().empty()) << "the shape is asked once a tick";
        // Starts a new tick without passing the list again.
        AgeGameProgramAnswers();
        EXPECT_THAT(CollectGameWindows(), ElementsAre(0x10));
        EXPECT_TRUE(ArmsTriggers(0x10));
        EXPECT_EQ(desktop.CountCalls("QueryFullProcessImageNameUtf8"), 1u);
        // Frees the handle, which the second round uses again.
        desktop.RemoveWindow(0x10);
    }
}

TEST_F(GameProgramsTest, HelperWindowShownLaterCounts) {
    FollowGamePrograms(kWowPrograms);
    fake::Window& window = desktop.AddWindow(0x10, "Other");
    window.process = desktop.AddProcess("C:\\Games\\Wow.exe");
    window.visible = false;
    EXPECT_TRUE(CollectGameWindows().empty());
    // No tick passes here: unlike the owner and the style, visibility takes effect at the very
    // next question.
    window.visible = true;
    EXPECT_THAT(CollectGameWindows(), ElementsAre(0x10));
}

}  // namespace
