/*
 * Runs the application around one main menu: exec shows it, its commandChosen signal reaches
 * command, and that calls the matching handler. The first call of menu() creates the menu and the
 * link settings; startNewTest, slaveMode and syncSettings dereference one or the other, so it must
 * come before them. A test run and slave mode keep the menu busy while they last and report their
 * outcome once it is back. The header in currentRun_ carries over from one test to the next.
 */
#include "app/vokarin_app_window.h"

#include "app/about_dialog.h"
#include "app/browse_database_window.h"
#include "app/main_menu_dialog.h"
#include "app/sel_lang_dialog.h"
#include "app/start_new_task_dialog.h"
#include "app/syn_param_dialog.h"
#include "app/syn_test_dialog.h"
#include "app/vokarin_list_dialog.h"
#include "database/base_settings.h"
#include "database/report_document.h"
#include "database/run_base.h"
#include "database/store_run.h"
#include "devices/impulse_port.h"
#include "platform/cp1251.h"
#include "platform/message_sink.h"
#include "platform/path_resolve.h"
#include "platform/string_table.h"
#include "platform/user_data_folder.h"
#include "session/language_list.h"
#include "session/recovered_run_logs.h"
#include "session/run_flow.h"
#include "session/run_flow_devices.h"
#include "session/run_status.h"
#include "session/task_list_file.h"
#include "sync/sync_port.h"
#include "ui/ui_text.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <ctime>

namespace vokarin {
namespace {

// The commands this build carries out; the menu disables the others.
bool available(int command) {
    // A new command needs a case here as well as one in command(), or its button stays disabled.
    switch (command) {
    case CommandStartNewTest:
    case CommandBrowseDatabase:
    case CommandTestList:
    case CommandSlaveMode:
    case CommandChooseDatabase:
    case CommandSyncSettings:
    case CommandTestSignalPort:
    case CommandChangeLanguage:
    case CommandExit:
        return true;
    default:
        return false;
    }
}

// The name the settings of this application are stored under.
constexpr const char* kOwner = "Vokarin";

// Draws a white letter on a blue 32 by 32 square. QPixmap needs the application object, so the
// icon is made on demand and cannot become a static object.
QIcon vokarinIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor(0x1F, 0x3A, 0x93));
    QPainter painter(&pixmap);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(24);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("V"));
    return QIcon(pixmap);
}

} // namespace

CVokarinApp::CVokarinApp(std::string programFolder, SettingsStore settings,
                         ReportEnvironment environment)
    : programFolder_(std::move(programFolder)), settings_(std::move(settings)),
      environment_(std::move(environment)) {}

CVokarinApp::~CVokarinApp() = default;

// The index and the way the dialog was closed are reported separately because the callers differ:
// startLanguage uses the index in either case, changeLanguage only after OK.
int CVokarinApp::chooseLanguage(bool& accepted) {
    std::vector<LanguageEntry> entries;
    std::vector<std::string> names;
    bool read = readLanguageList(resolvePath(programFolder_ + "LANGUAGE.CFG"), entries);
    for (const LanguageEntry& e : entries)
        names.push_back(e.displayName);
    // A list that could not be read is passed as a null pointer, which the dialog can tell from an
    // empty list. During startLanguage menu_ is normally still null, and the dialog then has no
    // parent.
    CSelLang dialog(read ? &names : nullptr, menu_.get());
    accepted = dialog.exec() == QDialog::Accepted;
    return dialog.selectedIndex();
}

void CVokarinApp::startLanguage() {
    int32_t index = readLanguageIndex(settings_);
    // Only -1 leads to the question; another stored index goes straight to loading.
    if (index == -1) {
        // The choice is stored however the dialog is closed.
        bool accepted = false;
        index = chooseLanguage(accepted);
        writeLanguageIndex(settings_, index);
    }
    language_.load(programFolder_, index);
    language_.install();
}

// Creates the menu on the first call and returns the same one afterwards, so the buttons are set
// and the signal is connected only once.
CVokarinDlg& CVokarinApp::menu() {
    if (!menu_) {
        syncSettings_ = std::make_unique<SyncPort>(kOwner, programFolder_, settings_);
        QApplication::setWindowIcon(vokarinIcon());
        menu_ = std::make_unique<CVokarinDlg>();
        for (int id : kMenuButtonOrder)
            menu_->button(id)->setEnabled(available(id));
        connect(menu_.get(), &CVokarinDlg::commandChosen, this, &CVokarinApp::command);
    }
    return *menu_;
}

int CVokarinApp::exec() {
    // Not QDialog::exec: the menu hides itself while a test runs, and hiding
    // a dialog ends the loop of its exec, which would end the application
    // after the first run. Only closing the menu (Exit, Escape) ends this
    // loop. Modal as with exec, so that it takes the keyboard when shown.
    CVokarinDlg& dialog = menu();
    QEventLoop loop;
    connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    removeStaleReportPartial(programFolder_);
    // The zero timer fires once the loop below is running, so the question about waiting runs
    // appears over a visible menu. A direct call would hold up the start of the loop until it was
    // answered.
    QTimer::singleShot(0, this, &CVokarinApp::offerRecoveredRuns);
    loop.exec();
    return 0;
}

void CVokarinApp::command(int id) {
    switch (id) {
    case CommandStartNewTest:
        startNewTest();
        break;
    case CommandTestList:
        testList();
        break;
    case CommandSlaveMode:
        slaveMode();
        break;
    case CommandBrowseDatabase:
        browseDatabase(programFolder_, environment_, menu_.get());
        break;
    case CommandChooseDatabase:
        chooseDatabase();
        break;
    case CommandSyncSettings:
        syncSettings();
        break;
    case CommandTestSignalPort:
        testSignalPort();
        break;
    case CommandChangeLanguage:
        changeLanguage();
        break;
    case CommandAbout:
        about();
        break;
    // CommandExit also lands here and does nothing: the loop in exec ends with the menu's finished
    // signal, not through this switch.
    default:
        break;
    }
}

// Stores the index and shows a notice, but does not reload language_, so the running program keeps
// its texts. Cancelling leaves the stored index as it was.
void CVokarinApp::changeLanguage() {
    bool accepted = false;
    int index = chooseLanguage(accepted);
    if (!accepted)
        return;
    writeLanguageIndex(settings_, index);
    messageSink().show(uiMessage(LanguageChangeNotice), MessageButtons::Ok);
}

// Takes one test from the start dialog to its reported result. The work is split in two: run
// carries out the test while the menu is busy, and finish gives the result after the menu is back.
void CVokarinApp::startNewTest() {
    CStartNewTask dialog(makeStartNewTask(currentRun_, programFolder_, std::time(nullptr)),
                         menu_.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const StartNewTask& task = dialog.task();
    // Kept before the run starts, so that the next dialog offers this header even if the run is
    // stopped or fails.
    currentRun_ = task.header;
    RunFlowRequest request;
    request.programFolder = programFolder_;
    request.testIndex = task.testIndex;
    request.header = runHeader(currentRun_);
    request.singleTrial = task.singleTrial;
    request.singleTrialFile = task.singleTrialFile;

    // Declared before the flow so that it is destroyed after it. It is built even when useDevices
    // has set another factory, which then takes its place.
    ProductDeviceFactory product(programFolder_, settings_);
    TestRunFlow flow(request, devices_ ? *devices_ : product);
    // Clears the lines left by the previous run, so that they are not taken for this one's.
    menu_->setStatusLines({});
    menu_->setBusy(true);
    flow.run();
    // The menu is back and the input queued during the run dropped before
    // the operator is asked whether a stopped run is kept.
    menu_->setBusy(false);
    menu_->setDefaultCommand(CommandStartNewTest);
    const RunFlowResult result = flow.finish();
    menu_->setStatusLines(runStatusLines(result));
    if (result.unstored())
        messageSink().show(utf8ToCp1251(unstoredRunMessage(result)), MessageButtons::Ok);
    showRunResult(result.outcome);
    // Runs still waiting from earlier are offered now, because this one has just reached the
    // database.
    if (result.stored())
        offerRecoveredRuns();
}

void CVokarinApp::offerRecoveredRuns() {
    const std::string recovery = recoveryTablePath(userDataFolder());
    const int32_t waiting = countRecoveredRuns(recovery);
    // The path is read anew on each call, so a database chosen in the meantime is the one that
    // counts.
    const std::string table = readBaseSettings(baseSettingsPath(programFolder_)).databasePath;
    // Both cases end without a message: either there is nothing to move, or there is no table to
    // move it into and the runs go on waiting.
    if (waiting == 0 || !isRunTable(table))
        return;
    // The arguments are filled in by one arg call on purpose: chained calls would also replace a
    // marker such as %2 that happened to stand in a path already inserted.
    const QString question =
        uiText("В таблице восстановления %1 ждут записи тестов, не попавшие в базу данных: %2. "
               "Перенести их в базу данных %3?")
            .arg(QString::fromStdString(recovery), QString::number(waiting),
                 QString::fromStdString(table));
    if (messageSink().show(toCp1251(question), MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    const RecoveredRuns runs = moveRecoveredRunsWithLogs(recovery, table);
    // The count is given in both texts. If 5 runs were waiting and 3 were moved before a failure,
    // the second text says 3 and names the table that holds the rest.
    const QString done =
        runs.ok ? uiText("Записей перенесено в базу данных %1: %2.")
                      .arg(QString::fromStdString(table), QString::number(runs.moved))
                : uiText("Записей перенесено в базу данных %1: %2; остальные остались в %3.")
                      .arg(QString::fromStdString(table), QString::number(runs.moved),
                           QString::fromStdString(recovery));
    messageSink().show(toCp1251(done), MessageButtons::Ok);
}

// The dialog edits the list inside `file` directly, so `file` is declared first to outlive it, and
// writeBack follows run, when the edits are complete.
CVokarinApp::TestListOutcome CVokarinApp::testList() {
    TestListFile file(programFolder_);
    CVokarinList dialog(file.list(), true, programFolder_, menu_.get());
    TestListOutcome outcome;
    outcome.selected = dialog.run();
    outcome.written = file.writeBack();
    return outcome;
}

// Follows the same frame as startNewTest, but without a start dialog, a header or status lines.
// The outcome is shown only after the menu is no longer busy.
void CVokarinApp::slaveMode() {
    ProductDeviceFactory product(programFolder_, settings_);
    menu_->setBusy(true);
    const RunOutcome outcome = runSlaveFlow(programFolder_, devices_ ? *devices_ : product);
    menu_->setBusy(false);
    menu_->setDefaultCommand(CommandSlaveMode);
    showRunResult(outcome);
}

// An empty text means that the outcome needs no message.
void CVokarinApp::showRunResult(const RunOutcome& outcome) {
    if (const std::string message = runResultMessage(outcome); !message.empty())
        messageSink().show(message, MessageButtons::Ok);
}

void CVokarinApp::chooseDatabase() {
    QFileDialog dialog(menu_.get());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // a missing database is offered to be made
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(nameFilters(uiText(DatabaseFileFilter)));
    // Completes a name typed without an extension: vkrbase becomes vkrbase.dbf.
    dialog.setDefaultSuffix(QStringLiteral("dbf"));
    dialog.setDirectory(QString::fromStdString(programFolder_));
    dialog.selectFile(QStringLiteral("vkrbase"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Encoded before the length check, because the limit counts bytes and not characters: in UTF-8
    // a Cyrillic letter takes two. If kBasePathSize were 80, a path of 79 bytes would still pass.
    const std::string path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
    // A longer path cannot be stored whole; a cut one would name another file.
    if (path.size() > kBasePathSize - 1) {
        messageSink().show(uiMessage(CannotOpenFile, utf8ToCp1251(path)), MessageButtons::Ok);
        return;
    }
    CRunBase base(baseSettingsPath(programFolder_));
    // The callback receives the path of the missing database and returns true only if the user
    // agrees with OK.
    base.ChooseBase(path, [](const std::string& missing) {
        return messageSink().show(formatStringId(DatabaseMissingCreate, utf8ToCp1251(missing)),
                                  MessageButtons::OkCancel) == MessageAnswer::Ok;
    });
}

// `link` refers to the live settings inside syncSettings_, while the dialog edits a copy. The
// result is applied and written only after OK; cancelling returns before either step.
void CVokarinApp::syncSettings() {
    SyncPortSettings& link = syncSettings_->MutableSettings();
    CSynParam dialog(openSynParam(link, settings_, kOwner), updateIpAddress, menu_.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    acceptSynParam(dialog.settings(), link, settings_, kOwner);
    syncSettings_->WriteSettings();
}

// The port object lives only for this command. The dialog uses the same numbering as PortNumber,
// so its answer goes back unconverted, and WriteSetting follows SetPortNumber so that the new
// number is the one written.
void CVokarinApp::testSignalPort() {
    CTestSignalPort port(kOwner, programFolder_, settings_);
    SynTest dialog(port.PortNumber(), menu_.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    port.SetPortNumber(dialog.portNumber());
    port.WriteSetting();
}

void CVokarinApp::about() {
    CAboutDlg dialog(menu_.get());
    dialog.exec();
}

} // namespace vokarin
