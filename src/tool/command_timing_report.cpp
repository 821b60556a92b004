// vokarin-tool timing-report: the timing verdict of a run log, computed from
// its timing comments as the run flow computed it.
#include "platform/file.h"
#include "platform/message_sink.h"
#include "runner/run_log.h"
#include "tool/timing_plot.h"
#include "tool/tool_command.h"
#include "tool/tool_support.h"

#include <cstdio>

namespace vokarin {
namespace {

constexpr const char* kSynopsis = "LOG.tsv [--png FILE]";

// Just a wrong argument list is thrown, for main() to answer with the synopsis and kToolUsage; the
// failures handled below print their own message and return kToolFailed.
int runTimingReport(const std::vector<std::string>& args) {
    std::string png;
    if (args.size() == 3 && args[1] == "--png")
        png = args[2];
    else if (args.size() != 1)
        throw UsageError(args.empty() ? "LOG.tsv is missing"
                                      : "only --png FILE may follow LOG.tsv");
    RunLog log;
    EventLogFileError error;
    try {
        // A failed read arrives in two ways, as false with the reason in error or as a
        // FileException, and both must end in kToolFailed.
        if (!ReadRunLog(args[0], log, error)) {
            std::fprintf(stderr, "%s: %s\n", args[0].c_str(), error.message.c_str());
            return kToolFailed;
        }
    } catch (const FileException& e) {
        messageSink().showFileError(e);
        return kToolFailed;
    }
    if (log.timings.empty()) {
        std::fprintf(stderr, "%s: holds no event timings; there is nothing to judge\n",
                     args[0].c_str());
        return kToolFailed;
    }
    const TimingVerdict verdict = verdictOf(log);
    // The verdict goes out before the plot is tried, so a PNG that cannot be written still leaves
    // the full report on stdout, though the exit code is kToolFailed.
    std::fputs(verdictReportLines(verdict).c_str(), stdout);
    if (!png.empty() && !writeTimingPlot(log, verdict, png)) {
        std::fprintf(stderr, "vokarin-tool timing-report: cannot write %s\n", png.c_str());
        return kToolFailed;
    }
    return kToolOk;
}

const ToolCommandRegistration timingReportCommand({"timing-report", kSynopsis, runTimingReport});

} // namespace
} // namespace vokarin
