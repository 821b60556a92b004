/*
 * Scores an event log against the response rules. Each rule is prepared as a ScoredRule; unscored
 * ones are passed over, and for the rest the log is cut into trials, which scanTargets searches
 * for targets. Each target's tally goes through judge, and the latencies of correct targets are
 * summed for the means and variances of the rule's record. wholeRunScores feeds the same path a
 * made-up log of stimuli without responses, to learn how many targets a full run holds.
 */
#include "runner/score_run.h"

#include "protocol/vocabulary.h"

#include <algorithm>
#include <array>

namespace vokarin {
namespace {

// The input code a rule's virtual-key code stands for; 0 for a code that is
// not in the key name table.
int32_t inputCodeOfKey(int32_t virtualKey) {
    int index = keyIndexOfCode(virtualKey);
    return index < 0 ? 0 : kKeyNameTable[static_cast<size_t>(index)].directInputCode;
}

bool isType(ResponseType type) {
    return type == ResponseType::None || type == ResponseType::Press || type == ResponseType::Skip;
}

// The order of the tests decides: Press is looked for before the fall-through, so Press with Skip
// is OnePress, while Skip with None or Skip with Skip ends as NoPress.
RuleCase caseOf(const ResponseRule& rule, int32_t firstCode, int32_t secondCode) {
    ResponseType a = rule.firstResponse, b = rule.secondResponse;
    if (rule.labelCount <= 0 || !isType(a) || !isType(b))
        return RuleCase::Unscored;
    if (a == ResponseType::None && b == ResponseType::None)
        return RuleCase::Unscored;
    if (firstCode == 0 && secondCode == 0)
        return RuleCase::Unscored;
    if (a == ResponseType::Press && b == ResponseType::Press)
        return RuleCase::TwoPresses;
    if (a == ResponseType::Press || b == ResponseType::Press)
        return RuleCase::OnePress;
    return RuleCase::NoPress;
}

enum class Outcome { Correct, Omission, Error };

bool inWindow(const ResponseRule& rule, int32_t latency) {
    return rule.minLatency <= latency && latency <= rule.maxLatency;
}

Outcome judge(const ScoredRule& scored, const ResponseTally& t) {
    const ResponseRule& rule = scored.rule();
    // A foreign key outweighs the rest: the target is an error even if the expected press was made
    // in time.
    if (t.otherResponse())
        return Outcome::Error;
    switch (scored.ruleCase()) {
    case RuleCase::OnePress: {
        bool firstPressed = rule.firstResponse == ResponseType::Press;
        int32_t count = firstPressed ? t.firstCount : t.secondCount;
        int32_t latency = firstPressed ? t.firstLatency : t.secondLatency;
        // The other key is forbidden when it is marked Skip, and also when the
        // first key is the one expected.
        int32_t forbidden = firstPressed                               ? t.secondCount
                            : rule.firstResponse == ResponseType::Skip ? t.firstCount
                                                                       : 0;
        // A missing press is tested before a forbidden one, so with Press and Skip a lone press of
        // the second key is an omission, not an error.
        if (count == 0)
            return Outcome::Omission;
        if (count > 1 || forbidden > 0)
            return Outcome::Error;
        // A single press outside the window counts as missing: with limits 100 and 1000, a latency
        // of 1200 gives an omission. Both limits belong to the window.
        return inWindow(rule, latency) ? Outcome::Correct : Outcome::Omission;
    }
    case RuleCase::TwoPresses:
        // The order of the two presses is not looked at. A missing key wins over a repeated one,
        // so counts 2 and 0 are an omission.
        if (t.firstCount == 0 || t.secondCount == 0)
            return Outcome::Omission;
        if (t.firstCount > 1 || t.secondCount > 1)
            return Outcome::Error;
        return inWindow(rule, t.firstLatency) && inWindow(rule, t.secondLatency)
                   ? Outcome::Correct
                   : Outcome::Omission;
    case RuleCase::NoPress: {
        // A key marked None may be pressed here without harm; latencies play no part.
        bool firstForbidden = rule.firstResponse == ResponseType::Skip && t.firstCount > 0;
        bool secondForbidden = rule.secondResponse == ResponseType::Skip && t.secondCount > 0;
        return firstForbidden || secondForbidden ? Outcome::Error : Outcome::Correct;
    }
    case RuleCase::Unscored:
        break;
    }
    return Outcome::Omission;
}

// Sum and sum of squares of one latency measure over the correct targets.
struct LatencySums {
    double sum = 0;
    double squares = 0;
    void add(int32_t latency) {
        double r = latency;
        sum += r;
        squares += r * r;
    }
    // Mean over `n` correct targets; 0 when there are none.
    double mean(int32_t n) const { return n > 0 ? sum / n : 0; }
    // Sample variance; 0 with fewer than two (no spread can be measured from
    // one latency), and never below 0 (rounding of equal latencies).
    double variance(int32_t n) const {
        if (n < 2)
            return 0;
        // Latencies 400 and 500 give sum 900 and squares 410000, so (410000 - 405000) / 1 = 5000.
        return std::max(0.0, (squares - sum * sum / n) / (n - 1));
    }
};

// A correct target's latencies: RT1 is the first (or only) expected press,
// RT2 the second of two; a no-press rule has none, so its means stay 0.
void addLatencies(const ScoredRule& scored, const ResponseTally& tally, LatencySums& rt1,
                  LatencySums& rt2) {
    switch (scored.ruleCase()) {
    case RuleCase::TwoPresses:
        rt1.add(tally.firstLatency);
        rt2.add(tally.secondLatency);
        break;
    case RuleCase::OnePress:
        rt1.add(scored.rule().firstResponse == ResponseType::Press ? tally.firstLatency
                                                                   : tally.secondLatency);
        break;
    case RuleCase::NoPress:
    case RuleCase::Unscored:
        break;
    }
}

// One rule over the whole log: each maximal run of records with the same trial
// counter is one trial, scanned on its own.
ScoreRecord scoreRule(std::span<const EventRecord> log, const ScoredRule& scored) {
    ScoreRecord record;
    record.name = scored.rule().name.substr(0, kRuleNameMax);
    LatencySums rt1, rt2;
    size_t begin = 0;
    while (begin < log.size()) {
        // A run holds at least its first record, so the outer loop moves on each time. Trial
        // counters 1, 1, 2 give the runs 0..1 and 2..2.
        size_t end = begin + 1;
        while (end < log.size() && log[end].trial == log[begin].trial)
            ++end;
        const EventRecord* trial = log.data() + begin;
        // The scan sees one trial at a time, so a press cannot count for a target of an earlier
        // trial. Within a trial, one press counts for each target before it.
        scanTargets(
            scored, end - begin, [trial](size_t k) -> const EventRecord& { return trial[k]; },
            [&](const EventRecord&, const ResponseTally& tally) {
                ++record.targets;
                switch (judge(scored, tally)) {
                case Outcome::Correct:
                    ++record.correct;
                    // Summed for correct targets alone, so that record.correct is the number of
                    // latencies behind the RT1 mean and variance below.
                    addLatencies(scored, tally, rt1, rt2);
                    break;
                case Outcome::Omission:
                    ++record.omissions;
                    break;
                case Outcome::Error:
                    ++record.errors;
                    break;
                }
            });
        begin = end;
    }
    record.rt1 = rt1.mean(record.correct);
    record.rt1Variance = rt1.variance(record.correct);
    record.rt2 = rt2.mean(record.correct);
    record.rt2Variance = rt2.variance(record.correct);
    return record;
}

} // namespace

ScoredRule::ScoredRule(const ResponseRule& rule)
    : rule_(rule), firstCode_(inputCodeOfKey(rule.firstKey)),
      secondCode_(inputCodeOfKey(rule.secondKey)) {
    // Set in the body because case_ is declared before the two codes and so would be initialised
    // before them.
    case_ = caseOf(rule, firstCode_, secondCode_);
    int count = std::clamp<int32_t>(rule.labelCount, 0, kMaxRuleLabels);
    // The cast maps a negative label to the upper half of the set, -1 to 65535; isTarget casts the
    // same way, so both sides agree.
    for (int i = 0; i < count; ++i)
        labels_.set(static_cast<uint16_t>(rule.labels[static_cast<size_t>(i)]));
}

// Entries count from 0 and stimulus numbers from 1. The record's kind is not tested, so the caller
// must have made sure it is a stimulus.
bool ScoredRule::isTarget(const EventRecord& record) const {
    return int32_t{record.entry} + 1 == rule_.stimulusNumber &&
           labels_.test(static_cast<uint16_t>(record.code));
}

int ScoreRun(std::span<const EventRecord> log, std::span<const ResponseRule> rules,
             std::span<ScoreRecord> records) {
    size_t capacity = std::min<size_t>(records.size(), kMaxScoreRecords);
    // Cleared before the early return, so a caller that gets 0 finds no old scores in the part in
    // use.
    std::fill(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(capacity),
              ScoreRecord{});
    if (rules.empty() || log.empty())
        return 0;
    size_t written = 0;
    for (const ResponseRule& rule : rules) {
        if (written == capacity)
            break;
        ScoredRule scored(rule);
        if (scored.ruleCase() != RuleCase::Unscored)
            records[written++] = scoreRule(log, scored);
    }
    return static_cast<int>(written);
}

std::vector<ScoreRecord> wholeRunScores(const Protocol& protocol) {
    std::vector<EventRecord> log;
    int16_t counter = 0;
    for (const Command& command : protocol.commands) {
        if (command.type != CommandType::Trial || command.reference < 0 ||
            static_cast<size_t>(command.reference) >= protocol.trials.size())
            continue;
        const Trial& trial = protocol.trials[static_cast<size_t>(command.reference)];
        // A new counter per command keeps two trials in a row apart, as scoreRule splits the log
        // by it.
        ++counter;
        for (int32_t entry = 0; entry < trial.slotCount; ++entry)
            log.push_back(EventRecord{static_cast<int16_t>(EventKind::Stimulus), 0,
                                      static_cast<int16_t>(command.label),
                                      static_cast<int16_t>(entry), counter});
    }
    std::array<ScoreRecord, kMaxScoreRecords> records;
    const int scored = ScoreRun(log, protocol.rules, records);
    return {records.begin(), records.begin() + scored};
}

} // namespace vokarin
