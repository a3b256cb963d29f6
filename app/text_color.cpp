/*
 * Recolours a widget's text through an edited copy of its palette.
 */
#include "app/text_color.h"

#include <QPalette>

void SetTextColor(QWidget* widget, Qt::GlobalColor color) {
    QPalette palette = widget->palette();
    const QBrush brush(color, Qt::SolidPattern);
    // Entry fields draw with Text, labels with WindowText.
    palette.setBrush(QPalette::All, QPalette::Text, brush);
    palette.setBrush(QPalette::All, QPalette::WindowText, brush);
    widget->setPalette(palette);
}
