// Moving the runs kept in the recovery table (runs their database did not
// take) into a run table. Each live record, oldest first, is appended to the
// table, then handed to the caller's step (which moves the run's log), then
// marked deleted in the recovery table. A run that is already in the table,
// equal in every field (a move stopped between the append and the mark, or
// a run whose append went through when its close failed), is not appended
// again: a move stopped at any moment and started again moves every run
// exactly once. Deleted records keep their numbers, so the event logs named
// after them (RECOVERY-n.TSV) stay unique.
#pragma once

#include "database/run_record.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vokarin {

struct RecoveredRuns {
    bool ok = false;   // every live run was moved (none is also ok)
    int32_t moved = 0; // runs now in the table and removed from the recovery table
    int32_t found = 0; // of those, the runs the table held already
};

// The caller's part of moving one run, once the run is record
// `tableRecord` of the table: false (after its message) stops the move with
// the run still in the recovery table too; a second move finds it in the
// table and repeats only this step.
using MoveRunStep =
    std::function<bool(int32_t recoveryRecord, const RunRecord& run, int32_t tableRecord)>;

// How many live runs the recovery table holds: 0 when it is missing or does
// not open (nothing shown).
int32_t countRecoveredRuns(const std::string& recoveryPath);

// Moves the live records of `recoveryPath` into `tablePath` (both run
// tables, waited for while another station holds them). A missing recovery
// table holds no runs. Messages (a table that does not open, a file error)
// go through the message sink.
RecoveredRuns moveRecoveredRuns(const std::string& recoveryPath, const std::string& tablePath,
                                const MoveRunStep& step = {});

} // namespace vokarin
