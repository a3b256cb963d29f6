#pragma once

#include <QWidget>

// The colour in which the widget draws its text, in every state of the widget.
void SetTextColor(QWidget* widget, Qt::GlobalColor color);
