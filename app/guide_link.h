#pragma once

// Opens a link of the status line. A guide installed with the program opens as a file; where no
// program opens that (a Wine prefix without a browser, a minimal desktop), the guide's page on the
// product web site is tried, and where that fails too, the player is told where the guide is.
//
// Threading model: GUI thread only.

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// `open` is QDesktopServices::openUrl, or a stand-in in tests.
void OpenGuideLink(QWidget* parent, const QString& link,
                   const std::function<bool(const QUrl&)>& open);
