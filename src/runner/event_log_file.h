// Event log files: a run's event log kept as text, to be looked at, edited
// and scored again.
//
// One record a line, five tab-separated decimal integers, the fields of the
// 12-byte record in order:
//   kind   0 stimulus, 1 response (int16)
//   time   run-clock ms (int32)
//   code   stimulus: trial label; response: input code (int16)
//   entry  stimulus: entry position in the trial (int16)
//   trial  trial counter (int16)
// Lines beginning with '#' are comments; empty lines are skipped. Lines end
// with LF or CR LF; files are written with CR LF and a comment line naming
// the fields. Any value that fits its field is read as it stands (a kind
// other than 0 and 1 is neither a stimulus nor a response to the scoring).
#pragma once

#include "protocol/event_log.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vokarin {

// Why a file did not read: the 0-based line and what is wrong with it.
struct EventLogFileError {
    long line = 0;
    std::string message; // "line 3: ..."
};

// Reads event log lines one at a time.
class EventLogParser {
  public:
    // Takes one line (without its line end; a trailing CR is dropped).
    // Returns false, with the error, for a line that is not a record or a
    // comment; the records read so far stay.
    bool addLine(std::string_view line);
    const std::vector<EventRecord>& records() const { return records_; }
    std::vector<EventRecord> takeRecords() { return std::move(records_); }
    const EventLogFileError& error() const { return error_; }

  private:
    bool fail(std::string message);

    std::vector<EventRecord> records_;
    EventLogFileError error_;
    long line_ = 0;
};

// Reads a whole text: false with the error at the first bad line.
bool parseEventLogText(std::string_view text, std::vector<EventRecord>& records,
                       EventLogFileError& error);

// Reads a file. Throws FileException when it cannot be opened or read;
// returns false with the error at the first bad line.
bool ReadEventLogFile(const std::string& path, std::vector<EventRecord>& records,
                      EventLogFileError& error);

// One record as a line, with its line end (CR LF).
std::string eventLogLine(const EventRecord& record);

// The comment line naming the fields, then one line per record.
std::string eventLogText(std::span<const EventRecord> records);

// Writes `text` to `path` (replacing it) through a partial file beside it
// that is renamed into place (platform/partial_file.h), so that a failed write leaves no
// half-written log. Throws FileException.
void WriteEventLogText(const std::string& path, std::string_view text);

// Writes the records to `path` (replacing it) through a partial file that
// is renamed into place, so that a failed write leaves no half-written log.
// Throws FileException.
void WriteEventLogFile(const std::string& path, std::span<const EventRecord> records);

} // namespace vokarin
