/*
 * Converts event records to and from tab-separated text lines. Reading, whether from a string or
 * from a file, cuts the input into lines and passes them in order to one EventLogParser, which
 * holds the records, the line number and the error. The loops stop at the first line it refuses,
 * then take the records and the error out of it. Writing formats record by record into one string
 * and hands the whole text to replaceFileWith.
 */
#include "runner/event_log_file.h"
#include "platform/partial_file.h"

#include "platform/file.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace vokarin {
namespace {

constexpr size_t kFieldCount = 5;
constexpr size_t kMaxRecordLine = 4096; // far above the longest record line

struct FieldRule {
    const char* name;
    int64_t min;
    int64_t max;
};
constexpr int64_t kInt16Min = std::numeric_limits<int16_t>::min();
constexpr int64_t kInt16Max = std::numeric_limits<int16_t>::max();
// Row i checks field i of a line, so the order must stay that of the values addLine puts into a
// record.
constexpr FieldRule kFields[kFieldCount] = {
    {"kind", kInt16Min, kInt16Max},
    {"time", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()},
    {"code", kInt16Min, kInt16Max},
    {"entry", kInt16Min, kInt16Max},
    {"trial", kInt16Min, kInt16Max},
};

std::string quoted(std::string_view text) {
    // Counted in bytes: a text of 45 bytes shows its first 40, then the dots.
    constexpr size_t kShown = 40;
    std::string out = "\"";
    out.append(text.substr(0, kShown));
    if (text.size() > kShown)
        out += "...";
    return out + "\"";
}

} // namespace

bool EventLogParser::fail(std::string message) {
    error_.line = line_;
    error_.message = "line " + std::to_string(line_) + ": " + std::move(message);
    return false;
}

bool EventLogParser::addLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (!line.empty() && line.front() != '#') {
        if (line.size() > kMaxRecordLine)
            return fail("longer than " + std::to_string(kMaxRecordLine) + " characters");
        std::string_view fields[kFieldCount];
        size_t count = 0;
        size_t from = 0;
        while (true) {
            size_t tab = line.find('\t', from);
            std::string_view field = line.substr(
                from, tab == std::string_view::npos ? std::string_view::npos : tab - from);
            // Fields past the fifth are counted but not stored, so that the message can give the
            // full number. A trailing tab adds one empty field.
            if (count < kFieldCount)
                fields[count] = field;
            ++count;
            if (tab == std::string_view::npos)
                break;
            from = tab + 1;
        }
        if (count != kFieldCount)
            return fail("expected 5 tab-separated integers (kind, time, code, entry, trial), "
                        "found " +
                        std::to_string(count) + " fields");
        int64_t values[kFieldCount];
        for (size_t i = 0; i < kFieldCount; ++i) {
            const FieldRule& rule = kFields[i];
            std::string_view text = fields[i];
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), values[i]);
            // from_chars takes no leading blank or plus sign, and an end short of the text means
            // other characters follow, as in "12x". Digits too large for int64_t pass this test,
            // to be reported as out of range below.
            if (text.empty() || end != text.data() + text.size() ||
                (ec != std::errc{} && ec != std::errc::result_out_of_range))
                return fail(std::string(rule.name) + " is not an integer: " + quoted(text));
            // ec is tested first because from_chars leaves values[i] unset when the number
            // overflows.
            if (ec == std::errc::result_out_of_range || values[i] < rule.min ||
                values[i] > rule.max)
                return fail(std::string(rule.name) + " " + quoted(text) + " is out of range " +
                            std::to_string(rule.min) + ".." + std::to_string(rule.max));
        }
        records_.push_back({static_cast<int16_t>(values[0]), static_cast<int32_t>(values[1]),
                            static_cast<int16_t>(values[2]), static_cast<int16_t>(values[3]),
                            static_cast<int16_t>(values[4])});
    }
    // Comments and empty lines count too, so the number stays that of the line in the input.
    ++line_;
    return true;
}

bool parseEventLogText(std::string_view text, std::vector<EventRecord>& records,
                       EventLogFileError& error) {
    EventLogParser parser;
    size_t from = 0;
    bool ok = true;
    // A line end at the very end of the text starts no further line; an empty text gives no
    // records and no error.
    while (ok && from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        ok = parser.addLine(text.substr(from, end - from));
        from = end + 1;
    }
    // Done on failure too: the caller then gets the records before the bad line.
    records = parser.takeRecords();
    error = parser.error();
    return ok;
}

bool ReadEventLogFile(const std::string& path, std::vector<EventRecord>& records,
                      EventLogFileError& error) {
    StdioFile file(path, File::Read | File::ShareDenyWrite);
    EventLogParser parser;
    std::string line, piece;
    bool ok = true;
    bool more = true;
    while (ok && more) {
        // A line comes in pieces; a record line is cut off once it is too long
        // to be one, so that the parser reports it without holding it whole.
        line.clear();
        while ((more = file.readString(piece, 65536))) {
            bool lineEnd = piece.back() == '\n';
            if (lineEnd)
                piece.pop_back();
            // One piece may overshoot the limit, which is enough for addLine to refuse a record
            // line; a long comment is merely cut, as its text is skipped anyway.
            if (line.size() <= kMaxRecordLine)
                line += piece;
            if (lineEnd)
                break;
        }
        // At the end of the file more is false, but a last line without a line end is still held
        // in line and must be parsed.
        if (more || !line.empty())
            ok = parser.addLine(line);
    }
    file.close();
    records = parser.takeRecords();
    error = parser.error();
    return ok;
}

std::string eventLogLine(const EventRecord& r) {
    // At their widest, four numbers of 6 characters and one of 11, with four tabs and CR LF, take
    // 41 characters, so the line fits.
    char text[80];
    int n = std::snprintf(text, sizeof text, "%d\t%d\t%d\t%d\t%d\r\n", r.kind, r.time, r.code,
                          r.entry, r.trial);
    return std::string(text, static_cast<size_t>(n));
}

std::string eventLogText(std::span<const EventRecord> records) {
    std::string text = "# kind\ttime\tcode\tentry\ttrial\r\n";
    // The 24 bytes a record are an estimate; longer lines only make the string grow.
    text.reserve(text.size() + records.size() * 24);
    for (const EventRecord& record : records)
        text += eventLogLine(record);
    return text;
}

void WriteEventLogText(const std::string& path, std::string_view text) {
    replaceFileWith(path, text.data(), text.size());
}

void WriteEventLogFile(const std::string& path, std::span<const EventRecord> records) {
    WriteEventLogText(path, eventLogText(records));
}

} // namespace vokarin
