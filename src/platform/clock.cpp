/*
 * Reads and sleeps on CLOCK_MONOTONIC, spinning the last stretch before an event.
 */
#include "platform/clock.h"

#include <cerrno>
#include <time.h>

namespace vokarin {

int64_t MonotonicClock::nowMicroseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void MonotonicClock::sleepUntil(int64_t us) {
    const timespec deadline{static_cast<time_t>(us / 1000000),
                            static_cast<long>(us % 1000000) * 1000};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

void MonotonicClock::waitNext(int64_t pollUs, int64_t eventUs) {
    // For an event at 10000 spinning starts at 9800: a poll at 9700 is slept to and returns, one
    // at 9900 is passed over for the event.
    const int64_t spinFrom = eventUs == kNoEvent ? kNoEvent : eventUs - kSpinStretchUs;
    if (pollUs < spinFrom) {
        sleepUntil(pollUs);
        return;
    }
    if (spinFrom > nowMicroseconds())
        sleepUntil(spinFrom);
    while (nowMicroseconds() < eventUs) {
    }
}

} // namespace vokarin
