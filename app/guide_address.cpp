/*
 * Finds where a guide link should lead by looking for the page in the installed folders, in order,
 * before falling back to the web.
 */
#include "app/guide_address.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QStringList InstalledGuideFolders(const QString& programFolder) {
    const QDir folder(programFolder);
    // For /usr/bin, cleanPath folds the second entry to /usr/share/doc/tarnwhistle.
    return {folder.filePath(QStringLiteral("guides")),
            QDir::cleanPath(folder.filePath(QStringLiteral("../share/doc/tarnwhistle")))};
}

QString GuideAddress(const char* webAddress, const QStringList& folders) {
    const QString address = QString::fromLatin1(webAddress);
    // The part after the last slash, such as starting.html.
    const QString page = address.section(QLatin1Char('/'), -1);
    for (const QString& folder : folders) {
        const QFileInfo guide(QDir(folder).filePath(page));
        // A folder of that name does not count.
        if (guide.isFile()) {
            // The status text quotes links with apostrophes, which a folder name may hold too.
            return QUrl::fromLocalFile(guide.absoluteFilePath())
                .toString(QUrl::FullyEncoded)
                .replace(QLatin1Char('\''), QLatin1String("%27"));
        }
    }
    return address;
}

QString GuideAddress(const char* webAddress) {
    return GuideAddress(webAddress, InstalledGuideFolders(QCoreApplication::applicationDirPath()));
}
