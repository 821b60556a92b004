// A run log as a BIDS events file (EEG) and its sidecar. Times are seconds
// from the run's first synchronisation code, the recording's first marker,
// so that the onsets line up with the EEG:
//   onset          stimulus: when its code was sent (the code of its entry,
//                  else the record's time); response: the record's time
//   duration       the entry's duration in the protocol; n/a for 0 and for
//                  responses
//   trial_type     the trial's name; "response" for a response
//   value          the synchronisation code (the trial label); n/a for a
//                  response
//   stim_file      the stimulus file of the entry, n/a when it has none
//   response_time  response: seconds since the last stimulus onset before it
//   response_code  response: the input code (DirectInput key or button)
// Texts are UTF-8; "n/a" where a value is empty. A log without codes counts
// from its first record.
#pragma once

#include "protocol/protocol.h"
#include "runner/run_log.h"

#include <string>

namespace vokarin {

std::string bidsEventsTsv(const RunLog& log, const Protocol& protocol);

// The sidecar describing every column of bidsEventsTsv.
std::string bidsEventsJson(const std::string& protocolName);

// A BIDS label: one or more ASCII letters and digits.
bool isBidsLabel(const std::string& text);

} // namespace vokarin
