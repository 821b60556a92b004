// A program run by a test: started in a process group of its own with its
// output in files, waited for with a time limit, and killed with its group
// when it overruns or the test leaves it running.
#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vokarin::test {

class ChildProcess {
  public:
    // `environment` changes the test's own: NAME=VALUE sets, an empty VALUE
    // removes.
    ChildProcess(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& environment,
                 const std::string& stdoutPath, const std::string& stderrPath) {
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
        const int err = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out >= 0 && err >= 0) {
            pid_ = ::fork();
            if (pid_ == 0) {
                ::setpgid(0, 0);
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

    bool started() const { return pid_ > 0; }
    // Sends signal `number` to the program (not to its group).
    bool signal(int number) const { return pid_ > 0 && ::kill(pid_, number) == 0; }

    // The exit code (-1 for a signal) when the program ended in time;
    // nothing when it did not, and it has then been killed.
    std::optional<int> waitFor(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (pid_ > 0) {
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (done < 0 || std::chrono::steady_clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill();
        return std::nullopt;
    }

  private:
    void kill() {
        if (pid_ <= 0)
            return;
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
};

} // namespace vokarin::test
