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
    // Gives the processor away until `us` (on this clock) or a little
    // after; returns at once when it has passed.
    virtual void sleepUntil(int64_t us) = 0;
    // Waits for the first of two moments: returns at `eventUs` as exactly as
    // the clock can tell (sleeping until shortly before it and spinning the
    // rest), or, when `pollUs` comes sooner than that, at `pollUs` or a
    // little after. kNoEvent for no event.
    static constexpr int64_t kNoEvent = INT64_MAX;
    virtual void waitNext(int64_t pollUs, int64_t eventUs) = 0;
};

// CLOCK_MONOTONIC. Sleeps are absolute deadlines (clock_nanosleep), so a
// late wake-up does not move the next one.
class MonotonicClock final : public Clock {
  public:
    // What waitNext spins before an event: the wake-up latency a real-time
    // thread sees on a busy machine stays below it (docs/decisions.md has
    // the figures).
    static constexpr int64_t kSpinStretchUs = 200;

    int64_t nowMicroseconds() override;
    void sleepUntil(int64_t us) override;
    void waitNext(int64_t pollUs, int64_t eventUs) override;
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
    // The source's waitNext for run-clock microseconds.
    void waitNext(int64_t pollUs, int64_t eventUs) const {
        source_.waitNext(origin_ + pollUs,
                         eventUs == Clock::kNoEvent ? eventUs : origin_ + eventUs);
    }
    Clock& source() const { return source_; }

  private:
    Clock& source_;
    int64_t origin_ = 0;
};

} // namespace vokarin
