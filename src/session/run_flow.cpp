/*
 * Drives a task runner through one test or through slave mode and turns what it leaves behind into
 * an outcome, scores and logs. For a single test, run() must come before finish(): it fills the
 * log draft, scores and trial rows that finish() then stores and writes. Inside finish() the
 * storing comes first, because where the run went decides which record and table its logs name.
 * Slave mode keeps a log for each test it read but scores nothing.
 */
#include "session/run_flow.h"

#include "database/base_settings.h"
#include "database/store_run.h"
#include "platform/cp1251.h"
#include "platform/file.h"
#include "platform/message_sink.h"
#include "platform/string_table.h"
#include "runner/event_log_file.h"
#include "runner/score_run.h"
#include "runner/single_trial_file.h"
#include "runner/task_runner.h"
#include "runner/trial_table.h"
#include "session/recovered_run_logs.h"
#include "session/run_flow_devices.h"
#include "session/run_log_writer.h"
#include "session/run_timing_advice.h"
#include "session/start_new_task.h"

#include <array>
#include <ctime>

namespace vokarin {

namespace {

constexpr const char* kTestListFile = "VOKARIN.CFG";
constexpr const char* kBaseSettingsFile = "VKRBASE.CFG";

// Copies the runner's error state into a plain value that outlives the runner. Timing advice needs
// a protocol, so it stays at its default when none was read.
RunOutcome outcomeOf(const CTaskRunner& runner, RunResult result, int placementError) {
    RunOutcome outcome;
    outcome.resultCode = static_cast<int32_t>(result);
    outcome.errorSubCode = static_cast<int32_t>(runner.errorSubCode());
    outcome.errorDetail = runner.errorDetail();
    outcome.messageArgument = runner.messageArgument();
    outcome.placementError = placementError;
    if (runner.protocol())
        outcome.timingAdvice = runTimingAdvice(*runner.protocol(), runner.trialFailure());
    return outcome;
}

// The run table the settings name.
std::string tableOf(const std::string& programFolder) {
    return readBaseSettings(programFolder + kBaseSettingsFile).databasePath;
}

// Asks the operator whether a run they stopped is to be kept (65367).
bool operatorKeepsStoppedRun() {
    // Handed to shouldStoreRun as a function, so the question appears only if that asks for it.
    return messageSink().show(loadString(KeepIncompleteRun), MessageButtons::YesNo) ==
           MessageAnswer::Yes;
}

} // namespace

TestRunFlow::TestRunFlow(RunFlowRequest request, RunnerDeviceFactory& devices)
    : request_(std::move(request)),
      runner_(std::make_unique<CTaskRunner>(devices, readTestProtocolFile)) {
    // Read from the member, since the `request` parameter has been moved from by now.
    result_.header = request_.header;
}

// Defined here because the header only declares CTaskRunner, and unique_ptr needs the full type to
// delete it.
TestRunFlow::~TestRunFlow() = default;

void TestRunFlow::run() {
    RunResult result = runner_->Init(request_.programFolder, kTestListFile);
    // Completed from Init only means that the test may start; any other result skips RunTest and
    // becomes the outcome.
    if (result == RunResult::Completed)
        result = runner_->RunTest(request_.testIndex);
    result_.outcome = outcomeOf(*runner_, result, runner_->placementError());
    result_.codesOff =
        runner_->protocol() && runner_->codeMode() == static_cast<int32_t>(SyncCodeMode::NoCodes);
    runner_->Release();

    // Log, scores and rows are made after Release, so the devices are not held meanwhile. This
    // relies on the runner keeping its protocol and event log past Release.
    log_ = draftRunLog(*runner_, request_.header);
    result_.verdict = log_.verdict;
    const Protocol* protocol = runner_->protocol();
    // Without a protocol the scores and rows stay empty, and finish() still returns the outcome.
    if (!protocol)
        return;
    std::array<ScoreRecord, kMaxScoreRecords> scores;
    const int scored = ScoreRun(protocol->eventLog.records(), protocol->rules, scores);
    // ScoreRun returns how many records it filled; the rest of the array is not part of the
    // result.
    result_.scores.assign(scores.begin(), scores.begin() + scored);
    rows_ = TabulateTrials(protocol->eventLog.records(), protocol->rules);
    ruleCount_ = static_cast<int>(protocol->rules.size());
}

RunFlowResult TestRunFlow::finish() {
    // With `store` false the test below ends early, so no question is asked and the run does not
    // count as declined. Declined means stopped, with scores, and not kept; a stopped run without
    // scores had nothing to decline.
    const int32_t code = result_.outcome.resultCode;
    // A try-out that is not to be stored asks nothing.
    if (request_.store && shouldStoreRun(code, result_.scores.size(), operatorKeepsStoppedRun))
        store();
    else
        result_.declined = request_.store && code == static_cast<int32_t>(RunResult::Stopped) &&
                           !result_.scores.empty();
    // Must follow store(), whose storage result it reads.
    keepLogs();
    return result_;
}

void TestRunFlow::store() {
    // Three ends are possible: stored in the database, kept in the recovery table, or neither. The
    // code below tells them apart through stored() and recovered().
    result_.storage = storeRun(request_.programFolder + kBaseSettingsFile,
                               makeRunRecord(request_.header, result_.scores));
    const StoredRun& storage = *result_.storage;
    if (storage.recovered()) {
        // Works on a copy, so that log_ stays a neutral draft that keepLogs() can fill in with
        // another record and table.
        RunLogDraft log = log_;
        log.header.record = storage.recoveryRecord;
        log.header.table = storage.recoveryPath;
        const RunLogWrite written =
            writeRunLog(log, recoveryRunLogPath(storage.recoveryPath, storage.recoveryRecord));
        result_.recoveryEventLog = written.path;
        result_.runLogFailure = written.failure;
    }
    // A run kept in the recovery table is the operator's as much as a stored
    // one: its single-trial file is written too.
    const bool kept = storage.stored() || storage.recovered();
    // The rows were tabulated in run(); this only writes them, and needs both the flag and a file
    // name.
    if (kept && request_.singleTrial && !request_.singleTrialFile.empty())
        WriteSingleTrialFile(request_.singleTrialFile, rows_, ruleCount_);
}

// Writes up to two logs: the one the request asked for, and the one kept beside the run table.
// Only a failure of the first is shown here; that of the second goes into the result.
void TestRunFlow::keepLogs() {
    const bool stored = result_.stored();
    // A stored run names the database that really took it; any other run names the table from the
    // settings.
    const std::string table =
        stored ? result_.storage->databasePath : tableOf(request_.programFolder);
    // Record 0 marks a run without a record in the run table, such as a declined one. A recovered
    // run's requested log gets 0 as well, while its log beside the recovery table has the record
    // there.
    const int32_t record = stored ? result_.storage->record : 0;
    if (!request_.eventLogFile.empty()) {
        RunLogDraft log = log_;
        log.header.record = record;
        log.header.table = table;
        if (const RunLogWrite written = writeRunLog(log, request_.eventLogFile);
            !written.failure.empty())
            messageSink().show(utf8ToCp1251(written.failure), MessageButtons::Ok);
    }
    // A run kept in the recovery table has its log there, to go with it.
    if (result_.unstored()) {
        result_.runLog = result_.recoveryEventLog;
    } else if (runner_->protocol() && request_.store) {
        // Reached by declined runs and by runs that failed after their protocol was read, so these
        // leave a log too, under record 0.
        const RunLogWrite kept = keepRunLog(log_, table, request_.header, record);
        result_.runLog = kept.path;
        result_.runLogFailure = kept.failure;
    }
}

RunFlowResult runTestFlow(const RunFlowRequest& request, RunnerDeviceFactory& devices) {
    TestRunFlow flow(request, devices);
    flow.run();
    return flow.finish();
}

RunOutcome runSlaveFlow(const std::string& programFolder, RunnerDeviceFactory& devices) {
    CTaskRunner runner(devices, readTestProtocolFile);
    // Read once, so every log of this session goes to the same table's folder even if the settings
    // change meanwhile.
    const std::string table = tableOf(programFolder);
    // Set before Init and SlaveLoop so that the first test is covered. The callback holds
    // references to `runner` and `table`, which live until this function returns.
    runner.onSlaveTestRun([&](RunResult result) {
        // A test that was not read leaves the previous test's protocol.
        if (!runner.protocol() || result == RunResult::NoSuchTest ||
            result == RunResult::ProtocolUnreadable)
            return;
        // A new header for each test, stamped with the time at which the callback runs; there is
        // no start dialog here to supply one.
        RunHeaderFields fields;
        fields.testName = runner.testName();
        stampRunHeader(fields, std::time(nullptr));
        const RunHeader header = runHeader(fields);
        if (const RunLogWrite kept = keepRunLog(draftRunLog(runner, header), table, header, 0);
            !kept.failure.empty())
            messageSink().show(utf8ToCp1251(kept.failure), MessageButtons::Ok);
    });
    RunResult result = runner.Init(programFolder, kTestListFile);
    if (result == RunResult::Completed)
        result = runner.SlaveLoop();
    // Taken before Release, as in TestRunFlow::run(), from whichever of Init and SlaveLoop gave
    // the last result.
    RunOutcome outcome = outcomeOf(runner, result, 0);
    runner.Release();
    return outcome;
}

} // namespace vokarin
