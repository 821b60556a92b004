#include "app/run_flow.h"

#include "app/run_flow_devices.h"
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

RunOutcome outcomeOf(const CTaskRunner& runner, RunResult result, int placementError) {
    RunOutcome outcome;
    outcome.resultCode = static_cast<int32_t>(result);
    outcome.errorSubCode = static_cast<int32_t>(runner.errorSubCode());
    outcome.errorDetail = runner.errorDetail();
    outcome.messageArgument = runner.messageArgument();
    outcome.placementError = placementError;
    return outcome;
}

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
void writeEventLogWithOnsets(const std::string& path, const CTaskRunner& runner) {
    const Protocol* protocol = runner.protocol();
    if (!protocol)
        return;
    try {
        WriteEventLogFile(path, protocol->eventLog.records());
        File file;
        FileException error(FileCause::None, 0, path);
        if (!file.open(path, File::Write | File::Create | File::NoTruncate, &error))
            throw error;
        std::string text = swapPacingComment(runner.timings().flipPacing());
        for (const EventTiming& e : runner.timings().events()) {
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
        file.seek(0, File::SeekFrom::End);
        file.write(text.data(), text.size());
        file.close();
    } catch (const FileException& e) {
        messageSink().showFileError(e);
    }
}

} // namespace

RunFlowResult runTestFlow(const RunFlowRequest& request, RunnerDeviceFactory& devices) {
    RunFlowResult flow;
    CTaskRunner runner(devices, readTestProtocolFile);
    RunResult result = runner.Init(request.programFolder, kTestListFile);
    if (result == RunResult::Completed)
        result = runner.RunTest(request.testIndex);
    flow.outcome = outcomeOf(runner, result, runner.placementError());
    runner.Release();

    const Protocol* protocol = runner.protocol();
    if (!request.eventLogFile.empty())
        writeEventLogWithOnsets(request.eventLogFile, runner);
    if (!protocol)
        return flow;

    std::array<ScoreRecord, kMaxScoreRecords> scores;
    const int scored = ScoreRun(protocol->eventLog.records(), protocol->rules, scores);
    const std::vector<TrialRow> rows =
        TabulateTrials(protocol->eventLog.records(), protocol->rules);
    if (!shouldStoreRun(flow.outcome.resultCode, static_cast<size_t>(scored)))
        return flow;
    const std::vector<ScoreRecord> kept(scores.begin(), scores.begin() + scored);
    flow.stored = storeRun(request.programFolder + kBaseSettingsFile, request.header, kept) > 0;
    if (flow.stored && request.singleTrial && !request.singleTrialFile.empty())
        WriteSingleTrialFile(request.singleTrialFile, rows,
                             static_cast<int>(protocol->rules.size()));
    return flow;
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
