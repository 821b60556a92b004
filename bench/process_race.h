// Programs timed side by side: each round runs every contender once, the
// order turned by one each round so that none always runs first, and the
// figures are the medians of the rounds' wall times (start to exit). A
// contender that outlives its time limit is killed and fails the race.
#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vokarin::bench {

struct Contender {
    std::string name;                          // the counter's name, e.g. "check_ms"
    std::vector<std::string> arguments;        // the program first
    std::vector<std::string> environment = {}; // NAME=VALUE added to ours
    std::function<void()> prepare = {};        // before each run, not timed
    std::vector<double> milliseconds = {};
};

// Runs one program with stdin, stdout and stderr on /dev/null; its wall time
// in milliseconds, or a negative value when it could not start, did not exit
// with 0 or outlived `limitSeconds`.
inline double timedRun(const Contender& c, int limitSeconds) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
        environment.emplace_back(*e);
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    std::vector<char*> argv, envp;
    for (const std::string& a : c.arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                         0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    // A process descriptor becomes readable when the program ends, so the
    // wait has no polling interval of its own.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    bool inTime = true;
    if (pidfd >= 0) {
        pollfd ready{pidfd, POLLIN, 0};
        int n;
        while ((n = ::poll(&ready, 1, limitSeconds * 1000)) < 0 && errno == EINTR) {
        }
        inTime = n > 0;
        ::close(pidfd);
    }
    if (!inTime)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const auto end = std::chrono::steady_clock::now();
    if (!inTime || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One round per benchmark iteration; the iteration's time is the first
// contender's. After the loop each contender's median is a counter, and so
// is the first contender's median divided by each other's (`ratio_<name>`,
// the name without its "_ms").
inline void race(benchmark::State& state, std::vector<Contender>& contenders, int limitSeconds) {
    size_t round = 0;
    for (auto _ : state) {
        double first = 0;
        for (size_t k = 0; k < contenders.size(); ++k) {
            const size_t i = (round + k) % contenders.size();
            if (contenders[i].prepare)
                contenders[i].prepare();
            const double ms = timedRun(contenders[i], limitSeconds);
            if (ms < 0) {
                state.SkipWithError((contenders[i].arguments[0] + " failed").c_str());
                return;
            }
            contenders[i].milliseconds.push_back(ms);
            if (i == 0)
                first = ms;
        }
        state.SetIterationTime(first / 1000);
        ++round;
    }
    const double lead = median(contenders[0].milliseconds);
    for (const Contender& c : contenders)
        state.counters[c.name] = median(c.milliseconds);
    for (size_t i = 1; i < contenders.size(); ++i) {
        const double other = median(contenders[i].milliseconds);
        std::string suffix = contenders[i].name.substr(0, contenders[i].name.rfind("_ms"));
        state.counters["ratio_" + suffix] = other > 0 ? lead / other : 0;
    }
}

} // namespace vokarin::bench
