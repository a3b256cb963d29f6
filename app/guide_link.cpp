#include "app/guide_link.h"

#include <QDir>
#include <QMessageBox>

#include "app/help_texts.h"

namespace {

// The web page of the guide that a local file is a copy of, with the same place in it.
QUrl WebAddressOf(const QUrl& local) {
    const QString page = local.fileName();
    for (const char* address : {kStartingGuideAddress, kSwitchingGuideAddress}) {
        QUrl web(QString::fromLatin1(address));
        if (web.fileName() == page) {
            web.setFragment(local.fragment());
            return web;
        }
    }
    return QUrl();
}

}  // namespace

void OpenGuideLink(QWidget* parent, const QString& link, const std::function<bool(const QUrl&)>& open) {
    const QUrl url(link);
    if (open(url)) {
        return;
    }
    const QUrl web = url.isLocalFile() ? WebAddressOf(url) : QUrl();
    if (web.isValid() && open(web)) {
        return;
    }
    const QString where = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    QMessageBox::information(parent, QStringLiteral("Guide"),
                             QLatin1String(kGuideNotOpenedText).arg(where, (web.isValid() ? web : url).toString()));
}
