#include "switching/window_arrangement.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

#include "platform/os_codes.h"
#include "switching/players_hand.h"
#include "switching/team.h"
#include "switching/window_changes.h"
#include "switching/window_layout.h"

using platform::Os;
using platform::Rect;
using platform::WindowHandle;

namespace {

// One window that the layout placed, and what became of the move.
struct Placement {
    Rect before;           // where it was when sent
    Rect asked;            // where it was sent
    Rect landed;           // where it settled
    int waitingTicks = 0;  // since it was sent, while unsettled
    bool settled = false;
    bool pending = false;  // minimised: sent once it is restored
    // Restored from maximised to be placed: sent once the system shows it restored. A window
    // manager restores it some time after it is asked, and frames it otherwise than maximised
    // (without borders): a move sent at once would size the restored window by the wrong frame.
    bool unmaximising = false;
};

struct Arrangement {
    Layout layout = Layout::Leave;
    WindowOrder order = WindowOrder::ByHandle;
    bool requested = false;
    GameWindowList numbering;
    // The window of each place, the main place first; 0 for the place of a hand-moved window,
    // which stays empty until the windows change or the layout is applied again.
    GameWindowList holders;
    std::vector<Rect> places;
    // A player has a handful of clients: plain lists, which keep their storage when the layout is
    // applied afresh, where trees would allocate a node per window each time.
    std::vector<std::pair<WindowHandle, Placement>> placed;
    GameWindowList handMoved;
    GameWindowList maximised;  // among the hand-moved: maximised by the player, left as they are
    GameWindowList refused;
    GameWindowList known;  // every window seen since the layout was applied
    platform::MonitorHandle monitor = 0;
    double aspect = 0;
    std::uint32_t changesSeen = 0;  // WindowChangeCount() when the windows were last looked at
};

// Held for a tick's work or a swap's two moves; never inside a hook procedure.
std::mutex& ArrangementMutex() {
    static std::mutex& mutex = *new std::mutex();
    return mutex;
}
Arrangement& State() {
    static Arrangement& state = *new Arrangement();
    return state;
}

bool Contains(const GameWindowList& list, WindowHandle window) {
    return std::find(list.begin(), list.end(), window) != list.end();
}

// Adds the window unless the list has it; whether it was added.
bool Add(GameWindowList& list, WindowHandle window) {
    if (Contains(list, window)) {
        return false;
    }
    list.push_back(window);
    return true;
}

void Remove(GameWindowList& list, WindowHandle window) {
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

auto FindPlacement(Arrangement& state, WindowHandle window) {
    return std::find_if(state.placed.begin(), state.placed.end(),
                        [window](const auto& entry) { return entry.first == window; });
}

// The window's placement, made afresh if it had none; and whether it was.
std::pair<Placement&, bool> PlacementOf(Arrangement& state, WindowHandle window) {
    const auto at = FindPlacement(state, window);
    if (at != state.placed.end()) {
        return {at->second, false};
    }
    return {state.placed.emplace_back(window, Placement{}).second, true};
}

void ForgetPlacement(Arrangement& state, WindowHandle window) {
    const auto at = FindPlacement(state, window);
    if (at != state.placed.end()) {
        state.placed.erase(at);
    }
}

// Of a shown window: a minimised one's client area Windows reports empty and parks off screen.
FrameSize ReadFrame(WindowHandle window) {
    Rect outer;
    Rect client;
    platform::Point origin;
    if (!Os().GetWindowRect(window, outer) || !Os().GetClientRect(window, client) ||
        !Os().ClientToScreen(window, origin)) {
        return {};
    }
    return FrameSize{origin.x - outer.left, origin.y - outer.top, outer.right - (origin.x + client.right),
                     outer.bottom - (origin.y + client.bottom)};
}

// Of a window in its own size: a minimised one has none, a maximised one has the screen's.
double ReadAspect(WindowHandle window) {
    Rect client;
    if (Os().IsIconic(window) || Os().IsZoomed(window) || !Os().GetClientRect(window, client) ||
        client.bottom <= 0) {
        return 0;
    }
    return static_cast<double>(client.right) / client.bottom;
}

// The clients' aspect, read from the main place's window (the largest, so the one whose size
// rounds least; a restart then gives every window the place it had), else from the first window
// of the others that shows its own.
double AspectOf(const GameWindowList& holders) {
    for (const WindowHandle window : holders) {
        const double aspect = window != 0 ? ReadAspect(window) : 0;
        if (aspect != 0) {
            return aspect;
        }
    }
    return 0;
}

std::atomic<std::uint32_t>& MovesSent() {
    static std::atomic<std::uint32_t>& moves = *new std::atomic<std::uint32_t>(0);
    return moves;
}

// A window that the player maximised: applying the layout afresh, which the player asks for,
// restores and places it (a move alone would leave it maximised on Windows, to come back filling
// the screen after a minimise, and a window manager moves no maximised window); keeping the layout
// leaves it as it is, as a window the player moved.
enum class Maximised { Restore, Leave };

void LeaveMaximised(Arrangement& state, WindowHandle window) {
    Add(state.handMoved, window);
    Add(state.maximised, window);
}

void Send(Arrangement& state, WindowHandle window, const Rect& place, Placement& placement,
          Maximised maximised = Maximised::Leave) {
    placement.asked = place;
    placement.settled = false;
    placement.waitingTicks = 0;
    placement.pending = Os().IsIconic(window);
    placement.unmaximising = false;
    if (placement.pending) {
        return;
    }
    if (Os().IsZoomed(window)) {
        if (maximised == Maximised::Leave) {
            LeaveMaximised(state, window);
            return;
        }
        Os().ShowWindow(window, os::ShowCommandShowNoActivate);
        if (Os().IsZoomed(window)) {
            placement.pending = placement.unmaximising = true;
            return;
        }
    }
    if (!Os().GetWindowPlace(window, placement.before)) {
        return;
    }
    if (placement.before == place) {
        placement.settled = true;  // there already: nothing to move, nothing to watch land
        placement.landed = place;
        return;
    }
    Os().SetWindowPos(window, os::WindowTop, place.left, place.top, place.right - place.left,
                      place.bottom - place.top, os::SwpNoZOrder | os::SwpNoActivate | os::SwpAsyncWindowPos);
    MovesSent().fetch_add(1, std::memory_order_relaxed);
}

Rect WorkArea(platform::MonitorHandle monitor) {
    platform::MonitorInfo info;
    if (!Os().GetMonitorInfoA(monitor, info) &&
        !Os().GetMonitorInfoA(Os().MonitorFromWindow(0, os::MonitorDefaultToPrimary), info)) {
        return {};
    }
    return info.work;
}

// The monitor after `monitor` in the system's order, round to the first; 0 when it is the only one.
platform::MonitorHandle NextMonitor(platform::MonitorHandle monitor) {
    struct Search {
        platform::MonitorHandle after;
        platform::MonitorHandle first = 0;
        platform::MonitorHandle next = 0;
        bool passed = false;
    } search{monitor};
    Os().EnumDisplayMonitors(
        [](platform::MonitorHandle each, std::intptr_t context) noexcept {
            auto& found = *reinterpret_cast<Search*>(context);
            if (found.first == 0) {
                found.first = each;
            }
            if (found.passed) {
                found.next = each;
                return false;
            }
            found.passed = each == found.after;
            return true;
        },
        reinterpret_cast<std::intptr_t>(&search));
    const platform::MonitorHandle next = search.next != 0 ? search.next : search.first;
    return next == monitor ? 0 : next;
}

// The game window that was last in front while a game window was: the monitor of the layout is
// its monitor, also when the player has put the program's own window in front to arrange them.
WindowHandle& LastFrontGameWindow() {
    static WindowHandle window = 0;  // under the arrangement's lock
    return window;
}

// The monitor of the game window last in front; before any was, the one that holds most of them
// (the first of the windows' monitors on a tie), so that a start does not pull them elsewhere.
platform::MonitorHandle LayoutMonitor(const GameWindowList& windows) {
    const WindowHandle anchor = LastFrontGameWindow();
    if (Contains(windows, anchor)) {
        return Os().MonitorFromWindow(anchor, os::MonitorDefaultToPrimary);
    }
    std::vector<std::pair<platform::MonitorHandle, std::size_t>> counts;
    for (const WindowHandle window : windows) {
        const platform::MonitorHandle monitor = Os().MonitorFromWindow(window, os::MonitorDefaultToPrimary);
        const auto at = std::find_if(counts.begin(), counts.end(), [monitor](const auto& c) { return c.first == monitor; });
        if (at == counts.end()) {
            counts.emplace_back(monitor, 1);
        } else {
            ++at->second;
        }
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most != counts.end() ? most->first : Os().MonitorFromWindow(0, os::MonitorDefaultToPrimary);
}

// Hand-moved windows leave their places empty, the main place too: a swap fills it again.
void EmptyHandMovedPlaces(Arrangement& state) {
    for (const WindowHandle window : state.handMoved) {
        const auto at = std::find(state.holders.begin(), state.holders.end(), window);
        if (at != state.holders.end()) {
            *at = 0;
            ForgetPlacement(state, window);
        }
    }
}

// Hands the places out to the holders and sends every window whose place changed.
void PlaceHolders(Arrangement& state, Maximised maximised = Maximised::Leave) {
    // A minimised or maximised window, and an empty place, is given the frame of the first window
    // shown in its own size: a maximised one's frame (on X11 without borders) is not the one it
    // is placed with.
    std::vector<FrameSize> frames;
    std::vector<bool> frameUnknown;
    frames.reserve(state.holders.size());
    frameUnknown.reserve(state.holders.size());
    std::optional<FrameSize> shown;
    for (const WindowHandle window : state.holders) {
        frameUnknown.push_back(window == 0 || Os().IsIconic(window) || Os().IsZoomed(window));
        frames.push_back(frameUnknown.back() ? FrameSize{} : ReadFrame(window));
        if (!frameUnknown.back() && !shown) {
            shown = frames.back();
        }
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frameUnknown[i]) {
            frames[i] = shown.value_or(FrameSize{});
        }
    }
    const Rect otherWork = state.layout == Layout::MainAndOthersOnTwoScreens && NextMonitor(state.monitor) != 0
                               ? WorkArea(NextMonitor(state.monitor))
                               : Rect{};
    state.places = LayoutPlaces(state.layout, WorkArea(state.monitor), frames, state.aspect, otherWork);
    for (std::size_t i = 0; i < state.places.size(); ++i) {
        const WindowHandle window = state.holders[i];
        if (window == 0) {
            continue;
        }
        auto [placement, isNew] = PlacementOf(state, window);
        if (isNew || placement.asked != state.places[i]) {
            Send(state, window, state.places[i], placement, maximised);
        }
    }
    EmptyHandMovedPlaces(state);
}

// The windows in their numbers' order, the free numbers closed up.
GameWindowList InNumberOrder(const GameWindowList& windows, WindowOrder order) {
    GameWindowList numbering = WithoutFreeNumbers(InPlayersNumbering(windows, order));
    if (order != WindowOrder::ByPlace) {
        std::sort(numbering.begin(), numbering.end());
    }
    return numbering;
}

// "Arrange now" (`renumber`) numbers the windows afresh by their places ("Screen order"); picking a
// layout, or the program's start, keeps their numbers.
void ApplyAfresh(Arrangement& state, const GameWindowList& windows, bool renumber,
                 const RememberedMainPlace& rememberedMain) {
    if (state.order == WindowOrder::ByPlace && renumber) {
        state.numbering = windows;
        SortByPlace(state.numbering);
        NumberWindowsAnew(state.numbering);
    } else {
        state.numbering = InNumberOrder(windows, state.order);
    }
    state.holders = state.numbering;
    // The main place's window from before a restart takes it again; the row keeps number order.
    const bool mainRemembered = HasMainPlace(state.layout) && rememberedMain.window != 0 &&
                                Contains(state.holders, rememberedMain.window);
    if (mainRemembered) {
        Remove(state.holders, rememberedMain.window);
        state.holders.insert(state.holders.begin(), rememberedMain.window);
    }
    state.placed.clear();
    state.handMoved.clear();
    state.maximised.clear();
    state.refused.clear();
    state.known.assign(windows.begin(), windows.end());
    state.monitor = LayoutMonitor(windows);
    // After a restart the windows already have their places, and their sizes were rounded to them:
    // the aspect they were fitted to comes back with the team, so that they stay to the pixel.
    state.aspect = mainRemembered && rememberedMain.aspect > 0 ? rememberedMain.aspect : AspectOf(state.holders);
    PlaceHolders(state, Maximised::Restore);
}

// Windows went or came: the gone ones are forgotten, the new ones take their numbers, and the
// windows that still hold places close up, the main place's window keeping it.
void CloseUp(Arrangement& state, const GameWindowList& windows) {
    const auto gone = [&windows](WindowHandle window) { return !Contains(windows, window); };
    for (const WindowHandle window : windows) {
        Add(state.known, window);
    }
    state.numbering = InNumberOrder(windows, state.order);
    state.placed.erase(std::remove_if(state.placed.begin(), state.placed.end(),
                                      [&gone](const auto& entry) { return gone(entry.first); }),
                       state.placed.end());
    for (GameWindowList* list : {&state.handMoved, &state.maximised, &state.refused, &state.known}) {
        list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
    }
    const WindowHandle main = state.holders.empty() ? 0 : state.holders.front();
    GameWindowList holders;
    if (main != 0 && Contains(windows, main) && !Contains(state.handMoved, main)) {
        holders.push_back(main);
    }
    for (const WindowHandle window : state.numbering) {
        if (window != main && !Contains(state.handMoved, window)) {
            holders.push_back(window);
        }
    }
    state.holders = std::move(holders);
    if (state.aspect == 0) {
        state.aspect = AspectOf(state.holders);
    }
    PlaceHolders(state);
}

// The player chose another numbering: the windows that hold places take them in the new order;
// the hand-moved ones stay where the player put them.
void Renumber(Arrangement& state, const GameWindowList& windows) {
    state.numbering = InNumberOrder(windows, state.order);
    auto next = state.numbering.begin();
    for (WindowHandle& holder : state.holders) {
        if (holder == 0) {
            continue;
        }
        while (next != state.numbering.end() && Contains(state.handMoved, *next)) {
            ++next;
        }
        holder = next != state.numbering.end() ? *next++ : 0;
    }
    PlaceHolders(state);
}

// Whether a look at the windows can tell anything new: a move is still on its way, a minimised
// window waits, or the system told of a change (or tells nothing).
bool WorthALook(const Arrangement& state) {
    if (!WatchingWindowChanges() || WindowChangeCount() != state.changesSeen) {
        return true;
    }
    return std::any_of(state.placed.begin(), state.placed.end(),
                       [](const auto& entry) { return !entry.second.settled || entry.second.pending; });
}

// Where each sent window landed, and whether anyone moved it since.
void Watch(Arrangement& state) {
    if (!WorthALook(state)) {
        return;
    }
    state.changesSeen = WindowChangeCount();
    // The player's hand is on the window in front: a press on its frame brings it there.
    const WindowHandle handled = PlayersHandSinceLastLook() ? Os().GetForegroundWindow() : 0;
    for (std::size_t i = 0; i < state.holders.size() && i < state.places.size(); ++i) {
        const WindowHandle window = state.holders[i];
        if (window == 0) {
            continue;
        }
        Placement& placement = PlacementOf(state, window).first;
        if (placement.pending) {
            // One that the system keeps maximised is left so, as the player's (Send).
            const bool waitsForRestore =
                placement.unmaximising && Os().IsZoomed(window) && ++placement.waitingTicks < kSettleTicks;
            if (!Os().IsIconic(window) && !waitsForRestore) {
                Send(state, window, placement.asked, placement);
            }
            continue;
        }
        // Minimised, a window is where it comes back to; a window manager's animation may move its
        // frame meanwhile, which is no one's move.
        if (placement.settled && Os().IsIconic(window)) {
            continue;
        }
        Rect rect;
        if (!Os().GetWindowPlace(window, rect)) {
            continue;
        }
        if (!placement.settled && rect != placement.asked && Os().IsZoomed(window)) {
            LeaveMaximised(state, window);  // by the player, before the move landed
            continue;
        }
        if (!placement.settled) {
            if (rect == placement.asked || ++placement.waitingTicks >= kSettleTicks) {
                placement.settled = true;
                placement.landed = rect;
                // A window that went elsewhere (a client with a smallest size of its own) moved;
                // one that stayed where it was was refused.
                if (rect == placement.before && rect != placement.asked) {
                    Add(state.refused, window);
                } else {
                    Remove(state.refused, window);
                }
            }
            continue;
        }
        if (rect == placement.landed) {
            continue;
        }
        if (Os().IsZoomed(window)) {
            LeaveMaximised(state, window);
        } else if (window != handled) {
            // The client's own move, put back; one that takes its own place again at once ends
            // where it wants, counted as kept in place.
            Send(state, window, placement.asked, placement);
        } else {
            Add(state.handMoved, window);
        }
    }
    // A window the player maximised and then restored stays where the player has it.
    state.maximised.erase(std::remove_if(state.maximised.begin(), state.maximised.end(),
                                         [](WindowHandle window) { return !Os().IsZoomed(window); }),
                          state.maximised.end());
    EmptyHandMovedPlaces(state);
}

bool SameWindows(const Arrangement& state, const GameWindowList& windows) {
    return windows.size() == state.known.size() &&
           std::all_of(windows.begin(), windows.end(), [&state](WindowHandle w) { return Contains(state.known, w); });
}

}  // namespace

void FollowArrangement(const GameWindowList& windows, Layout layout, WindowOrder order) {
    std::lock_guard<std::mutex> lock(ArrangementMutex());
    Arrangement& state = State();
    const RememberedMainPlace rememberedMain = TakeRememberedMainPlace(windows);
    WindowHandle& lastFront = LastFrontGameWindow();
    const WindowHandle front = Os().GetForegroundWindow();
    if (Contains(windows, front)) {
        lastFront = front;
    } else if (!Contains(windows, lastFront)) {
        lastFront = 0;  // gone: its handle may come back for another window
    }
    if (layout == Layout::Leave) {
        if (state.layout != Layout::Leave) {
            state = Arrangement{};
        }
        state.requested = false;
        return;
    }
    const bool requested = state.requested;
    const bool afresh = requested || layout != state.layout;
    const bool renumbered = order != state.order;
    state.requested = false;
    state.layout = layout;
    state.order = order;
    if (afresh) {
        ApplyAfresh(state, windows, requested, rememberedMain);
    } else if (!SameWindows(state, windows)) {
        CloseUp(state, windows);
    } else if (!renumbered) {
        Watch(state);
        return;
    }
    if (!afresh && renumbered) {
        Renumber(state, windows);
    }
}

void NoteWindowInFrontAtStart() {
    std::lock_guard<std::mutex> lock(ArrangementMutex());
    // Any window: the first tick forgets it unless it is a game window.
    LastFrontGameWindow() = Os().GetForegroundWindow();
}

void RequestArrangement() {
    std::lock_guard<std::mutex> lock(ArrangementMutex());
    State().requested = true;
}

bool SwapIntoMainPlace(WindowHandle target, Rect& mainPlace) {
    std::lock_guard<std::mutex> lock(ArrangementMutex());
    Arrangement& state = State();
    if (!HasMainPlace(state.layout) || state.holders.size() < 2 || state.places.size() != state.holders.size() ||
        target == 0 || std::find(state.holders.begin() + 1, state.holders.end(), target) == state.holders.end()) {
        return false;
    }
    // Switched to, a window the player maximised stays so: the row keeps its places.
    if (Os().IsZoomed(target)) {
        LeaveMaximised(state, target);
        EmptyHandMovedPlaces(state);
        return false;
    }
    // The row's windows, the one leaving the main place among them, keep their number order.
    GameWindowList row;
    for (const WindowHandle window : state.numbering) {
        if (window != target && Contains(state.holders, window)) {
            row.push_back(window);
        }
    }
    state.holders.front() = target;
    auto next = row.begin();
    for (auto holder = state.holders.begin() + 1; holder != state.holders.end(); ++holder) {
        if (*holder != 0) {
            *holder = next != row.end() ? *next++ : 0;
        }
    }
    // The newcomer first: it grows behind the window in front, which then leaves the main place.
    for (std::size_t i = 0; i < state.holders.size(); ++i) {
        if (state.holders[i] == 0) {
            continue;
        }
        Placement& placement = PlacementOf(state, state.holders[i]).first;
        if (i == 0 || placement.asked != state.places[i]) {
            Send(state, state.holders[i], state.places[i], placement);
        }
    }
    EmptyHandMovedPlaces(state);
    mainPlace = state.places.front();
    return true;
}

std::size_t RefusedArrangements() {
    std::lock_guard<std::mutex> lock(ArrangementMutex());
    return State().refused.size();
}

WindowHandle MainPlaceWindow() {
    std::lock_guard<std::mutex> lock(ArrangementMutex());
    const Arrangement& state = State();
    return HasMainPlace(state.layout) && !state.holders.empty() ? state.holders.front() : 0;
}

double LayoutAspect() {
    std::lock_guard<std::mutex> lock(ArrangementMutex());
    return State().aspect;
}

std::size_t MaximisedWindowsLeftAlone() {
    std::lock_guard<std::mutex> lock(ArrangementMutex());
    return State().maximised.size();
}

std::uint32_t ArrangementMoves() {
    return MovesSent().load(std::memory_order_relaxed);
}

bool ArrangementLanded() {
    std::lock_guard<std::mutex> lock(ArrangementMutex());
    const Arrangement& state = State();
    return std::all_of(state.placed.begin(), state.placed.end(), [](const auto& entry) {
        Rect rect;
        return entry.second.pending || (Os().GetWindowPlace(entry.first, rect) && rect == entry.second.asked);
    });
}
