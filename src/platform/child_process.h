// A program started as a child process leading a process group of its own,
// so that it and everything it starts can be ended together. The program is
// run from its argument vector (no shell, no PATH search) with the signal
// mask and the dispositions of SIGTERM, SIGINT and SIGPIPE reset; its
// standard input reads /dev/null. The group is killed when the object goes
// while the child still runs, so no child outlives its owner's scope.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vokarin {

struct ChildProcessOptions {
    // argv[0] is the program's path.
    std::vector<std::string> argv;
    // The child's standard output: this descriptor, else /dev/null.
    int stdoutFd = -1;
    // The child's standard error: this file, created or emptied (mode 0600),
    // else /dev/null.
    std::string stderrPath;
};

// How a child ended.
struct ChildExit {
    bool exited = false; // it called exit: `code` holds its code
    int code = 0;
    int signal = 0; // the signal that killed it, else 0
};

class ChildProcess {
  public:
    using Clock = std::chrono::steady_clock;

    // Starts the program; see started().
    explicit ChildProcess(const ChildProcessOptions& options);
    // Kills the group and reaps the child when it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False when the program could not be started; startError() is the
    // errno that says why.
    bool started() const { return pid_ > 0; }
    int startError() const { return startError_; }
    // The child's process id, which is also its group's id.
    pid_t pid() const { return pid_; }

    // Waits until the child has ended or `deadline` has passed; true when it
    // has ended (then exitStatus() tells how).
    bool waitUntil(Clock::time_point deadline);
    // Waits as long as the child runs.
    void wait();
    // Kills every process of the group, reaps the child and waits briefly
    // until the group is empty (members adopted by a parent that does not
    // reap them end the wait after two seconds).
    void killGroup();

    bool ended() const { return ended_; }
    const ChildExit& exitStatus() const { return exit_; }

  private:
    bool reap(bool block);

    pid_t pid_ = -1;
    int startError_ = 0;
    bool ended_ = false;
    ChildExit exit_;
};

} // namespace vokarin
