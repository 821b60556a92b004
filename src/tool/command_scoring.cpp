// vokarin-tool events | score | tabulate: a trial's event schedule, and the
// scores and per-trial table of an event log file, computed as a run does
// (a run log names its protocol, so `score` needs only the log).
#include "platform/message_sink.h"
#include "runner/event_log_file.h"
#include "runner/run_log.h"
#include "runner/score_run.h"
#include "runner/single_trial_file.h"
#include "runner/trial_schedule.h"
#include "runner/trial_table.h"
#include "tool/tool_command.h"
#include "tool/tool_support.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace vokarin {
namespace {

// A double as the shortest text that reads back as the same value.
std::string jsonNumber(double value) {
    // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
    // 32 are enough. to_chars writes no terminating zero, which is why the string is built from
    // the end pointer.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc{} ? std::string(text, end) : "0";
}

// The macro is a string literal that the compiler joins to this one, so the help text shares its
// option list with the other commands that use it.
constexpr const char* kEventsSynopsis = "FILE.PRO COMMAND " VOKARIN_SCHEDULE_OPTIONS;

std::string slotJson(const TrialStimulus& s) {
    return JsonObject()
        .add("stimulus", s.stimulus)
        .add("start", s.start)
        .add("duration", s.duration)
        .str();
}

// The kind is written by name and the other fields as plain numbers, whatever the kind is.
std::string eventJson(const TrialEvent& e) {
    return JsonObject()
        .add("kind", jsonString(trialEventKindName(e.kind)))
        .add("time", e.time)
        .add("entry", e.entry)
        .add("stimulus", e.stimulus)
        .add("value", e.value)
        .str();
}

int runEvents(const std::vector<std::string>& args) {
    if (args.size() < 2)
        throw UsageError("expects FILE.PRO COMMAND");
    // COMMAND is a position in the protocol's command list counted from 0, not the number of a
    // trial; the trial is found through the command's reference.
    const int32_t index = wholeNumber(args[1], "COMMAND");
    ScheduleSettings settings;
    // Options start at index 2, after FILE.PRO and COMMAND.
    parseScheduleOptions(args, 2, settings);
    Protocol protocol;
    if (!readForTool(protocol, args[0]))
        return kToolFailed;
    // The order of the tests matters: the sign before the cast, and the range before the subscript
    // that reads the type.
    if (index < 0 || static_cast<size_t>(index) >= protocol.commands.size() ||
        protocol.commands[static_cast<size_t>(index)].type != CommandType::Trial) {
        std::fprintf(stderr, "vokarin-tool events: command %d is not a trial command\n", index);
        return kToolFailed;
    }
    const Command& command = protocol.commands[static_cast<size_t>(index)];
    // at() throws std::out_of_range for a reference that is no trial's index, including a negative
    // one, which the cast makes huge.
    const Trial& trial = protocol.trials.at(static_cast<size_t>(command.reference));
    // As in a run: a trial with a Sound entry plays its sounds from one track.
    bool soundTrack = hasSoundEntry(protocol, trial);

    // The adjusted copy must be filled before PrepareTrialCommands, which takes both it and the
    // trial as written.
    Trial adjusted;
    PrepareTrialStim(protocol, trial, settings, adjusted);
    TrialEventList list;
    int result =
        PrepareTrialCommands(protocol, trial, adjusted, command.label, soundTrack, settings, list);
    // The adjusted slots go into the output before the result is looked at, so a failed schedule
    // still shows them, with "error" in place of "events".
    JsonObject out;
    out.add("adjusted", jsonArray(usedSlots(adjusted), slotJson));
    if (result < 0) {
        std::printf("%s\n", out.add("error", result).str().c_str());
        return kToolFailed;
    }
    // A result of 0 or more is the number of events; only that many entries from the start of
    // list.events belong to the schedule.
    std::span<const TrialEvent> events(list.events.data(), static_cast<size_t>(result));
    std::printf("%s\n", out.add("events", jsonArray(events, eventJson)).str().c_str());
    return kToolOk;
}

// Reads the protocol and the event log of `score` and `tabulate`.
bool readProtocolAndLog(const std::string& protocolPath, const std::string& logPath,
                        Protocol& protocol, std::vector<EventRecord>& log) {
    // Either failure is reported before false is returned, so the callers only have to return
    // kToolFailed.
    if (!readForTool(protocol, protocolPath))
        return false;
    EventLogFileError error;
    // The reader fails in two ways: a FileException goes to the message sink, and a false return
    // leaves its text in error, printed after the block.
    try {
        if (ReadEventLogFile(logPath, log, error))
            return true;
    } catch (const FileException& e) {
        messageSink().showFileError(e);
        return false;
    }
    std::fprintf(stderr, "%s: %s\n", logPath.c_str(), error.message.c_str());
    return false;
}

std::string scoreJson(const ScoreRecord& r) {
    return JsonObject()
        .add("name", jsonString(r.name))
        .add("targets", r.targets)
        .add("correct", r.correct)
        .add("omissions", r.omissions)
        .add("errors", r.errors)
        .add("rt1", jsonNumber(r.rt1))
        .add("rt1Variance", jsonNumber(r.rt1Variance))
        .add("rt2", jsonNumber(r.rt2))
        .add("rt2Variance", jsonNumber(r.rt2Variance))
        .str();
}

// The protocol a run log names in its header; empty (with the reason
// printed) when it does not read or names none.
std::string protocolOfRunLog(const std::string& logPath) {
    // Read only for its header; runScore reads the same file again through readProtocolAndLog to
    // get the events.
    RunLog log;
    EventLogFileError error;
    try {
        if (!ReadRunLog(logPath, log, error)) {
            std::fprintf(stderr, "%s: %s\n", logPath.c_str(), error.message.c_str());
            return {};
        }
    } catch (const FileException& e) {
        messageSink().showFileError(e);
        return {};
    }
    // Not a failure of the read, so the empty name is still returned below, and runScore stops on
    // it.
    if (log.header.protocol.empty())
        std::fprintf(stderr, "%s: names no protocol; give it: score FILE.PRO LOG.tsv\n",
                     logPath.c_str());
    return log.header.protocol;
}

constexpr const char* kScoreSynopsis = "[FILE.PRO] LOG.tsv";

int runScore(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2)
        throw UsageError(args.empty() ? "LOG.tsv is missing" : "too many arguments");
    // The log is the last argument in both forms. When two are given, the first one is the
    // protocol and the log's header is not consulted.
    const std::string& logPath = args.back();
    const std::string protocolPath = args.size() == 2 ? args[0] : protocolOfRunLog(logPath);
    if (protocolPath.empty())
        return kToolFailed;
    Protocol protocol;
    std::vector<EventRecord> log;
    if (!readProtocolAndLog(protocolPath, logPath, protocol, log))
        return kToolFailed;
    // ScoreRun fills a fixed array and returns how many records it used. With a count of 2 only
    // the first two are printed, and with 0 the array in the output is empty.
    std::array<ScoreRecord, kMaxScoreRecords> records;
    int count = ScoreRun(log, protocol.rules, records);
    std::span<const ScoreRecord> scored(records.data(), static_cast<size_t>(count));
    std::printf("%s\n", jsonArray(scored, scoreJson).c_str());
    return kToolOk;
}

int runTabulate(const std::vector<std::string>& args) {
    expectArguments(args, 3, "FILE.PRO LOG.tsv OUT.TXT");
    Protocol protocol;
    std::vector<EventRecord> log;
    if (!readProtocolAndLog(args[0], args[1], protocol, log))
        return kToolFailed;
    // One row is made per trial from the whole log before the output file is written, so a log
    // that cannot be read leaves OUT.TXT untouched.
    std::vector<TrialRow> rows = TabulateTrials(log, protocol.rules);
    // The file has room for at most kTableRules rules, so a protocol with more is cut to that
    // number. The minimum is taken as size_t, and the result then fits an int.
    int rules = static_cast<int>(std::min<size_t>(protocol.rules.size(), kTableRules));
    return WriteSingleTrialFile(args[2], rows, rules) ? kToolOk : kToolFailed;
}

// Namespace-scope objects, built at program start before main looks up a command; each ties a name
// and its help text to the function above.
const ToolCommandRegistration eventsCommand({"events", kEventsSynopsis, runEvents});
const ToolCommandRegistration scoreCommand({"score", kScoreSynopsis, runScore});
const ToolCommandRegistration tabulateCommand({"tabulate", "FILE.PRO LOG.tsv OUT.TXT",
                                               runTabulate});

} // namespace
} // namespace vokarin
