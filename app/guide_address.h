#pragma once

// Where the two guide links lead: to the guides installed with the program when they are there,
// so that they open without a network, and to the product web site otherwise.

#include <QString>
#include <QStringList>

// The folders where a package puts the guides, for a program in `programFolder`: "guides" beside
// the program (the Windows zip and installer), then "../share/doc/tarnwhistle" (the Debian
// package, which puts the program in /usr/bin).
QStringList InstalledGuideFolders(const QString& programFolder);

// The address of the page that `webAddress` names (by its last path part) in the first of the
// folders that holds it, as a file URL that is safe inside a single-quoted href; `webAddress`
// itself when none does.
QString GuideAddress(const char* webAddress, const QStringList& folders);

// The same for the folders of the running program.
QString GuideAddress(const char* webAddress);
