// Moving the runs kept in the recovery table (runs their database did not
// take) into a run table: each live record is appended to the table, and
// once the table is closed with all of them, marked deleted in the recovery
// table. Deleted records keep their numbers, so the event logs named after
// them (RECOVERY-n.TSV) stay unique.
#pragma once

#include <cstdint>
#include <string>

namespace vokarin {

struct RecoveredRuns {
    bool ok = false;   // every live run was moved (none is also ok)
    int32_t moved = 0; // runs appended to the table and removed from the recovery table
    // When not ok: how many were appended to the table but are still in the
    // recovery table too (none is lost; moving again would repeat them).
    int32_t appendedBeforeFailure = 0;
};

// Moves the live records of `recoveryPath` into `tablePath` (both run
// tables). A missing recovery table holds no runs. Messages (a table that
// does not open, a file error) go through the message sink.
RecoveredRuns moveRecoveredRuns(const std::string& recoveryPath, const std::string& tablePath);

} // namespace vokarin
