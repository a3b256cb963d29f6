/*
 * Keeps the list that gives each game window its number and hands it to other threads. The GUI
 * thread edits a private working list at every tick, and each change there is copied into an
 * immutable list that replaces the published one under a mutex. Readers take a reference to that
 * published list, then fit their own copy to the windows they have just collected, so a reader's
 * result can be newer than the last tick.
 */
#include "switching/window_numbers.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>

#include "switching/team.h"

using platform::WindowHandle;

namespace {

bool Contains(const GameWindowList& list, WindowHandle window) {
    return std::find(list.begin(), list.end(), window) != list.end();
}

// GUI thread only: the numbers as the last tick left them, 0 for a free one.
GameWindowList& Numbers() {
    // Allocated once and never deleted, so no destructor at program exit can pull it away from
    // code that still runs; the mutex and the published pointer are held the same way.
    static GameWindowList& numbers = *new GameWindowList();
    return numbers;
}

std::mutex& PublishedMutex() {
    static std::mutex& mutex = *new std::mutex();
    return mutex;
}
// Empty while the windows are numbered by handle, or not numbered yet.
std::shared_ptr<const GameWindowList>& Published() {
    static std::shared_ptr<const GameWindowList>& published = *new std::shared_ptr<const GameWindowList>();
    return published;
}

void Publish() {
    // The copy is made before locking. After the swap this local holds the old list, and being
    // declared before the lock it is released only after the mutex is unlocked.
    auto numbers = Numbers().empty() ? nullptr : std::make_shared<const GameWindowList>(Numbers());
    std::lock_guard<std::mutex> lock(PublishedMutex());
    Published().swap(numbers);
}

void DropTrailingFreeNumbers(GameWindowList& numbering) {
    while (!numbering.empty() && numbering.back() == 0) {
        numbering.pop_back();
    }
}

// The windows that have no number take the lowest free ones, among themselves by place; whether
// any did.
bool NumberNewcomers(GameWindowList& numbers, const GameWindowList& windows) {
    const auto unnumbered = [&numbers](WindowHandle window) { return !Contains(numbers, window); };
    if (std::none_of(windows.begin(), windows.end(), unnumbered)) {
        return false;
    }
    GameWindowList joining;
    std::copy_if(windows.begin(), windows.end(), std::back_inserter(joining), unnumbered);
    SortByPlace(joining);
    // The search resumes behind the last filled gap, as the earlier ones are taken. With numbers
    // {A, 0, C, 0} and joining {D, E, F}, D becomes 2, E becomes 4 and F is appended as 5.
    auto free = numbers.begin();
    for (const WindowHandle window : joining) {
        free = std::find(free, numbers.end(), WindowHandle{0});
        if (free == numbers.end()) {
            numbers.push_back(window);
            // push_back may invalidate iterators, so the end is fetched again; from here on the
            // remaining newcomers are appended too.
            free = numbers.end();
        } else {
            *free++ = window;
        }
    }
    return true;
}

}  // namespace

void FollowWindowNumbers(const GameWindowList& windows, WindowOrder order) {
    GameWindowList& numbers = Numbers();
    if (order != WindowOrder::ByPlace) {
        if (!numbers.empty()) {
            numbers.clear();
            Publish();
        }
        return;
    }
    if (numbers.empty()) {
        // First numbered: by place, but the windows known from before a restart of the program.
        if (!windows.empty()) {
            numbers = TakeRememberedNumbers(windows);
            NumberNewcomers(numbers, windows);
            DropTrailingFreeNumbers(numbers);
            Publish();
        }
        return;
    }
    bool changed = false;
    for (WindowHandle& numbered : numbers) {
        if (numbered != 0 && !Contains(windows, numbered)) {
            numbered = 0;
            changed = true;
        }
    }
    // The call stands first because || would skip it when a window has gone, and a newcomer would
    // then wait for another tick.
    changed = NumberNewcomers(numbers, windows) || changed;
    if (changed) {
        DropTrailingFreeNumbers(numbers);
        Publish();
    }
}

void NumberWindowsAnew(const GameWindowList& numbering) {
    Numbers() = numbering;
    Publish();
}

GameWindowList InPlayersNumbering(GameWindowList windows, WindowOrder order) {
    if (order != WindowOrder::ByPlace) {
        return windows;
    }
    std::shared_ptr<const GameWindowList> published;
    {
        std::lock_guard<std::mutex> lock(PublishedMutex());
        // Only the pointer is copied under the lock; the list behind it is const and stays alive
        // through this reference.
        published = Published();
    }
    if (!published) {
        SortByPlace(windows);
        return windows;
    }
    GameWindowList numbering(*published);
    for (WindowHandle& numbered : numbering) {
        if (numbered != 0 && !Contains(windows, numbered)) {
            numbered = 0;
        }
    }
    // Trimmed before the newcomers are appended: published {A, B, C} with windows {A, D} gives {A,
    // D}, while windows {A, C, D} give {A, 0, C, D}.
    DropTrailingFreeNumbers(numbering);
    for (const WindowHandle window : windows) {
        if (!Contains(numbering, window)) {
            numbering.push_back(window);
        }
    }
    return numbering;
}

bool KeptScreenNumbers() {
    return !Numbers().empty();
}

GameWindowList NumberedGameWindows(WindowOrder order) {
    // Collected by handle because InPlayersNumbering returns the list untouched for any order but
    // ByPlace.
    return InPlayersNumbering(CollectGameWindows(WindowOrder::ByHandle), order);
}

GameWindowList WithoutFreeNumbers(GameWindowList numbering) {
    numbering.erase(std::remove(numbering.begin(), numbering.end(), WindowHandle{0}), numbering.end());
    return numbering;
}
