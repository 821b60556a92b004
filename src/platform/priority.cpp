/*
 * Raises a run's threads to real-time scheduling for the lifetime of one object, with a fallback
 * to a better nice value. The constructor tries the calling thread first, and that result decides
 * the rest: helpers are attempted only after it succeeds. makeRealTime tries the kernel and then
 * rtkit, noting each changed thread's former state in saved_. The destructor works from that list
 * and from the two flags for the memory lock and the CPU-time limit, so a step that never took
 * effect is not undone.
 */
#include "platform/priority.h"

#include "platform/process_memory.h"
#include "platform/rtkit.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vokarin {
namespace {

constexpr int kNiceRaise = 5;

// getpriority may return -1 as a real nice value, so errno is cleared first and tells the two
// cases apart. A failed query counts as nice 0.
int niceOf(ThreadId thread) {
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    return nice == -1 && errno != 0 ? 0 : nice;
}

} // namespace

ThreadId currentThreadId() {
    return static_cast<ThreadId>(::syscall(SYS_gettid));
}

std::string RunScheduling::text() const {
    if (fifo)
        return "fifo " + std::to_string(priority) + " mlock " + (memoryLocked ? "yes" : "no");
    return "normal nice " + std::to_string(nice) + ": " + reason;
}

RealTimeRun::RealTimeRun(std::span<const ThreadId> helpers, Memory memory) {
    const ThreadId self = currentThreadId();
    std::string why;
    scheduling_.fifo = makeRealTime(self, why);
    if (scheduling_.fifo) {
        scheduling_.priority = kRunPriority;
        // A helper that is refused keeps its old scheduling and its reason is dropped; scheduling_
        // describes the calling thread alone.
        for (ThreadId helper : helpers) {
            std::string ignored;
            if (helper != 0 && helper != self)
                makeRealTime(helper, ignored);
        }
    } else {
        scheduling_.reason = why;
        const int nice = niceOf(self);
        // From nice 0 this asks for -5. The old value is saved only when the call succeeds, and
        // the value reported is read again afterwards, so a refusal shows the unchanged nice.
        if (::setpriority(PRIO_PROCESS, static_cast<id_t>(self), nice - kNiceRaise) == 0)
            saved_.push_back(SavedThread{self, SCHED_OTHER, 0, nice});
        scheduling_.nice = niceOf(self);
    }
    std::string unlocked; // said only as "mlock no"
    memoryLocked_ = memory == Memory::Lock && lockAllMemory(unlocked);
    scheduling_.memoryLocked = memoryLocked_;
}

RealTimeRun::~RealTimeRun() {
    if (memoryLocked_)
        unlockAllMemory();
    // Nice is set apart from the policy because sched_setscheduler does not carry it. A thread
    // that only had its nice lowered is listed here too, as SCHED_OTHER with priority 0, the one
    // priority that policy accepts.
    for (const SavedThread& s : saved_) {
        sched_param param{};
        param.sched_priority = s.priority;
        ::sched_setscheduler(s.thread, s.policy, &param);
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(s.thread), s.nice);
    }
    if (rtTimeSaved_) {
        const rlimit old{static_cast<rlim_t>(savedRtTimeCur_),
                         static_cast<rlim_t>(savedRtTimeMax_)};
        ::setrlimit(RLIMIT_RTTIME, &old);
    }
}

// SCHED_FIFO for `thread`, by the system call or else through rtkit; what it
// had before is kept for the destructor.
bool RealTimeRun::makeRealTime(ThreadId thread, std::string& why) {
    // Read before anything is changed, since this is the state the destructor will use.
    SavedThread saved{thread, ::sched_getscheduler(thread), 0, niceOf(thread)};
    sched_param old{};
    if (saved.policy < 0 || ::sched_getparam(thread, &old) != 0) {
        why = std::string("sched_getscheduler: ") + std::strerror(errno);
        return false;
    }
    saved.policy &= ~SCHED_RESET_ON_FORK;
    saved.priority = old.sched_priority;
    sched_param param{};
    param.sched_priority = kRunPriority;
    // Children started during the run (the office, a helper) do not inherit
    // the policy.
    if (::sched_setscheduler(thread, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0) {
        saved_.push_back(saved);
        return true;
    }
    rlimit rtprio{};
    ::getrlimit(RLIMIT_RTPRIO, &rtprio);
    // Ends in "; " because rtkit's own refusal may be appended, so that the reason names both
    // attempts.
    why = std::string("sched_setscheduler: ") + std::strerror(errno) + ", RLIMIT_RTPRIO " +
          std::to_string(rtprio.rlim_cur) + "; ";
    // Done once for all threads: a second pass would record the bounded 200000 as the former
    // limit. If setrlimit fails the flag stays false, and the next thread tries again.
    if (!rtTimeSaved_) {
        // rtkit serves only processes whose real-time threads cannot run
        // away: a thread that computes for this long without sleeping gets
        // SIGXCPU, then SIGKILL.
        rlimit rtTime{};
        ::getrlimit(RLIMIT_RTTIME, &rtTime);
        savedRtTimeCur_ = rtTime.rlim_cur;
        savedRtTimeMax_ = rtTime.rlim_max;
        const rlimit bounded{kRtkitCpuLimitUs, kRtkitCpuLimitUs};
        rtTimeSaved_ = ::setrlimit(RLIMIT_RTTIME, &bounded) == 0;
    }
    std::string refused;
    if (!rtkitMakeRealTime(thread, kRunPriority, refused)) {
        why += refused;
        return false;
    }
    saved_.push_back(saved);
    return true;
}

} // namespace vokarin
