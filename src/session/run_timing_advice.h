// What the operator is told after a run that failed for time (results 11,
// 13, 14 and 15): the trial (its number in the run, as the sequence page
// counts, and its name) and the stimulus it failed on, and the timing
// plan's findings for that trial with the values that would do.
#pragma once

#include "protocol/protocol.h"
#include "runner/task_runner.h"

#include <string>

namespace vokarin {

// Windows-1251, in the chosen language; empty when no trial failed.
std::string runTimingAdvice(const Protocol& protocol, const TrialFailure& failure);

} // namespace vokarin
