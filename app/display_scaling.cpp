#include "app/display_scaling.h"

#include <QApplication>
#include <QFont>

void PrepareDisplayScaling() {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 always scales for high resolution screens.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
#endif
    // The real factor, as Qt 6 does by default. Qt 5 rounds it: at 125 % to 1, where the fonts
    // still grow with the screen's DPI but the fixed geometry does not, and the labels are cut
    // off; at 150 % to 2, where the window no longer fits a 1080-line screen.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void UseFormFont() {
#ifndef Q_OS_WIN
    // The form is laid out for the 8-point dialog font of Windows; the usual 9- or 10-point sans
    // fonts of Linux desktops cut its labels short.
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
#endif
}
