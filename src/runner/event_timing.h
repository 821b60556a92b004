// When the events of a run's trials were performed, when each flip reached
// the screen and how the display paced the flips: for the onset comments of
// event log files and for the timing self-test. Room is made before the run
// starts; noting an event never allocates, and an event that finds the log
// full is not noted.
#pragma once

#include "devices/display.h"
#include "runner/trial_schedule.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vokarin {

struct EventTiming {
    TrialEventKind kind = TrialEventKind::Flip;
    int32_t trial = 0;        // trial counter
    int32_t entry = 0;        // the event's entry
    bool onset = true;        // Flip: false for the offset flip
    int64_t dueUs = 0;        // run clock, µs (the due ms × 1000)
    int64_t performedUs = 0;  // run clock, µs, when the loop performed it
    int64_t callUs = 0;       // time spent in the device call (Flip, SendCode)
    uint64_t flip = 0;        // Flip: the display's flip number
    int64_t completedUs = -1; // Flip: run clock µs when the swap completed; -1 unknown
};

// Input polls and run-clock time spent in trials' busy loops, and the time
// the trials took to prepare (adjusting, loading, the sound track, the
// events).
struct LoopStatistics {
    uint64_t polls = 0;
    int64_t presentingUs = 0;
    uint64_t trials = 0;
    int64_t preparingUs = 0;    // all trials together
    int64_t maxPreparingUs = 0; // the slowest trial
};

class EventTimingLog {
  public:
    // Empties the log and makes room for `capacity` events.
    void reset(size_t capacity) {
        events_.clear();
        events_.reserve(capacity);
        capacity_ = capacity;
        statistics_ = {};
        pacing_ = {};
    }
    void note(const EventTiming& event) {
        if (events_.size() < capacity_)
            events_.push_back(event);
    }
    // The swap of flip number `flip` completed at `completedUs`.
    void complete(uint64_t flip, int64_t completedUs) {
        for (size_t i = events_.size(); i-- > 0;) {
            if (events_[i].kind != TrialEventKind::Flip)
                continue;
            if (events_[i].flip == flip)
                events_[i].completedUs = completedUs;
            if (events_[i].flip <= flip)
                return;
        }
    }
    const std::vector<EventTiming>& events() const { return events_; }
    // How the display paced the run's flips (set with the run's mode).
    void setFlipPacing(FlipPacing pacing) { pacing_ = pacing; }
    FlipPacing flipPacing() const { return pacing_; }
    LoopStatistics& statistics() { return statistics_; }
    const LoopStatistics& statistics() const { return statistics_; }

  private:
    std::vector<EventTiming> events_;
    size_t capacity_ = 0;
    LoopStatistics statistics_;
    FlipPacing pacing_;
};

} // namespace vokarin
