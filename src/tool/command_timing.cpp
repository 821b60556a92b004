// timing [--trials N] [--pictures N]: this machine's timing self-test (see
// app/run_flow_timing.h). Prints its report as one JSON object.
#include "app/run_flow_timing.h"
#include "tool/tool_command.h"
#include "tool/tool_support.h"

#include <cstdint>
#include <cstdio>

namespace vokarin {
namespace {

constexpr int kDefaultTrials = 100;

// The value of `option`, a whole number in 1..max.
int count(const std::string& option, const std::string& text, int max) {
    const int32_t value = wholeNumber(text, option);
    if (value < 1 || value > max)
        throw UsageError(option + " must be from 1 to " + std::to_string(max));
    return value;
}

int timing(const std::vector<std::string>& args) {
    TimingSelfTest test;
    test.trials = kDefaultTrials;
    bool trialsGiven = false, picturesGiven = false;
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& option = args[i];
        bool& given = option == "--trials" ? trialsGiven : picturesGiven;
        if (option != "--trials" && option != "--pictures")
            throw UsageError("unknown option '" + option + "'");
        if (given)
            throw UsageError(option + " is given twice");
        if (i + 1 == args.size())
            throw UsageError(option + " needs a value");
        given = true;
        if (option == "--trials") {
            test.trials = count(option, args[i + 1], INT32_MAX);
        } else {
            test.kind = TimingTrials::Pictures;
            test.pictures = count(option, args[i + 1], TimingSelfTest::kMaxPictures);
        }
    }
    const TimingReport report = runTimingSelfTest(test);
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
