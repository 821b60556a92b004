// Whether a kept run was stopped before its end, from what its record holds:
// a condition with fewer targets than a whole run of its test has. The test
// is found by name in the program folder's test list and its protocol read
// afresh; a test that is gone, or whose rules no longer match the record's
// conditions, tells nothing.
#pragma once

#include "database/run_record.h"

#include <string>

namespace vokarin {

// True when the run in `record` was stopped (its test found, some condition
// short of its targets). Shows nothing.
bool isStoppedRun(const std::string& programFolder, const RunRecord& record);

} // namespace vokarin
