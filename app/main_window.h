#pragma once

// The program's one window: the switching settings, a status text that counts the game windows,
// and seven help buttons. A 200 ms timer publishes the settings to the engine, and the pause key
// to the pause switch, whose state the status line shows; the window never talks to the engine
// otherwise.
//
// Threading model: GUI thread only. Other threads see the window's settings only through the
// configuration record that each tick publishes.

#include <QMainWindow>
#include <QSettings>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/stored_settings.h"
#include "keys/switch_config.h"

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

protected:
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void switchKeysTextChanged();
    void switchToNthKeyTextChanged();
    void pauseKeyTextChanged();
    void gameProgramsTextChanged();
    void gameProgramsEditingFinished();
    void helpButtonPressed();
    void helpClickWithModButtonPressed();
    void helpMoveMouseButtonPressed();
    void helpSwitchMethodButtonPressed();
    void helpNthKeyButtonPressed();
    void helpPauseKeyButtonPressed();
    void helpWindowOrderButtonPressed();
    void helpGameProgramsButtonPressed();

private:
    void loadSettings();
    StoredSettings settingsInWidgets() const;
    // False when the store does not hold what the window leaves: the player's changes are lost.
    // A store that cannot be written is left as it is.
    bool saveSettings();
    void showUsageInfo(const QString& text);
    void applySwitchConfig();

    std::unique_ptr<Ui::UI> ui;
    QSettings settings;
    std::vector<KeyBinding> acceptedSwitchKeys;
    KeyBinding acceptedNthKey;
    KeyBinding acceptedPauseKey;
    QString acceptedPauseKeyText;  // as the player wrote it, for the status line
    std::vector<std::string> acceptedGamePrograms;
    std::function<QString()> desktopNotice;
};
