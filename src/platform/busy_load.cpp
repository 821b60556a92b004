/*
 * Forks up to a bounded number of spinning children, keeps their ids, and kills and reaps them on
 * destruction.
 */
#include "platform/busy_load.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vokarin {
namespace {

// The child's whole life: only async-signal-safe calls, as the parent may
// have other threads.
[[noreturn]] void spinUntilKilled(pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that dies after prctl. One that died between fork and
    // prctl shows here as a changed parent id.
    if (::getppid() != parent)
        ::_exit(0);
    volatile unsigned long counter = 0;
    for (;;)
        counter = counter + 1;
}

} // namespace

BusyLoad::BusyLoad(int processes) {
    const int wanted = std::clamp(processes, 0, kMaxProcesses);
    children_.reserve(static_cast<size_t>(wanted));
    const pid_t parent = ::getpid();
    for (int i = 0; i < wanted; ++i) {
        const pid_t child = ::fork();
        if (child == 0)
            spinUntilKilled(parent);
        if (child < 0)
            break;
        children_.push_back(child);
    }
}

BusyLoad::~BusyLoad() {
    for (pid_t child : children_)
        ::kill(child, SIGKILL);
    // Signalling all children before the first wait lets them end together.
    for (pid_t child : children_)
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
}

} // namespace vokarin
