/*
 * Builds the text of a run log and reads it back. A draft renders the timing comments and parses
 * that same text again to compute the verdict, so a fresh log and one read from disk are judged
 * from the same form. Parsing is a single pass: each line goes through the event log parser, which
 * checks records and skips comments; a comment is then tried as an event timing, as swap pacing
 * and, while the header lasts, as a header field.
 */
#include "runner/run_log.h"

#include "platform/file.h"

#include <charconv>

namespace vokarin {
namespace {

constexpr std::string_view kTitle = "# vokarin run log";

// Leaves value as it was unless the whole text is an integer that fits, so the "-" of a run
// without a record keeps the default 0.
template <typename Int> void readInt(std::string_view text, Int& value) {
    Int read{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (ec == std::errc{} && end == text.data() + text.size())
        value = read;
}

// "# KEY VALUE": the value for `key`, or false.
bool headerValue(std::string_view line, std::string_view key, std::string_view& value) {
    // The space after the key is required, so "# recorded 5" does not match the key "record". From
    // "# record 12 a b" the value is "12 a b".
    if (!line.starts_with("# ") || line.substr(2, key.size()) != key ||
        line.size() <= 2 + key.size() || line[2 + key.size()] != ' ')
        return false;
    value = line.substr(3 + key.size());
    return true;
}

void readHeaderLine(std::string_view line, RunLogHeader& h) {
    std::string_view value;
    if (headerValue(line, "test", value)) {
        h.test = value;
    } else if (headerValue(line, "protocol", value)) {
        h.protocol = value;
    } else if (headerValue(line, "started", value)) {
        h.started = value;
    } else if (headerValue(line, "refresh_hz", value)) {
        readInt(value, h.refreshHz);
    } else if (headerValue(line, "scheduling", value)) {
        h.scheduling = value;
    } else if (headerValue(line, "record", value)) {
        // Only the first space separates, so a table name may itself contain spaces.
        const size_t space = value.find(' ');
        readInt(value.substr(0, space), h.record);
        h.table =
            space == std::string_view::npos ? std::string() : std::string(value.substr(space + 1));
    }
}

// The header line that names the run's record: "# record N TABLE".
std::string recordLine(int32_t record, const std::string& table) {
    // Both places are filled even when there is nothing to name, so the table is still found after
    // the first space.
    return "# record " + (record > 0 ? std::to_string(record) : std::string("-")) + " " +
           (table.empty() ? "-" : table);
}

bool withinRun(int64_t us) {
    return us >= -kRunTimeLimitUs && us <= kRunTimeLimitUs;
}

// What is wrong with the times of a timing comment, empty when nothing is.
std::string timeBeyondRun(const LoggedTiming& t) {
    const bool flip = t.kind == TrialEventKind::Flip;
    // The second time goes by the name flip_us for a flip and done_us for other events; the first
    // one beyond the limit is reported.
    const std::pair<const char*, int64_t> times[] = {
        {"due_us", t.dueUs}, {flip ? "flip_us" : "done_us", t.doneUs}, {"shown_us", t.shownUs}};
    for (const auto& [name, us] : times)
        if (!withinRun(us))
            return std::string(name) + " " + std::to_string(us) + " is beyond a day of the run";
    return {};
}

} // namespace

int64_t nominalRefreshUs(int32_t refreshHz) {
    // Adding half the divisor rounds to the nearest µs: 60 Hz gives 1000030 / 60 = 16667, where
    // plain division would give 16666.
    return refreshHz > 0 ? (1000000 + refreshHz / 2) / refreshHz : 0;
}

std::string runLogText(const RunLogHeader& h, std::span<const EventRecord> records,
                       const TimingVerdict& verdict, std::string_view timingComments) {
    // The title has to come before the header fields, and these before the first record, or
    // parseRunLogText does not take them as header.
    std::string text(kTitle);
    text += "\r\n# test " + h.test + "\r\n# protocol " + h.protocol + "\r\n# started " + h.started +
            "\r\n" + recordLine(h.record, h.table) + "\r\n# refresh_hz " +
            std::to_string(h.refreshHz) + "\r\n";
    if (!h.scheduling.empty())
        text += "# scheduling " + h.scheduling + "\r\n";
    text += verdictCommentLines(verdict);
    text += eventLogText(records);
    text += timingComments;
    return text;
}

RunLogDraft draftRunLog(RunLogHeader header, std::span<const EventRecord> records,
                        const EventTimingLog& timings) {
    RunLogDraft draft;
    draft.header = std::move(header);
    draft.records.assign(records.begin(), records.end());
    draft.timingComments = timingComments(timings);
    RunLog logged;
    EventLogFileError error;
    // The result is not checked: for an empty text the parse returns false, and the verdict is
    // then computed from no timings.
    parseRunLogText(draft.timingComments, logged, error);
    draft.verdict = computeTimingVerdict(logged.timings, logged.pacing,
                                         nominalRefreshUs(draft.header.refreshHz));
    // The computation is not given the scheduling text, so it is copied from the header, as
    // verdictOf does.
    draft.verdict.scheduling = draft.header.scheduling;
    return draft;
}

std::string runLogText(const RunLogDraft& d) {
    return runLogText(d.header, d.records, d.verdict, d.timingComments);
}

bool parseRunLogText(std::string_view text, RunLog& log, EventLogFileError& error) {
    // Clears what the caller passed in, so nothing of an earlier log remains even when this parse
    // fails.
    log = {};
    error = {};
    EventLogParser parser;
    bool ok = true;
    bool header = false;
    long line = 0;
    auto fail = [&](const std::string& what) {
        error.line = line;
        error.message = "line " + std::to_string(line) + ": " + what;
        return false;
    };
    // line advances once for each line, in step with the parser's own count, so errors from either
    // source number lines alike, from 0.
    for (size_t from = 0; ok && from < text.size(); ++line) {
        size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view content = text.substr(from, end - from);
        from = end + 1;
        if (!content.empty() && content.back() == '\r')
            content.remove_suffix(1);
        // Header fields count only between the title and the first line that does not begin with
        // '#', an empty one included. In a plain event log a comment such as "# test x" is
        // therefore ignored.
        if (content == kTitle && parser.records().empty())
            header = true;
        const size_t recordsBefore = parser.records().size();
        ok = parser.addLine(content);
        if (!content.starts_with('#')) {
            header = false;
            // Empty lines come here as well and add no record; comparing the sizes keeps back()
            // from being called without a new one. The product is taken in 64 bits because a day's
            // 86400000 ms times 1000 does not fit in 32.
            if (ok && parser.records().size() > recordsBefore &&
                !withinRun(int64_t{parser.records().back().time} * 1000))
                ok = fail("time " + std::to_string(parser.records().back().time) +
                          " ms is beyond a day of the run");
        } else if (std::optional<LoggedTiming> t = parseTimingComment(content)) {
            if (std::string beyond = timeBeyondRun(*t); !beyond.empty())
                ok = fail(beyond);
            log.timings.push_back(*t);
        } else if (std::optional<FlipPacing> pacing = parseSwapPacingComment(content)) {
            if (pacing->periodUs > kRunTimeLimitUs)
                ok = fail("period_us " + std::to_string(pacing->periodUs) +
                          " is beyond a day of the run");
            // With several such lines the last one counts.
            log.pacing = *pacing;
        } else if (header) {
            readHeaderLine(content, log.header);
        }
    }
    log.records = parser.takeRecords();
    if (!ok) {
        // An empty message means the parser refused the line, so its error is the one to pass on.
        if (error.message.empty())
            error = parser.error();
        return false;
    }
    // Undoes the placeholder written by recordLine.
    if (log.header.table == "-")
        log.header.table.clear();
    // line is now the number of lines read, one past the last, as no single line is to blame.
    if (log.records.empty() && log.timings.empty()) {
        error.line = line;
        error.message = "the log holds no records and no event timings";
        return false;
    }
    return true;
}

bool ReadRunLog(const std::string& path, RunLog& log, EventLogFileError& error) {
    File file(path, File::Read | File::ShareDenyWrite);
    std::string text(static_cast<size_t>(file.length()), '\0');
    // Shortens the text to the bytes read, so that no padding zeros reach the parser.
    text.resize(file.read(text.data(), text.size()));
    file.close();
    return parseRunLogText(text, log, error);
}

TimingVerdict verdictOf(const RunLog& log) {
    // Computed afresh from the timings, not taken from the verdict lines in the file.
    TimingVerdict verdict =
        computeTimingVerdict(log.timings, log.pacing, nominalRefreshUs(log.header.refreshHz));
    verdict.scheduling = log.header.scheduling;
    return verdict;
}

std::string renumberRunLog(std::string_view text, int32_t record, const std::string& table) {
    const std::string line = recordLine(record, table);
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string_view current = text.substr(start, end - start);
        // Only the first such line is replaced; everything before and after it is copied as is,
        // and a CR is put back if the old line had one.
        if (current.starts_with("# record "))
            return std::string(text.substr(0, start)) + line +
                   (current.ends_with('\r') ? "\r" : "") + std::string(text.substr(end));
        // The search ends at the first record or empty line, so comments after the records are
        // never changed.
        if (!current.starts_with('#'))
            break;
        start = end + 1;
    }
    return std::string(text);
}

} // namespace vokarin
