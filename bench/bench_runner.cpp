// The runner on the real clock and the devices SDL is configured for (run it
// with SDL_VIDEODRIVER=dummy or under Xvfb): one 300-trial run of the timing
// self-test, and 20 heavy trials (eight entries, two 1 s sounds) for the
// time a trial takes to prepare. Figures are reported as counters.
#include "app/run_flow_timing.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

namespace {

// Resident set size in kB.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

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
}

void BM_Run300Trials(benchmark::State& state) {
    for (auto _ : state) {
        vokarin::runTimingSelfTest(10); // warm up: fonts, SDL, the link
        const long before = residentKb();
        const vokarin::TimingReport r = vokarin::runTimingSelfTest(300);
        state.counters["rss_growth_kb"] = static_cast<double>(residentKb() - before);
        report(state, r);
    }
}
BENCHMARK(BM_Run300Trials)->Iterations(1)->Unit(benchmark::kSecond);

void BM_HeavyTrials(benchmark::State& state) {
    for (auto _ : state)
        report(state, vokarin::runTimingSelfTest(20, true));
}
BENCHMARK(BM_HeavyTrials)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
