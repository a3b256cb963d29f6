/*
 * Checks where guide links lead and what the player is told when nothing opens them. The first
 * test lays out program folders on disk and asks for the guide's address. The second gives
 * OpenGuideLink an opener of its own that accepts or refuses each address, and reads any message
 * box through BoxDuring.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <vector>

#include "app/guide_address.h"
#include "app/guide_link.h"

namespace {

constexpr char kWebAddress[] = "https://morvantile.net/tarnwhistle/starting.html";

// An empty file is enough, as only its presence counts. The function must return void for the
// ASSERT macros to compile, and a failed one leaves this function only, not the calling test.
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
        // A fresh folder for each case, removed at the end of the turn, so a guide put down for
        // one case cannot be found by the next.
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
        // Compared after decoding to a local path, so the escaped space and apostrophe do not
        // matter. The path must come back without "..": "bin/../share" would differ from the
        // expected "share".
        EXPECT_EQ(QUrl(address).toLocalFile(), expected) << c.installedAt;
    }
}

}  // namespace

namespace {

// The text of the box that comes up while `action` runs (answered at once); empty when none does.
QString BoxDuring(const std::function<void()>& action) {
    QString text;
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // The text has to be read before the click, which closes the box.
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    // Started before the action, because a modal box holds the action in its own event loop and
    // only a timer can answer it from there. If no box opens, the timer goes away with this
    // function.
    answer.start(0);
    action();
    return text;
}

// Where no program opens .html files, a click on a guide link did nothing and said nothing.
TEST(GuideLinkTest, LinkThatNothingOpensFallsBackToTheWebAndThenSaysWhereTheGuideIs) {
    const QString local = QUrl::fromLocalFile(QStringLiteral("/usr/share/doc/tarnwhistle/switching.html"))
                              .toString() + QStringLiteral("#linux");
    std::vector<QUrl> tried;
    // Refuses local files and accepts anything else, noting each address so that the order of the
    // attempts can be checked.
    const auto onlyTheWeb = [&tried](const QUrl& url) {
        tried.push_back(url);
        return !url.isLocalFile();
    };
    EXPECT_TRUE(BoxDuring([&] { OpenGuideLink(nullptr, local, onlyTheWeb); }).isEmpty());
    // Exactly two attempts: the local guide first, then the same page on the web with its "#linux"
    // part kept.
    ASSERT_EQ(tried.size(), 2u);
    EXPECT_EQ(tried[1], QUrl(QStringLiteral("https://morvantile.net/tarnwhistle/switching.html#linux")));

    // With both attempts refused, the box must name both places, so the player can open either by
    // hand.
    const auto nothing = [](const QUrl&) { return false; };
    const QString told = BoxDuring([&] { OpenGuideLink(nullptr, local, nothing); });
    EXPECT_TRUE(told.contains(QStringLiteral("/usr/share/doc/tarnwhistle/switching.html"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("https://morvantile.net/tarnwhistle/switching.html#linux")));

    // A link that already points to the web has no local file to name; the box must still give its
    // address.
    const QString web = BoxDuring([&] { OpenGuideLink(nullptr, QString::fromLatin1(kWebAddress), nothing); });
    EXPECT_TRUE(web.contains(QString::fromLatin1(kWebAddress))) << web.toStdString();
}

}  // namespace
