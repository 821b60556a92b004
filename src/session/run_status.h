// What the operator is told after a test run: the lines of the main menu's
// status line (which `vokarin run` prints after `result N`), and the message
// for a run that could not be stored in its database.
//
// The texts are built here, in the built-in Russian, each pattern passed
// through the user interface's translation (translateText) before it is
// filled. Results are UTF-8; test and subject names
// come from the run header (Windows-1251), paths as the file system names
// them.
#pragma once

#include "session/run_flow.h"

#include <string>
#include <vector>

namespace vokarin {

// The test and the subject; the result in words; that no codes were sent,
// when the code mode sends none; where the run went
// ("stored as record N of FILE", or where a run that could not be stored
// went, or why nothing was stored); one line per scored rule: correct of
// targets and the mean first reaction time.
std::vector<std::string> runStatusLines(const RunFlowResult& run);

// "Журнал событий не записан: ..." with the file error, for a run whose
// log could not be kept; empty for any other run.
std::string lostRunLogLine(const RunFlowResult& run);

// For a run that was to be stored and is not in its database: the database,
// why, and where the run was kept instead (the recovery table, its record
// and the event log beside it) or why it could not be kept either. Empty
// for any other run.
std::string unstoredRunMessage(const RunFlowResult& run);

} // namespace vokarin
