/*
 * Turns a finished run into a log file beside its run table, under a name that does not replace an
 * earlier log. The work is in two steps because the record number is known only once the run is
 * stored: draftRunLog collects what the runner still holds, and keepRunLog later adds record and
 * table, finds a free name and writes. File errors from the write come back as text in the result.
 */
#include "session/run_log_writer.h"

#include "platform/cp1251.h"
#include "platform/file.h"
#include "platform/path_resolve.h"
#include "runner/task_runner.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace vokarin {
namespace {

// A header text as a file-name part: UTF-8, and nothing a file name or a
// shell would take as a separator.
std::string namePart(const std::string& cp1251) {
    std::string out;
    for (char c : diskName(cp1251)) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up belong to multi-byte UTF-8 characters and are kept whole; replacing
        // some of them would break the text.
        const bool plain = u >= 0x80 || std::isalnum(u) || c == '-' || c == '.' || c == '+';
        out += plain ? c : '_';
    }
    return out.empty() ? std::string("_") : out;
}

// "DD/MM/YYYY" as "YYYY-MM-DD" and "HH:MM:SS" as "HH-MM-SS"; other texts
// as name parts.
std::string datePart(const std::string& date) {
    if (date.size() == 10 && date[2] == '/' && date[5] == '/')
        return date.substr(6, 4) + "-" + date.substr(3, 2) + "-" + date.substr(0, 2);
    return namePart(date);
}

std::string timePart(const std::string& time) {
    // namePart has already made each colon an underscore, so "14:30:05" passes through "14_30_05"
    // to "14-30-05".
    std::string out = namePart(time);
    for (char& c : out)
        if (c == '_')
            c = '-';
    return out;
}

} // namespace

RunLogDraft draftRunLog(const CTaskRunner& runner, const RunHeader& run) {
    RunLogHeader header;
    header.test = cp1251ToUtf8(run.testName);
    header.protocol = runner.protocolPath();
    header.started = std::string(run.date) + " " + run.time;
    header.refreshHz = runner.refreshRate();
    if (runner.scheduled())
        header.scheduling = runner.scheduling().text();
    // Stays empty when the runner has no protocol; the log is then drafted without records.
    std::span<const EventRecord> records;
    if (const Protocol* protocol = runner.protocol())
        records = protocol->eventLog.records();
    return draftRunLog(std::move(header), records, runner.timings());
}

std::string runLogFolder(const std::string& tablePath) {
    const std::filesystem::path table(tablePath);
    return (table.parent_path() / table.stem()).string() + ".runs/";
}

std::string runLogFileName(const RunHeader& run, int32_t record) {
    return datePart(run.date) + "_" + timePart(run.time) + "_" + namePart(run.testName) + "_" +
           (record > 0 ? std::to_string(record) : std::string("unstored")) + ".tsv";
}

RunLogWrite writeRunLog(const RunLogDraft& log, const std::string& path) {
    try {
        WriteEventLogText(path, runLogText(log));
        return {path, {}};
    } catch (const FileException& e) {
        return {{}, cp1251ToUtf8(fileErrorText(e))};
    }
}

RunLogWrite keepRunLog(RunLogDraft log, const std::string& tablePath, const RunHeader& run,
                       int32_t record) {
    const std::string folder = runLogFolder(tablePath);
    // Only the folder itself is made: a table whose folder is missing has
    // nowhere to keep logs either, which the write reports.
    std::error_code made;
    std::filesystem::create_directory(folder, made);
    const std::string name = runLogFileName(run, record);
    // Cuts the four characters of ".tsv", which runLogFileName puts at the end of each name, so
    // that the counter can go before it: "X.tsv", then "X-2.tsv", "X-3.tsv".
    const std::string stem = folder + name.substr(0, name.size() - 4);
    std::string path = stem + ".tsv";
    for (int k = 2; File::exists(path); ++k)
        path = stem + "-" + std::to_string(k) + ".tsv";
    log.header.record = record;
    log.header.table = tablePath;
    return writeRunLog(log, path);
}

} // namespace vokarin
