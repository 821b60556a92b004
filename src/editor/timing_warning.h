// After a save: what in the protocol a run on this machine cannot do in
// time, as one warning for the operator. Saving is never refused for it.
#pragma once

#include "protocol/protocol.h"
#include "runner/trial_schedule.h"

#include <string>

namespace vokarin {

// At most this many findings are listed; the rest are counted.
constexpr size_t kMaxListedFindings = 20;

// The warning (Windows-1251, in the chosen language), empty when the plan
// finds nothing.
std::string timingWarningText(const Protocol& protocol, const ScheduleSettings& settings);

// Shows the warning for this machine's settings through the message sink,
// when there is one.
void warnAboutTiming(const Protocol& protocol);

} // namespace vokarin
