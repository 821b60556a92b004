// A timing finding in words for the operator: where (test, trial, stimulus)
// and the smallest value that would do. Built-in Russian texts in the
// chosen language; Windows-1251, as the engine's messages are.
#pragma once

#include "runner/timing_plan.h"

#include <string>
#include <vector>

namespace vokarin {

std::string timingFindingText(const Protocol& protocol, const TimingFinding& finding);

// One finding a line.
std::string timingFindingsText(const Protocol& protocol,
                               const std::vector<TimingFinding>& findings);

} // namespace vokarin
