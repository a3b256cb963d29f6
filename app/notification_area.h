#pragma once

// The program's icon in the notification area (the system tray), where the desktop has one: its
// menu pauses and resumes switching as the pause key does, arranges the windows as "Arrange now"
// does, shows the window and quits. Quitting closes the window, as closing it does, so the
// settings are saved the same way; closing the window still ends the program.
//
// Threading model: GUI thread only.

#include <QMenu>
#include <QSystemTrayIcon>
#include <memory>

class MainWindow;

class NotificationAreaMenu : public QMenu {
    Q_OBJECT

public:
    explicit NotificationAreaMenu(MainWindow& window);

private:
    // Each time before it opens: the pause's state and what the settings in force allow.
    void showState();

    MainWindow& mainWindow;
    QAction* pause;
    QAction* arrange;
};

// Brings the window back to the front, out of its minimised state.
void ShowMainWindow(MainWindow& window);

// The icon with its menu, shown; nothing where the desktop has no notification area.
std::unique_ptr<QSystemTrayIcon> ShowNotificationAreaIcon(MainWindow& window, const QIcon& icon);
