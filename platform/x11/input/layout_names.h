#pragma once

// Which layout each XKB group of a keyboard description is, by XKB's own name for it ("gb", "de"):
// the tables of punctuation that Windows numbers its own way hold for one layout each.

#include <string_view>

namespace platform::x11 {

// The layout that group `group` (0 for the first) types with, as the keyboard description's
// symbols name gives it: the symbols file of the layout, without its variant. The rules files
// (evdev, base) write that name as the model's file ("pc"), the first layout, the other layouts
// each with its group, then the files of the options: "pc+gb(extd)+ru:2+inet(evdev)" is "gb" for
// group 0 and "ru" for group 1. Empty when the name gives no layout for the group. The result
// points into `symbols`.
std::string_view LayoutOfGroup(std::string_view symbols, int group);

}  // namespace platform::x11
