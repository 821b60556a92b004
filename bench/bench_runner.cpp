// The runner on the real clock and the devices SDL is configured for (run it
// with SDL_VIDEODRIVER=dummy or under Xvfb): one 300-trial run of the timing
// self-test, 20 heavy trials (eight entries, two 1 s sounds) for the time a
// trial takes to prepare, with its stimuli preloaded and loaded per trial, and a test of 255
// different 1920 x 1080 pictures, all loaded before the run, for the memory it takes. Figures are
// reported as counters; memory in kB as read by the self-test (see run_flow_timing.h).
#include "session/run_flow_timing.h"

#include <benchmark/benchmark.h>

namespace {

using vokarin::TimingSelfTest;
using vokarin::TimingTrials;

void report(benchmark::State& state, const vokarin::TimingReport& r) {
    if (r.result != vokarin::RunResult::Completed) {
        state.SkipWithError(r.failure.c_str());
        return;
    }
    state.counters["events"] = static_cast<double>(r.events);
    state.counters["lateness_p50_us"] = static_cast<double>(r.latenessUs.p50);
    state.counters["lateness_p99_us"] = static_cast<double>(r.latenessUs.p99);
    state.counters["lateness_max_us"] = static_cast<double>(r.latenessUs.max);
    state.counters["polls_per_ms"] = r.pollsPerMs;
    state.counters["flip_p99_us"] = static_cast<double>(r.flipUs.p99);
    state.counters["code_p99_us"] = static_cast<double>(r.codeUs.p99);
    state.counters["prepare_mean_us"] = static_cast<double>(r.meanPreparingUs);
    state.counters["prepare_max_us"] = static_cast<double>(r.maxPreparingUs);
    state.counters["rss_before_kb"] = static_cast<double>(r.residentBeforeKb);
    state.counters["rss_peak_kb"] = static_cast<double>(r.residentPeakKb);
    state.counters["rss_run_peak_kb"] = static_cast<double>(r.residentPeakKb - r.residentBeforeKb);
}

void BM_Run300Trials(benchmark::State& state) {
    for (auto _ : state) {
        vokarin::runTimingSelfTest({.trials = 10}); // warm up: fonts, SDL, the link
        const vokarin::TimingReport r = vokarin::runTimingSelfTest({.trials = 300});
        report(state, r);
        // What the loop keeps from trial 50 to trial 300.
        state.counters["rss_growth_kb"] = static_cast<double>(r.residentGrowthKb);
        state.counters["heap_growth_bytes"] = static_cast<double>(r.heapGrowthBytes);
    }
}
BENCHMARK(BM_Run300Trials)->Iterations(1)->Unit(benchmark::kSecond);

void BM_HeavyTrials(benchmark::State& state) {
    for (auto _ : state)
        report(state, vokarin::runTimingSelfTest({.trials = 20, .kind = TimingTrials::Heavy}));
}
BENCHMARK(BM_HeavyTrials)->Iterations(1)->Unit(benchmark::kSecond);

// The same trials with their pictures and sounds loaded while each is
// prepared (a test of 256 stimuli or more).
void BM_HeavyTrialsLoadedPerTrial(benchmark::State& state) {
    for (auto _ : state)
        report(state, vokarin::runTimingSelfTest(
                          {.trials = 20, .kind = TimingTrials::Heavy, .loadPerTrial = true}));
}
BENCHMARK(BM_HeavyTrialsLoadedPerTrial)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Preload255Pictures(benchmark::State& state) {
    for (auto _ : state)
        report(state, vokarin::runTimingSelfTest({.trials = 20,
                                                  .kind = TimingTrials::Pictures,
                                                  .pictures = TimingSelfTest::kMaxPictures}));
}
BENCHMARK(BM_Preload255Pictures)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
