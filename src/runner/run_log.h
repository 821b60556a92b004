// A run's log file: an event log file whose comments say which run it is
// and how well it was timed.
//   # vokarin run log
//   # test NAME                      (UTF-8)
//   # protocol PATH                  the protocol file it ran
//   # started DD/MM/YYYY HH:MM:SS    the run header's date and time
//   # record N TABLE                 its record in the run table; "-" for
//                                    none (not stored, or kept elsewhere)
//   # refresh_hz N                   the display's own rate, 0 unknown
//   # scheduling fifo P mlock yes|no what the run's threads had; or
//   # scheduling normal nice N: WHY  (none when the run did not get that far)
//   # verdict NAME VALUE             the timing verdict, one line a figure
//   # kind time code entry trial
//   records
//   timing comments (timing_comments.h)
#pragma once

#include "runner/event_log_file.h"
#include "runner/event_timing.h"
#include "runner/timing_verdict.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vokarin {

struct RunLogHeader {
    std::string test;     // UTF-8
    std::string protocol; // path
    std::string started;  // "DD/MM/YYYY HH:MM:SS"
    int32_t record = 0;   // 0: none
    std::string table;    // the run table, empty when none is known
    int32_t refreshHz = 0;
    std::string scheduling; // RunScheduling::text; empty when unknown
};

struct RunLog {
    RunLogHeader header;
    std::vector<EventRecord> records;
    FlipPacing pacing; // the "# swaps" line; pacing Unknown without one
    std::vector<LoggedTiming> timings;
};

// No time of a run lies further than this from its clock's zero: a log that
// says otherwise is refused rather than computed with.
constexpr int64_t kRunTimeLimitUs = 86'400'000'000; // a day

// The display's nominal refresh period in µs, 0 when the rate is unknown.
int64_t nominalRefreshUs(int32_t refreshHz);

// The whole file: header (with the verdict), records, `timingComments`.
std::string runLogText(const RunLogHeader& header, std::span<const EventRecord> records,
                       const TimingVerdict& verdict, std::string_view timingComments);

// A run's log before it is written: the verdict computed from its timing
// comments as they are written, so that it is the verdict of the file.
struct RunLogDraft {
    RunLogHeader header;
    std::vector<EventRecord> records;
    std::string timingComments;
    TimingVerdict verdict;
};
RunLogDraft draftRunLog(RunLogHeader header, std::span<const EventRecord> records,
                        const EventTimingLog& timings);
std::string runLogText(const RunLogDraft& draft);

// Reads a run log, or any event log file (its header then stays empty).
// False, with the error and its line, at the first bad record line, at a
// record or timing comment with a time beyond kRunTimeLimitUs, and for a
// text that holds neither records nor timing comments.
bool parseRunLogText(std::string_view text, RunLog& log, EventLogFileError& error);

// parseRunLogText on a file. Throws FileException when it cannot be read.
bool ReadRunLog(const std::string& path, RunLog& log, EventLogFileError& error);

// The log `text` with its header naming record `record` of `table` (a
// text without the record line is returned as it is): a run's log that
// moves with its record into another table.
std::string renumberRunLog(std::string_view text, int32_t record, const std::string& table);

// The verdict of a log read back.
TimingVerdict verdictOf(const RunLog& log);

} // namespace vokarin
