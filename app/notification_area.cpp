/*
 * Puts the program's commands behind a tray icon: pausing and arranging go straight to the
 * switching code, showing and quitting to the window. The menu holds no state of its own but reads
 * the pause switch and the window's settings again before it opens.
 */
#include "app/notification_area.h"

#include "app/main_window.h"
#include "input/pause_key.h"
#include "switching/window_arrangement.h"

NotificationAreaMenu::NotificationAreaMenu(MainWindow& window)
    : mainWindow(window),
      pause(addAction(QStringLiteral("Pause"), [] { TogglePause(); })),
      arrange(addAction(QStringLiteral("Arrange now"), [] { RequestArrangement(); })) {
    setObjectName(QStringLiteral("notificationAreaMenu"));
    pause->setCheckable(true);
    addAction(QStringLiteral("Show"), [&window] { ShowMainWindow(window); });
    addSeparator();
    addAction(QStringLiteral("Quit"), [&window] { window.close(); });
    connect(this, &QMenu::aboutToShow, this, &NotificationAreaMenu::showState);
    showState();
}

void NotificationAreaMenu::showState() {
    // Does not run TogglePause: that hangs on the action's triggered signal, which setChecked does
    // not emit. The pause key may have changed the state since the last opening.
    pause->setChecked(SwitchingPaused());
    pause->setEnabled(mainWindow.canPause());
    arrange->setEnabled(mainWindow.canArrange());
}

void ShowMainWindow(MainWindow& window) {
    window.showNormal();
    window.raise();
    window.activateWindow();
}

std::unique_ptr<QSystemTrayIcon> ShowNotificationAreaIcon(MainWindow& window, const QIcon& icon) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return nullptr;
    }
    auto tray = std::make_unique<QSystemTrayIcon>(icon);
    // Goes with the icon: a menu is a window of its own, with no parent to go with.
    auto* menu = new NotificationAreaMenu(window);
    // The QObject base emits destroyed after the icon's own destructor has run, so the icon never
    // holds a deleted menu.
    QObject::connect(tray.get(), &QObject::destroyed, [menu] { delete menu; });
    tray->setContextMenu(menu);
    tray->setToolTip(window.windowTitle());
    // A click on the icon itself (not its menu) brings the window.
    QObject::connect(tray.get(), &QSystemTrayIcon::activated, &window,
                     [&window](QSystemTrayIcon::ActivationReason reason) {
                         // A right click arrives as Context and only opens the menu.
                         if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                             ShowMainWindow(window);
                         }
                     });
    tray->show();
    return tray;
}
