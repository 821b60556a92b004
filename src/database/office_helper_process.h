// Runs the office report helper (a Python script on python3-uno) for one job
// folder as a child process leading a process group of its own, and watches
// its progress lines: when none comes within the limit, the whole group
// (helper and office) is killed, and so it is when the caller cancels the
// job. Whatever the outcome, the group is gone when runOfficeHelper returns.
#pragma once

#include <functional>
#include <string>

namespace vokarin {

// The helper's source, built into the program.
extern const char* const kOfficeReportHelperScript;

// PlainText: the office reads the document only as plain text. Cancelled:
// ended because the caller said so.
enum class OfficeHelperStatus { Done, Failed, OfficeMissing, TimedOut, PlainText, Cancelled };

struct OfficeHelperResult {
    OfficeHelperStatus status = OfficeHelperStatus::Failed;
    std::string message; // the helper's stderr (UTF-8) or what went wrong
};

struct OfficeHelperJob {
    std::string python; // the interpreter with the uno module
    std::string script; // the helper's path
    std::string folder; // the job folder (see the helper for its files)
    std::string office; // the office program
    int reports = 0;    // text_N.txt, N = 1..reports, and tables.rtf
    int timeoutSeconds = 60;
    // Asked about ten times a second while the helper works: true ends it.
    std::function<bool()> cancelled;
    // Each progress line of the helper, without its line end ("office",
    // "report N", "stored").
    std::function<void(const std::string& line)> progress;
};

OfficeHelperResult runOfficeHelper(const OfficeHelperJob& job);

// The office program as named by `name`: a path when it holds a '/', else
// the first executable of that name in the folders of `searchPath` (as PATH
// lists them); empty when there is none.
std::string findProgram(const std::string& name, const std::string& searchPath);

} // namespace vokarin
