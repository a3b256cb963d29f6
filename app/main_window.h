#pragma once

// The program's one window: the switching settings, a status text that counts the game windows,
// and seven help buttons. A 200 ms timer publishes the settings to the engine, and the pause key
// to the pause switch, whose state the status line shows; the window never talks to the engine
// otherwise.
//
// Threading model: GUI thread only. Other threads see the window's settings only through the
// configuration record that each tick publishes.

#include <QDesktopServices>
#include <QMainWindow>
#include <QSettings>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/help_texts.h"
#include "app/number_badges.h"
#include "app/stored_settings.h"
#include "keys/switch_config.h"
#include "switching/game_windows.h"

namespace Ui {
class UI;
}

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Asked at every tick for a notice about the desktop to show in the status line.
    void setDesktopNotice(std::function<QString()> notice);
    // How the status line's guide links are opened (QDesktopServices::openUrl unless set).
    void setGuideOpener(std::function<bool(const QUrl&)> opener) { guideOpener = std::move(opener); }

    // Shows the window at the program's start: minimised when the player chose so.
    void showAsStarted();

    // What the notification area's menu offers, as the settings in force allow it: a pause needs
    // a pause key to tell the player of in the status line, an arrangement a layout.
    bool canPause() const { return shownConfig.pauseKey.code != 0; }
    bool canArrange() const { return shownConfig.layout != Layout::Leave; }

    // The session ends: the window closes as when the player closes it, but a failed save is
    // told on standard error, not in a box that nobody is there to answer.
    void closeForSessionEnd();
    // The session is about to end, and the program may be ended without its window closing.
    void saveForSessionEnd();

protected:
    // A multi-line text field (the key list's) has no editingFinished: its Enter and its focus
    // leaving are caught here.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void helpButtonPressed();
    void helpClickWithModButtonPressed();
    void helpMoveMouseButtonPressed();
    void helpSwitchMethodButtonPressed();
    void helpNthKeyButtonPressed();
    void helpPauseKeyButtonPressed();
    void helpWindowOrderButtonPressed();
    void helpGameProgramsButtonPressed();
    void helpLayoutButtonPressed();
    // Picking a layout, even the one in force, or "Arrange now" applies it afresh.
    void arrangeAfresh();
    void showLayoutOptions();

private:
    // Fills the choices' lists and follows every row's widget: a box or a list takes its value at
    // each change; a text field only shows whether its text is valid (red, with the problem as its
    // tooltip and in the status line) while the player types, and takes its text when the player
    // is done with it: presses Enter or leaves the field, with a valid text.
    void followSettingWidgets();
    void loadSettings();
    // A row's widget took this value: it is in force, and in the record when it changes that.
    void takeSetting(std::size_t row, const QVariant& value);
    void showTextVerdict(std::size_t row);
    void takeText(std::size_t row);
    // Takes each field's text, as when the player leaves it, and stores the settings in force.
    // False when the store does not hold them afterwards: the player's changes are lost. A store
    // that cannot be written is left as it is.
    bool saveSettings();
    void showUsageInfo(const QString& text);
    // The first red field's problem, named after the field; empty when none is red.
    QString textProblem() const;
    // Publishes the record when a setting changed it since the last time.
    void applySwitchConfig();
    // Shows the status line of these facts, when they differ from the ones it shows.
    void showStatus(const StatusFacts& facts);

    std::unique_ptr<Ui::UI> ui;
    QSettings settings;
    // Each row's widget, in the table's order.
    std::vector<QWidget*> settingWidgets;
    // Each row's value in force, which the store gets at close: a box's or a list's as it stands,
    // a text field's as it last took it, so that a red text at close does not replace the player's
    // last good entry at the next start. Until a field takes a text, its text is the one it loaded,
    // red or not, so that the store keeps what it held.
    StoredSettings inForce;
    std::size_t pauseKeyRow = 0;  // its text in force is the one that the status line names
    QString fieldProblem;         // textProblem() as of the last verdict, for the status line
    std::function<QString()> desktopNotice;
    // How a guide link is opened; tests put a stand-in here.
    std::function<bool(const QUrl&)> guideOpener = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    bool sessionEnding = false;
    NumberBadges badges;
    // The settings as the engine has them, with what the widgets took since: each row puts its
    // value into this one record, whose storage is reused, and marks it when that changes it.
    SwitchConfig shownConfig;
    bool settingsChanged = true;  // since shownConfig was last published
    // Filled afresh at every tick into the same storage: with "System order" and no window numbers
    // shown, a tick allocates nothing while the number of game windows stays the same. "Screen
    // order" sorts a list of the windows' places at every tick, and the numbers shown are put in
    // the player's numbering on a copy of the list (sorted by place once more in "Screen order").
    GameWindowList tickWindows;
    bool numbersShown = false;  // the showNumbers row's value, kept so that the tick reads no widget
    StatusFacts shownStatus;
    bool statusShown = false;
};
