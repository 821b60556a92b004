#include "runner/run_log.h"

#include "platform/file.h"

#include <charconv>

namespace vokarin {
namespace {

constexpr std::string_view kTitle = "# vokarin run log";

template <typename Int> void readInt(std::string_view text, Int& value) {
    Int read{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (ec == std::errc{} && end == text.data() + text.size())
        value = read;
}

// "# KEY VALUE": the value for `key`, or false.
bool headerValue(std::string_view line, std::string_view key, std::string_view& value) {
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
        const size_t space = value.find(' ');
        readInt(value.substr(0, space), h.record);
        h.table =
            space == std::string_view::npos ? std::string() : std::string(value.substr(space + 1));
    }
}

} // namespace

int64_t nominalRefreshUs(int32_t refreshHz) {
    return refreshHz > 0 ? (1000000 + refreshHz / 2) / refreshHz : 0;
}

std::string runLogText(const RunLogHeader& h, std::span<const EventRecord> records,
                       const TimingVerdict& verdict, std::string_view timingComments) {
    std::string text(kTitle);
    text += "\r\n# test " + h.test + "\r\n# protocol " + h.protocol + "\r\n# started " + h.started +
            "\r\n# record " + (h.record > 0 ? std::to_string(h.record) : "-") + " " +
            (h.table.empty() ? "-" : h.table) + "\r\n# refresh_hz " + std::to_string(h.refreshHz) +
            "\r\n";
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
    std::vector<LoggedTiming> logged;
    logged.reserve(timings.events().size());
    const std::string_view text = draft.timingComments;
    for (size_t from = 0; from < text.size();) {
        const size_t end = text.find('\n', from);
        if (std::optional<LoggedTiming> t = parseTimingComment(text.substr(from, end - from)))
            logged.push_back(*t);
        from = end + 1;
    }
    draft.verdict = computeTimingVerdict(logged, nominalRefreshUs(draft.header.refreshHz));
    draft.verdict.scheduling = draft.header.scheduling;
    return draft;
}

std::string runLogText(const RunLogDraft& d) {
    return runLogText(d.header, d.records, d.verdict, d.timingComments);
}

bool ReadRunLog(const std::string& path, RunLog& log, EventLogFileError& error) {
    File file(path, File::Read | File::ShareDenyWrite);
    std::string text(static_cast<size_t>(file.length()), '\0');
    text.resize(file.read(text.data(), text.size()));
    file.close();

    log = {};
    EventLogParser parser;
    bool ok = true;
    bool header = false;
    for (size_t from = 0; ok && from < text.size();) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line == kTitle && parser.records().empty())
            header = true;
        if (!line.starts_with('#')) {
            header = false;
        } else if (std::optional<LoggedTiming> t = parseTimingComment(line)) {
            log.timings.push_back(*t);
        } else if (header) {
            readHeaderLine(line, log.header);
        }
        ok = parser.addLine(line);
    }
    log.records = parser.takeRecords();
    error = parser.error();
    if (log.header.table == "-")
        log.header.table.clear();
    return ok;
}

TimingVerdict verdictOf(const RunLog& log) {
    TimingVerdict verdict =
        computeTimingVerdict(log.timings, nominalRefreshUs(log.header.refreshHz));
    verdict.scheduling = log.header.scheduling;
    return verdict;
}

} // namespace vokarin
