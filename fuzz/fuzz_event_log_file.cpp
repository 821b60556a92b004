// The event log file reader on arbitrary text, then scoring and tabulating
// whatever it read against rules of every case. Every target must end up in
// exactly one of correct, omissions and errors.
#include "runner/event_log_file.h"
#include "runner/score_run.h"
#include "runner/trial_table.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

using namespace vokarin;

namespace {

// Builds one rule for each of the nine pairs of Press, Skip and None. The other fields vary with
// the index, so the rules also differ in stimulus number and in whether the two keys are the same.
std::vector<ResponseRule> rulesOfEveryCase() {
    using T = ResponseType;
    const std::pair<T, T> types[] = {{T::Press, T::None}, {T::Skip, T::None},  {T::Press, T::Press},
                                     {T::None, T::Press}, {T::Skip, T::Press}, {T::Press, T::Skip},
                                     {T::None, T::Skip},  {T::Skip, T::Skip},  {T::None, T::None}};
    std::vector<ResponseRule> rules;
    int i = 0;
    for (auto [first, second] : types) {
        ResponseRule r;
        r.name = "R" + std::to_string(i);
        // Cycles through the stimulus numbers 1, 2, 3, three rules each.
        r.stimulusNumber = 1 + i % 3;
        r.firstKey = 0x20;                 // VK_SPACE
        r.secondKey = i % 2 ? 0x25 : 0x20; // VK_LEFT, or Space again
        r.firstResponse = first;
        r.secondResponse = second;
        r.minLatency = 1;
        r.maxLatency = 1000;
        r.labelCount = 3;
        r.labels = {0, 1, static_cast<int16_t>(-1)};
        rules.push_back(r);
        ++i;
    }
    return rules;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once and kept, as the rules do not depend on the input.
    static const std::vector<ResponseRule> rules = rulesOfEveryCase();
    std::vector<EventRecord> records;
    EventLogFileError error;
    // The error is not looked at: text that fails part way still has whatever records were read
    // scored below.
    parseEventLogText(std::string_view(reinterpret_cast<const char*>(data), size), records, error);

    std::array<ScoreRecord, kMaxScoreRecords> scores;
    int count = ScoreRun(records, rules, scores);
    // Only the first count entries are checked; ScoreRun reports how many it filled.
    for (int k = 0; k < count; ++k) {
        const ScoreRecord& s = scores[static_cast<size_t>(k)];
        // With 5 targets, 3 correct and 1 omission, errors must be 1; a target counted twice or
        // not at all breaks the sum. A variance cannot be negative.
        if (s.targets != s.correct + s.omissions + s.errors || s.rt1Variance < 0 ||
            s.rt2Variance < 0)
            std::abort();
    }
    std::vector<TrialRow> rows = TabulateTrials(records, rules);
    // A table may have fewer rows than there are records, but never more.
    if (rows.size() > records.size())
        std::abort();
    return 0;
}
