/*
 * Carries a test from the runner's Init to its stored results, and runs the slave loop.
 * TestRunFlow works in two steps: run() drives the runner, releases it and derives scores and
 * trial rows from the protocol's event log; finish() then decides on storing and writes the files
 * that depend on it. finish() needs the results run() left in the members, so run() must come
 * first. The runner stays a member because finish() may write the event log once more, beside a
 * recovery table.
 */
#include "app/run_flow.h"

#include "app/run_flow_devices.h"
#include "database/base_settings.h"
#include "database/store_run.h"
#include "platform/file.h"
#include "platform/message_sink.h"
#include "runner/event_log_file.h"
#include "runner/score_run.h"
#include "runner/single_trial_file.h"
#include "runner/task_runner.h"
#include "runner/trial_table.h"

#include <array>
#include <cinttypes>
#include <cstdio>

namespace vokarin {

namespace {

constexpr const char* kTestListFile = "VOKARIN.CFG";
constexpr const char* kBaseSettingsFile = "VKRBASE.CFG";

// The placement error is a parameter because the slave flow reports 0 there, while a test run
// passes the runner's own value.
RunOutcome outcomeOf(const CTaskRunner& runner, RunResult result, int placementError) {
    RunOutcome outcome;
    outcome.resultCode = static_cast<int32_t>(result);
    outcome.errorSubCode = static_cast<int32_t>(runner.errorSubCode());
    outcome.errorDetail = runner.errorDetail();
    outcome.messageArgument = runner.messageArgument();
    outcome.placementError = placementError;
    return outcome;
}

// Unknown pacing gives an empty string, so the log gets no swaps line at all. A paced display with
// a period of 16667 gives "# swaps paced period_us 16667".
std::string swapPacingComment(FlipPacing pacing) {
    if (pacing.pacing == SwapPacing::Unknown)
        return {};
    char line[80];
    std::snprintf(line, sizeof line, "# swaps %s period_us %" PRId64 "\r\n",
                  pacing.pacing == SwapPacing::RefreshLocked ? "refresh-locked" : "paced",
                  pacing.periodUs);
    return line;
}

// The event log, then how the display paced its swaps and one comment per
// flip:
//   # swaps refresh-locked|paced period_us P
//   # onset|offset trial T entry E due_us D flip_us F shown_us S|-
// (run-clock µs; "-" when the display never reported the swap).
// A run that read no protocol has a log without records.
bool writeEventLogWithOnsets(const std::string& path, const CTaskRunner& runner) {
    const Protocol* protocol = runner.protocol();
    try {
        if (protocol)
            WriteEventLogFile(path, protocol->eventLog.records());
        else
            WriteEventLogFile(path, {});
        File file;
        FileException error(FileCause::None, 0, path);
        // NoTruncate keeps the records that WriteEventLogFile has just put into this file.
        if (!file.open(path, File::Write | File::Create | File::NoTruncate, &error))
            throw error;
        std::string text = swapPacingComment(runner.timings().flipPacing());
        for (const EventTiming& e : runner.timings().events()) {
            // Events of other kinds are left out, since these comments tell when something reached
            // the screen.
            if (e.kind != TrialEventKind::Flip)
                continue;
            char line[160];
            char shown[32] = "-";
            if (e.completedUs >= 0)
                std::snprintf(shown, sizeof shown, "%" PRId64, e.completedUs);
            std::snprintf(
                line, sizeof line,
                "# %s trial %d entry %d due_us %" PRId64 " flip_us %" PRId64 " shown_us %s\r\n",
                e.onset ? "onset" : "offset", e.trial, e.entry, e.dueUs, e.performedUs, shown);
            text += line;
        }
        // The comments go behind the records; written from the start of the file they would
        // overwrite them.
        file.seek(0, File::SeekFrom::End);
        file.write(text.data(), text.size());
        file.close();
        return true;
    } catch (const FileException& e) {
        // The error has been shown when false is returned, so callers need not report it again.
        messageSink().showFileError(e);
        return false;
    }
}

// The event log of recovery record `n` beside `recoveryTable`: RECOVERY-n.TSV,
// or RECOVERY-n-2.TSV, ... when a log of that name is left from an earlier
// recovery table.
std::string recoveryEventLogPath(const std::string& recoveryTable, int32_t n) {
    const std::string stem = folderOf(recoveryTable) + "RECOVERY-" + std::to_string(n);
    std::string path = stem + ".TSV";
    // Counting starts at 2 because the plain name stands for the first log: for record 3 the names
    // tried are RECOVERY-3.TSV, RECOVERY-3-2.TSV, RECOVERY-3-3.TSV and so on until one is free.
    for (int k = 2; File::exists(path); ++k)
        path = stem + "-" + std::to_string(k) + ".TSV";
    return path;
}

} // namespace

TestRunFlow::TestRunFlow(RunFlowRequest request, RunnerDeviceFactory& devices)
    : request_(std::move(request)),
      runner_(std::make_unique<CTaskRunner>(devices, readTestProtocolFile)) {
    // Reads the member request_, not the parameter, which has been moved from by now.
    result_.header = request_.header;
}

TestRunFlow::~TestRunFlow() = default;

void TestRunFlow::run() {
    // When Init fails, RunTest is skipped and Init's code becomes the result of the run.
    RunResult result = runner_->Init(request_.programFolder, kTestListFile);
    if (result == RunResult::Completed)
        result = runner_->RunTest(request_.testIndex);
    result_.outcome = outcomeOf(*runner_, result, runner_->placementError());
    // The runner is released before any file is written or score computed. Its protocol and
    // timings are still read below, so the object itself has to live on.
    runner_->Release();

    // The requested log is written for failed runs too, and before the protocol check, so a run
    // without a protocol still leaves a file.
    if (!request_.eventLogFile.empty())
        writeEventLogWithOnsets(request_.eventLogFile, *runner_);
    const Protocol* protocol = runner_->protocol();
    // Scores and rows stay empty here, and finish() sees a run with zero score records.
    if (!protocol)
        return;
    // ScoreRun fills a fixed array and returns how many entries it used; just that leading part is
    // kept.
    std::array<ScoreRecord, kMaxScoreRecords> scores;
    const int scored = ScoreRun(protocol->eventLog.records(), protocol->rules, scores);
    result_.scores.assign(scores.begin(), scores.begin() + scored);
    rows_ = TabulateTrials(protocol->eventLog.records(), protocol->rules);
    ruleCount_ = static_cast<int>(protocol->rules.size());
}

RunFlowResult TestRunFlow::finish() {
    const int32_t code = result_.outcome.resultCode;
    // A refusal is marked as declined only for a stopped run that had score records. A run that
    // failed or scored nothing is not stored either, but nobody declined it.
    if (!shouldStoreRun(code, result_.scores.size())) {
        result_.declined =
            code == static_cast<int32_t>(RunResult::Stopped) && !result_.scores.empty();
        return result_;
    }
    result_.storage = storeRun(request_.programFolder + kBaseSettingsFile,
                               makeRunRecord(request_.header, result_.scores));
    const StoredRun& storage = *result_.storage;
    if (storage.recovered()) {
        // The log takes the number of the recovery record, which ties the two together. Its path
        // is reported only when the file could be written.
        const std::string log = recoveryEventLogPath(storage.recoveryPath, storage.recoveryRecord);
        if (writeEventLogWithOnsets(log, *runner_))
            result_.recoveryEventLog = log;
    }
    // A run kept in the recovery table is the operator's as much as a stored
    // one: its single-trial file is written too.
    const bool kept = storage.stored() || storage.recovered();
    if (kept && request_.singleTrial && !request_.singleTrialFile.empty())
        WriteSingleTrialFile(request_.singleTrialFile, rows_, ruleCount_);
    return result_;
}

RunFlowResult runTestFlow(const RunFlowRequest& request, RunnerDeviceFactory& devices) {
    TestRunFlow flow(request, devices);
    flow.run();
    return flow.finish();
}

RunOutcome runSlaveFlow(const std::string& programFolder, RunnerDeviceFactory& devices) {
    CTaskRunner runner(devices, readTestProtocolFile);
    RunResult result = runner.Init(programFolder, kTestListFile);
    if (result == RunResult::Completed)
        result = runner.SlaveLoop();
    RunOutcome outcome = outcomeOf(runner, result, 0);
    runner.Release();
    return outcome;
}

} // namespace vokarin
