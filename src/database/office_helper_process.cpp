/*
 * Runs the helper with its output tied to a pipe and turns the way it ended into one
 * OfficeHelperResult. runOfficeHelper hands the child the write end, and followProgress reads
 * lines from the other end until the output closes, the time runs out or the job is cancelled. For
 * a started helper the process group is then killed and the socket removed, before the error text
 * is read back and the exit code judged. findProgram stands apart and looks up an executable in a
 * list of folders.
 */
#include "database/office_helper_process.h"

#include "platform/child_process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace vokarin {
namespace {

// The helper script must exit with these same numbers, or its outcome is reported as a plain
// failure.
constexpr int kHelperOfficeMissing = 3;
constexpr int kHelperPlainText = 4;

using Clock = std::chrono::steady_clock;

// Sole owner of a descriptor: copying is ruled out so that none is closed twice, and reset leaves
// -1 behind, so the destructor closes nothing after an early reset.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

// A file that cannot be opened gives the same empty text as an empty one, and a read error keeps
// what came before it. Line ends at the close of the text are dropped.
std::string readAll(const std::string& path) {
    std::string text;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd.get(), buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The office's connection pipe, named after the job folder.
std::string pipeName(const OfficeHelperJob& job) {
    const size_t slash = job.folder.find_last_of('/');
    // The folder "/tmp/jobs/ab12" gives "vokarin_ab12". The helper gets this name as an argument
    // and removePipe builds the socket path from it, so both must come from here. A folder ending
    // in a slash would leave only the prefix.
    return "vokarin_" + job.folder.substr(slash == std::string::npos ? 0 : slash + 1);
}

// The office makes its pipes as sockets in /tmp whenever /tmp is writable,
// whatever else it is told, and a killed office leaves its socket behind:
// it goes with the job.
void removePipe(const OfficeHelperJob& job) {
    const std::string socket = "/tmp/OSL_PIPE_" + std::to_string(::getuid()) + "_" + pipeName(job);
    ::unlink(socket.c_str());
}

// How often a waiting job looks whether it was cancelled.
constexpr int kCancelCheckMilliseconds = 100;

enum class Progress { Ended, TimedOut, Cancelled };

// Reads progress lines until the helper closes its output, passing each on;
// TimedOut when a line was awaited longer than the limit (or the pipe
// cannot be watched), Cancelled when the job says so meanwhile.
Progress followProgress(int fd, const OfficeHelperJob& job) {
    auto deadline = Clock::now() + std::chrono::seconds(job.timeoutSeconds);
    std::string pending;
    char buffer[512];
    for (;;) {
        if (job.cancelled && job.cancelled())
            return Progress::Cancelled;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return Progress::TimedOut;
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of at most 100 ms so that cancellation is noticed while no output comes;
        // with 30 ms left to the deadline the slice is 30. An empty slice only goes round the loop
        // to both checks again.
        int ready = ::poll(
            &p, 1, static_cast<int>(std::min<int64_t>(left.count(), kCancelCheckMilliseconds)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Progress::TimedOut;
        if (ready == 0)
            continue;
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file and a read error both count as ended, and the exit code decides the outcome.
        // A last line without a newline is not passed on.
        if (n <= 0)
            return Progress::Ended;
        pending.append(buffer, static_cast<size_t>(n));
        // A read can bring part of a line or several at once: after "rep", the bytes "ort 1" with
        // a newline and "sto" pass on "report 1" and keep "sto" for later.
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            if (job.progress)
                job.progress(pending.substr(0, end));
            pending.erase(0, end + 1);
            // Only a whole line renews the limit, so it bounds the wait for each line and not the
            // whole job.
            deadline = Clock::now() + std::chrono::seconds(job.timeoutSeconds);
        }
    }
}

} // namespace

std::string findProgram(const std::string& name, const std::string& searchPath) {
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
    std::stringstream folders(searchPath);
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty entry between two colons stands for the current folder, as in PATH.
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

OfficeHelperResult runOfficeHelper(const OfficeHelperJob& job) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {OfficeHelperStatus::Failed,
                std::string("cannot make a pipe: ") + std::strerror(errno)};
    Fd readEnd(fds[0]);
    Fd writeEnd(fds[1]);
    const std::string errPath = job.folder + "/helper.err";
    ChildProcess helper(
        {.argv = {job.python, "-I", job.script, job.folder, job.office, std::to_string(job.reports),
                  std::to_string(::getpid()), pipeName(job)},
         .stdoutFd = writeEnd.get(),
         .stderrPath = errPath});
    // This process must give up its own write end, or the pipe would never report end of file
    // after the helper exits.
    writeEnd.reset();
    if (!helper.started())
        return {OfficeHelperStatus::OfficeMissing, "cannot start " + job.python};

    const Progress progress = followProgress(readEnd.get(), job);
    // Waited for only when the output has closed; after a time-out or a cancellation the helper
    // may still be running, and waiting would block until it chose to end.
    if (progress == Progress::Ended)
        helper.wait();
    helper.killGroup(); // the office, when the helper left it running
    removePipe(job);

    // Read after the group is killed, so no process of it is still adding to the file.
    std::string message = readAll(errPath);
    if (progress == Progress::TimedOut)
        return {OfficeHelperStatus::TimedOut, message};
    if (progress == Progress::Cancelled)
        return {OfficeHelperStatus::Cancelled, message};
    const ChildExit& exit = helper.exitStatus();
    if (exit.exited && exit.code == 0)
        return {OfficeHelperStatus::Done, {}};
    if (exit.exited && exit.code == kHelperOfficeMissing)
        return {OfficeHelperStatus::OfficeMissing, message};
    if (exit.exited && exit.code == kHelperPlainText)
        return {OfficeHelperStatus::PlainText, message};
    if (message.empty())
        message = exit.signal
                      ? "the office helper was killed by signal " + std::to_string(exit.signal)
                      : "the office helper failed";
    return {OfficeHelperStatus::Failed, message};
}

} // namespace vokarin
