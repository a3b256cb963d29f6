/*
 * Works out where a game window's badge belongs and sets the badge's style, owner and position
 * through the platform layer. Nothing is remembered between calls, so the caller has to say
 * whether the corner moved or the stacking needs checking.
 */
#include "switching/window_badges.h"

#include "platform/os_codes.h"

using platform::Os;
using platform::WindowHandle;

BadgeSpot ReadBadgeSpot(WindowHandle window) {
    BadgeSpot spot;
    spot.window = window;
    // The conversion comes last in the chain, so the corner is asked for only when the window is
    // on the screen; while `shown` is false, `corner` means nothing.
    spot.shown = Os().IsWindowVisible(window) && !Os().IsIconic(window) && !Os().IsWindowCloaked(window) &&
                 Os().ClientToScreen(window, spot.corner);
    return spot;
}

void KeepBadgeInert(WindowHandle badge) {
    const std::intptr_t style = Os().GetWindowLongPtrA(badge, os::WindowLongExStyle);
    Os().SetWindowLongPtrA(badge, os::WindowLongExStyle,
                           style | os::ExStyleNoActivate | os::ExStyleTransparent | os::ExStyleToolWindow);
}

void OwnBadge(WindowHandle badge, WindowHandle game) {
    Os().SetWindowLongPtrA(badge, os::WindowLongOwner, static_cast<std::intptr_t>(game));
}

void PlaceBadge(WindowHandle badge, WindowHandle game, platform::Point corner, bool moved, bool restack) {
    std::uint32_t flags = os::SwpNoSize | os::SwpNoActivate;
    // SetWindowPos puts a window just below the one it is given, so naming the window above the
    // game lands the badge between the two.
    WindowHandle insertAfter = restack ? Os().GetWindow(game, os::GetWindowPrevious) : os::WindowTop;
    // Already just above the game, or not to be restacked: the z-order stays as it is.
    if (!restack || insertAfter == badge) {
        if (!moved) {
            return;
        }
        flags |= os::SwpNoZOrder;
        insertAfter = os::WindowTop;
    }
    if (!moved) {
        flags |= os::SwpNoMove;
    }
    Os().SetWindowPos(badge, insertAfter, corner.x, corner.y, 0, 0, flags);
}
