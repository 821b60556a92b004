/*
 * Names, finds and moves the log files that lie beside the recovery table. Record numbers there
 * can repeat, so a file name alone does not tell whose log it is; the header inside is compared
 * with the run before a log is moved. Each log is written to its new place before the old one is
 * removed, and its result tells the mover of the runs whether to go on.
 */
#include "session/recovered_run_logs.h"

#include "database/base_settings.h"
#include "platform/file.h"
#include "platform/message_sink.h"
#include "runner/event_log_file.h"
#include "runner/run_log.h"
#include "session/run_log_writer.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

namespace vokarin {
namespace {

std::string logStem(const std::string& recoveryTable, int32_t n) {
    return folderOf(recoveryTable) + "RECOVERY-" + std::to_string(n);
}

// The logs named after record `n`: RECOVERY-n.TSV, RECOVERY-n-2.TSV, ...,
// oldest first.
std::vector<std::string> existingLogs(const std::string& recoveryTable, int32_t n) {
    const std::string prefix = "RECOVERY-" + std::to_string(n);
    // Keyed by number, so that log 10 sorts after log 2, which sorting by name would not do.
    std::map<int, std::string> logs;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folderOf(recoveryTable), error)) {
        const std::string name = entry.path().filename().string();
        if (name == prefix + ".TSV") {
            // The name without a suffix is the first one given out, hence number 1.
            logs[1] = entry.path().string();
            continue;
        }
        // The dash after the prefix keeps record 1 from claiming RECOVERY-12.TSV.
        if (!name.starts_with(prefix + "-") || !name.ends_with(".TSV"))
            continue;
        // The 5 is the dash plus ".TSV": for record 3, "RECOVERY-3-12.TSV" has 17 characters and a
        // prefix of 10, which leaves the 2 characters "12".
        const std::string k = name.substr(prefix.size() + 1, name.size() - prefix.size() - 5);
        // Five digits at most keep std::stoi within the range of int, so it cannot throw here.
        if (!k.empty() && k.size() < 6 && k.find_first_not_of("0123456789") == std::string::npos)
            logs[std::stoi(k)] = entry.path().string();
    }
    std::vector<std::string> paths;
    for (auto& [k, path] : logs)
        paths.push_back(path);
    return paths;
}

// The log of record `n` that is `run`'s (its header names the record and
// the run's start), newest first; empty when there is none.
std::string logOf(const std::string& recoveryTable, int32_t n, const RunRecord& run) {
    const std::string started = std::string(run.header.date) + " " + run.header.time;
    const std::vector<std::string> logs = existingLogs(recoveryTable, n);
    for (auto path = logs.rbegin(); path != logs.rend(); ++path) {
        RunLog log;
        EventLogFileError error;
        // A log that does not read is passed over, so that an older one can still match.
        try {
            ReadRunLog(*path, log, error);
        } catch (const FileException&) {
            continue;
        }
        // Both must agree: the record number may have been used for another run, and the start
        // time tells the two apart.
        if (log.header.record == n && log.header.started == started)
            return *path;
    }
    return {};
}

std::string fileText(const std::string& path) {
    File file(path, File::Read | File::ShareDenyWrite);
    std::string text(static_cast<size_t>(file.length()), '\0');
    // Trims the text to what was really read, in case that is less than the length asked for.
    text.resize(file.read(text.data(), text.size()));
    file.close();
    return text;
}

// Writes the log of recovery record `n` as the log of `tableRecord` of
// `table` (replacing a copy an earlier, stopped move wrote), then removes it
// from beside the recovery table.
bool moveLog(const std::string& recoveryTable, int32_t n, const RunRecord& run,
             const std::string& table, int32_t tableRecord) {
    const std::string source = logOf(recoveryTable, n, run);
    if (source.empty())
        return true;
    const std::string folder = runLogFolder(table);
    std::error_code made;
    // The error code is not looked at: a folder that already exists is the usual case, and one
    // that could not be made shows up in the write below.
    std::filesystem::create_directory(folder, made);
    try {
        // The source goes only after the write has succeeded, so a failure leaves the log beside
        // the recovery table for another attempt.
        WriteEventLogText(folder + runLogFileName(run.header, tableRecord),
                          renumberRunLog(fileText(source), tableRecord, table));
        File::remove(source);
        return true;
    } catch (const FileException& e) {
        messageSink().showFileError(e);
        return false;
    }
}

} // namespace

std::string recoveryRunLogPath(const std::string& recoveryTable, int32_t n) {
    const std::string stem = logStem(recoveryTable, n);
    std::string path = stem + ".TSV";
    // With RECOVERY-3.TSV and RECOVERY-3-2.TSV present, record 3 gets RECOVERY-3-3.TSV. The file
    // is not created here, so the name is free only until someone takes it.
    for (int k = 2; File::exists(path); ++k)
        path = stem + "-" + std::to_string(k) + ".TSV";
    return path;
}

RecoveredRuns moveRecoveredRunsWithLogs(const std::string& recoveryTable,
                                        const std::string& table) {
    return moveRecoveredRuns(recoveryTable, table,
                             [&](int32_t n, const RunRecord& run, int32_t tableRecord) {
                                 return moveLog(recoveryTable, n, run, table, tableRecord);
                             });
}

} // namespace vokarin
