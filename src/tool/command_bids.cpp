// vokarin-tool bids: a run log as a BIDS events file and its sidecar, in the
// folder --out (made when missing).
#include "platform/file.h"
#include "platform/message_sink.h"
#include "runner/bids_events.h"
#include "runner/run_log.h"
#include "tool/tool_command.h"
#include "tool/tool_support.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vokarin {
namespace {

constexpr const char* kSynopsis = "LOG.tsv --subject ID --task NAME [--run N] --out DIR";

struct BidsArguments {
    std::string log, subject, task, run, out;
};

// Fills the arguments and returns false for any form that is not one log followed by option and
// value pairs. When an option is repeated, the last value counts.
bool parse(const std::vector<std::string>& args, BidsArguments& a) {
    if (args.empty())
        return false;
    a.log = args[0];
    // The bound i + 1 keeps the value within the list. A last option without a value is therefore
    // not looked at here; the odd count demanded below turns it down, as in "LOG.tsv --run" with
    // its 2 arguments.
    for (size_t i = 1; i + 1 < args.size(); i += 2) {
        std::string* value = args[i] == "--subject" ? &a.subject
                             : args[i] == "--task"  ? &a.task
                             : args[i] == "--run"   ? &a.run
                             : args[i] == "--out"   ? &a.out
                                                    : nullptr;
        if (!value)
            return false;
        *value = args[i + 1];
    }
    int run = 0;
    // The whole text must be consumed: "2" passes, "2x" stops at the x and fails. For a number too
    // large for int, from_chars leaves run at 0, so the test for a positive value refuses it. The
    // text itself is kept, so "01" stays "01" in the file name.
    const bool runOk =
        a.run.empty() || (std::from_chars(a.run.data(), a.run.data() + a.run.size(), run).ptr ==
                              a.run.data() + a.run.size() &&
                          run > 0);
    return args.size() % 2 == 1 && isBidsLabel(a.subject) && isBidsLabel(a.task) && runOk &&
           !a.out.empty();
}

// The log and its protocol are read and checked before the folder is made, so a log that cannot be
// exported leaves no new folder behind.
int runBids(const std::vector<std::string>& args) {
    BidsArguments a;
    if (!parse(args, a))
        throw UsageError("LOG.tsv, --subject, --task and --out are needed; the subject and task "
                         "are letters and digits, the run a number from 1");
    RunLog log;
    EventLogFileError error;
    Protocol protocol;
    try {
        if (!ReadRunLog(a.log, log, error)) {
            std::fprintf(stderr, "%s: %s\n", a.log.c_str(), error.message.c_str());
            return kToolFailed;
        }
        if (log.header.protocol.empty()) {
            std::fprintf(stderr, "%s: names no protocol\n", a.log.c_str());
            return kToolFailed;
        }
        if (log.records.empty()) {
            std::fprintf(stderr,
                         "%s: holds no stimulus or response records; there are no events "
                         "to export\n",
                         a.log.c_str());
            return kToolFailed;
        }
        if (!readForTool(protocol, log.header.protocol))
            return kToolFailed;
        std::error_code made;
        // With the error code passed in, a failure is reported through it instead of thrown as a
        // filesystem exception, which the handler below would not catch. A folder that already
        // exists is no error.
        std::filesystem::create_directories(a.out, made);
        if (made) {
            std::fprintf(stderr, "vokarin-tool bids: cannot make the folder %s: %s\n",
                         a.out.c_str(), made.message().c_str());
            return kToolFailed;
        }
        // For folder "d", subject "01", task "rest" and run "2" this gives
        // "d/sub-01_task-rest_run-2_events"; without a run the "_run-" part is left out. Both
        // files share this stem.
        const std::string stem = a.out + "/sub-" + a.subject + "_task-" + a.task +
                                 (a.run.empty() ? "" : "_run-" + a.run) + "_events";
        WriteEventLogText(stem + ".tsv", bidsEventsTsv(log, protocol));
        WriteEventLogText(stem + ".json", bidsEventsJson(protocol.name, bidsOrigin(log)));
        // Printed after both writes, so a FileException from either one means that no path reaches
        // stdout.
        std::printf("%s.tsv\n%s.json\n", stem.c_str(), stem.c_str());
    } catch (const FileException& e) {
        messageSink().showFileError(e);
        return kToolFailed;
    }
    return kToolOk;
}

// The definition of this object is what ties the command name to runBids; no other code here calls
// it.
const ToolCommandRegistration bidsCommand({"bids", kSynopsis, runBids});

} // namespace
} // namespace vokarin
