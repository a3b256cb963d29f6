#pragma once

// The team (switching/team.h) in the settings store between two runs of the program: one entry
// per window, "process/start time/number/main", the main place's window's with the layout's aspect
// after a fifth "/". Kept only while there is something to keep, so that a player who uses neither
// "Screen order" nor a layout finds the store as before.

#include <QSettings>

#include "switching/team.h"

Team ReadTeam(const QSettings& store);
void WriteTeam(QSettings& store, const Team& team);
