#include "database/recover_runs.h"

#include "database/run_base.h"
#include "platform/file.h"
#include "platform/message_sink.h"

#include <vector>

namespace vokarin {
namespace {

// The live records of an open table, oldest first.
std::vector<int32_t> liveRecords(CRunBase& table) {
    std::vector<int32_t> live;
    for (int32_t n = 1; n <= table.RecordCount(); ++n) {
        table.ReadRecord(n);
        if (table.DeletionMark() == kDbfLiveMark)
            live.push_back(n);
    }
    return live;
}

} // namespace

RecoveredRuns moveRecoveredRuns(const std::string& recoveryPath, const std::string& tablePath) {
    RecoveredRuns out;
    if (!File::exists(recoveryPath)) {
        out.ok = true;
        return out;
    }
    CRunBase recovery("");
    CRunBase table("");
    if (!recovery.OpenRunTable(recoveryPath) || !table.OpenRunTable(tablePath))
        return out;
    std::vector<int32_t> appended;
    try {
        for (int32_t n : liveRecords(recovery)) {
            recovery.DecodeRecord(n);
            table.AppendRun(recovery.Record());
            appended.push_back(n);
        }
        // The runs are on the disk of the table before they leave the
        // recovery table.
        table.Close();
    } catch (const FileException& e) {
        table.Abort();
        recovery.Abort();
        messageSink().showFileError(e);
        out.appendedBeforeFailure = static_cast<int32_t>(appended.size());
        return out;
    }
    try {
        for (int32_t n : appended) {
            recovery.MarkDeleted(n);
            ++out.moved;
        }
        recovery.Close();
        out.ok = true;
    } catch (const FileException& e) {
        recovery.Abort();
        messageSink().showFileError(e);
        out.appendedBeforeFailure = static_cast<int32_t>(appended.size()) - out.moved;
    }
    return out;
}

} // namespace vokarin
