// The per-trial table: one row per trial counter value 0, 1, 2, ..., built
// from the run's event log by the scoring rules' own scan (score_run.h).
//
// Row layout (68 unsigned 16-bit values, 136 bytes; slot = rule index):
//   0-1    reserved, 0
//   2      trial label of the last target found in the trial (0 if none)
//   3      1, or 0 when after some target a response with a code other than
//          that rule's two keys was made
//   4-19   per rule: latency of the last first-key response after the target
//   20-35  per rule: number of first-key responses after the target
//   36-51  per rule: latency of the last second-key response after the target
//   52-67  per rule: number of second-key responses after the target
// Latencies and counts are truncated to 16 bits. A row has room for 16 rules:
// rules after the 16th take no part in the table.
#pragma once

#include "protocol/event_log.h"
#include "protocol/protocol.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vokarin {

constexpr int kTableRules = 16;
constexpr int kTrialRowValues = 68;

struct TrialRow {
    enum : int {
        kLabel = 2,
        kValid = 3,
        kFirstLatency = 4,
        kFirstCount = 20,
        kSecondLatency = 36,
        kSecondCount = 52,
    };
    std::array<uint16_t, kTrialRowValues> values{};
};
static_assert(sizeof(TrialRow) == 136, "a row is 136 bytes");

// The rows for trial counters 0, 1, ... up to the first counter that no record
// carries (and never more rows than records). The records of a trial are all
// records with its counter, in log order. No rows without rules, without
// records, or when no rule is scored.
std::vector<TrialRow> TabulateTrials(std::span<const EventRecord> log,
                                     std::span<const ResponseRule> rules);

} // namespace vokarin
