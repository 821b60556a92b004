// A run log as a BIDS events file (EEG) and its sidecar. Times are seconds
// from the recording's first marker, so that the onsets line up with the
// EEG: the run's first synchronisation code; in slave mode, where no codes
// are sent, the recording program's first start code; in a run without
// either, its first record:
//   onset          stimulus: when its code was sent (the code of its entry),
//                  else when it was logged (its timing comment, else its
//                  record's time); response: the record's time
//   duration       the entry's duration in the protocol; n/a for 0 and for
//                  responses
//   trial_type     the trial's name; "response" for a response
//   value          the trial label (its low 8 bits are the code sent); n/a
//                  for a response
//   stim_file      the stimulus file of the entry, n/a when it has none
//   response_time  response: seconds since the last stimulus onset before it
//   response_code  response: the input code (DirectInput key, or 256 + mouse
//                  button)
// Texts are UTF-8; "n/a" where a value is empty.
#pragma once

#include "protocol/protocol.h"
#include "runner/run_log.h"

#include <string>

namespace vokarin {

// What the onsets count from.
enum class BidsOrigin { FirstCode, FirstStartCode, FirstRecord };
BidsOrigin bidsOrigin(const RunLog& log);

std::string bidsEventsTsv(const RunLog& log, const Protocol& protocol);

// The sidecar describing every column of bidsEventsTsv of a log whose
// onsets count from `origin`.
std::string bidsEventsJson(const std::string& protocolName, BidsOrigin origin);

// A BIDS label: one or more ASCII letters and digits.
bool isBidsLabel(const std::string& text);

} // namespace vokarin
