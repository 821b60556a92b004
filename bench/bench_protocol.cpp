// Reading and writing a large protocol: 10 000 stimuli, 10 000 trials and
// 100 000 sequence lines. The read benchmark also reports the process's peak
// resident memory (peak_rss_mb). Set VOKARIN_BENCH_PROTOCOL_OUT to a path to
// keep the generated file, e.g. for `/usr/bin/time -v vokarin-tool check`.
#include "protocol/protocol_reader.h"
#include "protocol/protocol_writer.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kStimuli = 10000;
constexpr int kTrials = 10000;
constexpr int kCommands = 100000;

// Builds the protocol in memory with CR LF line ends. Names are generated from the loop counters,
// so a trial refers only to stimuli listed above it and a sequence line only to trials already
// defined.
std::string largeProtocolText() {
    std::string text = "TaskName \"Large\"\r\n\r\nStimuliList\r\n";
    const char* kinds[] = {"Tone", "Sound", "Image"};
    // Kinds rotate by i % 3; stimulus 4 becomes "  Sound S4 files\s4.wav".
    for (int i = 0; i < kStimuli; ++i)
        text += std::string("  ") + kinds[i % 3] + " S" + std::to_string(i) + " files\\s" +
                std::to_string(i) + ".wav\r\n";
    text += "EndStimuli\r\n\r\n";
    for (int t = 0; t < kTrials; ++t) {
        text += "Trial TR" + std::to_string(t) + " 1000\r\n";
        // Trial t takes three consecutive stimuli, wrapping at the end of the list: trial 3333
        // uses S9999, S0 and S1. Their second numbers are 1, 101 and 201.
        for (int s = 0; s < 3; ++s)
            text += "  S" + std::to_string((t * 3 + s) % kStimuli) + " " +
                    std::to_string(1 + s * 100) + " 50\r\n";
        text += "EndTrial\r\n\r\n";
    }
    text += "PsyTest 1024x768xHiColor Center 0\r\n";
    // With 100000 lines over 10000 trials, each trial is named ten times. The last number wraps at
    // 256, so it stays within 0 to 255.
    for (int c = 0; c < kCommands; ++c)
        text += "  TR" + std::to_string(c % kTrials) + " 500 " + std::to_string(c % 256) + "\r\n";
    text += "EndTest\r\n\r\nResponseProcessing\r\n";
    for (int r = 0; r < 10; ++r)
        text += "  \"Rule" + std::to_string(r) + "\" 1 100 900 VK_SPACE Press None None 1 2 3\r\n";
    text += "EndProcessing\r\n";
    return text;
}

// The generated file, in a folder that lives as long as the program.
const std::string& largeProtocolPath() {
    // The initialiser runs once, on the first call, so both benchmarks read the same generated
    // file.
    static const std::string path = [] {
        const char* keep = std::getenv("VOKARIN_BENCH_PROTOCOL_OUT");
        std::string p;
        if (keep != nullptr) {
            p = keep;
        } else {
            // A local array, because mkdtemp writes the final name into it.
            char pattern[] = "/tmp/bench_protocol_XXXXXX";
            p = std::string(mkdtemp(pattern)) + "/LARGE.PRO";
            std::atexit([] {
                std::filesystem::remove_all(
                    std::filesystem::path(largeProtocolPath()).parent_path());
            });
        }
        std::string text = largeProtocolText();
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
