// The logs of the runs kept in the recovery table, and moving those runs
// with their logs into a run table. A kept run's log lies beside the
// recovery table as RECOVERY-n.TSV (n its record there; RECOVERY-n-2.TSV,
// ... when a log of that name is left from an earlier recovery table).
// Moved, it goes into the table's run-log folder under the name of its new
// record (run_log_writer.h), its header naming that record and table.
#pragma once

#include "database/recover_runs.h"

#include <cstdint>
#include <string>

namespace vokarin {

// A free name for the log of record `n` of `recoveryTable`.
std::string recoveryRunLogPath(const std::string& recoveryTable, int32_t n);

// moveRecoveredRuns with each run's log moved before the run leaves the
// recovery table. A run without a log (or whose log moved already) moves
// alone; a log that cannot be moved stops the move after its file error's
// message.
RecoveredRuns moveRecoveredRunsWithLogs(const std::string& recoveryTable, const std::string& table);

} // namespace vokarin
