#include "database/recover_runs.h"

#include "database/run_base.h"
#include "platform/file.h"
#include "platform/message_capture.h"
#include "platform/message_sink.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace vokarin {
namespace {

// A run's texts, field by field: equal keys are the same run.
std::string runKey(const RunRecord& record) {
    std::string key;
    RunRecord copy = record;
    for (int i = 0; i < kRunFieldCount; ++i) {
        key += runFieldMember(copy, i);
        key += '\0';
    }
    return key;
}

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

// The live runs of the table by the hash of their texts, each with its
// record numbers (oldest first); a run found is taken out, so two equal runs
// of the recovery table match two records of the table.
class TableRuns {
  public:
    explicit TableRuns(CRunBase& table) : table_(table) {
        for (int32_t n : liveRecords(table)) {
            table.DecodeRecord(n);
            records_[std::hash<std::string>{}(runKey(table.Record()))].push_back(n);
        }
    }
    // The record that holds `run`, 0 for none.
    int32_t take(const RunRecord& run) {
        const std::string key = runKey(run);
        auto found = records_.find(std::hash<std::string>{}(key));
        if (found == records_.end())
            return 0;
        std::vector<int32_t>& numbers = found->second;
        for (auto n = numbers.begin(); n != numbers.end(); ++n) {
            table_.DecodeRecord(*n);
            if (runKey(table_.Record()) == key) {
                const int32_t record = *n;
                numbers.erase(n);
                return record;
            }
        }
        return 0;
    }

  private:
    CRunBase& table_;
    std::unordered_map<size_t, std::vector<int32_t>> records_;
};

} // namespace

int32_t countRecoveredRuns(const std::string& recoveryPath) {
    if (!File::exists(recoveryPath))
        return 0;
    ScopedMessageCapture quiet;
    CRunBase recovery("");
    if (!recovery.OpenRunTable(recoveryPath, DbfAccess::ReadShared))
        return 0;
    try {
        return static_cast<int32_t>(liveRecords(recovery).size());
    } catch (const FileException&) {
        return 0;
    }
}

RecoveredRuns moveRecoveredRuns(const std::string& recoveryPath, const std::string& tablePath,
                                const MoveRunStep& step) {
    RecoveredRuns out;
    if (!File::exists(recoveryPath)) {
        out.ok = true;
        return out;
    }
    CRunBase recovery("");
    CRunBase table("");
    if (!recovery.OpenRunTable(recoveryPath, DbfAccess::ReadWrite, TableWait::ForOthers) ||
        !table.OpenRunTable(tablePath, DbfAccess::ReadWrite, TableWait::ForOthers))
        return out;
    try {
        TableRuns present(table);
        for (int32_t n : liveRecords(recovery)) {
            recovery.DecodeRecord(n);
            const RunRecord run = recovery.Record();
            int32_t inTable = present.take(run);
            if (inTable)
                ++out.found;
            else
                inTable = table.AppendRun(run); // on the disk when it returns
            if (step && !step(n, run, inTable)) {
                table.Close();
                recovery.Close();
                return out;
            }
            recovery.MarkDeleted(n);
            ++out.moved;
        }
        table.Close();
        recovery.Close();
        out.ok = true;
    } catch (const FileException& e) {
        table.Abort();
        recovery.Abort();
        messageSink().showFileError(e);
    }
    return out;
}

} // namespace vokarin
