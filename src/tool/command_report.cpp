// vokarin-tool report: appends the reports of records of a run table to the
// program folder's REPORT.DOC in one office session, as the browser's
// "Отчет" does. The table is read and closed before the office starts.
#include "database/report_document.h"
#include "database/report_environment.h"
#include "database/run_base.h"
#include "platform/file_exception.h"
#include "platform/message_sink.h"
#include "platform/stop_signal.h"
#include "session/program_folder.h"
#include "session/stopped_run.h"
#include "tool/tool_command.h"
#include "tool/tool_support.h"

#include <cstdio>
#include <cstdlib>

namespace vokarin {
namespace {

// Builds reports from records of a run table and appends them to a document through the office,
// with separate exit codes for a missing office and a timeout so that a script can tell them
// apart. The work has two halves: the records are checked and turned into RunReport values while
// the table is open, and only those values go on to the office step. Stop signals are caught
// between the two, before the office can start.
constexpr int kExitOfficeMissing = 3;
constexpr int kExitTimedOut = 4;

// `text` as a whole number of 1 or more ("what" names it in the usage error
// otherwise thrown).
int positiveNumber(const std::string& text, const std::string& what) {
    // "0" and "-2" are whole numbers but are refused here, since records are counted from 1 and a
    // timeout needs at least a second.
    const int32_t value = wholeNumber(text, what);
    if (value <= 0)
        throw UsageError(what + " must be 1 or more, not '" + text + "'");
    return value;
}

// There is no default case, so a compiler can warn when an outcome is added and not mapped.
int exitCode(ReportOutcome outcome) {
    switch (outcome) {
    case ReportOutcome::Done:
        return kToolOk;
    case ReportOutcome::OfficeMissing:
        return kExitOfficeMissing;
    case ReportOutcome::TimedOut:
        return kExitTimedOut;
    case ReportOutcome::Failed:
    case ReportOutcome::Cancelled:
        break;
    }
    return kToolFailed;
}

int report(const std::vector<std::string>& arguments) {
    // A copy, because takeHomeOption removes what it finds; a "--home" left in the list would be
    // refused below as an unknown option.
    std::vector<std::string> args = arguments;
    std::optional<std::string> home = takeHomeOption(args);
    ReportDocumentOptions options;
    options.environment = ReportEnvironment::fromEnvironment();
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--timeout") {
            if (i + 1 == args.size())
                throw UsageError("--timeout needs a number of seconds");
            options.timeoutSeconds = positiveNumber(args[i + 1], "--timeout");
            ++i;
        } else if (args[i].starts_with("--")) {
            throw UsageError("unknown option '" + args[i] + "'");
        } else {
            positional.push_back(args[i]);
        }
    }
    std::vector<int32_t> records;
    // Starts at 1, as the first plain argument is the table. With no plain arguments the loop does
    // not run, so the one check on records also guards positional[0] further down.
    for (size_t i = 1; i < positional.size(); ++i)
        records.push_back(positiveNumber(positional[i], "RECORD"));
    if (records.empty())
        throw UsageError(positional.empty() ? "FILE.DBF and a RECORD are missing"
                                            : "no RECORD given");
    // getenv gives null for an unset variable, and a std::string must not be built from null, so
    // that case becomes nullopt.
    const char* homeEnvironment = std::getenv("VOKARIN_HOME");
    std::optional<std::string> folder =
        programFolder(executablePath(), home,
                      homeEnvironment ? std::optional<std::string>(homeEnvironment) : std::nullopt);
    if (!folder) {
        std::fprintf(stderr, "vokarin-tool report: the program folder's path is too long\n");
        return kToolFailed;
    }

    std::vector<RunReport> reports;
    {
        CRunBase base("");
        if (!base.OpenRunTable(positional[0], DbfAccess::ReadShared))
            return kToolFailed;
        // All numbers are checked before the first report is made: for records 3 and 13 of a
        // 12-record table, nothing is built. The lower bound was already checked by
        // positiveNumber.
        for (int32_t number : records)
            if (number > base.RecordCount()) {
                std::fprintf(stderr, "vokarin-tool report: no record %d (the table has %d)\n",
                             number, base.RecordCount());
                return kToolFailed;
            }
        try {
            reports =
                makeRecordReports(base, records, builtInReportPatterns(),
                                  [&](const RunRecord& run) { return isStoppedRun(*folder, run); });
        } catch (const FileException& e) {
            messageSink().showFileError(e);
            return kToolFailed;
        }
        base.Close();
    }

    // A kill or Ctrl+C ends the office and removes the job folder, which
    // holds the subject's data.
    catchStopSignals();
    options.cancelled = stopRequested;
    ReportDocumentResult result = appendReportsToDocument(*folder, reports, options);
    if (!result.ok()) {
        std::fprintf(stderr, "vokarin-tool report: %s\n", result.message.c_str());
        return exitCode(result.outcome);
    }
    // Only the path goes to stdout; the messages go to stderr, so a caller can read the path
    // directly.
    std::printf("%s\n", result.documentPath.c_str());
    return kToolOk;
}

const ToolCommandRegistration kReport({"report", "FILE.DBF RECORD... [--home DIR] [--timeout S]",
                                       report});

} // namespace
} // namespace vokarin
