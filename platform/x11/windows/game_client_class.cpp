/*
 * Works out the class name to report from strings alone, with no call to the X server: the same
 * whole-name, case-blind comparison is tried on three names in turn.
 */
#include "platform/x11/windows/game_client_class.h"

#include <algorithm>

namespace platform::x11 {
namespace {

// Short enough that the kernel's 15-byte process name holds all of it.
constexpr std::string_view kTriuiClientExecutable = "exefile.exe";

char AsciiLower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsTriuiClientExecutable(std::string_view name) noexcept {
    // The sizes must agree first, as std::equal would otherwise read past the shorter text:
    // "ExeFile.exe" matches, "exefile" fails with 7 characters against 11.
    return name.size() == kTriuiClientExecutable.size() &&
           std::equal(name.begin(), name.end(), kTriuiClientExecutable.begin(),
                      [](char a, char b) { return AsciiLower(a) == b; });
}

}  // namespace

bool NamesTriuiClient(std::string_view instance, std::string_view className,
                      std::string_view processName) noexcept {
    return IsTriuiClientExecutable(instance) || IsTriuiClientExecutable(className) ||
           IsTriuiClientExecutable(processName);
}

std::string_view ReportedClassName(std::string_view instance, std::string_view className,
                                   std::string_view processName, bool mainWindow) noexcept {
    // The result may point into the caller's `className`, so it must not outlive that text.
    return mainWindow && NamesTriuiClient(instance, className, processName) ? game_class::TriuiScreen : className;
}

}  // namespace platform::x11
