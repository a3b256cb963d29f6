#include "app/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/guide_link.h"
#include "app/help_texts.h"
#include "app/settings_table.h"
#include "app/stored_settings.h"
#include "app/team_store.h"
#include "app/text_color.h"
#include "app/window_position.h"
#include "input/pause_key.h"
#include "switching/cycle_state.h"
#include "switching/game_programs.h"
#include "switching/game_windows.h"
#include "switching/higher_rights.h"
#include "switching/window_arrangement.h"
#include "switching/window_changes.h"
#include "ui_main_window.h"

namespace {

constexpr int kStatusTickMs = 200;

QString FieldText(const QWidget* field) {
    if (const auto* edit = qobject_cast<const QTextEdit*>(field)) {
        return edit->toPlainText();
    }
    return static_cast<const QLineEdit*>(field)->text();
}

// A store file that its owner made read-only. Asked as root, the system calls it writable, and
// Qt's save would then replace it with a new file of another mode.
bool IsReadOnlyFile(const QString& path) {
    const QFileInfo file(path);
    return file.exists() && (file.permissions() & QFileDevice::WriteOwner) == 0;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::UI>()),
      settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Morvantile"), QString()) {
    ui->setupUi(this);
    setWindowTitle(MainWindowTitle());
    // Opened here rather than by the label, which says nothing when no program opens a link.
    ui->statusBar->setOpenExternalLinks(false);
    connect(ui->statusBar, &QLabel::linkActivated, this,
            [this](const QString& link) { OpenGuideLink(this, link, guideOpener); });
    connect(ui->helpSwitchKeyButton, SIGNAL(pressed()), this, SLOT(helpButtonPressed()));
    connect(ui->helpClickWithModButton, SIGNAL(pressed()), this, SLOT(helpClickWithModButtonPressed()));
    connect(ui->helpMoveMouseButton, SIGNAL(pressed()), this, SLOT(helpMoveMouseButtonPressed()));
    connect(ui->helpSwitchMethodButton, SIGNAL(pressed()), this, SLOT(helpSwitchMethodButtonPressed()));
    connect(ui->helpNthKeyButton, SIGNAL(pressed()), this, SLOT(helpNthKeyButtonPressed()));
    connect(ui->helpPauseKeyButton, SIGNAL(pressed()), this, SLOT(helpPauseKeyButtonPressed()));
    connect(ui->helpWindowOrderButton, SIGNAL(pressed()), this, SLOT(helpWindowOrderButtonPressed()));
    connect(ui->helpGameProgramsButton, SIGNAL(pressed()), this, SLOT(helpGameProgramsButtonPressed()));
    connect(ui->helpLayoutButton, SIGNAL(pressed()), this, SLOT(helpLayoutButtonPressed()));
    const std::pair<QPushButton*, const char*> usageHelp[] = {
        {ui->helpStartMinimisedButton, kStartMinimisedHelpText},
        {ui->helpSwitchBackKeysButton, kSwitchBackKeysHelpText},
        {ui->helpLastWindowKeyButton, kLastWindowKeyHelpText},
        {ui->helpSkipKeyButton, kSkipKeyHelpText},
        {ui->helpArrangeKeyButton, kArrangeKeyHelpText},
        {ui->helpCycleGroupsButton, kCycleGroupsHelpText},
    };
    for (const auto& [button, text] : usageHelp) {
        connect(button, &QPushButton::pressed, this,
                [this, text = text] { showUsageInfo(QLatin1String(text)); });
    }
    connect(ui->arrangeNowButton, SIGNAL(clicked()), this, SLOT(arrangeAfresh()));
    connect(ui->layoutComboBox, SIGNAL(activated(int)), this, SLOT(arrangeAfresh()));
    connect(ui->layoutComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(showLayoutOptions()));
    // Kept as it changes, as every setting is (takeSetting), so that an idle tick reads no widget.
    connect(ui->showNumbersCheckBox, &QCheckBox::toggled, this,
            [this](bool checked) { numbersShown = checked; });
    followSettingWidgets();
    loadSettings();
    RememberTeam(ReadTeam(settings));
    NoteWindowInFrontAtStart();  // before this window opens in front of it
    MoveToStoredPosition(*this, settings);
    showLayoutOptions();
    // At once, not at the first tick: the pause key and its light hold from the start.
    applySwitchConfig();
    startTimer(kStatusTickMs);
}

MainWindow::~MainWindow() {
    WatchWindowChanges(false);
    // The widgets outlive this window's own members: a field that loses the focus as they go
    // would take its text into a record that is gone.
    for (QWidget* widget : settingWidgets) {
        widget->removeEventFilter(this);
        widget->disconnect(this);
    }
}

void MainWindow::followSettingWidgets() {
    const std::vector<SettingRow>& rows = SettingsTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QWidget* widget = findChild<QWidget*>(QLatin1String(rows[i].widget));
        settingWidgets.push_back(widget);
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            connect(box, &QCheckBox::toggled, this, [this, i](bool checked) { takeSetting(i, checked); });
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            for (std::size_t item = 0; item < rows[i].itemCount; ++item) {
                list->addItem(QLatin1String(rows[i].items[item]));
            }
            connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    [this, i](int index) { takeSetting(i, index); });
        } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            connect(line, &QLineEdit::textChanged, this, [this, i] { showTextVerdict(i); });
            connect(line, &QLineEdit::editingFinished, this, [this, i] { takeText(i); });
        } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
            // A pasted colour would cover the red of a rejected text; the fields take plain text.
            text->setAcceptRichText(false);
            connect(text, &QTextEdit::textChanged, this, [this, i] { showTextVerdict(i); });
            text->installEventFilter(this);
        }
    }
    pauseKeyRow = SettingIndexOf("pauseKey");
}

void MainWindow::showAsStarted() {
    if (inForce["startMinimised"].toBool()) {
        showMinimized();
    } else {
        show();
    }
}

void MainWindow::setDesktopNotice(std::function<QString()> notice) {
    desktopNotice = std::move(notice);
}

void MainWindow::takeSetting(std::size_t row, const QVariant& value) {
    inForce.values[row] = value;
    const auto publish = SettingsTable()[row].publish;
    if (publish && publish(value, shownConfig)) {
        settingsChanged = true;
    }
}

void MainWindow::showTextVerdict(std::size_t row) {
    QWidget* field = settingWidgets[row];
    const QString problem = SettingsTable()[row].textProblem(FieldText(field));
    SetTextColor(field, problem.isEmpty() ? Qt::black : Qt::red);
    field->setToolTip(problem);
    fieldProblem = textProblem();
}

void MainWindow::takeText(std::size_t row) {
    const QString text = FieldText(settingWidgets[row]);
    if (SettingsTable()[row].textProblem(text).isEmpty()) {
        takeSetting(row, text);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const auto field = std::find(settingWidgets.begin(), settingWidgets.end(), watched);
    if (field != settingWidgets.end()) {
        const bool enter =
            event->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                                                  static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
        // An Enter's line feed ends no entry that was not whole already: the text before it is
        // the text to take.
        if (enter || event->type() == QEvent::FocusOut) {
            takeText(static_cast<std::size_t>(field - settingWidgets.begin()));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QString MainWindow::textProblem() const {
    const std::vector<SettingRow>& rows = SettingsTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].kind == SettingKind::Text && !settingWidgets[i]->toolTip().isEmpty()) {
            return QStringLiteral("%1: %2").arg(QLatin1String(rows[i].fieldName),
                                                settingWidgets[i]->toolTip());
        }
    }
    return QString();
}

void MainWindow::helpButtonPressed() {
    QMessageBox::information(this, QStringLiteral("Black/white list rules"), QLatin1String(kKeyRulesText));
}

void MainWindow::helpClickWithModButtonPressed() {
    showUsageInfo(QLatin1String(kClickWithModHelpText));
}

void MainWindow::helpMoveMouseButtonPressed() {
    showUsageInfo(QLatin1String(kMoveMouseHelpText));
}

void MainWindow::helpSwitchMethodButtonPressed() {
    showUsageInfo(QLatin1String(kSwitchMethodHelpText));
}

void MainWindow::helpNthKeyButtonPressed() {
    showUsageInfo(QLatin1String(kNthKeyHelpText));
}

void MainWindow::helpPauseKeyButtonPressed() {
    showUsageInfo(QLatin1String(kPauseKeyHelpText));
}

void MainWindow::helpWindowOrderButtonPressed() {
    showUsageInfo(QLatin1String(kWindowOrderHelpText));
}

void MainWindow::helpGameProgramsButtonPressed() {
    showUsageInfo(QLatin1String(kGameProgramsHelpText));
}

void MainWindow::helpLayoutButtonPressed() {
    showUsageInfo(QLatin1String(kLayoutHelpText));
}

void MainWindow::arrangeAfresh() {
    RequestArrangement();
}

void MainWindow::showLayoutOptions() {
    // Swapping needs a main place.
    const auto layout = static_cast<Layout>(ui->layoutComboBox->currentIndex());
    ui->swapOnSwitchCheckBox->setEnabled(HasMainPlace(layout));
    ui->swapOnSwitchLabel->setEnabled(HasMainPlace(layout));
    ui->arrangeNowButton->setEnabled(layout != Layout::Leave);
}

void MainWindow::showUsageInfo(const QString& text) {
    QMessageBox::information(this, QStringLiteral("Usage info"), text);
}

void MainWindow::timerEvent(QTimerEvent*) {
    applySwitchConfig();
    const Layout layout = shownConfig.layout;
    const WindowOrder order = shownConfig.windowOrder;
    // By handle: the numbers need no place read while no window comes.
    CollectGameWindows(tickWindows, WindowOrder::ByHandle);
    FollowWindowNumbers(tickWindows, order);
    // Both follow the windows; neither asks where they are while the system tells nothing changed.
    WatchWindowChanges(layout != Layout::Leave || numbersShown);
    // First: the arrange key's request is the arrangement's at this tick.
    FollowCycles(tickWindows);
    FollowArrangement(tickWindows, layout, order);
    if (numbersShown) {
        badges.follow(InPlayersNumbering(tickWindows, order), SwitchingPaused());
    } else {
        badges.clear();
    }
    showStatus({tickWindows.size(), desktopNotice ? desktopNotice() : QString(),
                CountWindowsWithHigherRights(tickWindows),
                SwitchingPaused() ? inForce.values[pauseKeyRow].toString().trimmed() : QString(),
                fieldProblem, layout == Layout::Leave ? 0 : RefusedArrangements(),
                layout == Layout::Leave ? 0 : MaximisedWindowsLeftAlone(), SkippedWindows().size()});
}

void MainWindow::showStatus(const StatusFacts& facts) {
    if (statusShown && facts == shownStatus) {
        return;
    }
    shownStatus = facts;
    statusShown = true;
    ui->statusBar->setText(StatusText(facts));
}

void MainWindow::applySwitchConfig() {
    if (settingsChanged) {
        settingsChanged = false;
        SetSwitchConfig(shownConfig);
        FollowPauseKey(shownConfig.pauseKey);
        FollowGamePrograms(shownConfig.gamePrograms);
        return;
    }
    // At every tick, changed or not: the answers kept about the window in front age with it.
    AgeGameProgramAnswers();
}

void MainWindow::loadSettings() {
    inForce = ReadStoredSettings(settings);
    const std::vector<SettingRow>& rows = SettingsTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QVariant value = LoadableValue(rows[i], inForce.values[i]);
        QWidget* widget = settingWidgets[i];
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            box->setChecked(value.toBool());
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            list->setCurrentIndex(value.toInt());
        } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            line->setText(value.toString());
            line->setCursorPosition(0);  // a long list's first entries in view
        } else {
            static_cast<QTextEdit*>(widget)->setText(value.toString());
        }
        // The widget's own signal says nothing when it held the value already.
        if (rows[i].kind == SettingKind::Text) {
            inForce.values[i] = FieldText(widget);
            showTextVerdict(i);
            takeText(i);
        } else {
            takeSetting(i, value);
        }
    }
}

bool MainWindow::saveSettings() {
    // A valid text that the player has not left yet (the window closed from the keyboard, or by
    // the session's end) is the player's last entry too.
    for (std::size_t i = 0; i < settingWidgets.size(); ++i) {
        if (SettingsTable()[i].kind == SettingKind::Text) {
            takeText(i);
        }
    }
    const StoredSettings& leaving = inForce;
    if (!IsReadOnlyFile(settings.fileName())) {
        WriteStoredSettings(settings, leaving);
        WriteTeam(settings, CurrentTeam());
        WriteWindowPosition(settings, pos());
        settings.sync();
    }
    // Judged by what the next start will find, not by status(): Qt keeps the first error it met,
    // so a store that loaded with a format error reports that, not a later failed write. A store
    // that could not be written but already holds the same settings (a read-only file kept so on
    // purpose) loses nothing. Only when the store cannot be read back is the write's own report
    // all there is.
    const std::optional<StoredSettings> found = ReadStoreAfresh(settings);
    return found ? *found == leaving : settings.status() == QSettings::NoError;
}

void MainWindow::closeForSessionEnd() {
    sessionEnding = true;
    close();
}

void MainWindow::saveForSessionEnd() {
    sessionEnding = true;
    if (!saveSettings()) {
        std::fprintf(stderr, "%s\n",
                     QLatin1String(kSettingsNotSavedText)
                         .arg(QDir::toNativeSeparators(settings.fileName()))
                         .toLocal8Bit()
                         .constData());
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (sessionEnding) {
        saveForSessionEnd();
    } else if (!saveSettings()) {
        QMessageBox::warning(
            this, QStringLiteral("Settings not saved"),
            QLatin1String(kSettingsNotSavedText).arg(QDir::toNativeSeparators(settings.fileName())));
    }
    event->accept();
}
