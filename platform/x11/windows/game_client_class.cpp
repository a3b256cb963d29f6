#include "platform/x11/windows/game_client_class.h"

#include <algorithm>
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

}  // namespace

bool NamesGameClient(std::string_view instance, std::string_view className) noexcept {
    return IsClientExecutable(instance) || IsClientExecutable(className);
}

std::string_view ReportedClassName(std::string_view instance, std::string_view className,
                                   bool mainWindow) noexcept {
    return mainWindow && NamesGameClient(instance, className) ? kGameWindowClass : className;
}

}  // namespace platform::x11
