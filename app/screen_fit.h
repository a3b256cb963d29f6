#pragma once

// Keeps the window inside the free area of its screen (the screen less its task bars). The form
// has fixed pixel geometry scaled by the display factor: at 150 % it is 1058 pixels tall, more than
// a 1080-line screen leaves free. Then the settings scroll inside a window of the free height, and
// the status line stays in view below them.

#include <QRect>

class QMainWindow;

// Once the window is shown, on the screen that it was shown on.
void FitWindowIntoScreen(QMainWindow& window);

// `freeArea`: the room for the whole window, its frame included, in the screen's logical pixels.
void FitWindowIntoArea(QMainWindow& window, const QRect& freeArea);
