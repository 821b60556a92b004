// What the EEG recording program is told about a test in slave mode: its
// trial commands with their labels and intervals, and its trials with their
// entries. The bytes are made by the reply encoder of the link.
#pragma once

#include "protocol/protocol.h"
#include "sync/sync_replies.h"

#include <vector>

namespace vokarin {

struct TestDescription {
    std::vector<DescribedCommand> sequence;
    std::vector<DescribedTrial> trials;
};

// One sequence record per Trial command, in order, at most 8000: the trial's
// index (at most the number of described trials - 1), its label and its
// interval; a Wait adds its time to the record before it (when there is one),
// the sum limited to 32000. Other commands are left out. Then the trials (at
// most 128; a protocol with more is described as its first trial alone, and
// every record then names trial 0), each with its entries.
TestDescription describeTest(const Protocol& protocol);

} // namespace vokarin
