#include "switching/window_badges.h"

#include "platform/os_codes.h"

using platform::Os;
using platform::WindowHandle;

BadgeSpot ReadBadgeSpot(WindowHandle window) {
    BadgeSpot spot;
    spot.window = window;
    spot.shown = Os().IsWindowVisible(window) && !Os().IsIconic(window) && !Os().IsWindowCloaked(window) &&
                 Os().ClientToScreen(window, spot.corner);
    return spot;
}

void PlaceBadge(WindowHandle badge, WindowHandle game, platform::Point corner, bool restack) {
    std::uint32_t flags = os::SwpNoSize | os::SwpNoActivate;
    WindowHandle insertAfter = os::WindowTop;
    if (restack) {
        insertAfter = Os().GetWindow(game, os::GetWindowPrevious);
    }
    // Already just above the game, or not to be restacked: the z-order stays as it is.
    if (!restack || insertAfter == badge) {
        flags |= os::SwpNoZOrder;
        insertAfter = os::WindowTop;
    }
    Os().SetWindowPos(badge, insertAfter, corner.x, corner.y, 0, 0, flags);
}
