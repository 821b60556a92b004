// Scoring of a run: the subject's responses in the event log judged against
// the protocol's response rules, one score record per scored rule.
//
// A target of a rule is a stimulus record whose entry position + 1 is the
// rule's stimulus number and whose trial label is in the rule's label list.
// The responses that count for a target are the response records after it up
// to the end of its trial; the per-trial table (trial_table.h) looks at the
// same responses, through the same scan.
#pragma once

#include "protocol/event_log.h"
#include "protocol/protocol.h"
#include "protocol/score_record.h"

#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

namespace vokarin {

// How a rule's two response types combine.
enum class RuleCase {
    Unscored,   // no labels, both types None, both keys none, or a type outside 0..2
    OnePress,   // exactly one key must be pressed (the Press one)
    TwoPresses, // both keys must be pressed
    NoPress,    // the Skip key(s) must not be pressed
};

// A rule prepared for scanning: its case, its keys as input codes, and its
// labels as a set.
class ScoredRule {
  public:
    explicit ScoredRule(const ResponseRule& rule);

    RuleCase ruleCase() const { return case_; }
    const ResponseRule& rule() const { return rule_; }
    int32_t firstCode() const { return firstCode_; }
    int32_t secondCode() const { return secondCode_; }
    bool isTarget(const EventRecord& record) const;

  private:
    const ResponseRule& rule_;
    RuleCase case_;
    int32_t firstCode_;
    int32_t secondCode_;
    std::bitset<65536> labels_; // by the label's 16 bits
};

// The responses after one target, up to the end of its trial.
struct ResponseTally {
    int32_t firstCount = 0;   // responses with the first key's code (c1)
    int32_t firstLatency = 0; // latency of the last of them (r1)
    int32_t secondCount = 0;  // the same for the second key (c2, r2)
    int32_t secondLatency = 0;
    int32_t all = 0; // every response (o)
    // Some key or button other than the rule's two was used.
    bool otherResponse() const { return int64_t{all} > int64_t{firstCount} + int64_t{secondCount}; }
};

// Latency of a response to a stimulus: the difference of their run-clock
// times, on the 32-bit clock.
inline int32_t latencyBetween(int32_t stimulusTime, int32_t responseTime) {
    return static_cast<int32_t>(static_cast<uint32_t>(responseTime) -
                                static_cast<uint32_t>(stimulusTime));
}

// Calls `onTarget(stimulusRecord, tally)` for each target of `rule` among the
// `count` records given by `at(0)` .. `at(count - 1)` (one trial, in log
// order), with the tally of the responses after that target. One backward pass;
// targets come last first.
template <typename At, typename OnTarget>
void scanTargets(const ScoredRule& rule, size_t count, At at, OnTarget onTarget) {
    int32_t firstCount = 0, secondCount = 0, all = 0;
    int32_t firstTime = 0, secondTime = 0; // times of the last such responses
    for (size_t k = count; k-- > 0;) {
        const EventRecord& record = at(k);
        if (record.kind == static_cast<int16_t>(EventKind::Response)) {
            ++all;
            if (record.code == rule.firstCode() && firstCount++ == 0)
                firstTime = record.time;
            if (record.code == rule.secondCode() && secondCount++ == 0)
                secondTime = record.time;
        } else if (record.kind == static_cast<int16_t>(EventKind::Stimulus) &&
                   rule.isTarget(record)) {
            ResponseTally tally;
            tally.firstCount = firstCount;
            tally.secondCount = secondCount;
            tally.all = all;
            if (firstCount > 0)
                tally.firstLatency = latencyBetween(record.time, firstTime);
            if (secondCount > 0)
                tally.secondLatency = latencyBetween(record.time, secondTime);
            onTarget(record, tally);
        }
    }
}

// Scores `log` against `rules` into `records` (room for at most 16 is used).
// Rules that are not scored get no record; the records are in rule order.
// Returns the number of records written (0 when there are no rules or no
// events). With one correct occurrence a variance is 0.
int ScoreRun(std::span<const EventRecord> log, std::span<const ResponseRule> rules,
             std::span<ScoreRecord> records);

// The score records of a whole run of `protocol` without a response: every
// trial command of the test sequence performed, so each record's targets
// are the targets a whole run has. A kept run with fewer was stopped.
std::vector<ScoreRecord> wholeRunScores(const Protocol& protocol);

} // namespace vokarin
