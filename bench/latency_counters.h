// Latency figures of a benchmark as its counters: p50_us, p99_us and max_us
// of the measured times (µs; sorts them).
#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace vokarin::bench {

inline void reportLatencies(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["max_us"] = micros.back();
}

} // namespace vokarin::bench
