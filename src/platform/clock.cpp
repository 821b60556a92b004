/*
 * Reads CLOCK_MONOTONIC and folds seconds and nanoseconds into one 64-bit microsecond count,
 * dropping the remainder.
 */
#include "platform/clock.h"

#include <time.h>

namespace vokarin {

int64_t MonotonicClock::nowMicroseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

} // namespace vokarin
