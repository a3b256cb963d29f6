#include "platform/x11/windows/xwayland.h"

#include <X11/extensions/XInput2.h>

#include <cstring>

namespace platform::x11 {
namespace {

bool HasXwaylandDevices(Display* display) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
        return false;
    }
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        found = devices[i].name != nullptr && std::strncmp(devices[i].name, "xwayland-", 9) == 0;
    }
    if (devices != nullptr) {
        XIFreeDeviceInfo(devices);
    }
    return found;
}

}  // namespace

bool IsXwayland(Display* display) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    return XQueryExtension(display, "XWAYLAND", &opcode, &event, &error) || HasXwaylandDevices(display);
}

}  // namespace platform::x11
