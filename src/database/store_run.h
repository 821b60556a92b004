// Storing a finished test run in the database: the run flow's last step.
#pragma once

#include "database/run_record.h"
#include "protocol/score_record.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vokarin {

// The record for a run: `header` and one condition block per score record
// (at most 16, in order), the rest empty. Targets "%4d"; omissions and
// errors as percent of the targets "%7.1f" ("    0.0" without targets);
// reaction times and their deviations "%7.0f"; every text cut to 9 bytes.
RunRecord makeRunRecord(const RunHeader& header, const std::vector<ScoreRecord>& scores);

// Whether the run flow stores a run: there are scores and the run completed
// (result 0), or the operator stopped it (result 1) and `keepStoppedRun`
// says to keep it (asked only then; the run flow asks the operator 65367).
bool shouldStoreRun(int resultCode, size_t scoreCount, const std::function<bool()>& keepStoppedRun);

// Where a run that was to be stored went. Texts are Windows-1251, paths as
// the file system names them.
struct StoredRun {
    std::string databasePath; // the table the settings file names
    int32_t record = 0;       // the run's number there; 0 when not stored
    std::string failure;      // why it was not stored (the file and the cause)
    // When it was not stored: the recovery table it was appended to instead,
    // its number there (0 when that failed too) and why that failed.
    std::string recoveryPath;
    int32_t recoveryRecord = 0;
    std::string recoveryFailure;

    bool stored() const { return record > 0; }
    bool recovered() const { return recoveryRecord > 0; }
};

// The recovery table in `folder` (which ends in "/"): RECOVERY.DBF, a run
// table like any other.
std::string recoveryTablePath(const std::string& folder);

// Opens the database named by `settingsPath` (VKRBASE.CFG) and appends
// `record`. When the database cannot be opened or the append (or the close
// after it) fails, the record is appended to the recovery table in the
// user's data folder instead (table and folder made when missing), so that a
// finished run is never lost. Shows nothing: what the database would have
// shown is kept as the failure, for one message of the caller's.
StoredRun storeRun(const std::string& settingsPath, const RunRecord& record);

} // namespace vokarin
