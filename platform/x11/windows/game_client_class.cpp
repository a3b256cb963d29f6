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

bool IsClientExecutable(std::string_view name) noexcept {
    return std::any_of(std::begin(kClientExecutables), std::end(kClientExecutables),
                       [name](std::string_view executable) { return EqualIgnoringCase(name, executable); });
}

// The kernel keeps the first 15 bytes of a process's name: a name of that length may be the
// beginning of a longer one.
bool RunsClientExecutable(std::string_view processName) noexcept {
    constexpr std::size_t kKeptNameLength = 15;
    if (processName.size() < kKeptNameLength) {
        return IsClientExecutable(processName);
    }
    return processName.size() == kKeptNameLength &&
           std::any_of(std::begin(kClientExecutables), std::end(kClientExecutables),
                       [processName](std::string_view executable) {
                           return EqualIgnoringCase(processName, executable.substr(0, kKeptNameLength));
                       });
}

}  // namespace

bool NamesGameClient(std::string_view instance, std::string_view className,
                     std::string_view processName) noexcept {
    return IsClientExecutable(instance) || IsClientExecutable(className) || RunsClientExecutable(processName);
}

std::string_view ReportedClassName(std::string_view instance, std::string_view className,
                                   std::string_view processName, bool mainWindow) noexcept {
    return mainWindow && NamesGameClient(instance, className, processName) ? kGameWindowClass : className;
}

}  // namespace platform::x11
