// The engine side of the two run flows of the main menu: running one test for
// a subject and storing its results, and handing control to the EEG recording
// program (slave mode). The Qt main menu hides itself, calls one of these and
// shows the run-result message of the outcome; `vokarin run` and
// `vokarin slave` do the same on the command line.
//
// Both flows make a CTaskRunner on the devices given (the product passes the
// real screen, sound, input, test-signal port and synchronisation port), let
// it run and release it. Nothing here shows a message except the question
// whether an interrupted run is kept and the file errors of the single-trial
// file and the event log asked for (through messageSink()); where a run
// went that could not be stored, and a run's log that could not be kept,
// are in the result, for the caller to tell.
#pragma once

#include "database/run_record.h"
#include "database/store_run.h"
#include "protocol/score_record.h"
#include "runner/trial_table.h"
#include "session/run_log_writer.h"
#include "session/run_result_message.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vokarin {

class CTaskRunner;
class RunnerDeviceFactory;

struct RunFlowRequest {
    std::string programFolder;   // ends in "/"
    int testIndex = 0;           // 0-based position in the test list
    RunHeader header{};          // as the start-new-test dialog filled it
    bool singleTrial = false;    // append the per-trial table to singleTrialFile
    std::string singleTrialFile; // only used when the run is stored
    // When not empty: the run's log (run_log.h) is written here too.
    std::string eventLogFile;
    // False: the run is neither stored nor kept beside the run table (a
    // simulated subject's try-out).
    bool store = true;
};

struct RunFlowResult {
    RunOutcome outcome; // result code, sub-code, detail, message argument, placement error
    RunHeader header{}; // the run's header, as stored
    std::vector<ScoreRecord> scores;
    bool declined = false; // stopped, and the operator did not keep it
    // Where the run went when it was to be stored (scores, and completed or
    // kept); nothing otherwise.
    std::optional<StoredRun> storage;
    std::string recoveryEventLog; // the event log beside the recovery table
    std::string runLog;           // the log kept beside the run table; empty when not written
    std::string runLogFailure;    // why the run's log could not be kept (UTF-8); empty otherwise
    std::optional<TimingVerdict> verdict; // from the run's log; nothing before run()
    bool codesOff = false; // the test ran with the code mode that sends no codes

    bool stored() const { return storage && storage->stored(); }
    // It was to be stored and is not in its database.
    bool unstored() const { return storage && !storage->stored(); }
};

// One test run (menu button "Начать новый тест" after the start dialog), in
// two steps, so that the menu is back before the operator is asked anything:
//   run()    Init + RunTest, release, score (the menu hidden meanwhile);
//   finish() store when there are score records and the run completed (or
//            was stopped and the operator keeps it), write the single-trial
//            file when the run was kept.
// A run that cannot be stored in its database goes to the recovery table
// with its event log beside it. Every run that read its protocol keeps its
// log beside the run table (run_log_writer.h).
class TestRunFlow {
  public:
    TestRunFlow(RunFlowRequest request, RunnerDeviceFactory& devices);
    ~TestRunFlow();
    void run();
    RunFlowResult finish();
    const CTaskRunner& runner() const { return *runner_; }

  private:
    void store();
    void keepLogs();

    RunFlowRequest request_;
    std::unique_ptr<CTaskRunner> runner_;
    RunFlowResult result_;
    std::vector<TrialRow> rows_;
    int ruleCount_ = 0;
    RunLogDraft log_;
};

// Both steps at once.
RunFlowResult runTestFlow(const RunFlowRequest& request, RunnerDeviceFactory& devices);

// Slave mode until the operator presses Escape, a test fails or the link
// fails. Nothing is scored or stored; the placement error is 0.
RunOutcome runSlaveFlow(const std::string& programFolder, RunnerDeviceFactory& devices);

// `vokarin run TEST [options]` and `vokarin slave` (args without the program
// name, `--home` already taken out) on the product's devices: prints
// `result N`, the run's status lines and the run-result message as UTF-8 and
// returns the result code, or kNotStoredExit when the run was to be stored
// and is not in its database. Wrong usage prints the synopsis on stderr and
// returns kUsageExit.
constexpr int kUsageExit = 64;
constexpr int kNotStoredExit = 74;
int runCommandLine(const std::vector<std::string>& args, const std::string& programFolder);

} // namespace vokarin
