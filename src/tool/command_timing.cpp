// timing [--trials N]: this machine's timing self-test (see
// app/run_flow_timing.h). Prints its report as one JSON object.
#include "app/run_flow_timing.h"
#include "tool/tool_command.h"

#include <charconv>
#include <cstdio>

namespace vokarin {
namespace {

constexpr int kDefaultTrials = 100;

int timing(const std::vector<std::string>& args) {
    int trials = kDefaultTrials;
    if (args.size() == 2 && args[0] == "--trials") {
        const std::string& n = args[1];
        const auto [end, error] = std::from_chars(n.data(), n.data() + n.size(), trials);
        if (error != std::errc() || end != n.data() + n.size() || trials < 1)
            return kToolUsage;
    } else if (!args.empty()) {
        return kToolUsage;
    }
    const TimingReport report = runTimingSelfTest(trials);
    if (report.result != RunResult::Completed) {
        std::fprintf(stderr, "timing: the run ended with result %d: %s\n",
                     static_cast<int>(report.result), report.failure.c_str());
        return kToolFailed;
    }
    std::printf("%s\n", timingReportJson(report).c_str());
    return kToolOk;
}

const ToolCommandRegistration kTiming{{"timing", "[--trials N]", timing}};

} // namespace
} // namespace vokarin
