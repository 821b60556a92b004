// Scoring and tabulating a long run, and building the events of a full trial.
// Targets: ScoreRun of 200 000 records against 16 rules < 50 ms, TabulateTrials
// of the same < 100 ms, PrepareTrialStim + PrepareTrialCommands of an 8-entry
// trial < 5 us.
#include "runner/score_run.h"
#include "runner/trial_schedule.h"
#include "runner/trial_table.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

using namespace vokarin;

namespace {

constexpr int kEntries = 8;
// The log and the rules number keys differently: left is 0xCB here but 0x25 in sixteenRules.
constexpr int16_t kSpace = 0x39, kLeft = 0xCB, kRight = 0xCD;

// 20 000 trials of 8 stimulus records and 2 responses: 200 000 records.
std::vector<EventRecord> longLog() {
    std::vector<EventRecord> log;
    const int16_t codes[] = {kSpace, kLeft, kRight};
    int32_t time = 500;
    // The size is tested only between trials. Each trial adds ten records, so the loop stops at
    // exactly 200000 after trial 19999, which still fits the int16_t counter.
    for (int16_t trial = 0; log.size() < 200000; ++trial) {
        int16_t label = static_cast<int16_t>(1 + trial % 16);
        // Entries lie at +0 to +700 in steps of 100. The responses follow them in the log although
        // the first, at +450, falls between entries 4 and 5, so the records are not in strict time
        // order.
        for (int16_t entry = 0; entry < kEntries; ++entry)
            log.push_back({0, time + 100 * entry, label, entry, trial});
        log.push_back({1, time + 450, codes[trial % 3], 0, trial});
        log.push_back({1, time + 700, codes[(trial + 1) % 3], 0, trial});
        time += 1500;
    }
    return log;
}

// 16 rules of every case, each on several labels.
std::vector<ResponseRule> sixteenRules() {
    using T = ResponseType;
    // Eight of the nine pairings of Press, Skip and None; None with None is left out.
    const std::pair<T, T> types[] = {{T::Press, T::None}, {T::Skip, T::None},  {T::Press, T::Press},
                                     {T::None, T::Press}, {T::Skip, T::Press}, {T::Press, T::Skip},
                                     {T::None, T::Skip},  {T::Skip, T::Skip}};
    std::vector<ResponseRule> rules;
    // Rules i and i + 8 share their response types and stimulus number and differ in name and
    // labels: rule 0 covers labels 1 to 8, rule 8 covers 9 to 16.
    for (int i = 0; i < 16; ++i) {
        ResponseRule r;
        r.name = "R" + std::to_string(i);
        r.stimulusNumber = 1 + i % kEntries;
        r.firstKey = 0x25;  // VK_LEFT
        r.secondKey = 0x27; // VK_RIGHT
        r.firstResponse = types[i % 8].first;
        r.secondResponse = types[i % 8].second;
        r.minLatency = 100;
        r.maxLatency = 1000;
        r.labelCount = 8;
        // Labels wrap from 16 to 1, so rule 12 gets 13 to 16 and then 1 to 4. Each label ends up
        // in eight rules.
        for (int k = 0; k < 8; ++k)
            r.labels[static_cast<size_t>(k)] = static_cast<int16_t>(1 + (i + k) % 16);
        rules.push_back(r);
    }
    return rules;
}

void BM_ScoreRun(benchmark::State& state) {
    std::vector<EventRecord> log = longLog();
    std::vector<ResponseRule> rules = sixteenRules();
    std::array<ScoreRecord, kMaxScoreRecords> records;
    for (auto _ : state)
        benchmark::DoNotOptimize(ScoreRun(log, rules, records));
    // Makes the report show log records per second, which stays comparable if the log length
    // changes.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(log.size()));
}
BENCHMARK(BM_ScoreRun)->Unit(benchmark::kMillisecond);

void BM_TabulateTrials(benchmark::State& state) {
    std::vector<EventRecord> log = longLog();
    std::vector<ResponseRule> rules = sixteenRules();
    for (auto _ : state)
        benchmark::DoNotOptimize(TabulateTrials(log, rules));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(log.size()));
}
BENCHMARK(BM_TabulateTrials)->Unit(benchmark::kMillisecond);

void BM_BuildTrialEvents(benchmark::State& state) {
    Protocol protocol;
    for (StimulusKind kind :
         {StimulusKind::Image, StimulusKind::Text, StimulusKind::Sound, StimulusKind::Impulse})
        protocol.stimuli.push_back({"S", kind});
    Trial trial;
    // A name this long needs heap storage, so the cost of copying it can show in the figure.
    trial.name = "A trial name longer than the short-string buffer";
    trial.duration = 2000;
    trial.slotCount = kEntries;
    // Entry 0 starts at 1000 and entry 7 at 300. The index i % 4 stays within the four stimuli
    // added above.
    for (int i = 0; i < kEntries; ++i) // starts from late to early: the sorts work
        trial.slots[static_cast<size_t>(i)] = {i % 4, 1000 - 100 * i, 50};
    ScheduleSettings settings;
    settings.codeMode = CodeMode::EveryEntry;
    settings.visualCorrection = 20;
    settings.framePeriod = 16;
    // Both outputs live outside the loop, so later passes can reuse the storage they already hold.
    Trial adjusted;
    TrialEventList list;
    for (auto _ : state) {
        // This call must come first: it prepares the adjusted trial that PrepareTrialCommands is
        // then given.
        PrepareTrialStim(protocol, trial, settings, adjusted);
        benchmark::DoNotOptimize(
            PrepareTrialCommands(protocol, trial, adjusted, 3, false, settings, list));
        // Makes the compiler treat the results in memory as used, so it cannot drop the writes.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BuildTrialEvents)->Unit(benchmark::kMicrosecond);

} // namespace
