// Protecting the timing of a run. For the length of a run the threads that
// perform its events are scheduled SCHED_FIFO at a modest priority, and the
// process's memory is locked, so that neither other programs nor paging can
// hold an event up.
//
// Where the real-time policy comes from, in this order:
//   1. sched_setscheduler itself: root, CAP_SYS_NICE, or an RLIMIT_RTPRIO of
//      at least kRunPriority (limits.conf "rtprio");
//   2. rtkit on the system D-Bus (MakeThreadRealtime), which asks that the
//      process limit its real-time CPU time (RLIMIT_RTTIME is set to
//      kRtkitCpuLimitUs while the run lasts).
// Refused by both, the calling thread's nice value is lowered by 5 where the
// system allows it, and the run goes on without protection; what it had is
// said by RunScheduling::text.
//
// A real-time thread must not keep the processor: the loops sleep between
// events (Clock::waitNext) and the other threads wait on conditions.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace vokarin {

// The kernel's id of a thread (gettid); 0 for none.
using ThreadId = int;
ThreadId currentThreadId();

// What a run had.
struct RunScheduling {
    bool fifo = false;
    int priority = 0; // the SCHED_FIFO priority when fifo
    bool memoryLocked = false;
    int nice = 0;       // the calling thread's nice value when not fifo
    std::string reason; // why not fifo

    // "fifo 10 mlock yes", or "normal nice -5: REASON".
    std::string text() const;
};

class RealTimeRun {
  public:
    // Below the audio server's and rtkit's ceiling (20), above every normal
    // thread.
    static constexpr int kRunPriority = 10;
    static constexpr long kRtkitCpuLimitUs = 200'000;

    enum class Memory { Lock, Leave };

    // Makes the calling thread and `helpers` (0 entries are skipped)
    // real-time and, unless told to leave it, locks the memory.
    explicit RealTimeRun(std::span<const ThreadId> helpers, Memory memory = Memory::Lock);
    // Puts every thread back to the policy, priority and nice value it had,
    // unlocks the memory and restores RLIMIT_RTTIME.
    ~RealTimeRun();
    RealTimeRun(const RealTimeRun&) = delete;
    RealTimeRun& operator=(const RealTimeRun&) = delete;

    const RunScheduling& scheduling() const { return scheduling_; }

  private:
    struct SavedThread {
        ThreadId thread = 0;
        int policy = 0;
        int priority = 0;
        int nice = 0;
    };
    bool makeRealTime(ThreadId thread, std::string& why);

    RunScheduling scheduling_;
    std::vector<SavedThread> saved_;
    bool rtTimeSaved_ = false; // RLIMIT_RTTIME was bounded for rtkit
    unsigned long long savedRtTimeCur_ = 0;
    unsigned long long savedRtTimeMax_ = 0;
    bool memoryLocked_ = false;
};

} // namespace vokarin
