#include "switching/game_programs.h"

#include <algorithm>
#include <array>

#include "platform/os_codes.h"

using platform::Os;
using platform::ProcessId;
using platform::WindowHandle;

namespace {

// What is known of one shown window: whether its process runs a listed program and whether it is
// shaped as a main window. Its visibility is asked afresh each time, first, as a game may show a
// window that it made hidden, and as most top-level windows of a desktop are hidden ones that need
// no answer kept. A listed program's window without the main shape is asked for its shape again in
// each generation: a client may show its window as a tool window or with an owner while it starts,
// and make it a main window later.
struct KnownWindow {
    WindowHandle window = 0;
    ProcessId process = 0;
    bool listedProgram = false;
    bool mainShape = false;
    std::uint32_t shapeGeneration = 0;
};

// Room for every window that players' desktops show at once, many times over; the oldest answer
// makes room for a new one, so the hook path never allocates.
constexpr std::size_t kKnownWindows = 128;

struct Memory {
    std::vector<std::string> programs;
    std::array<KnownWindow, kKnownWindows> known{};
    std::size_t nextSlot = 0;
    std::uint32_t generation = 0;
};

Memory& TheMemory() {
    static Memory memory;
    return memory;
}

char AsciiLower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool HasMainWindowShape(WindowHandle window) {
    const std::intptr_t style = Os().GetWindowLongPtrA(window, os::WindowLongExStyle);
    if ((style & os::ExStyleAppWindow) != 0) {
        return true;
    }
    return (style & os::ExStyleToolWindow) == 0 && Os().GetWindow(window, os::GetWindowOwner) == 0;
}

// A process whose program cannot be read is decided by its window's class alone.
bool RunsListedProgram(ProcessId process, const std::vector<std::string>& programs) {
    // GUI thread only; a path can be far longer than the stack should hold.
    static char path[os::ProgramPathBufferSize];
    const int length = Os().QueryFullProcessImageNameUtf8(process, path, sizeof path);
    return length > 0 && length < static_cast<int>(sizeof path) &&
           IsListedProgram(std::string_view(path, static_cast<std::size_t>(length)), programs);
}

}  // namespace

bool IsListedProgram(std::string_view path, const std::vector<std::string>& programs) noexcept {
    const std::size_t folderEnd = path.find_last_of("\\/");
    const std::string_view fileName = folderEnd == std::string_view::npos ? path : path.substr(folderEnd + 1);
    return std::any_of(programs.begin(), programs.end(),
                       [fileName](const std::string& program) { return EqualIgnoringCase(fileName, program); });
}

void AgeGameProgramAnswers() noexcept {
    ++TheMemory().generation;
}

void FollowGamePrograms(const std::vector<std::string>& programs) {
    AgeGameProgramAnswers();
    Memory& memory = TheMemory();
    if (programs != memory.programs) {
        memory.programs = programs;
        memory.known.fill(KnownWindow{});
    }
}

std::uint32_t GameProgramsGeneration() noexcept {
    return TheMemory().generation;
}

bool IsGameProgramWindow(WindowHandle window) {
    Memory& memory = TheMemory();
    if (memory.programs.empty() || !Os().IsWindowVisible(window)) {
        return false;
    }
    const ProcessId process = Os().GetWindowProcessId(window);
    if (process == 0) {
        return false;
    }
    auto known = std::find_if(memory.known.begin(), memory.known.end(), [&](const KnownWindow& entry) {
        return entry.window == window && entry.process == process;
    });
    if (known == memory.known.end()) {
        known = memory.known.begin() + static_cast<std::ptrdiff_t>(memory.nextSlot);
        memory.nextSlot = (memory.nextSlot + 1) % kKnownWindows;
        *known = KnownWindow{window, process, RunsListedProgram(process, memory.programs), false,
                             memory.generation - 1};
    }
    if (known->listedProgram && !known->mainShape && known->shapeGeneration != memory.generation) {
        known->mainShape = HasMainWindowShape(window);
        known->shapeGeneration = memory.generation;
    }
    return known->listedProgram && known->mainShape;
}
