// Shows on a scripted desktop what the engine does with the player's input: three game clients,
// one browser, the default key list (MOUSEWHEEL, SPACE) and the N-th window chord alt+control+F1.

#include <cstdio>
#include <string>

#include "fake/fake_desktop.h"
#include "input/hooks.h"
#include "keys/switch_config.h"
#include "platform/os_codes.h"

namespace {

// The handles are the ones the Demo constructor adds; any other value, 0 included, reads as
// "nothing".
const char* NameOf(platform::WindowHandle window) {
    switch (window) {
        case 0x10:
            return "game client 1 (0x10)";
        case 0x20:
            return "game client 2 (0x20)";
        case 0x30:
            return "game client 3 (0x30)";
        case 0x99:
            return "a browser (0x99)";
        default:
            return "nothing";
    }
}

// Holds the scripted desktop and turns each simulated event into one printed line. The window in
// front is set anew for every event, but the cursor stays where the last switch left it, so
// reordering the calls in main changes the printed positions.
class Demo {
public:
    Demo() {
        desktop_.AddWindow(0x30, "GxWindowClass", {1280, 0, 2560, 1024}).clientOrigin = {1288, 30};
        desktop_.AddWindow(0x10, "GxWindowClass", {0, 0, 1280, 1024}).clientOrigin = {8, 30};
        desktop_.AddWindow(0x20, "GxWindowClassD3d", {0, 0, 640, 512}).clientOrigin = {8, 30};
        desktop_.AddWindow(0x99, "BrowserWindowClass", {200, 200, 1000, 800});
        // Relative to client origin (8, 30) this is (640, 512), the middle of the 1280 x 1024
        // window. The same proportion in the 640 x 512 window is (320, 256), which is (328, 286)
        // on the screen.
        desktop_.SetCursor({648, 542});
        SwitchConfig config;
        config.switchKeys = {KeyBinding{7, {}, false}, KeyBinding{32, {}, false}};
        config.moveMouse = true;
        config.switchToNthKey = KeyBinding{112, {Modifier::Alt, Modifier::Control}, false};
        SetSwitchConfig(config);
        InstallHooks();
    }
    // The body runs before desktop_ is destroyed, so the hooks are gone while the desktop still
    // exists.
    ~Demo() { RemoveHooks(); }

    void ReportPassedOn() const {
        std::printf("\nEvents passed on unchanged to the window in front: %zu of %zu.\n",
                    desktop_.PassedOn().size(), events_);
    }

    void Key(const char* what, platform::WindowHandle front, std::uintptr_t kind, std::uint32_t key,
             std::initializer_list<int> held = {}) {
        desktop_.SetForeground(front);
        // The modifiers go down before the key event and come up only after Report, so they are
        // still held while the queued switch runs.
        for (int modifier : held) {
            desktop_.SetKeyDown(modifier);
        }
        desktop_.SendKey(kind, key);
        ++events_;
        Report(what, front);
        for (int modifier : held) {
            desktop_.SetKeyDown(modifier, false);
        }
    }

    void Wheel(platform::WindowHandle front) {
        desktop_.SetForeground(front);
        // The wheel movement sits in the high word of the mouse data; 120 is one notch.
        desktop_.SendMouse(wm::MouseWheel, 120u << 16);
        ++events_;
        Report("mouse wheel turned", front);
    }

private:
    void Report(const char* what, platform::WindowHandle front) {
        const platform::Point cursor = desktop_.Cursor();
        // The cursor and the queue are read before the threads run. Afterwards the queue would no
        // longer show whether this event requested a switch, and the old cursor position would be
        // lost.
        const bool requested = desktop_.QueuedThreads() > 0;
        desktop_.RunQueuedThreads();
        std::printf("%-32s in front: %-22s -> ", what, NameOf(front));
        if (!requested) {
            std::printf("no switch\n");
            return;
        }
        // Read again after the run; when both positions agree, the line leaves the cursor out.
        const platform::Point moved = desktop_.Cursor();
        std::printf("after 50 ms, %s comes to the front", NameOf(desktop_.Foreground()));
        if (moved.x != cursor.x || moved.y != cursor.y) {
            std::printf("; cursor (%d, %d) -> (%d, %d)", cursor.x, cursor.y, moved.x, moved.y);
        }
        std::printf("\n");
    }

    fake::FakeDesktop desktop_;
    std::size_t events_ = 0;
};

}  // namespace

int main() {
    std::printf(
        "Tarnwhistle engine on a scripted desktop: three game clients, one browser.\n"
        "Key list \"MOUSEWHEEL, SPACE\"; N-th window chord \"alt control F1\"; cursor follows.\n\n");
    Demo demo;
    // Press and release go in as separate events, so the output shows which of the two requests a
    // switch.
    demo.Key("SPACE pressed", 0x10, wm::KeyDown, 0x20);
    demo.Key("SPACE released", 0x10, wm::KeyUp, 0x20);
    demo.Key("SPACE released", 0x20, wm::KeyUp, 0x20);
    demo.Key("SPACE released", 0x30, wm::KeyUp, 0x20);
    demo.Key("SPACE released", 0x99, wm::KeyUp, 0x20);
    demo.Key("Q released", 0x10, wm::KeyUp, 'Q');
    // F1 + 2 is F3. Here it comes with Alt alone, while the chord also needs Control; the call
    // with both follows below.
    demo.Key("alt+F3 released", 0x10, wm::KeyUp, vk::F1 + 2, {vk::Menu});
    demo.Key("alt+TAB released", 0x10, wm::KeyUp, vk::Tab, {vk::Menu});
    demo.Key("alt+control+F3 released", 0x10, wm::KeyUp, vk::F1 + 2, {vk::Menu, vk::Control});
    demo.Wheel(0x30);
    // Comes last so that the total covers all ten events, nine keys and one wheel turn.
    demo.ReportPassedOn();
    return 0;
}
