#pragma once

// What a window's number badge says: its number, and whether the window is out of the cycles and
// switching paused ("2", "2 skipped", "2 paused", "2 skipped, paused").

#include <QString>
#include <cstddef>

QString BadgeLabel(std::size_t number, bool skipped, bool paused);
