// The scores of one response rule over a run: made by scoring, stored with the
// run in the database, shown in reports. At most 16 per run, in rule order.
#pragma once

#include <cstdint>
#include <string>

namespace vokarin {

constexpr int kMaxScoreRecords = 16;

struct ScoreRecord {
    std::string name;      // the rule's name, at most 15 bytes
    int32_t targets = 0;   // occurrences of the rule's target stimulus
    int32_t correct = 0;   // answered correctly
    int32_t omissions = 0; // expected response missing or outside the window
    int32_t errors = 0;    // wrong, extra or forbidden response
    double rt1 = 0;        // mean latency of the first (or only) expected press
    double rt1Variance = 0;
    double rt2 = 0; // mean latency of the second expected press
    double rt2Variance = 0;
};

} // namespace vokarin
