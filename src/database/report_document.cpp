/*
 * Builds the new report document in a temporary folder and puts it in place only as the last step.
 * appendReportsToDocument looks for the programs, takes a FolderLock, picks the source document
 * and opens a PartialFile for the target. writeJob then fills a JobFolder with the helper, a copy
 * of the source and the reports, and runOfficeHelper works on that folder. Its out.doc goes
 * through copyInto into the partial file, and commit makes that the document. An early return
 * leaves the tidying to the destructors, which run in reverse order: job folder, partial file,
 * lock. makeRecordReports prepares the reports from an open table.
 */
#include "database/report_document.h"

#include "database/office_helper_process.h"
#include "database/rtf_writer.h"
#include "platform/file.h"
#include "platform/file_exception.h"
#include "platform/partial_file.h"
#include "platform/string_table.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace vokarin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDocumentName = "REPORT.DOC";
constexpr const char* kTemplateName = "TITLE.DOC";

// `pattern` (a built-in text) in the chosen language, filled with %1 and %2.
std::string text(const char* pattern, std::string_view arg1 = {}, std::string_view arg2 = {}) {
    return formatString(translateText(pattern), arg1, arg2);
}

// `problem` followed by what the operator installs to mend it.
std::string withInstallHint(const std::string& problem) {
    return text("%1: установите пакеты Debian libreoffice-writer-nogui и python3-uno.", problem);
}

ReportDocumentResult failure(ReportOutcome outcome, std::string message, const fs::path& path) {
    return {outcome, std::move(message), path.string()};
}

// `pattern` filled with `path`, followed by the system's reason.
std::string systemError(const char* pattern, const std::string& path = {}) {
    // The reason comes from errno, so a caller that caught a FileException first stores its
    // osError() there.
    return text(pattern, path) + ": " + std::strerror(errno);
}

// Holds an exclusive lock on the program folder while a report is written
// into it; a second report waits here.
class FolderLock {
  public:
    // `wait`: until the lock is granted; else only when it is free now.
    explicit FolderLock(const fs::path& folder, bool wait = true)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        // A folder that does not open leaves fd_ negative, which held() reports as no lock.
        if (fd_ < 0)
            return;
        int taken;
        // flock returns early with EINTR when a signal arrives, so the call is repeated; any other
        // error, or a busy lock when not waiting, ends the loop with a nonzero result.
        while ((taken = ::flock(fd_, wait ? LOCK_EX : LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (taken != 0) {
            ::close(fd_);
            // The destructor tests this value too, so the descriptor closed above is not closed a
            // second time.
            fd_ = -1;
        }
    }
    ~FolderLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor again and end the lock while the original still
    // counts on it.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    int fd_;
};

// A private temporary folder, removed with everything in it.
class JobFolder {
  public:
    explicit JobFolder(const std::string& tempFolder) {
        // mkdtemp replaces the six X in place, so the pattern has to be a writable string and
        // holds the real folder name afterwards. On failure path_ stays empty, which the caller
        // tests and the destructor skips.
        std::string pattern = tempFolder + "/vokarin-report-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~JobFolder() {
        // With an error_code remove_all reports a failed removal there instead of throwing out of
        // the destructor.
        std::error_code error;
        if (!path_.empty())
            fs::remove_all(path_, error);
    }
    JobFolder(const JobFolder&) = delete;
    JobFolder& operator=(const JobFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// The lock file a word processor keeps beside a document it has open.
std::string wordProcessorLockOf(const fs::path& document) {
    std::string name = document.filename().string();
    const fs::path folder = document.parent_path();
    // For REPORT.DOC the names tried are .~lock.REPORT.DOC#, ~$REPORT.DOC and ~$PORT.DOC, the last
    // with the first two letters replaced. Only the presence of such a file counts, not its
    // content. substr(2) needs a name of at least two characters.
    for (const std::string& lock : {".~lock." + name + "#", "~$" + name, "~$" + name.substr(2)})
        if (fs::exists(folder / lock))
            return lock;
    return {};
}

bool writeFile(const fs::path& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // One write has to take all the bytes; a short count is a failure just like -1.
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // close stands first in the condition so that the descriptor is closed after a failed write as
    // well.
    return ::close(fd) == 0 && ok;
}

// Copies `from` into the already created file `to`, flushed to the disk.
bool copyInto(const fs::path& from, const fs::path& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    // There is no O_CREAT here: a target that does not exist yet makes the copy fail.
    int out = ::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = out >= 0;
    char buffer[65536];
    // A read of 0 bytes ends the loop with ok still true, while -1 or a short write sets ok to
    // false and stops it.
    for (ssize_t n; ok && (n = ::read(in, buffer, sizeof buffer)) != 0;)
        ok = n > 0 && ::write(out, buffer, static_cast<size_t>(n)) == n;
    ::close(in);
    if (out >= 0) {
        // The flush comes before the caller's commit, so the document's name is not given to data
        // that has yet to reach the disk. fsync and close both run even when the copy has already
        // failed, and neither can turn ok back to true.
        ok = ::fsync(out) == 0 && ok;
        ok = ::close(out) == 0 && ok;
    }
    return ok;
}

// The job's files: the helper, the document to append to, each report's
// text and one document of all the reports' tables (so that the office reads
// one file, not one a report). An empty text on success, else what failed.
std::string writeJob(const fs::path& job, const fs::path& source,
                     const std::vector<RunReport>& reports) {
    if (!writeFile(job / "helper.py", kOfficeReportHelperScript))
        return systemError("Не удалось записать файлы задания в %1", job.string());
    std::error_code error;
    // The office gets a copy, so whatever it does to in.doc leaves the source as it was. The
    // reason for a failure is in `error`, not in errno, hence the message built by hand.
    fs::copy_file(source, job / "in.doc", error);
    if (error)
        return text("Не удалось прочитать %1", source.string()) + ": " + error.message();
    // These pointers refer to the tables inside `reports`, which has to stay unchanged until
    // WriteDocument returns.
    std::vector<const ReportTable*> tables;
    for (size_t i = 0; i < reports.size(); ++i) {
        // File numbers start at 1: the report at index 0 goes to text_1.txt.
        if (!writeFile(job / ("text_" + std::to_string(i + 1) + ".txt"), reports[i].text))
            return systemError("Не удалось записать файлы задания в %1", job.string());
        tables.push_back(&reports[i].table);
    }
    CRtfWriter writer;
    try {
        // WriteDocument can fail by returning false or by throwing; both end in the same text with
        // a different source for the reason.
        if (!writer.WriteDocument((job / "tables.rtf").string(), tables))
            return systemError("Не удалось записать файлы задания в %1", job.string());
    } catch (const FileException& e) {
        return text("Не удалось записать файлы задания в %1", job.string()) + ": " + e.what();
    }
    return {};
}

std::string officeProgramName(const ReportDocumentOptions& options) {
    if (!options.officeProgram.empty())
        return options.officeProgram;
    return options.environment.officeProgram;
}

} // namespace

std::vector<RunReport> makeRecordReports(CRunBase& base, const std::vector<int32_t>& numbers,
                                         const ReportTextPatterns& patterns,
                                         const std::function<bool(const RunRecord&)>& stopped) {
    std::vector<RunReport> reports;
    reports.reserve(numbers.size());
    for (int32_t n : numbers) {
        base.DecodeRecord(n);
        // base.Record() shows the record decoded last, so the report is built before the next pass
        // decodes over it. An empty `stopped` counts the run as not stopped.
        reports.push_back(
            makeRunReport(base.Record(), patterns, stopped && stopped(base.Record())));
    }
    return reports;
}

void removeStaleReportPartial(const std::string& programFolder) {
    const fs::path folder(programFolder);
    // Does not wait: if the lock is taken, a report is being written and the partial file belongs
    // to it, so it stays.
    FolderLock lock(folder, false);
    if (lock.held())
        removeStalePartialFile((folder / kDocumentName).string());
}

ReportDocumentResult appendReportsToDocument(const std::string& programFolder,
                                             const std::vector<RunReport>& reports,
                                             const ReportDocumentOptions& options) {
    const fs::path folder(programFolder);
    const fs::path document = folder / kDocumentName;
    std::string officeName = officeProgramName(options);
    // An empty result means that the program was not found.
    std::string office = findProgram(officeName, options.environment.searchPath);
    if (office.empty())
        return failure(ReportOutcome::OfficeMissing,
                       withInstallHint(text("LibreOffice Writer не найден (%1)", officeName)),
                       document);
    // access searches no folders, so options.python has to be a path and not a bare program name.
    if (::access(options.python.c_str(), X_OK) != 0)
        return failure(ReportOutcome::OfficeMissing,
                       withInstallHint(text("%1 не найден", options.python)), document);

    FolderLock lock(folder);
    if (!lock.held())
        return failure(ReportOutcome::Failed, systemError("Не удалось открыть %1", folder.string()),
                       document);
    // No other report is being written here: a partial document is what a
    // report killed part-way left.
    removeStalePartialFile(document.string());
    if (std::string open = wordProcessorLockOf(document); !open.empty())
        return failure(ReportOutcome::Failed,
                       text("%1 открыт в текстовом редакторе (рядом лежит %2): закройте его там "
                            "и сделайте отчет снова.",
                            document.string(), open),
                       document);
    fs::path source = document;
    // Without a REPORT.DOC the template serves as the source. `document` stays the target, so the
    // template itself is not written to.
    if (!fs::exists(source)) {
        source = folder / kTemplateName;
        if (!fs::exists(source))
            return failure(
                ReportOutcome::Failed,
                text("В %1 нет TITLE.DOC: REPORT.DOC не может быть создан.", folder.string()),
                document);
    }
    // With no reports the result is Done without starting the office, and a missing REPORT.DOC is
    // not created. The checks above still apply, so an open document fails here too.
    if (reports.empty())
        return {ReportOutcome::Done, {}, document.string()};

    std::optional<PartialFile> partial;
    try {
        // Done before the office starts, so a target that cannot be written is reported at once
        // and not after the whole job.
        partial.emplace(document.string());
    } catch (const FileException& e) {
        errno = e.osError();
        return failure(ReportOutcome::Failed, systemError("Не удалось записать в %1", e.fileName()),
                       document);
    }
    JobFolder job(options.environment.tempFolder);
    if (job.path().empty())
        return failure(ReportOutcome::Failed, systemError("Не удалось создать временную папку"),
                       document);
    if (std::string error = writeJob(job.path(), source, reports); !error.empty())
        return failure(ReportOutcome::Failed, error, document);

    OfficeHelperJob helperJob{
        options.python, (job.path() / "helper.py").string(), job.path().string(),
        office,         static_cast<int>(reports.size()),    options.timeoutSeconds};
    helperJob.cancelled = options.cancelled;
    // The counter lives in the lambda and goes up by one a call, whatever the helper's text says.
    // With 3 reports `steps` is 5 and the first call passes (1, 5).
    if (options.progress)
        helperJob.progress = [&, steps = static_cast<int>(reports.size()) + 2, done = 0](
                                 const std::string&) mutable { options.progress(++done, steps); };
    OfficeHelperResult ran = runOfficeHelper(helperJob);
    // Only Done goes on to the copy below; each other status returns while REPORT.DOC still has
    // its old content.
    switch (ran.status) {
    case OfficeHelperStatus::Done:
        break;
    case OfficeHelperStatus::OfficeMissing:
        return failure(ReportOutcome::OfficeMissing, withInstallHint(ran.message), document);
    case OfficeHelperStatus::TimedOut:
        return failure(ReportOutcome::TimedOut,
                       text("LibreOffice не ответил за %1 с и был остановлен; %2 не изменен.",
                            std::to_string(options.timeoutSeconds), document.string()),
                       document);
    case OfficeHelperStatus::Cancelled:
        partial.reset(); // removes the partial document
        return failure(ReportOutcome::Cancelled,
                       text("Отчет отменен; %1 не изменен.", document.string()), document);
    case OfficeHelperStatus::PlainText:
        return failure(ReportOutcome::Failed,
                       text("LibreOffice открывает %1 только как простой текст, а не как документ "
                            "Word: отчет не сделан.",
                            source.string()),
                       document);
    case OfficeHelperStatus::Failed:
        return failure(ReportOutcome::Failed,
                       text("Отчет не сделан (%1); %2 не изменен.", ran.message, document.string()),
                       document);
    }
    // out.doc is copied in full before commit, so a failure here costs only the partial file.
    if (!copyInto(job.path() / "out.doc", partial->handOver()))
        return failure(ReportOutcome::Failed,
                       systemError("Не удалось записать %1", document.string()), document);
    try {
        partial->commit();
    } catch (const FileException& e) {
        errno = e.osError();
        return failure(ReportOutcome::Failed,
                       systemError("Не удалось записать %1", document.string()), document);
    }
    return {ReportOutcome::Done, {}, document.string()};
}

} // namespace vokarin
