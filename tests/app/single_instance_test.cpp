#include <gtest/gtest.h>

#include "app/help_texts.h"
#include "app/single_instance.h"
#include "fake/fake_desktop.h"
#include "platform/os_codes.h"

namespace {

using fake::FakeDesktop;

constexpr platform::WindowHandle kRunningWindow = 500;

TEST(SingleInstanceTest, FirstCopyClaimsTheNameAndRuns) {
    FakeDesktop desktop;
    EXPECT_FALSE(HandOverToRunningCopy());
    EXPECT_EQ(desktop.Calls(), std::vector<std::string>{"CreateMutexA()"});
    // Its name is now held: a copy started after it hands over.
    EXPECT_TRUE(HandOverToRunningCopy());
}

// Restored only when minimised: SW_RESTORE would also un-maximise a maximised window.
TEST(SingleInstanceTest, SecondCopyRestoresOnlyAMinimisedRunningWindowAndBringsItToTheFront) {
    for (const bool minimised : {true, false}) {
        FakeDesktop desktop;
        desktop.AddWindow(300, "GxWindowClass").title = "Game 1";
        fake::Window& running = desktop.AddWindow(kRunningWindow, "Qt5QWindowIcon");
        running.title = MainWindowTitle().toStdString();
        running.minimised = minimised;
        MarkAsRunningCopy(kRunningWindow);
        desktop.SetForeground(300);
        desktop.HoldMutexElsewhere(kInstanceMutexName);

        EXPECT_TRUE(HandOverToRunningCopy());
        EXPECT_EQ(desktop.Foreground(), kRunningWindow);
        // Restored first when it needs it, then brought forward as a "Slow" switch does.
        std::vector<std::string> expected{"BringWindowToTop(500)",
                                          "ShowWindow(500, " + std::to_string(os::ShowCommandShow) + ")"};
        if (minimised) {
            expected.insert(expected.begin(), "ShowWindow(500, " + std::to_string(os::ShowCommandRestore) + ")");
        }
        EXPECT_EQ(desktop.CallsTo({"ShowWindow", "BringWindowToTop"}), expected) << "minimised " << minimised;
    }
}

// The window used to be searched by its exact title, which names the version: a copy of another
// version waited five seconds and ended without a word.
TEST(SingleInstanceTest, SecondCopyFindsARunningCopyOfAnotherVersionByItsMark) {
    FakeDesktop desktop;
    desktop.AddWindow(300, "Qt5QWindowIcon").title = MainWindowTitle().toStdString();  // not marked
    desktop.AddWindow(kRunningWindow, "Qt5QWindowIcon").title = "Tarnwhistle 9.9";
    MarkAsRunningCopy(kRunningWindow);
    desktop.HoldMutexElsewhere(kInstanceMutexName);
    EXPECT_TRUE(HandOverToRunningCopy());
    EXPECT_EQ(desktop.Foreground(), kRunningWindow);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST(SingleInstanceTest, SecondCopySaysSoWhenTheRunningWindowNeverShows) {
    FakeDesktop desktop;
    desktop.HoldMutexElsewhere(kInstanceMutexName);
    EXPECT_TRUE(HandOverToRunningCopy());
    EXPECT_GT(desktop.CountCalls("EnumWindows"), 1U);  // it waited for a window that opens late
    EXPECT_EQ(desktop.CountCalls("BringWindowToTop"), 0U);
    ASSERT_EQ(desktop.MessageBoxes().size(), 1U);
    EXPECT_NE(desktop.MessageBoxes()[0].text.find("already running"), std::string::npos);
}

// A name that could be had neither way used to count as "no copy runs": a start that could not
// claim it ran unclaimed, and the next start ran beside it.
TEST(SingleInstanceTest, StartThatCannotClaimTheNameSaysSoAndEnds) {
    FakeDesktop desktop;
    desktop.FailMutexes();
    EXPECT_TRUE(HandOverToRunningCopy());
    EXPECT_EQ(desktop.CountCalls("EnumWindows"), 0U);
    ASSERT_EQ(desktop.MessageBoxes().size(), 1U);
    EXPECT_NE(desktop.MessageBoxes()[0].text.find("cannot make sure that only one copy"), std::string::npos);
}

}  // namespace
