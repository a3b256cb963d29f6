// Asks the X11 seam to move the cursor, as a switch does, and reports what became of it.
//
// Usage: tarnwhistle_x11_cursor_probe X Y
//   prints "cannot-move <0|1> moved <0|1> pointer <x>,<y>": whether the seam says that the desktop
//   does not let a program move the cursor, what SetCursorPos answered, and where the X pointer is
//   afterwards.

#include <cstdio>
#include <cstdlib>

#include "platform/x11/x11_platform.h"

namespace {

// Never destroyed, as in the program: switch threads may use the seam until the process ends.
platform::x11::X11Platform* g_x11 = nullptr;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarnwhistle_x11_cursor_probe X Y\n");
        return 2;
    }
    g_x11 = platform::x11::X11Platform::Open(nullptr);
    if (g_x11 == nullptr) {
        std::fprintf(stderr, "tarnwhistle_x11_cursor_probe: cannot open the X display\n");
        return 1;
    }
    const bool moved = g_x11->SetCursorPos(std::atoi(argv[1]), std::atoi(argv[2]));
    platform::Point pointer;
    g_x11->GetCursorPos(pointer);
    std::printf("cannot-move %d moved %d pointer %d,%d\n", g_x11->CursorCannotBeMoved() ? 1 : 0,
                moved ? 1 : 0, pointer.x, pointer.y);
    return 0;
}
