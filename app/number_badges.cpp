#include "app/number_badges.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <QPainter>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "app/badge_label.h"
#include "switching/cycle_state.h"
#include "switching/window_arrangement.h"
#include "switching/window_badges.h"
#include "switching/window_changes.h"

namespace {

constexpr int kPadding = 4;
constexpr int kPlacementChecks = 3;

// Whether the widget's top-left corner is at the point of the screen, in the system's pixels (a
// pixel of rounding allowed, as Qt's own coordinates are scaled).
bool IsAt(const QWidget& widget, platform::Point point) {
    const QPointF native = QPointF(widget.geometry().topLeft()) * widget.devicePixelRatioF();
    return std::abs(native.x() - point.x) <= 1.0 && std::abs(native.y() - point.y) <= 1.0;
}

}  // namespace

NumberBadge::NumberBadge()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowTransparentForInput | Qt::BypassWindowManagerHint |
                           Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(QStringLiteral("numberBadge"));
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(10);
    setFont(bold);
#ifdef Q_OS_WIN
    // Qt gives a window that takes no focus no WS_EX_NOACTIVATE: without it a click that the
    // system did deliver, or a show, could still activate the badge instead of the game.
    const HWND window = reinterpret_cast<HWND>(winId());
    SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
#endif
}

void NumberBadge::setLabel(const QString& label) {
    if (label == text) {
        return;
    }
    text = label;
    setWindowTitle(label);
    const QFontMetrics metrics(font());
    setFixedSize(metrics.horizontalAdvance(text) + 2 * kPadding + 2, metrics.height() + kPadding);
    update();
}

void NumberBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x10, 0x30, 0x70));
    painter.setPen(QColor(0xf0, 0xc0, 0x30));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text);
}

void NumberBadges::dropBadgesOfGoneWindows(const GameWindowList& numbered) {
    for (auto it = badges.begin(); it != badges.end();) {
        const bool listed = std::find(numbered.begin(), numbered.end(), it->first) != numbered.end();
        it = listed ? std::next(it) : badges.erase(it);
    }
}

// Moves and changes from before the badges were made are none of theirs: a new badge reads its
// window's place in any case.
NumberBadges::NumberBadges() : lastMoves(ArrangementMoves()), lastChanges(WindowChangeCount()) {}

NumberBadges::Badge& NumberBadges::badgeFor(platform::WindowHandle window, std::size_t index, bool paused) {
    Badge& badge = badges[window];
    if (!badge.widget) {
        badge.widget = std::make_unique<NumberBadge>();
    }
    badge.widget->setLabel(BadgeLabel(index + 1, IsSkippedWindow(window), paused));
    return badge;
}

void NumberBadges::follow(const GameWindowList& numbered, bool paused) {
    constexpr unsigned kTicksPerFullLook = 15;  // three seconds at the status tick
    dropBadgesOfGoneWindows(numbered);
    const platform::WindowHandle front = platform::Os().GetForegroundWindow();
    // A window brought to the front rises above its badge.
    const bool frontChanged = front != lastFront;
    lastFront = front;
    // A move is carried out by the window's own thread or the window manager, a moment later:
    // the badges look for a few ticks after one.
    constexpr unsigned kTicksAfterMoves = 3;
    const std::uint32_t moves = ArrangementMoves();
    ticksSinceMoves = moves != lastMoves ? 0 : ticksSinceMoves + 1;
    lastMoves = moves;
    const bool watching = WatchingWindowChanges();
    const std::uint32_t changes = WindowChangeCount();
    const bool told = changes != lastChanges;
    lastChanges = changes;
    const bool due = watching ? told : ++ticks % kTicksPerFullLook == 0;
    const bool fullLook = frontChanged || ticksSinceMoves < kTicksAfterMoves || due;
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        const bool known = badges.count(numbered[i]) != 0;
        Badge& badge = badgeFor(numbered[i], i, paused);
        BadgeSpot spot;
        if (fullLook || !known) {
            spot = ReadBadgeSpot(numbered[i]);
        } else if (watching || numbered[i] != front || badge.widget->isHidden()) {
            continue;  // stays where it is until the next full look
        } else {
            spot.window = numbered[i];
            spot.shown = platform::Os().ClientToScreen(numbered[i], spot.corner);
        }
        if (!spot.shown) {
            badge.widget->hide();
            continue;
        }
        const bool appearing = badge.widget->isHidden();
        if (appearing) {
            badge.widget->show();
            badge.placementChecks = kPlacementChecks;
        }
        const bool misplaced = badge.placementChecks > 0 && !IsAt(*badge.widget, spot.corner);
        badge.placementChecks = std::max(badge.placementChecks - 1, 0);
        const bool moved = appearing || misplaced || spot.corner.x != badge.corner.x || spot.corner.y != badge.corner.y;
        // Whenever all are looked at: a window can be raised over its badge without coming to the
        // front (a move under Wine, a window manager's restacking).
        PlaceBadge(static_cast<platform::WindowHandle>(badge.widget->winId()), spot.window, spot.corner, moved,
                   fullLook || appearing);
        badge.corner = spot.corner;
    }
}

void NumberBadges::clear() {
    badges.clear();
    lastFront = 0;
}
