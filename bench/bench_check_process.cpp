// `vokarin-tool check` of a protocol beside `wc -w` of the same file, both as
// processes started and waited for, interleaved: 1 000 to 1 000 000 sequence
// lines. Counters: the medians (check_ms, wc_ms) and check_ms / wc_ms
// (ratio_wc). The protocol's pictures start 1 ms into their trials, which a
// run on a display cannot draw in time (check exits 3 with its findings), so
// the check plans it as a run without a display, which it passes.
#include "process_race.h"
#include "protocol_text.h"
#include "scratch_folder.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace vokarin::bench;

// The protocol of `commands` sequence lines, written once.
std::string protocolFile(int commands) {
    const std::string path = scratchFolder() + "/SEQ" + std::to_string(commands) + ".PRO";
    if (!std::filesystem::exists(path))
        std::ofstream(path, std::ios::binary) << sequenceProtocolText(commands);
    return path;
}

void BM_CheckBesideWordCount(benchmark::State& state) {
    const std::string file = protocolFile(static_cast<int>(state.range(0)));
    std::vector<Contender> contenders = {
        {"check_ms", {VOKARIN_TOOL, "check", file, "--no-display"}},
        {"wc_ms", {"wc", "-w", file}},
    };
    race(state, contenders, 60);
    state.counters["lines"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CheckBesideWordCount)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(21)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
