// Keeping every run's event log: the run flows write the log of each run
// (from the menu, `vokarin run` and each test of slave mode) into the
// folder `<table name>.runs/` beside the run table, named after the run's
// record:
//   YYYY-MM-DD_HH-MM-SS_TEST_N.tsv        record N of the table
//   YYYY-MM-DD_HH-MM-SS_TEST_unstored.tsv a run that is not in the table
// (with -2, -3, ... before ".tsv" when the name is taken). The log's header
// names the record and the table back (run_log.h).
#pragma once

#include "database/run_record.h"
#include "runner/run_log.h"

#include <cstdint>
#include <string>

namespace vokarin {

class CTaskRunner;

// The log of the runner's last run, before it is known where the run is
// stored.
RunLogDraft draftRunLog(const CTaskRunner& runner, const RunHeader& run);

// "/data/VKRBASE.runs/" for "/data/VKRBASE.DBF".
std::string runLogFolder(const std::string& tablePath);

// The file name for the run of `run` as record `record` (0: not stored).
std::string runLogFileName(const RunHeader& run, int32_t record);

// Where a run's log went: its path, or why it could not be written.
struct RunLogWrite {
    std::string path;    // empty when it was not written
    std::string failure; // the file error (UTF-8); empty when it was written
};

// Writes the log as `path` (beside it and renamed in); a file error is
// returned, not shown.
RunLogWrite writeRunLog(const RunLogDraft& log, const std::string& path);

// Writes the log into runLogFolder(tablePath) (made when missing, in the
// table's folder) under runLogFileName, naming `record` of `tablePath` in
// its header.
RunLogWrite keepRunLog(RunLogDraft log, const std::string& tablePath, const RunHeader& run,
                       int32_t record);

} // namespace vokarin
