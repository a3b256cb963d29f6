#pragma once

// Where the window opens: where the player left it, kept in the settings store beside the settings
// table's rows (it has no widget of its own, and the player never types it). A place that is on no
// screen any more (a screen unplugged, another arrangement of screens) gives way to the primary
// screen, so that the window never opens out of reach.
//
// Threading model: GUI thread only.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <optional>

class QWidget;

// The window's frame's top-left corner as it was left; nothing on a first run or when the store
// holds no place.
std::optional<QPoint> ReadWindowPosition(const QSettings& store);
void WriteWindowPosition(QSettings& store, QPoint position);

// Where a frame of this size opens that was left at `left`: there, while its title bar touches the
// free area of one of `screens`; else in the middle of `primary`'s free area.
QPoint PlaceOnAScreen(QPoint left, QSize frame, const QList<QRect>& screens, const QRect& primary);

// Moves the window, not yet shown, to where it was left, if the store holds a place.
void MoveToStoredPosition(QWidget& window, const QSettings& store);
