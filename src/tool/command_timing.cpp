// timing [--trials N] [--pictures N] [--load K]: this machine's timing
// self-test (see app/run_flow_timing.h), with K busy processes of its own
// for its length. Prints its report as one JSON object.
#include "platform/busy_load.h"
#include "session/run_flow_timing.h"
#include "tool/tool_command.h"
#include "tool/tool_support.h"

#include <cstdint>
#include <cstdio>
#include <set>

namespace vokarin {
namespace {

// Used whenever --trials is absent, also for a run with pictures.
constexpr int kDefaultTrials = 100;

// The value of `option`, a whole number in min..max.
int count(const std::string& option, const std::string& text, int min, int max) {
    const int32_t value = wholeNumber(text, option);
    if (value < min || value > max)
        throw UsageError(option + " must be from " + std::to_string(min) + " to " +
                         std::to_string(max));
    return value;
}

int timing(const std::vector<std::string>& args) {
    TimingSelfTest test;
    test.trials = kDefaultTrials;
    int load = 0;
    std::set<std::string> given;
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (option != "--trials" && option != "--pictures" && option != "--load")
            throw UsageError("unknown option '" + option + "'");
        if (!given.insert(option).second)
            throw UsageError(option + " is given twice");
        if (i + 1 == args.size())
            throw UsageError(option + " needs a value");
        if (option == "--trials") {
            test.trials = count(option, args[i + 1], 1, INT32_MAX);
        } else if (option == "--pictures") {
            test.kind = TimingTrials::Pictures;
            test.pictures = count(option, args[i + 1], 1, TimingSelfTest::kMaxPictures);
        } else {
            load = count(option, args[i + 1], 0, BusyLoad::kMaxProcesses);
        }
    }
    const BusyLoad busy(load);
    const TimingReport report = runTimingSelfTest(test);
    if (report.result != RunResult::Completed) {
        std::fprintf(stderr, "timing: the run ended with result %d: %s\n",
                     static_cast<int>(report.result), report.failure.c_str());
        return kToolFailed;
    }
    std::printf("%s\n", timingReportJson(report).c_str());
    return kToolOk;
}

const ToolCommandRegistration kTiming{{"timing", "[--trials N] [--pictures N] [--load K]", timing}};

} // namespace
} // namespace vokarin
