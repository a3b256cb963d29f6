/*
 * Tells whether the X server is Xwayland by three signs, tried in turn until one holds: an
 * extension of that name, the names of the RandR outputs and the names of the input devices.
 */
#include "platform/x11/windows/xwayland.h"

#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>

namespace platform::x11 {
namespace {

bool HasExtension(Display* display, const char* name) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    return XQueryExtension(display, name, &opcode, &event, &error) != 0;
}

// Compares only the prefix's length, so "XWAYLAND0" matches "XWAYLAND"; a null text matches
// nothing.
bool StartsWith(const char* text, const char* prefix) {
    return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool HasXwaylandOutputs(Display* display) {
    if (!HasExtension(display, "RANDR")) {
        return false;
    }
    // The Current variant returns what the server already knows, without making it probe the
    // hardware for changes.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (resources == nullptr) {
        return false;
    }
    bool found = false;
    // Stops at the first match, but each output info is freed before the loop condition is tested
    // again.
    for (int i = 0; i < resources->noutput && !found; ++i) {
        if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i])) {
            found = StartsWith(output->name, "XWAYLAND");
            XRRFreeOutputInfo(output);
        }
    }
    XRRFreeScreenResources(resources);
    return found;
}

bool HasXwaylandDevices(Display* display) {
    if (!HasExtension(display, "XInputExtension")) {
        return false;
    }
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        found = StartsWith(devices[i].name, "xwayland-");
    }
    if (devices != nullptr) {
        XIFreeDeviceInfo(devices);
    }
    return found;
}

}  // namespace

bool IsXwayland(Display* display) {
    // The extension query costs least, so it goes first; the name checks serve servers that do not
    // announce the extension.
    return HasExtension(display, "XWAYLAND") || HasXwaylandOutputs(display) || HasXwaylandDevices(display);
}

}  // namespace platform::x11
