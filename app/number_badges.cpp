#include "app/number_badges.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <QPainter>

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

NumberBadge::NumberBadge(QWindow* game)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(QStringLiteral("numberBadge"));
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(10);
    setFont(bold);
    // A window the window manager stacks, not one kept out of its hands: a compositing window
    // manager shows an unmanaged window above every managed one, the games' covers included.
    winId();
    windowHandle()->setTransientParent(game);
    KeepBadgeInert(static_cast<platform::WindowHandle>(winId()));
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
NumberBadges::NumberBadges() : lastMoves(ArrangementMoves()), lastChanges(WindowChangeCount()) {
    ListenToWindowChanges(WindowsChanged, this);
}

NumberBadges::~NumberBadges() {
    ListenToWindowChanges(nullptr, nullptr);
}

// Where the system delivers its notices: on Windows a thread of its own, so this touches nothing
// but the flag and posts the look to the GUI thread.
void NumberBadges::WindowsChanged(void* context) noexcept {
    auto* self = static_cast<NumberBadges*>(context);
    if (self->changesQueued.exchange(true, std::memory_order_acq_rel)) {
        return;
    }
    QMetaObject::invokeMethod(&self->changesReceiver, [self] { self->followChanges(); }, Qt::QueuedConnection);
}

void NumberBadges::followChanges() {
    changesQueued.store(false, std::memory_order_release);
    if (shown.empty()) {
        return;
    }
    lastChanges = WindowChangeCount();
    place(true, lastFront);
}

NumberBadges::Badge& NumberBadges::badgeFor(platform::WindowHandle window, std::size_t index) {
    Badge& badge = badges[window];
    if (!badge.widget) {
        badge.game.reset(QWindow::fromWinId(static_cast<WId>(window)));
        badge.widget = std::make_unique<NumberBadge>(badge.game.get());
    }
    badge.widget->setLabel(BadgeLabel(index + 1, IsSkippedWindow(window), paused));
    return badge;
}

void NumberBadges::follow(const GameWindowList& numbered, bool switchingPaused) {
    dropBadgesOfGoneWindows(numbered);
    if (numbered != shown) {
        shown = numbered;
    }
    paused = switchingPaused;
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
    // Where the system tells nothing (Wine tells of no other program's window), every tick looks:
    // a badge is never left behind a window that was dragged for longer than one.
    const bool due = !watching || told;
    place(frontChanged || ticksSinceMoves < kTicksAfterMoves || due, front);
}

void NumberBadges::place(bool fullLook, platform::WindowHandle front) {
    const bool watching = WatchingWindowChanges();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == 0) {
            continue;  // a free number
        }
        const bool known = badges.count(shown[i]) != 0;
        Badge& badge = badgeFor(shown[i], i);
        BadgeSpot spot;
        if (fullLook || !known) {
            spot = ReadBadgeSpot(shown[i]);
        } else if (watching || shown[i] != front || badge.widget->isHidden()) {
            continue;  // stays where it is until the next full look
        } else {
            spot.window = shown[i];
            spot.shown = platform::Os().ClientToScreen(shown[i], spot.corner);
        }
        if (!spot.shown) {
            badge.widget->hide();
            continue;
        }
        const auto handle = static_cast<platform::WindowHandle>(badge.widget->winId());
        const bool appearing = badge.widget->isHidden();
        if (appearing) {
            // A window manager may minimise a transient window with its game (openbox does), and
            // Qt then keeps the badge minimised: shown so, it would ask to be minimised again, and
            // openbox minimises the whole group, the game just restored with it.
            badge.widget->setWindowState(badge.widget->windowState() & ~Qt::WindowMinimized);
            badge.widget->show();
            OwnBadge(handle, spot.window);
            badge.placementChecks = kPlacementChecks;
        }
        const bool misplaced = badge.placementChecks > 0 && !IsAt(*badge.widget, spot.corner);
        badge.placementChecks = std::max(badge.placementChecks - 1, 0);
        const bool moved = appearing || misplaced || spot.corner.x != badge.corner.x || spot.corner.y != badge.corner.y;
        // The system keeps an owned window above its owner, but one just shown may come on top
        // of everything, and Wine leaves an owned window above windows that were raised over its
        // owner: whenever all are looked at, each is put back just above its window.
        PlaceBadge(handle, spot.window, spot.corner, moved, fullLook || appearing);
        badge.corner = spot.corner;
    }
}

void NumberBadges::clear() {
    badges.clear();
    shown.clear();
    lastFront = 0;
}
