/*
 * Builds the text by appending to the number, "skipped" before "paused", with a comma only when
 * both apply.
 */
#include "app/badge_label.h"

QString BadgeLabel(std::size_t number, bool skipped, bool paused) {
    QString label = QString::number(static_cast<qulonglong>(number));
    if (skipped) {
        label += QStringLiteral(" skipped");
    }
    if (paused) {
        label += skipped ? QStringLiteral(", paused") : QStringLiteral(" paused");
    }
    return label;
}
