#include "platform/x11/windows/game_client_class.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace platform::x11 {
namespace {

// The game's client in its release, 64-bit, classic, test and beta builds. Wine keeps the case
// of the file name, which differs between installations ("Wow.exe", "WoW.exe").
constexpr std::string_view kClientExecutables[] = {
    "wow.exe", "wow-64.exe", "wowclassic.exe", "wowt.exe", "wowb.exe", "wowclassict.exe", "wowclassicb.exe",
};

char AsciiLower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view text, std::string_view lowerCase) noexcept {
    return text.size() == lowerCase.size() && std::equal(text.begin(), text.end(), lowerCase.begin(),
                                                         [](char a, char b) { return AsciiLower(a) == b; });
}

// Whether `name` is one of the client executables' names, each cut to `keptLength` bytes first.
bool IsClientExecutable(std::string_view name, std::size_t keptLength = std::string_view::npos) noexcept {
    return std::any_of(std::begin(kClientExecutables), std::end(kClientExecutables),
                       [name, keptLength](std::string_view executable) {
                           return EqualIgnoringCase(name, executable.substr(0, keptLength));
                       });
}

}  // namespace

bool NamesGameClient(std::string_view instance, std::string_view className,
                     std::string_view processName) noexcept {
    // The kernel keeps the first 15 bytes of a process's name.
    constexpr std::size_t kKeptProcessNameLength = 15;
    return IsClientExecutable(instance) || IsClientExecutable(className) ||
           IsClientExecutable(processName, kKeptProcessNameLength);
}

std::string_view ReportedClassName(std::string_view instance, std::string_view className,
                                   std::string_view processName, bool mainWindow) noexcept {
    return mainWindow && NamesGameClient(instance, className, processName) ? kGameWindowClass : className;
}

}  // namespace platform::x11
