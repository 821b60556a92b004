// timing [--trials N] [--pictures N]: this machine's timing self-test (see
// app/run_flow_timing.h). Prints its report as one JSON object.
#include "app/run_flow_timing.h"
#include "tool/tool_command.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace vokarin {
namespace {

// Used whenever --trials is absent, also for a run with pictures.
constexpr int kDefaultTrials = 100;

// A whole number in 1..max.
bool parseCount(const std::string& text, int max, int& value) {
    // `value` may already hold the parsed number when the range test fails, so it must be dropped
    // on false.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= max;
}

int timing(const std::vector<std::string>& args) {
    TimingSelfTest test;
    test.trials = kDefaultTrials;
    bool trialsGiven = false, picturesGiven = false;
    // Arguments are read in pairs of option and value. With three arguments the last pass starts
    // at i = 2, finds no value and ends as wrong usage.
    for (size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 == args.size())
            return kToolUsage;
        // The two flags make a repeated option fall through to the final branch, where it is
        // refused.
        if (args[i] == "--trials" && !trialsGiven) {
            trialsGiven = true;
            if (!parseCount(args[i + 1], INT32_MAX, test.trials))
                return kToolUsage;
        } else if (args[i] == "--pictures" && !picturesGiven) {
            picturesGiven = true;
            // Giving --pictures also switches the kind of trial; otherwise the test keeps its
            // default kind.
            test.kind = TimingTrials::Pictures;
            if (!parseCount(args[i + 1], TimingSelfTest::kMaxPictures, test.pictures))
                return kToolUsage;
        } else {
            return kToolUsage;
        }
    }
    const TimingReport report = runTimingSelfTest(test);
    // The report is printed only for a completed run. Other results go to stderr, so stdout
    // carries nothing but the JSON object.
    if (report.result != RunResult::Completed) {
        std::fprintf(stderr, "timing: the run ended with result %d: %s\n",
                     static_cast<int>(report.result), report.failure.c_str());
        return kToolFailed;
    }
    std::printf("%s\n", timingReportJson(report).c_str());
    return kToolOk;
}

const ToolCommandRegistration kTiming{{"timing", "[--trials N] [--pictures N]", timing}};

} // namespace
} // namespace vokarin
