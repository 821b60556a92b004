/*
 * Builds the per-trial table in two stages. TrialIndex first groups the log's record numbers by
 * trial counter, without copying records; then each scored rule scans every group in turn and
 * fills its own columns of that trial's row. Rows are added from counter 0 upwards without gaps,
 * so a row's position is its trial counter.
 */
#include "runner/trial_table.h"

#include "runner/score_run.h"

#include <algorithm>

namespace vokarin {
namespace {

// The log's record indexes grouped by trial counter (0 up to the largest one
// in the log), each group in log order: group a is order[first[a] ..
// first[a + 1]). Negative counters name no trial.
struct TrialIndex {
    size_t trials = 0;
    std::vector<uint32_t> first;
    std::vector<uint32_t> order;

    // A counting sort. Trial counters 0, 2, 0 give trials = 3, first = 0, 2, 2, 3 and order = 0,
    // 2, 1; the empty trial 1 has equal bounds.
    explicit TrialIndex(std::span<const EventRecord> log) {
        for (const EventRecord& r : log)
            if (r.trial >= 0)
                trials = std::max(trials, static_cast<size_t>(r.trial) + 1);
        first.assign(trials + 1, 0);
        // Counts go one place up, so that the running sum turns them into the start of each group.
        for (const EventRecord& r : log)
            if (r.trial >= 0)
                ++first[static_cast<size_t>(r.trial) + 1];
        for (size_t a = 1; a <= trials; ++a)
            first[a] += first[a - 1];
        order.resize(first[trials]);
        // A separate write position per group leaves `first` intact, and walking the log forwards
        // keeps each group in log order.
        std::vector<uint32_t> next(first.begin(), first.end() - 1);
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].trial >= 0)
                order[next[static_cast<size_t>(log[i].trial)]++] = static_cast<uint32_t>(i);
    }
};

} // namespace

std::vector<TrialRow> TabulateTrials(std::span<const EventRecord> log,
                                     std::span<const ResponseRule> rules) {
    std::vector<TrialRow> rows;
    if (rules.empty() || log.empty())
        return rows;
    std::vector<ScoredRule> scored;
    // Maps a scored rule back to its index in `rules`, so leaving out an unscored rule does not
    // move the columns of later ones: scored, unscored, scored gives 0, 2.
    std::vector<int> slotOf;
    size_t tableRules = std::min<size_t>(rules.size(), kTableRules);
    scored.reserve(tableRules);
    for (size_t r = 0; r < tableRules; ++r) {
        ScoredRule rule(rules[r]);
        if (rule.ruleCase() != RuleCase::Unscored) {
            scored.push_back(rule);
            slotOf.push_back(static_cast<int>(r));
        }
    }
    if (scored.empty())
        return rows;

    TrialIndex index(log);
    for (size_t a = 0; a < index.trials; ++a) {
        const uint32_t* records = index.order.data() + index.first[a];
        size_t count = index.first[a + 1] - index.first[a];
        // The first unused counter ends the table: counters 0, 1 and 3 give two rows.
        if (count == 0)
            break;
        TrialRow row;
        row.values[TrialRow::kValid] = 1;
        for (size_t k = 0; k < scored.size(); ++k) {
            size_t slot = static_cast<size_t>(slotOf[k]);
            bool lastTarget = true; // the scan meets the trial's last target first
            int16_t label = 0;
            scanTargets(
                scored[k], count, [&](size_t i) -> const EventRecord& { return log[records[i]]; },
                [&](const EventRecord& target, const ResponseTally& tally) {
                    // This check must stay ahead of the return below, because every target can
                    // clear the flag while latencies and counts come from the last target alone.
                    if (tally.otherResponse())
                        row.values[TrialRow::kValid] = 0;
                    if (!lastTarget)
                        return;
                    lastTarget = false;
                    label = target.code;
                    row.values[TrialRow::kFirstLatency + slot] =
                        static_cast<uint16_t>(tally.firstLatency);
                    row.values[TrialRow::kFirstCount + slot] =
                        static_cast<uint16_t>(tally.firstCount);
                    row.values[TrialRow::kSecondLatency + slot] =
                        static_cast<uint16_t>(tally.secondLatency);
                    row.values[TrialRow::kSecondCount + slot] =
                        static_cast<uint16_t>(tally.secondCount);
                });
            // A rule without a target leaves the label alone; when several rules find one, the
            // highest rule index decides.
            if (!lastTarget)
                row.values[TrialRow::kLabel] = static_cast<uint16_t>(label);
        }
        rows.push_back(row);
        if (a + 1 >= log.size())
            break;
    }
    return rows;
}

} // namespace vokarin
