// vokarin-tool db-create, db-list, db-report: the run table from the command
// line. Messages of the database go to stderr through the message sink.
// db-list and db-report only read: they open the table read-only and shared.
#include "database/report_table.h"
#include "database/rtf_writer.h"
#include "database/run_base.h"
#include "platform/cp1251.h"
#include "platform/file.h"
#include "platform/message_sink.h"
#include "tool/tool_command.h"
#include "tool/tool_support.h"

#include <climits>
#include <cstdio>

namespace vokarin {
namespace {

// Refuses a path that already exists before the table is created, so this command does not replace
// an existing run table.
int dbCreate(const std::vector<std::string>& args) {
    expectArguments(args, 1, "FILE.DBF");
    if (File::exists(args[0])) {
        std::fprintf(stderr, "vokarin-tool db-create: %s already exists\n", args[0].c_str());
        return kToolFailed;
    }
    CRunBase base("");
    if (!base.CreateRunTable(args[0]))
        return kToolFailed;
    base.Close();
    return kToolOk;
}

// Quotes a value only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b". Other values pass unchanged.
std::string csvValue(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos)
        return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// Keeps each record on one line and each field in its column by escaping tabs and line breaks. The
// backslash is escaped too, otherwise a stored backslash followed by t would look the same as a
// tab.
std::string plainValue(const std::string& value) {
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One output line: the record number (or "RECORD") and fields 2..136.
void printLine(const std::string& first, const std::vector<std::string>& values, bool csv) {
    std::string line = first;
    for (const std::string& v : values) {
        line += csv ? ',' : '\t';
        line += csv ? csvValue(v) : plainValue(v);
    }
    line += '\n';
    // The line is converted as a whole, after the separators and quotes are in. These are ASCII,
    // which is the same in CP1251 and UTF-8, so the conversion leaves them alone.
    std::fputs(cp1251ToUtf8(line).c_str(), stdout);
}

int dbList(const std::vector<std::string>& args) {
    // The option counts only as the second of exactly two arguments. With anything else in that
    // place the expected count stays 1, and expectArguments is given a list that does not match.
    const bool csv = args.size() == 2 && args[1] == "--csv";
    expectArguments(args, csv ? 2 : 1, "FILE.DBF");
    CRunBase base("");
    if (!base.OpenRunTable(args[0], DbfAccess::ReadShared))
        return kToolFailed;
    const RunField* fields = runFields();
    if (csv) {
        std::vector<std::string> names;
        // Starts at 1 because field 0 is left out of the listing; the RECORD column stands in its
        // place. The loop over the values below must use the same range, or headings and columns
        // drift apart.
        for (int i = 1; i < kRunFieldCount; ++i)
            names.emplace_back(fields[i].definition.name);
        printLine("RECORD", names, true);
    }
    std::vector<int32_t> numbers;
    base.Collect(numbers, INT_MAX);
    // One buffer serves all records: field i goes to place i - 1, and each pass overwrites every
    // place.
    std::vector<std::string> values(kRunFieldCount - 1);
    try {
        for (int32_t n : numbers) {
            // Record() takes no number, so this call decides which record the loop below reads.
            base.DecodeRecord(n);
            for (int i = 1; i < kRunFieldCount; ++i)
                values[i - 1] = runFieldMember(base.Record(), i);
            printLine(std::to_string(n), values, csv);
        }
        // Compared after the listing, so the readable records are printed first. The message goes
        // to stderr and does not mix with the table on stdout.
        const int32_t readable = base.ReadableRecordCount();
        if (readable < base.RecordCount())
            std::fprintf(stderr,
                         "vokarin-tool db-list: %s is damaged: its header counts %d records, the "
                         "file holds %d\n",
                         args[0].c_str(), base.RecordCount(), readable);
    } catch (const FileException& e) {
        messageSink().showFileError(e);
        return kToolFailed;
    }
    // The records that read are listed; the damage has been reported.
    return base.ScanDamaged() ? kToolFailed : kToolOk;
}

// Writes the score table of one record as an RTF document. The table is opened for shared reading,
// and the output is touched only after the record number has passed the range check.
int dbReport(const std::vector<std::string>& args) {
    expectArguments(args, 3, "FILE.DBF RECORD OUT.RTF");
    const int32_t number = wholeNumber(args[1], "RECORD");
    CRunBase base("");
    if (!base.OpenRunTable(args[0], DbfAccess::ReadShared))
        return kToolFailed;
    // Record numbers start at 1: in a table of 5 records, 1 to 5 pass while 0 and 6 are refused.
    if (number < 1 || number > base.RecordCount()) {
        std::fprintf(stderr, "vokarin-tool db-report: no record %d (the table has %d)\n", number,
                     base.RecordCount());
        return kToolFailed;
    }
    CRtfWriter writer;
    try {
        // Has to come before makeScoreTable, which works on the record last decoded.
        base.DecodeRecord(number);
        ReportTable table = makeScoreTable(base.Record());
        if (!writer.WriteDocument(args[2], table)) {
            std::fprintf(stderr, "vokarin-tool db-report: cannot write %s\n", args[2].c_str());
            return kToolFailed;
        }
    } catch (const FileException& e) {
        messageSink().showFileError(e);
        return kToolFailed;
    }
    return kToolOk;
}

// These three objects tie the command names to their functions; the text in the middle is the
// argument form of each command.
const ToolCommandRegistration kCreate({"db-create", "FILE.DBF", dbCreate});
const ToolCommandRegistration kList({"db-list", "FILE.DBF [--csv]", dbList});
const ToolCommandRegistration kReport({"db-report", "FILE.DBF RECORD OUT.RTF", dbReport});

} // namespace
} // namespace vokarin
