/*
 * Starts a program with posix_spawn in a process group of its own and follows it to its end.
 * SpawnSetup holds the descriptors and signal state the child begins with. Every wait goes through
 * reap(), which records the exit status once and sets ended_; the deadline wait polls it, while
 * wait() and killGroup() block in it.
 */
#include "platform/child_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vokarin {
namespace {

// How often a deadline wait looks whether the child has ended.
constexpr auto kPollInterval = std::chrono::milliseconds(10);
// How long killGroup waits for the group's other members to go.
constexpr auto kGroupGoneLimit = std::chrono::seconds(2);

// Owns the two spawn structures, which must be initialised before use and destroyed after it.
// Copying is barred because two owners would destroy them twice.
class SpawnSetup {
  public:
    explicit SpawnSetup(const ChildProcessOptions& options) {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (options.stdoutFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, options.stdoutFd, 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (!options.stderrPath.empty())
            posix_spawn_file_actions_addopen(&actions, 2, options.stderrPath.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        else
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                  POSIX_SPAWN_SETSIGDEF);
        // Group 0 means a new group whose id is the child's own pid, which is why killGroup() can
        // signal -pid_.
        posix_spawnattr_setpgroup(&attributes, 0);
        sigset_t none;
        sigemptyset(&none);
        // A spawned program inherits blocked and ignored signals. The empty mask and the default
        // dispositions let SIGTERM end it even when this process blocks or ignores that signal.
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGTERM, SIGPIPE, SIGINT})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

ChildProcess::ChildProcess(const ChildProcessOptions& options) {
    if (options.argv.empty()) {
        startError_ = EINVAL;
        return;
    }
    std::vector<char*> argv;
    for (const std::string& argument : options.argv)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    SpawnSetup setup(options);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so errno is not consulted.
    const int rc =
        posix_spawn(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
    if (rc != 0)
        startError_ = rc;
    else
        pid_ = pid;
}

ChildProcess::~ChildProcess() {
    if (started() && !ended_)
        killGroup();
}

bool ChildProcess::reap(bool block) {
    // After a successful wait the system may give the pid to another process, so it is not waited
    // for again.
    if (ended_ || !started())
        return true;
    int status = 0;
    pid_t got;
    while ((got = ::waitpid(pid_, &status, block ? 0 : WNOHANG)) < 0 && errno == EINTR) {
    }
    if (got == 0)
        return false;
    ended_ = true;
    if (got < 0) // not ours to wait for any more: as "exit 1"
        exit_ = {true, 1, 0};
    else if (WIFEXITED(status))
        exit_ = {true, WEXITSTATUS(status), 0};
    else
        exit_ = {false, 0, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
    return true;
}

bool ChildProcess::waitUntil(Clock::time_point deadline) {
    // The child is looked at before the clock, so a deadline already past still reports a child
    // that has ended.
    while (!reap(false)) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

void ChildProcess::wait() {
    reap(true);
}

void ChildProcess::killGroup() {
    if (!started())
        return;
    ::kill(-pid_, SIGKILL);
    // Reaping comes before the poll: an unreaped leader still counts as a group member and would
    // hold the loop for its full limit.
    reap(true);
    const auto giveUp = Clock::now() + kGroupGoneLimit;
    while (::kill(-pid_, 0) == 0 && Clock::now() < giveUp)
        std::this_thread::sleep_for(kPollInterval);
}

} // namespace vokarin
