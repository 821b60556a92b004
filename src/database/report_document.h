// Appends run reports to the program folder's REPORT.DOC through LibreOffice
// Writer. A Python helper on Debian's python3-uno runs as a child process in
// a process group of its own; it starts a headless office with a private
// profile and pipe, appends each report's text and score table to a copy of
// the document and stores the copy as MS Word 97. Only a complete stored copy
// is renamed over REPORT.DOC (made from TITLE.DOC when missing). The job files
// live in a private temporary folder that is removed afterwards, and the
// helper and its office are killed together when no progress comes within the
// time limit, so nothing of a job outlives it.
#pragma once

#include "database/report_environment.h"
#include "database/report_text.h"
#include "database/run_base.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vokarin {

enum class ReportOutcome {
    Done,
    Failed,        // message says why; REPORT.DOC as it was
    OfficeMissing, // LibreOffice or its Python bridge not installed
    TimedOut,      // no progress within the limit; helper and office killed
    Cancelled,     // the caller cancelled; helper and office killed, REPORT.DOC as it was
};

struct ReportDocumentResult {
    ReportOutcome outcome = ReportOutcome::Failed;
    std::string message;      // UTF-8, for the operator; empty when Done
    std::string documentPath; // REPORT.DOC in the program folder
    bool ok() const { return outcome == ReportOutcome::Done; }
};

struct ReportDocumentOptions {
    // Seconds without progress (office start, each next report, storing)
    // before the job is killed.
    int timeoutSeconds = 60;
    // The office program; empty: the environment's.
    std::string officeProgram;
    // The Python interpreter that has the uno module.
    std::string python = "/usr/bin/python3";
    // Asked about ten times a second while the office works: true cancels
    // the job (called on the thread that writes the report).
    std::function<bool()> cancelled;
    // The steps done of all there are: the office started, each report
    // appended, the document stored (reports + 2 steps in all).
    std::function<void(int done, int steps)> progress;
    // The job folders' place, the office program and the search path, as
    // the program read them.
    ReportEnvironment environment;
};

// The reports of records `numbers` (1-based, as the table numbers them) of
// the open table, decoded in that order; `stopped` (when given) tells which
// runs were stopped. A record that does not read throws its FileException,
// for the caller to show the platform's message.
std::vector<RunReport> makeRecordReports(CRunBase& base, const std::vector<int32_t>& numbers,
                                         const ReportTextPatterns& patterns,
                                         const std::function<bool(const RunRecord&)>& stopped = {});

// Removes the REPORT.DOC.partial that a report killed part-way left in
// `programFolder`, unless a report is being written there now.
void removeStaleReportPartial(const std::string& programFolder);

// Appends `reports`, in order, to `programFolder`/REPORT.DOC in one office
// session. Waits while another report is being written to the same folder.
ReportDocumentResult appendReportsToDocument(const std::string& programFolder,
                                             const std::vector<RunReport>& reports,
                                             const ReportDocumentOptions& options = {});

} // namespace vokarin
