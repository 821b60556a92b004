// The report of one run: a few lines about the subject and the test, and the
// score table.
#pragma once

#include "database/report_table.h"
#include "database/run_record.h"

#include <string>

namespace vokarin {

// One run's report: its text (Windows-1251, '\n' or CR LF ends a line, each
// line becomes a paragraph) and its score table.
struct RunReport {
    std::string text;
    ReportTable table;
};

// The two patterns of the report text, "%s" filled in order: subject (name,
// birth date, sex) and test (name, date, time), Windows-1251. The user
// interface passes them in its language.
struct ReportTextPatterns {
    std::string subject;
    std::string test;
    std::string stopped; // the line after the test part of a run that was stopped
};
// Strings 65379 and 65380 as built in, and the stopped line in the chosen
// language.
ReportTextPatterns builtInReportPatterns();

// The report text of a decoded run: the subject part when the subject's name
// is not empty, the test part when the test name is not empty, the stopped
// line and a line break for a run that was `stopped`, the notes and a line
// break when they are not empty, then one more line break. Fields lose their
// trailing blanks.
std::string makeReportText(const RunRecord& record, const ReportTextPatterns& patterns,
                           bool stopped = false);

// The text and the score table of a decoded run.
RunReport makeRunReport(const RunRecord& record, const ReportTextPatterns& patterns,
                        bool stopped = false);

} // namespace vokarin
