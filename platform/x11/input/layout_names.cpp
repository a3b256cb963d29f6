/*
 * Splits the symbols name from left to right and returns the first file whose group matches.
 */
#include "platform/x11/input/layout_names.h"

#include <algorithm>
#include <charconv>

namespace platform::x11 {

std::string_view LayoutOfGroup(std::string_view symbols, int group) {
    std::size_t start = 0;
    while (start <= symbols.size()) {
        // Files are joined with '+' (override) or '|' (augment).
        const std::size_t end = std::min(symbols.find_first_of("+|", start), symbols.size());
        std::string_view component = symbols.substr(start, end - start);
        // For the last component end is the size, so start passes it and the loop ends.
        start = end + 1;
        // A file without a group suffix fills the first group.
        int componentGroup = 1;
        if (const std::size_t colon = component.find(':'); colon != std::string_view::npos) {
            const std::string_view digits = component.substr(colon + 1);
            const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), componentGroup);
            // The whole suffix must be a number: "ru:2x" is skipped, not read as group 2.
            if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size()) {
                continue;
            }
            component = component.substr(0, colon);
        }
        const std::string_view file = component.substr(0, component.find('('));
        // In "pc+gb+inet(evdev)" both gb and inet count as group 1; gb wins by coming first.
        if (componentGroup == group + 1 && !file.empty() && file != "pc") {
            return file;
        }
    }
    return {};
}

}  // namespace platform::x11
