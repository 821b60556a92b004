// Time sources. The runner and the devices take a Clock so that tests can
// drive the real-time logic with a virtual clock; the product uses the
// monotonic clock.
#pragma once

#include <cstdint>

namespace vokarin {

class Clock {
  public:
    virtual ~Clock() = default;
    // Microseconds since an arbitrary fixed point; never goes back.
    virtual int64_t nowMicroseconds() = 0;
};

// CLOCK_MONOTONIC.
class MonotonicClock final : public Clock {
  public:
    int64_t nowMicroseconds() override;
};

// The run clock: whole milliseconds since the last start, as an unsigned
// 32-bit number (all run-clock comparisons are unsigned).
class RunClock {
  public:
    explicit RunClock(Clock& source) : source_(source) {}
    void start() { origin_ = source_.nowMicroseconds(); }
    uint32_t nowMs() const {
        return static_cast<uint32_t>((source_.nowMicroseconds() - origin_) / 1000);
    }
    // Microseconds since the start, for measuring.
    int64_t nowMicroseconds() const { return source_.nowMicroseconds() - origin_; }
    Clock& source() const { return source_; }

  private:
    Clock& source_;
    int64_t origin_ = 0;
};

} // namespace vokarin
