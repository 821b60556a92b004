// A program run by a test: started in a process group of its own with its
// output in files, waited for with a time limit, and killed with its group
// when the test leaves it running (or is itself killed).
#pragma once

#include "support/wait.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vokarin::test {

class ChildProcess {
  public:
    // `environment` changes the test's own: NAME=VALUE sets, an empty VALUE
    // removes. Output and errors may go to the same file. `fileSizeLimit`
    // bounds the files the program writes (a full disk).
    ChildProcess(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& environment,
                 const std::string& stdoutPath, const std::string& stderrPath,
                 rlim_t fileSizeLimit = RLIM_INFINITY) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!environment.count(entry.substr(0, entry.find('='))))
                env.push_back(entry);
        }
        for (const auto& [name, value] : environment)
            if (!value.empty())
                env.push_back(name + "=" + value);
        std::vector<char*> args, envp;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const int out = ::open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int err =
            stderrPath == stdoutPath
                ? ::dup(out)
                : ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out >= 0 && err >= 0) {
            pid_ = ::fork();
            if (pid_ == 0) {
                ::setpgid(0, 0);
                // Gone with the test, even when the test is killed.
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (fileSizeLimit != RLIM_INFINITY) {
                    const rlimit limit{fileSizeLimit, fileSizeLimit};
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                }
                ::dup2(out, STDOUT_FILENO);
                ::dup2(err, STDERR_FILENO);
                ::execve(args[0], args.data(), envp.data());
                ::_exit(127);
            }
            if (pid_ > 0)
                ::setpgid(pid_, pid_); // also here, so that a kill never misses the group
        }
        if (out >= 0)
            ::close(out);
        if (err >= 0)
            ::close(err);
    }
    ~ChildProcess() { kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0 || status_; }
    // Sends signal `number` to the program (not to its group).
    bool signal(int number) const { return pid_ > 0 && ::kill(pid_, number) == 0; }
    bool running() {
        poll();
        return pid_ > 0;
    }

    // The exit code (-1 for a signal) once the program has ended within
    // `limit`; nothing when it is still running (it is killed with this
    // object).
    std::optional<int> waitFor(std::chrono::steady_clock::duration limit) {
        vokarin::test::waitFor([this] { return !running(); }, limit);
        return status_;
    }

  private:
    void poll() {
        int status = 0;
        if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    void kill() {
        if (pid_ <= 0)
            return;
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::optional<int> status_;
};

} // namespace vokarin::test
