// The timing check: planning one trial of eight pictures (what a timeline of
// one trial needs), judging a whole protocol of 50 such trials and a
// sequence of 100 000 lines (what `vokarin-tool check` does), and planning it
// with every trial's plan kept (what a save of the editor does).
#include "runner/timing_plan.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vokarin;

Protocol eightPictureTrials(int trials, int lines) {
    Protocol p;
    p.name = "Bench";
    for (int i = 0; i < kMaxTrialSlots; ++i)
        p.stimuli.push_back(Stimulus{"P" + std::to_string(i), StimulusKind::Image, "p.bmp", 0, {}});
    for (int t = 0; t < trials; ++t) {
        Trial trial;
        trial.name = "T" + std::to_string(t);
        trial.duration = 1000;
        for (int i = 0; i < kMaxTrialSlots; ++i)
            trial.slots[static_cast<size_t>(i)] = {i, 40 + 100 * i, 50};
        trial.slotCount = kMaxTrialSlots;
        p.trials.push_back(trial);
    }
    for (int c = 0; c < lines; ++c)
        p.commands.push_back(Command{CommandType::Trial, c % trials, 1, 500});
    return p;
}

void BM_PlanOneTrialOfEightPictures(benchmark::State& state) {
    const Protocol p = eightPictureTrials(1, 1);
    ScheduleSettings settings;
    settings.codeMode = CodeMode::EveryEntry;
    for (auto _ : state) {
        TrialPlan plan = planTrial(p, 0, 1, settings);
        benchmark::DoNotOptimize(trialFindings(p, plan, settings));
    }
}
BENCHMARK(BM_PlanOneTrialOfEightPictures);

// A protocol of 50 trials and 100 000 lines, judged by `judge`.
template <typename Judge> void BM_ProtocolOf100000Lines(benchmark::State& state, Judge judge) {
    const Protocol p = eightPictureTrials(50, 100000);
    const ScheduleSettings settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(judge(p, settings));
}
BENCHMARK_CAPTURE(BM_ProtocolOf100000Lines, Check, protocolTimingFindings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProtocolOf100000Lines, PlanKeepingTheTrials, planProtocolTiming)
    ->Unit(benchmark::kMillisecond);

} // namespace
