// Storing a finished test run in the database: the run flow's last step.
#pragma once

#include "database/run_record.h"
#include "protocol/score_record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vokarin {

// The record for a run: `header` and one condition block per score record
// (at most 16, in order), the rest empty. Targets "%4d"; omissions and
// errors as percent of the targets "%7.1f" ("    0.0" without targets);
// reaction times and their deviations "%7.0f"; every text cut to 9 bytes.
RunRecord makeRunRecord(const RunHeader& header, const std::vector<ScoreRecord>& scores);

// Whether the run flow stores a run: there are scores and the run completed
// (result 0), or the operator stopped it (result 1) and answers Yes to 65367.
bool shouldStoreRun(int resultCode, size_t scoreCount);

// Opens the database named by `settingsPath` (VKRBASE.CFG) and appends the
// run. Returns the new record's number, or 0 when nothing was stored (the
// message has been shown through the message sink).
int32_t storeRun(const std::string& settingsPath, const RunHeader& header,
                 const std::vector<ScoreRecord>& scores);

} // namespace vokarin
