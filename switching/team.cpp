/*
 * Records which client process has which window number and which one holds the main place, and
 * later matches live windows to that record by process. CurrentTeam builds the list and
 * RememberTeam stores it for the two Take functions, which use it up. The numbers must be taken
 * before the main place, because taking the main place clears the whole list.
 */
#include "switching/team.h"

#include <algorithm>

#include "switching/window_arrangement.h"
#include "switching/window_numbers.h"

using platform::Os;
using platform::WindowHandle;

namespace {

Team& Remembered() {
    static Team& team = *new Team();
    return team;
}

// The start time is needed beside the id, since the system may give an ended process's id to a new
// one.
bool ReadProcess(WindowHandle window, TeamMember& member) {
    member.process = Os().GetWindowProcessId(window);
    return member.process != 0 && Os().GetProcessTimes(member.process, member.started);
}

// The remembered member whose process runs the window, or nullptr.
TeamMember* MemberOf(WindowHandle window) {
    TeamMember running;
    if (!ReadProcess(window, running)) {
        return nullptr;
    }
    Team& team = Remembered();
    const auto found = std::find_if(team.begin(), team.end(), [&running](const TeamMember& member) {
        return member.process == running.process && member.started == running.started;
    });
    return found == team.end() ? nullptr : &*found;
}

}  // namespace

Team CurrentTeam() {
    Team team;
    const GameWindowList numbers = InPlayersNumbering(CollectGameWindows(WindowOrder::ByHandle), WindowOrder::ByPlace);
    const bool numbered = KeptScreenNumbers();
    const WindowHandle main = MainPlaceWindow();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        TeamMember member;
        // Slot i holds number i + 1: from {A, 0, B}, A is kept as 1 and B as 3. Without kept
        // numbers, only the main place's window is recorded, as number 0.
        const bool kept = numbered && numbers[i] != 0;
        if ((kept || (numbers[i] != 0 && numbers[i] == main)) && ReadProcess(numbers[i], member)) {
            member.number = kept ? static_cast<std::uint32_t>(i + 1) : 0;
            member.main = numbers[i] == main;
            member.aspect = member.main ? LayoutAspect() : 0;
            team.push_back(member);
        }
    }
    return team;
}

void RememberTeam(Team team) {
    Remembered() = std::move(team);
}

GameWindowList TakeRememberedNumbers(const GameWindowList& windows) {
    GameWindowList numbering;
    if (std::none_of(Remembered().begin(), Remembered().end(), [](const TeamMember& m) { return m.number != 0; })) {
        return numbering;
    }
    for (const WindowHandle window : windows) {
        const TeamMember* member = MemberOf(window);
        if (member != nullptr && member->number != 0) {
            // Grows only as far as needed, with 0 in the gaps; of two windows of one process, the
            // later in the list wins.
            if (numbering.size() < member->number) {
                numbering.resize(member->number, 0);
            }
            numbering[member->number - 1] = window;
        }
    }
    // The members stay, because the main place is still looked up among them.
    for (TeamMember& member : Remembered()) {
        member.number = 0;
    }
    return numbering;
}

RememberedMainPlace TakeRememberedMainPlace(const GameWindowList& windows) {
    RememberedMainPlace main;
    if (std::any_of(Remembered().begin(), Remembered().end(), [](const TeamMember& m) { return m.main; })) {
        for (const WindowHandle window : windows) {
            const TeamMember* member = MemberOf(window);
            if (member != nullptr && member->main) {
                main = {window, member->aspect};
                break;
            }
        }
    }
    // Cleared even when no window matched, so only the first call can return a window.
    Remembered().clear();
    return main;
}
