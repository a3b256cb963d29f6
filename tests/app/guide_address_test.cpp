#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "app/guide_address.h"

namespace {

constexpr char kWebAddress[] = "https://morvantile.net/tarnwhistle/starting.html";

void PutGuide(const QString& folder) {
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile guide(QDir(folder).filePath(QStringLiteral("starting.html")));
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
}

TEST(GuideAddressTest, InstalledGuideWinsOverTheWebSite) {
    QTemporaryDir root;
    const struct {
        const char* installedAt;  // relative to the program's folder "<root>/Player's Programs/bin"
        const char* expectedFolder;
    } cases[] = {
        {nullptr, nullptr},                          // nothing installed: the web site
        {"guides", "Player's Programs/bin/guides"},  // zip, installer
        {"../share/doc/tarnwhistle", "Player's Programs/share/doc/tarnwhistle"},  // Debian package
    };
    for (const auto& c : cases) {
        QTemporaryDir scratch(root.filePath(QStringLiteral("case")));
        const QString programFolder = QDir(scratch.path()).filePath(QStringLiteral("Player's Programs/bin"));
        ASSERT_TRUE(QDir().mkpath(programFolder));
        if (c.installedAt != nullptr) {
            PutGuide(QDir(programFolder).filePath(QLatin1String(c.installedAt)));
        }
        const QString address = GuideAddress(kWebAddress, InstalledGuideFolders(programFolder));
        if (c.expectedFolder == nullptr) {
            EXPECT_EQ(address, QLatin1String(kWebAddress));
            continue;
        }
        // An apostrophe would end the single-quoted href of the status text.
        EXPECT_FALSE(address.contains(QLatin1Char('\''))) << address.toStdString();
        const QString expected =
            QDir(scratch.path()).filePath(QLatin1String(c.expectedFolder) + "/starting.html");
        EXPECT_EQ(QUrl(address).toLocalFile(), expected) << c.installedAt;
    }
}

}  // namespace
