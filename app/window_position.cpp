/*
 * Turns the window's stored place into text and back, and decides where the window opens.
 * MoveToStoredPosition reads the place, collects each screen's free area and moves the window to
 * what PlaceOnAScreen returns. PlaceOnAScreen works on plain rectangles alone, so it asks nothing
 * of the window or the system.
 */
#include "app/window_position.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <algorithm>

namespace {

const QString kPositionKey = QStringLiteral("windowPosition");

// Enough of the title bar to take hold of, at every scale.
constexpr int kTitleBarHeight = 20;

}  // namespace

std::optional<QPoint> ReadWindowPosition(const QSettings& store) {
    const QStringList parts = store.value(kPositionKey).toString().split(QLatin1Char(','));
    bool ok[2] = {false, false};
    // A missing entry reads as empty text, which splits into one part, so a first run ends here.
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const QPoint position(parts[0].trimmed().toInt(&ok[0]), parts[1].trimmed().toInt(&ok[1]));
    if (!ok[0] || !ok[1]) {
        return std::nullopt;
    }
    return position;
}

void WriteWindowPosition(QSettings& store, QPoint position) {
    store.setValue(kPositionKey, QStringLiteral("%1,%2").arg(position.x()).arg(position.y()));
}

QPoint PlaceOnAScreen(QPoint left, QSize frame, const QList<QRect>& screens, const QRect& primary) {
    const QRect titleBar(left, QSize(frame.width(), std::min(frame.height(), kTitleBarHeight)));
    if (std::any_of(screens.begin(), screens.end(),
                    [&](const QRect& screen) { return screen.intersects(titleBar); })) {
        return left;
    }
    // Its top-left corner inside the free area where the window is larger than that.
    const QPoint centred = primary.center() - QPoint(frame.width() / 2, frame.height() / 2);
    // With a free area of 1920 by 1040 at 0,0, a frame of 800 by 600 opens at 559,219; one of 2000
    // by 1200 would start at -41,-81 and is held at 0,0.
    return QPoint(std::max(primary.left(), centred.x()), std::max(primary.top(), centred.y()));
}

void MoveToStoredPosition(QWidget& window, const QSettings& store) {
    const std::optional<QPoint> left = ReadWindowPosition(store);
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!left || primary == nullptr) {
        return;
    }
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->availableGeometry());
    }
    window.move(PlaceOnAScreen(*left, window.frameGeometry().size(), screens, primary->availableGeometry()));
}
