#include "app/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>
#include <iterator>

#include "app/guide_link.h"
#include "app/help_texts.h"
#include "app/settings_keys.h"
#include "app/stored_settings.h"
#include "app/text_color.h"
#include "input/pause_key.h"
#include "keys/game_program_list.h"
#include "keys/key_text_parser.h"
#include "switching/game_programs.h"
#include "switching/game_windows.h"
#include "switching/higher_rights.h"
#include "switching/window_arrangement.h"
#include "switching/window_changes.h"
#include "ui_main_window.h"

namespace {

constexpr int kStatusTickMs = 200;

// A stored pause key that the form would show red loads as the default: left red, no press could
// resume a pause.
QString LoadablePauseKey(const QString& stored) {
    return IsAcceptedPauseKey(ParseKeyBindingList(stored)) ? stored
                                                           : QLatin1String(settings_keys::kPauseKeyDefault);
}

QString LoadableGamePrograms(const QString& stored) {
    return ParseGameProgramList(stored).error.isEmpty() ? stored
                                                        : QLatin1String(settings_keys::kGameProgramsDefault);
}

// A stored index that names no item (a hand edit, or a later version's new item) would select
// nothing, which switches nothing or numbers nothing: it loads as the default.
int LoadableIndex(int stored, std::size_t items, int fallback) {
    return stored >= 0 && stored < static_cast<int>(items) ? stored : fallback;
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
    // A pasted colour would cover the red of a rejected list; key lists are plain text.
    ui->switchKeysTextEdit->setAcceptRichText(false);
    setWindowTitle(MainWindowTitle());
    for (const char* method : kSwitchMethodNames) {
        ui->switchMethodComboBox->addItem(QLatin1String(method));
    }
    for (const char* order : kWindowOrderNames) {
        ui->windowOrderComboBox->addItem(QLatin1String(order));
    }
    for (const char* layout : kLayoutNames) {
        ui->layoutComboBox->addItem(QLatin1String(layout));
    }
    connect(ui->switchKeysTextEdit, SIGNAL(textChanged()), this, SLOT(switchKeysTextChanged()));
    connect(ui->switchToNthLineEdit, SIGNAL(textChanged(const QString&)), this,
            SLOT(switchToNthKeyTextChanged()));
    connect(ui->pauseKeyLineEdit, SIGNAL(textChanged(const QString&)), this, SLOT(pauseKeyTextChanged()));
    connect(ui->gameProgramsLineEdit, SIGNAL(textChanged(const QString&)), this,
            SLOT(gameProgramsTextChanged()));
    connect(ui->switchToNthLineEdit, SIGNAL(editingFinished()), this, SLOT(commitNthKey()));
    connect(ui->pauseKeyLineEdit, SIGNAL(editingFinished()), this, SLOT(commitPauseKey()));
    connect(ui->gameProgramsLineEdit, SIGNAL(editingFinished()), this, SLOT(commitGamePrograms()));
    ui->switchKeysTextEdit->installEventFilter(this);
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
    connect(ui->arrangeNowButton, SIGNAL(clicked()), this, SLOT(arrangeAfresh()));
    connect(ui->layoutComboBox, SIGNAL(activated(int)), this, SLOT(arrangeAfresh()));
    connect(ui->layoutComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(showLayoutOptions()));
    watchSettingChanges();
    loadSettings();
    showLayoutOptions();
    // At once, not at the first tick: the pause key and its light hold from the start.
    applySwitchConfig();
    startTimer(kStatusTickMs);
}

MainWindow::~MainWindow() {
    WatchWindowChanges(false);
}

// Every change of what the engine's record is made of marks the record for the next tick, and the
// numbers' box, which is no part of it, is kept as it changes, so that an idle tick reads no widget
// and compares nothing.
void MainWindow::watchSettingChanges() {
    connect(ui->showNumbersCheckBox, &QCheckBox::toggled, this,
            [this](bool checked) { numbersShown = checked; });
    const auto changed = [this] { settingsChanged = true; };
    for (QCheckBox* box : {ui->switchByClickModCheckBox, ui->moveMouseCheckBox, ui->swapOnSwitchCheckBox}) {
        connect(box, &QCheckBox::toggled, this, changed);
    }
    for (QComboBox* box : {ui->switchMethodComboBox, ui->windowOrderComboBox, ui->layoutComboBox}) {
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, changed);
    }
}

void MainWindow::setDesktopNotice(std::function<QString()> notice) {
    desktopNotice = std::move(notice);
}

void MainWindow::switchKeysTextChanged() {
    showTextVerdict(ui->switchKeysTextEdit,
                    KeyListProblem(ParseKeyBindingList(ui->switchKeysTextEdit->toPlainText())));
}

void MainWindow::switchToNthKeyTextChanged() {
    showTextVerdict(ui->switchToNthLineEdit, NthKeyProblem(ParseKeyBindingList(ui->switchToNthLineEdit->text())));
}

void MainWindow::pauseKeyTextChanged() {
    showTextVerdict(ui->pauseKeyLineEdit, PauseKeyProblem(ParseKeyBindingList(ui->pauseKeyLineEdit->text())));
}

void MainWindow::gameProgramsTextChanged() {
    showTextVerdict(ui->gameProgramsLineEdit, ParseGameProgramList(ui->gameProgramsLineEdit->text()).error);
}

void MainWindow::showTextVerdict(QWidget* field, const QString& problem) {
    SetTextColor(field, problem.isEmpty() ? Qt::black : Qt::red);
    field->setToolTip(problem);
    fieldProblem = textProblem();
}

void MainWindow::commitSwitchKeys() {
    const QString text = ui->switchKeysTextEdit->toPlainText();
    const KeyListParseResult result = ParseKeyBindingList(text);
    if (IsAcceptedKeyList(result)) {
        acceptedSwitchKeys = result.bindings;
        acceptedSwitchKeysText = text;
        settingsChanged = true;
    }
}

void MainWindow::commitNthKey() {
    const QString text = ui->switchToNthLineEdit->text();
    const KeyListParseResult result = ParseKeyBindingList(text);
    if (IsAcceptedNthKey(result)) {
        acceptedNthKey = result.bindings.front();
        acceptedNthKeyText = text;
        settingsChanged = true;
    }
}

void MainWindow::commitPauseKey() {
    const QString text = ui->pauseKeyLineEdit->text();
    const KeyListParseResult result = ParseKeyBindingList(text);
    if (IsAcceptedPauseKey(result)) {
        acceptedPauseKey = result.bindings.empty() ? KeyBinding{} : result.bindings.front();
        acceptedPauseKeyText = text.trimmed();
        settingsChanged = true;
    }
}

void MainWindow::commitGamePrograms() {
    const QString text = ui->gameProgramsLineEdit->text();
    GameProgramListParseResult result = ParseGameProgramList(text);
    if (result.error.isEmpty()) {
        acceptedGamePrograms = std::move(result.programs);
        acceptedGameProgramsText = text;
        settingsChanged = true;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->switchKeysTextEdit) {
        const bool enter = event->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
        // An Enter's line feed ends no entry that was not whole already: the text before it is
        // the text to take.
        if (enter || event->type() == QEvent::FocusOut) {
            commitSwitchKeys();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QString MainWindow::textProblem() const {
    const std::pair<const char*, const QWidget*> fields[] = {
        {"Switch to window number N", ui->switchToNthLineEdit},
        {"Switch keys", ui->switchKeysTextEdit},
        {"Pause key", ui->pauseKeyLineEdit},
        {"Game programs", ui->gameProgramsLineEdit},
    };
    for (const auto& [name, field] : fields) {
        if (!field->toolTip().isEmpty()) {
            return QStringLiteral("%1: %2").arg(QLatin1String(name), field->toolTip());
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
    CollectGameWindows(tickWindows, order);
    // Both follow the windows; neither asks where they are while the system tells nothing changed.
    WatchWindowChanges(layout != Layout::Leave || numbersShown);
    FollowArrangement(tickWindows, layout, order);
    if (numbersShown) {
        badges.follow(InPlayersNumbering(tickWindows, order), SwitchingPaused());
    } else {
        badges.clear();
    }
    showStatus({tickWindows.size(), desktopNotice ? desktopNotice() : QString(),
                CountWindowsWithHigherRights(tickWindows), SwitchingPaused() ? acceptedPauseKeyText : QString(),
                fieldProblem, layout == Layout::Leave ? 0 : RefusedArrangements(),
                layout == Layout::Leave ? 0 : MaximisedWindowsLeftAlone()});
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
        // Assigned field by field into the same record, so its storage is reused.
        SwitchConfig& config = shownConfig;
        config.switchKeys = acceptedSwitchKeys;
        config.switchClickWithMod = ui->switchByClickModCheckBox->isChecked();
        config.moveMouse = ui->moveMouseCheckBox->isChecked();
        config.switchMethod = static_cast<SwitchMethod>(ui->switchMethodComboBox->currentIndex());
        config.switchToNthKey = acceptedNthKey;
        config.pauseKey = acceptedPauseKey;
        config.windowOrder = static_cast<WindowOrder>(ui->windowOrderComboBox->currentIndex());
        config.gamePrograms = acceptedGamePrograms;
        config.layout = static_cast<Layout>(ui->layoutComboBox->currentIndex());
        config.swapOnSwitch = ui->swapOnSwitchCheckBox->isChecked();
        if (config != *SharedSwitchConfig()) {
            SetSwitchConfig(config);
        }
        FollowPauseKey(config.pauseKey);
        FollowGamePrograms(config.gamePrograms);
        return;
    }
    // At every tick, changed or not: the answers kept about the window in front age with it.
    AgeGameProgramAnswers();
}

void MainWindow::loadSettings() {
    const StoredSettings stored = ReadStoredSettings(settings);
    ui->switchByClickModCheckBox->setChecked(stored.switchClickWithMod);
    ui->moveMouseCheckBox->setChecked(stored.moveMouse);
    ui->switchKeysTextEdit->setText(stored.switchKeys);
    ui->switchMethodComboBox->setCurrentIndex(LoadableIndex(stored.switchMethod, std::size(kSwitchMethodNames),
                                                            settings_keys::kSwitchMethodDefault));
    ui->switchToNthLineEdit->setText(stored.switchToNthKey);
    ui->pauseKeyLineEdit->setText(LoadablePauseKey(stored.pauseKey));
    ui->windowOrderComboBox->setCurrentIndex(LoadableIndex(stored.windowOrder, std::size(kWindowOrderNames),
                                                           settings_keys::kWindowOrderDefault));
    ui->gameProgramsLineEdit->setText(LoadableGamePrograms(stored.gamePrograms));
    ui->layoutComboBox->setCurrentIndex(
        LoadableIndex(stored.layout, std::size(kLayoutNames), settings_keys::kLayoutDefault));
    ui->swapOnSwitchCheckBox->setChecked(stored.swapOnSwitch);
    ui->showNumbersCheckBox->setChecked(stored.showNumbers);
    ui->gameProgramsLineEdit->setCursorPosition(0);  // the list's first programs in view
    acceptedSwitchKeysText = ui->switchKeysTextEdit->toPlainText();
    acceptedNthKeyText = ui->switchToNthLineEdit->text();
    acceptedPauseKeyText = ui->pauseKeyLineEdit->text().trimmed();
    acceptedGameProgramsText = ui->gameProgramsLineEdit->text();
    switchKeysTextChanged();
    switchToNthKeyTextChanged();
    pauseKeyTextChanged();
    gameProgramsTextChanged();
    commitSwitchKeys();
    commitNthKey();
    commitPauseKey();
    commitGamePrograms();
}

StoredSettings MainWindow::settingsInForce() const {
    StoredSettings values;
    values.switchClickWithMod = ui->switchByClickModCheckBox->isChecked();
    values.moveMouse = ui->moveMouseCheckBox->isChecked();
    values.switchKeys = acceptedSwitchKeysText;
    values.switchMethod = ui->switchMethodComboBox->currentIndex();
    values.switchToNthKey = acceptedNthKeyText;
    values.pauseKey = acceptedPauseKeyText;
    values.windowOrder = ui->windowOrderComboBox->currentIndex();
    values.gamePrograms = acceptedGameProgramsText;
    values.layout = ui->layoutComboBox->currentIndex();
    values.swapOnSwitch = ui->swapOnSwitchCheckBox->isChecked();
    values.showNumbers = ui->showNumbersCheckBox->isChecked();
    return values;
}

bool MainWindow::saveSettings() {
    // A valid text that the player has not left yet (the window closed from the keyboard, or by
    // the session's end) is the player's last entry too.
    commitSwitchKeys();
    commitNthKey();
    commitPauseKey();
    commitGamePrograms();
    const StoredSettings leaving = settingsInForce();
    if (!IsReadOnlyFile(settings.fileName())) {
        WriteStoredSettings(settings, leaving);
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
