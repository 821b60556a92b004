// Reading and writing a large protocol: 10 000 stimuli, 10 000 trials and
// 100 000 sequence lines. The read benchmark also reports the process's peak
// resident memory (peak_rss_mb). Set VOKARIN_BENCH_PROTOCOL_OUT to a path to
// keep the generated file, e.g. for `/usr/bin/time -v vokarin-tool check`.
#include "protocol/protocol_reader.h"
#include "protocol/protocol_writer.h"
#include "protocol_text.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kCommands = 100000;

// The generated file, in a folder that lives as long as the program.
const std::string& largeProtocolPath() {
    static const std::string path = [] {
        const char* keep = std::getenv("VOKARIN_BENCH_PROTOCOL_OUT");
        std::string p;
        if (keep != nullptr) {
            p = keep;
        } else {
            char pattern[] = "/tmp/bench_protocol_XXXXXX";
            p = std::string(mkdtemp(pattern)) + "/LARGE.PRO";
            std::atexit([] {
                std::filesystem::remove_all(
                    std::filesystem::path(largeProtocolPath()).parent_path());
            });
        }
        std::string text = vokarin::bench::sequenceProtocolText(kCommands);
        FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return p;
    }();
    return path;
}

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so 51200 becomes 50 MB. It is the highest value since
    // the process started and never falls, so it also covers generating the text and any benchmark
    // that ran earlier.
    return usage.ru_maxrss / 1024.0;
}

void BM_ReadLargeProtocol(benchmark::State& state) {
    // Fetched before the loop so that generating the file is not timed.
    const std::string& path = largeProtocolPath();
    for (auto _ : state) {
        // A new protocol for each pass, so no pass reads into one that is already filled. Its
        // destruction counts towards the time.
        vokarin::Protocol protocol;
        if (!vokarin::readProtocol(protocol, "Large", path, "LARGE"))
            state.SkipWithError(vokarin::protocolErrorMessage(protocol).c_str());
        benchmark::DoNotOptimize(protocol.commands.data());
    }
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_ReadLargeProtocol)->Unit(benchmark::kMillisecond);

void BM_WriteLargeProtocol(benchmark::State& state) {
    // Read once outside the loop; only the writing is measured.
    vokarin::Protocol protocol;
    if (!vokarin::readProtocol(protocol, "Large", largeProtocolPath(), "LARGE")) {
        state.SkipWithError("the generated protocol does not read");
        return;
    }
    // The output goes beside the generated file, so with VOKARIN_BENCH_PROTOCOL_OUT set it lands
    // in that path's folder.
    std::string out = std::filesystem::path(largeProtocolPath()).parent_path() / "OUT.PRO";
    for (auto _ : state) {
        if (!vokarin::writeProtocol(protocol, out))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteLargeProtocol)->Unit(benchmark::kMillisecond);

} // namespace
