/*
 * Checks how ScoreRun judges a logged run against response rules. A rule picks its targets among
 * the stimulus records by label and position; the responses logged later in the same trial then
 * make each target correct, an omission or an error. Counts, mean reaction times and variances go
 * into one record per usable rule, in rule order. The tests build logs with LogBuilder or as raw
 * records, so the order of calls is the order of the log, which matters as much as the times.
 */
#include "runner/score_run.h"
#include "runner/scoring_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

using namespace vokarin;
using namespace vokarin::test;
using T = ResponseType;

namespace {

// Gives ScoreRun a full-sized buffer and returns just the records it reports as filled, so a test
// can check their number with size().
std::vector<ScoreRecord> score(const std::vector<EventRecord>& log,
                               const std::vector<ResponseRule>& rules) {
    std::array<ScoreRecord, kMaxScoreRecords> records;
    int n = ScoreRun(log, rules, records);
    return {records.begin(), records.begin() + n};
}

// The outcomes exclude one another: a target adds to exactly one of the three counters.
enum class Class { Correct, Omission, Error };

} // namespace

// One target at run time 1000 in trial 0 (label 1, entry 0), the responses
// after it, then the next trial's stimulus.
TEST(ScoreRun, EachRuleCaseJudgesTheResponsesAfterOneTarget) {
    // A wrong or repeated press is an error; a missing one, or one outside the window, is an
    // omission. The window includes both ends, as 350..350 shows. With two expected keys their
    // order does not matter: rt1 belongs to the first key named, even if pressed later. With a
    // single expected key its time goes to rt1, also when it is the rule's second key. Cases that
    // leave out rt1 and rt2 expect 0, since missing initializers are zero.
    struct Case {
        const char* what;
        ResponseRule rule;
        std::vector<std::pair<int16_t, int32_t>> responses; // code, latency
        Class expected;
        double rt1;
        double rt2;
    } cases[] = {
        // Press/None on Space, 100..1000 ms.
        {"one press in time",
         makeRule("A", T::Press, kVkSpace, T::None, 0),
         {{kSpace, 350}},
         Class::Correct,
         350,
         0},
        {"too early",
         makeRule("A", T::Press, kVkSpace, T::None, 0),
         {{kSpace, 60}},
         Class::Omission},
        {"at the window's ends",
         makeRule("A", T::Press, kVkSpace, T::None, 0, 350, 350),
         {{kSpace, 350}},
         Class::Correct,
         350,
         0},
        {"too late",
         makeRule("A", T::Press, kVkSpace, T::None, 0),
         {{kSpace, 1001}},
         Class::Omission},
        {"two presses",
         makeRule("A", T::Press, kVkSpace, T::None, 0),
         {{kSpace, 300}, {kSpace, 500}},
         Class::Error},
        {"then another key",
         makeRule("A", T::Press, kVkSpace, T::None, 0),
         {{kSpace, 300}, {kLeft, 500}},
         Class::Error},
        {"nothing", makeRule("A", T::Press, kVkSpace, T::None, 0), {}, Class::Omission},
        {"a mouse button",
         makeRule("A", T::Press, kMouseLeft, T::None, 0),
         {{kMouseLeftCode, 300}},
         Class::Correct,
         300,
         0},
        {"Press/None: the second key named is forbidden",
         makeRule("A", T::Press, kVkSpace, T::None, kVkLeft),
         {{kSpace, 300}, {kLeft, 400}},
         Class::Error},
        // Skip/None.
        {"skip: nothing", makeRule("B", T::Skip, kVkSpace, T::None, 0), {}, Class::Correct},
        {"skip: the key",
         makeRule("B", T::Skip, kVkSpace, T::None, 0),
         {{kSpace, 300}},
         Class::Error},
        {"skip: another key",
         makeRule("B", T::Skip, kVkSpace, T::None, 0),
         {{kLeft, 300}},
         Class::Error},
        // Press/Press on Left and Right, 100..1500 ms.
        {"both in time",
         makeRule("C", T::Press, kVkLeft, T::Press, kVkRight, 100, 1500),
         {{kLeft, 400}, {kRight, 700}},
         Class::Correct,
         400,
         700},
        {"both, second key first",
         makeRule("C", T::Press, kVkLeft, T::Press, kVkRight, 100, 1500),
         {{kRight, 300}, {kLeft, 600}},
         Class::Correct,
         600,
         300},
        {"only left",
         makeRule("C", T::Press, kVkLeft, T::Press, kVkRight, 100, 1500),
         {{kLeft, 400}},
         Class::Omission},
        {"left twice",
         makeRule("C", T::Press, kVkLeft, T::Press, kVkRight, 100, 1500),
         {{kLeft, 400}, {kLeft, 500}, {kRight, 700}},
         Class::Error},
        {"one too early",
         makeRule("C", T::Press, kVkLeft, T::Press, kVkRight, 100, 1500),
         {{kLeft, 50}, {kRight, 700}},
         Class::Omission},
        {"one key named twice: one press is both",
         makeRule("C", T::Press, kVkSpace, T::Press, kVkSpace),
         {{kSpace, 400}},
         Class::Correct,
         400,
         400},
        // One press of the second key.
        {"None/Press: first key neither counts nor errs",
         makeRule("D", T::None, kVkLeft, T::Press, kVkSpace),
         {{kLeft, 200}, {kSpace, 400}},
         Class::Correct,
         400,
         0},
        {"Skip/Press: expected key only",
         makeRule("D", T::Skip, kVkLeft, T::Press, kVkSpace),
         {{kSpace, 400}},
         Class::Correct,
         400,
         0},
        {"Skip/Press: the skip key too",
         makeRule("D", T::Skip, kVkLeft, T::Press, kVkSpace),
         {{kLeft, 200}, {kSpace, 400}},
         Class::Error},
        {"Press/Skip: the skip key too",
         makeRule("D", T::Press, kVkSpace, T::Skip, kVkLeft),
         {{kSpace, 400}, {kLeft, 600}},
         Class::Error},
        {"Press/Skip: expected key only",
         makeRule("D", T::Press, kVkSpace, T::Skip, kVkLeft),
         {{kSpace, 400}},
         Class::Correct,
         400,
         0},
        // No press.
        {"None/Skip: the skip key",
         makeRule("E", T::None, kVkSpace, T::Skip, kVkLeft),
         {{kLeft, 300}},
         Class::Error},
        {"None/Skip: the None key",
         makeRule("E", T::None, kVkSpace, T::Skip, kVkLeft),
         {{kSpace, 300}},
         Class::Correct},
        {"Skip/Skip: nothing",
         makeRule("E", T::Skip, kVkSpace, T::Skip, kVkLeft),
         {},
         Class::Correct},
        {"Skip/Skip: the second key",
         makeRule("E", T::Skip, kVkSpace, T::Skip, kVkLeft),
         {{kLeft, 300}},
         Class::Error},
    };
    for (const Case& c : cases) {
        LogBuilder log;
        // Arguments are time, label, entry and trial counter; makeRule's defaults aim at this
        // label and entry.
        log.stimulus(1000, 1, 0, 0);
        for (auto [code, latency] : c.responses)
            log.response(1000 + latency, code, 0);
        // Presses between trials carry the next trial's counter: never counted.
        log.response(1900, kSpace, 1).response(1950, kLeft, 1);

        std::vector<ScoreRecord> records = score(log.records, {c.rule});
        ASSERT_EQ(records.size(), 1u) << c.what;
        const ScoreRecord& r = records[0];
        EXPECT_EQ(r.name, c.rule.name);
        EXPECT_EQ(r.targets, 1) << c.what;
        // The comparison yields 0 or 1, so these three checks together demand that the single
        // target is counted once and in no other class.
        EXPECT_EQ(r.correct, c.expected == Class::Correct) << c.what;
        EXPECT_EQ(r.omissions, c.expected == Class::Omission) << c.what;
        EXPECT_EQ(r.errors, c.expected == Class::Error) << c.what;
        // With at most one correct occurrence the mean is that latency itself, or 0 when there is
        // none.
        EXPECT_DOUBLE_EQ(r.rt1, c.rt1) << c.what;
        EXPECT_DOUBLE_EQ(r.rt2, c.rt2) << c.what;
        EXPECT_DOUBLE_EQ(r.rt1Variance, 0) << c.what << ": at most one correct occurrence";
        EXPECT_DOUBLE_EQ(r.rt2Variance, 0) << c.what;
    }
}

TEST(ScoreRun, RulesWithoutLabelsTypesOrKeysGetNoRecord) {
    ResponseRule noLabels = makeRule("noLabels", T::Press, kVkSpace, T::None, 0);
    // The rest of this rule is valid, so the missing labels alone must exclude it; badType is
    // built the same way.
    noLabels.labelCount = 0;
    ResponseRule badType = makeRule("badType", T::Press, kVkSpace, T::None, 0);
    badType.secondResponse = static_cast<ResponseType>(7);
    // A rule needs at least one response type other than None, and at least one key found in the
    // table. "second key only" passes: its first key is 0, but Left is known.
    std::vector<ResponseRule> rules = {
        makeRule("first", T::Press, kVkSpace, T::None, 0),
        noLabels,
        makeRule("noTypes", T::None, kVkSpace, T::None, kVkLeft),
        makeRule("noKeys", T::Press, 0x41, T::Press, 0), // 'A' is not a key of the table
        badType,
        makeRule("second key only", T::Press, 0, T::None, kVkLeft),
        makeRule("a name longer than fifteen", T::Skip, kVkSpace, T::None, 0),
    };
    LogBuilder log;
    log.stimulus(1000, 1, 0, 0).response(1300, kSpace, 0);
    std::vector<ScoreRecord> records = score(log.records, rules);
    // Skipped rules leave no gaps, so a record's index is not its rule's index: the sixth rule
    // lands in record 1.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].name, "first");
    EXPECT_EQ(records[1].name, "second key only");
    EXPECT_EQ(records[1].errors, 1) << "Space is neither of its keys";
    // Names are cut to fifteen characters, not rejected.
    EXPECT_EQ(records[2].name, "a name longer t");
}

TEST(ScoreRun, SixteenRecordsAtMostAndNothingWithoutRulesOrEvents) {
    std::vector<ResponseRule> rules;
    // One rule more than there are records, to show that the surplus rule is dropped without
    // disturbing the first sixteen.
    for (int i = 0; i < 17; ++i)
        rules.push_back(makeRule("R" + std::to_string(i), T::Press, kVkSpace, T::None, 0));
    LogBuilder log;
    log.stimulus(1000, 1, 0, 0);
    std::vector<ScoreRecord> records = score(log.records, rules);
    ASSERT_EQ(records.size(), 16u);
    EXPECT_EQ(records.back().name, "R15");

    std::array<ScoreRecord, 16> stale;
    // A leftover value, so that the next checks can tell clearing from merely returning 0.
    stale[0].targets = 5;
    EXPECT_EQ(ScoreRun({}, rules, stale), 0);
    EXPECT_EQ(stale[0].targets, 0) << "records are cleared";
    EXPECT_EQ(ScoreRun(log.records, {}, stale), 0);
    // The span's size limits the output as well: three records for seventeen rules.
    EXPECT_EQ(ScoreRun(log.records, rules, std::span<ScoreRecord>(stale).first(3)), 3);
}

TEST(ScoreRun, TargetsAreTheRulesPositionAndLabels) {
    LogBuilder log;
    log.stimulus(100, 1, 0, 0).stimulus(200, 1, 1, 0);
    log.stimulus(1100, 2, 0, 1).stimulus(1200, 2, 1, 1);
    log.stimulus(2100, 3, 0, 2).stimulus(2200, 3, 1, 2);
    // Positions count from 1 and logged entries from 0, so position 2 means entry 1. The first
    // rule matches trials 0 and 2 and skips label 2 between them. No responses are logged, so
    // these Skip targets are correct.
    std::vector<ResponseRule> rules = {
        makeRule("second of 1,3", T::Skip, kVkSpace, T::None, 0, 100, 1000, {1, 3}, 2),
        makeRule("first of 2", T::Skip, kVkSpace, T::None, 0, 100, 1000, {2}, 1),
        makeRule("none", T::Press, kVkSpace, T::None, 0, 100, 1000, {9}, 1),
        makeRule("no such entry", T::Skip, kVkSpace, T::None, 0, 100, 1000, {1, 2, 3}, 3),
    };
    std::vector<ScoreRecord> records = score(log.records, rules);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].targets, 2);
    EXPECT_EQ(records[0].correct, 2);
    EXPECT_EQ(records[1].targets, 1);
    // A rule without targets still gets a record, and its mean and variance are 0 rather than the
    // result of a division by zero.
    EXPECT_EQ(records[2].targets, 0);
    EXPECT_EQ(records[2].rt1, 0);
    EXPECT_EQ(records[2].rt1Variance, 0);
    EXPECT_EQ(records[3].targets, 0);
}

TEST(ScoreRun, OnlyResponsesAfterTheTargetWithinItsTrialCount) {
    // Rule on entry 1 (1-based 2). Trial 0: a press before the target, then the
    // target, a later stimulus of the same trial and a press after it. Trial 1:
    // the target, and a press only after the trial ended (counter 2).
    LogBuilder log;
    // If the press at 1050 counted, the target would have two presses and be an error. The
    // stimulus at 1300 does not end the wait, so the press at 1500 gives 1500 - 1100 = 400.
    log.stimulus(1000, 1, 0, 0)
        .response(1050, kSpace, 0)
        .stimulus(1100, 1, 1, 0)
        .stimulus(1300, 1, 2, 0)
        .response(1500, kSpace, 0);
    // The latency of 3900 - 3100 = 800 would fit the window; the trial counter alone rules the
    // press out.
    log.stimulus(3000, 1, 0, 1).stimulus(3100, 1, 1, 1).response(3900, kSpace, 2);
    // Entry 0 is not at the rule's position, so this trial adds no target.
    log.stimulus(5000, 1, 0, 2);
    ResponseRule rule = makeRule("A", T::Press, kVkSpace, T::None, 0, 100, 1000, {1}, 2);
    std::vector<ScoreRecord> records = score(log.records, {rule});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].targets, 2);
    EXPECT_EQ(records[0].correct, 1);
    EXPECT_EQ(records[0].omissions, 1);
    EXPECT_EQ(records[0].errors, 0);
    EXPECT_DOUBLE_EQ(records[0].rt1, 400);
}

TEST(ScoreRun, MeansAndSampleVariances) {
    // Variances divide by n - 1. For 300 and 500 the mean is 400 and the variance (10000 + 10000)
    // / 1 = 20000; for 400, 500 and 900 it is (40000 + 10000 + 90000) / 2 = 70000. A single
    // occurrence gives 0 instead of dividing by zero.
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> latencies; // first, second key
        double rt1, rt1Variance, rt2, rt2Variance;
    } cases[] = {
        {{{300, 700}, {500, 700}}, 400, 20000, 700, 0},
        {{{300, 600}}, 300, 0, 600, 0},
        {{{200, 400}, {400, 500}, {600, 900}}, 400, 40000, 600, 70000},
    };
    for (const Case& c : cases) {
        LogBuilder log;
        int16_t trial = 0;
        for (auto [first, second] : c.latencies) {
            // Trials lie 10000 ms apart, twice the rule's longest latency, so a press cannot fit
            // the window of a neighbouring trial's target.
            int32_t t = 10000 * (trial + 1);
            log.stimulus(t, 1, 0, trial).response(t + first, kLeft, trial);
            log.response(t + second, kRight, trial);
            ++trial;
        }
        std::vector<ScoreRecord> records =
            score(log.records, {makeRule("C", T::Press, kVkLeft, T::Press, kVkRight, 1, 5000)});
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].correct, static_cast<int32_t>(c.latencies.size()));
        EXPECT_DOUBLE_EQ(records[0].rt1, c.rt1);
        EXPECT_DOUBLE_EQ(records[0].rt1Variance, c.rt1Variance);
        EXPECT_DOUBLE_EQ(records[0].rt2, c.rt2);
        EXPECT_DOUBLE_EQ(records[0].rt2Variance, c.rt2Variance);
    }
}

TEST(ScoreRun, EqualLatenciesGiveNoNegativeVariance) {
    LogBuilder log;
    for (int16_t trial = 0; trial < 3; ++trial) {
        int32_t t = 1000000 + 10000 * trial;
        log.stimulus(t, 1, 0, trial).response(t + 333, kSpace, trial);
    }
    std::vector<ScoreRecord> records =
        score(log.records, {makeRule("A", T::Press, kVkSpace, T::None, 0)});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_DOUBLE_EQ(records[0].rt1, 333);
    // Rounding can push a variance worked out from sums slightly below zero, and its square root
    // would then be NaN. A tiny positive remainder is accepted, hence no test for exactly 0.
    EXPECT_GE(records[0].rt1Variance, 0);
}

TEST(ScoreRun, HostileLogsGiveWhatTheRulesDefine) {
    ResponseRule press = makeRule("A", T::Press, kVkSpace, T::None, 0);
    // Raw records hold kind (0 stimulus, 1 response), time, label or key code, entry and trial
    // counter. A trial is an unbroken stretch of one counter value, so after 3, 4 the second 3 is
    // a new trial and its press misses the target. Across the wrap the latency is 100 + 1 + 199 =
    // 300, inside the window. INT32_MIN to INT32_MAX is 4294967295, or -1 when wrapped to 32 bits;
    // both lie outside.
    struct Case {
        const char* what;
        std::vector<EventRecord> log;
        int targets, correct, omissions, errors;
    } cases[] = {
        {"a response stamped before its target: negative latency",
         {{0, 1000, 1, 0, 0}, {1, 900, kSpace, 0, 0}},
         1,
         0,
         1,
         0},
        {"records of unknown kinds are neither stimuli nor responses",
         {{0, 1000, 1, 0, 0}, {2, 1100, kLeft, 0, 0}, {-1, 1200, 1, 0, 0}, {1, 1300, kSpace, 0, 0}},
         1,
         1,
         0,
         0},
        {"a counter that goes back starts another trial",
         {{0, 1000, 1, 0, 3}, {1, 1100, kLeft, 0, 4}, {1, 1300, kSpace, 0, 3}},
         1,
         0,
         1,
         0},
        {"counters that jump",
         {{0, 1000, 1, 0, 0}, {0, 2000, 1, 0, 30000}, {1, 2400, kSpace, 0, 30000}},
         2,
         1,
         1,
         0},
        {"negative counters", {{0, 1000, 1, 0, -5}, {1, 1400, kSpace, 0, -5}}, 1, 1, 0, 0},
        {"latency across the clock's wrap",
         {{0, INT32_MAX - 100, 1, 0, 0}, {1, INT32_MIN + 199, kSpace, 0, 0}},
         1,
         1,
         0,
         0},
        {"times far apart", {{0, INT32_MIN, 1, 0, 0}, {1, INT32_MAX, kSpace, 0, 0}}, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // All cases share one rule, Space within 100 to 1000 ms, so the differences come from the
        // logs alone.
        std::vector<ScoreRecord> records = score(c.log, {press});
        ASSERT_EQ(records.size(), 1u) << c.what;
        EXPECT_EQ(records[0].targets, c.targets) << c.what;
        EXPECT_EQ(records[0].correct, c.correct) << c.what;
        EXPECT_EQ(records[0].omissions, c.omissions) << c.what;
        EXPECT_EQ(records[0].errors, c.errors) << c.what;
    }
}

TEST(ScoreRun, HugeTrialsAreScannedOnce) {
    // 100 000 targets in one trial, each followed by the rest of the trial:
    // a rescanning scorer would take minutes.
    LogBuilder log;
    // Target and press share the time i, so only their order in the log tells which presses follow
    // a target. Checking each target against the rest of the trial would take about 5 000 000 000
    // steps (100000 * 100001 / 2).
    for (int i = 0; i < 100000; ++i)
        log.stimulus(i, 1, 0, 0).response(i, kSpace, 0);
    std::vector<ScoreRecord> records =
        score(log.records, {makeRule("A", T::Press, kVkSpace, T::None, 0, 0, 0)});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].targets, 100000);
    EXPECT_EQ(records[0].correct, 1) << "only the last target has a single press";
    EXPECT_EQ(records[0].errors, 99999);
}
