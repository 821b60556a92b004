/*
 * Turns a decoded run into the report's text and pairs it with the score table. makeRunReport
 * calls makeReportText, which trims each header field, leaves out the parts whose leading field is
 * blank and fills the caller's patterns through fillPattern.
 */
#include "database/report_text.h"

#include "platform/cp1251.h"
#include "platform/string_table.h"

#include <initializer_list>
#include <string_view>

namespace vokarin {
namespace {

std::string withoutTrailingBlanks(const char* field) {
    std::string_view text(field);
    // A field of blanks only gives npos and so an empty string, which makes the caller skip its
    // part.
    size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view()
                                                     : text.substr(0, end + 1));
}

// Fills each "%s" of `pattern` with the next argument; the arguments are
// never read as patterns themselves.
std::string fillPattern(std::string_view pattern, std::initializer_list<std::string> args) {
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            // A "%s" beyond the last argument becomes nothing: "%s, %s" with only "A" gives "A, ".
            // Surplus arguments are dropped.
            if (next != args.end())
                out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace

ReportTextPatterns builtInReportPatterns() {
    // The stopped line is converted because the report text is Windows-1251 throughout.
    return {loadString(ReportSubjectLine), loadString(ReportTestLine),
            utf8ToCp1251(translateText("Тест был прерван до конца."))};
}

std::string makeReportText(const RunRecord& record, const ReportTextPatterns& patterns,
                           bool stopped) {
    const RunHeader& h = record.header;
    std::string text;
    std::string subject = withoutTrailingBlanks(h.subjectName);
    if (!subject.empty())
        text += fillPattern(patterns.subject, {subject, withoutTrailingBlanks(h.birthDate),
                                               withoutTrailingBlanks(h.sex)});
    std::string test = withoutTrailingBlanks(h.testName);
    if (!test.empty())
        text += fillPattern(patterns.test,
                            {test, withoutTrailingBlanks(h.date), withoutTrailingBlanks(h.time)});
    if (stopped)
        text += patterns.stopped + "\n";
    std::string notes = withoutTrailingBlanks(h.notes);
    if (!notes.empty())
        text += notes + "\n";
    // This line break is added even when every part was skipped, so the text is never empty.
    return text + "\n";
}

RunReport makeRunReport(const RunRecord& record, const ReportTextPatterns& patterns, bool stopped) {
    return {makeReportText(record, patterns, stopped), makeScoreTable(record)};
}

} // namespace vokarin
