#pragma once

// The switching settings as one value, and the one live copy that the engine reads.
//
// Threading model: the GUI thread publishes a whole record at the status tick after a setting
// changed; the hook procedures (GUI thread) and the switch threads read whole copies.
// g_switchConfigMutex is held for one copy or one assignment and nothing else.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

enum class Modifier : std::int32_t {
    Alt = 0,
    Shift = 1,
    Control = 2,
};

// The index of the method combo box; any other value (-1: nothing selected) selects no technique.
enum class SwitchMethod : std::int32_t {
    Fast1 = 0,
    Fast2 = 1,
    Fast3 = 2,
    Medium = 3,
    Slow = 4,
};

// The index of the window-order combo box: how the game windows are numbered and cycled.
enum class WindowOrder : std::int32_t {
    ByHandle = 0,
    // Reading order on the screen, by the windows' centres: rows from the top, each from the left,
    // then the handle. A client closed and opened again in the same place keeps its number.
    ByPlace = 1,
};

// The index of the arrangement combo box: how the program places the game windows, if at all.
enum class Layout : std::int32_t {
    Leave = 0,       // never moves or resizes a window
    MainAndRow = 1,  // the first window large at the top, the others in a row below it
    Grid = 2,        // all the same size, in the fewest rows and columns
    Stacked = 3,     // all on the whole work area, one on top of the other
    // The first window on the whole work area of its monitor, the others in a grid on the next
    // monitor; with one monitor, MainAndRow.
    MainAndOthersOnTwoScreens = 4,
};

// The layouts with a main place, which swap on switch gives to the window switched to.
constexpr bool HasMainPlace(Layout layout) {
    return layout == Layout::MainAndRow || layout == Layout::MainAndOthersOnTwoScreens;
}

// Which way the wheel must turn for a wheel entry. A field of its own rather than codes of their
// own: every code can be written as a number, and such a text must keep meaning what it did.
enum class WheelTurn : std::int32_t {
    Either = 0,  // MOUSEWHEEL, and every entry that is not the wheel
    Up = 1,      // MOUSEWHEELUP: away from the player
    Down = 2,    // MOUSEWHEELDOWN
};

struct KeyBinding {
    std::int32_t code = 0;         // virtual-key or mouse pseudo-key code; 0 = no key
    std::set<Modifier> modifiers;  // held exactly, unless `whatever`
    bool whatever = false;         // any modifiers, or none
    WheelTurn turn = WheelTurn::Either;

    friend bool operator==(const KeyBinding& a, const KeyBinding& b) {
        return a.code == b.code && a.modifiers == b.modifiers && a.whatever == b.whatever && a.turn == b.turn;
    }
};

// Window numbers (from 1, as the player counts them) that a key pair cycles through.
struct CycleGroup {
    std::vector<std::int32_t> numbers;  // rising, each once
    KeyBinding next;                    // never code 0
    KeyBinding back;                    // 0 = none

    friend bool operator==(const CycleGroup& a, const CycleGroup& b) {
        return a.numbers == b.numbers && a.next == b.next && a.back == b.back;
    }
};

struct SwitchConfig {
    std::vector<KeyBinding> switchKeys;  // each switches to the next game window; no code is 0
    bool switchClickWithMod = false;
    bool moveMouse = false;
    SwitchMethod switchMethod = SwitchMethod::Fast1;
    KeyBinding switchToNthKey;  // F1 or 1 (keys/nth_window_keys.h); code 0 until a chord is accepted
    KeyBinding pauseKey;        // toggles switching off and on; 0 = no pause key
    WindowOrder windowOrder = WindowOrder::ByHandle;
    // Program file names ("Wow.exe"): a main window of a process that runs one is a game window.
    std::vector<std::string> gamePrograms;
    Layout layout = Layout::Leave;
    // With MainAndRow: the window that a switch brings takes the main place, in one step.
    bool swapOnSwitch = false;
    // Each switches to the window before the one in front; may be empty.
    std::vector<KeyBinding> switchBackKeys;
    // Switches back to the game window that was in front before the one in front; 0 = none.
    KeyBinding lastWindowKey;
    std::vector<CycleGroup> cycleGroups;
    // Takes the game window in front out of the cycles (next, back, groups), or puts it back.
    KeyBinding skipKey;
    // Lays the windows out afresh, as "Arrange now" does; 0 = none.
    KeyBinding arrangeKey;
};

// Both live for the whole process and are never destroyed: detached switch threads may still
// take a copy after main has returned.
extern SwitchConfig& g_switchConfig;
extern std::mutex& g_switchConfigMutex;

SwitchConfig GetSwitchConfig();
void SetSwitchConfig(const SwitchConfig& config);

namespace switch_config_detail {
inline constexpr std::uint32_t kKeyCodes = 256;  // virtual-key codes are below
inline constexpr std::uint32_t kBitsPerWord = 64;
// One bit per virtual-key code: the keys that the last published record can switch on.
extern std::atomic<std::uint64_t> g_switchingKeys[kKeyCodes / kBitsPerWord];
}  // namespace switch_config_detail

// Whether the last published record can switch on a release of this key (a virtual-key code): a key
// of a key list, of a cycle group, of the N-th window chord, the last-window, skip or arrange key,
// whatever modifiers are down. A look without lock or
// copy, inline for the keyboard hook, which passes every other key on without asking anything.
inline bool IsSwitchingKey(std::uint32_t virtualKey) noexcept {
    using namespace switch_config_detail;
    if (virtualKey >= kKeyCodes) {
        return true;  // no key of a list has such a code; the rules will tell
    }
    const std::uint64_t word = g_switchingKeys[virtualKey / kBitsPerWord].load(std::memory_order_relaxed);
    return ((word >> (virtualKey % kBitsPerWord)) & 1) != 0;
}

// The last published record as one shared, never changed value: the same whole record that
// GetSwitchConfig copies, for the hook procedures, which read it for every event they evaluate
// and must not copy the key list each time.
std::shared_ptr<const SwitchConfig> SharedSwitchConfig();
