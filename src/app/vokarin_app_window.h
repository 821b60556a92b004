// The application: its start-up (the user-interface language), the main menu
// and the commands behind its buttons. It owns what lives from one command to
// the next: the program folder, the settings store and the current run's
// header, so that the next run offers the same subject.
#pragma once

#include "database/report_environment.h"
#include "platform/settings_store.h"
#include "session/run_result_message.h"
#include "session/start_new_task.h"
#include "ui/ui_language.h"

#include <QObject>
#include <memory>
#include <string>

namespace vokarin {

class CVokarinDlg;
class RunnerDeviceFactory;
class SyncPort;

class CVokarinApp : public QObject {
    Q_OBJECT
  public:
    // `environment`: what the report takes from the program's environment.
    CVokarinApp(std::string programFolder, SettingsStore settings, ReportEnvironment environment);
    ~CVokarinApp() override;

    // Chooses the language: asks for it when none is stored yet (storing the
    // choice), then loads and installs its translations; a language without a
    // loadable translation keeps the built-in texts.
    void startLanguage();
    // Makes the link settings object and the main menu (after startLanguage,
    // so that the menu shows the language).
    CVokarinDlg& menu();
    // Runs the main menu until it is closed.
    int exec();

    // The test list dialog on VOKARIN.CFG, editing allowed, the list written
    // back however it is closed.
    struct TestListOutcome {
        int selected = -1;    // the dialog's result: position on OK, -1 on Cancel
        bool written = false; // false: the write failed (after its message)
    };
    TestListOutcome testList();

    // When runs wait in the recovery table of the user's data folder and the
    // database opens as a run table, asks whether to move them in (Yes/No) and moves
    // them with their logs on Yes, saying how it went. Done when the menu
    // starts and after a stored run.
    void offerRecoveredRuns();

    const RunHeaderFields& currentRun() const { return currentRun_; }
    // The devices runs use instead of the product's (not owned; nullptr
    // restores the product's).
    void useDevices(RunnerDeviceFactory* devices) { devices_ = devices; }
    bool translated() const { return language_.translated(); }
    bool qtTranslated() const { return language_.qtTranslated(); }

  private:
    void command(int id);
    void changeLanguage();
    void startNewTest();
    void slaveMode();
    // Shows the run-result message of a test or of slave mode.
    void showRunResult(const RunOutcome& outcome);
    void chooseDatabase();
    void syncSettings();
    void testSignalPort();
    void about();
    // Shows the language dialog on the language list; returns the position
    // chosen (-1 when none) and whether the dialog was closed with OK.
    int chooseLanguage(bool& accepted);

    std::string programFolder_;
    SettingsStore settings_;
    ReportEnvironment environment_;
    RunHeaderFields currentRun_;
    UiLanguage language_;
    // Holds the link settings from the menu's start to the end; opens nothing.
    std::unique_ptr<SyncPort> syncSettings_;
    std::unique_ptr<CVokarinDlg> menu_;
    RunnerDeviceFactory* devices_ = nullptr;
};

} // namespace vokarin
