/*
 * Turns a protocol into the 16-bit records that describe a test: one pass over the commands builds
 * the sequence, then a pass over the trials lists their slots. The number of described trials is
 * settled first, because the sequence's trial indexes are limited by it.
 */
#include "runner/task_description.h"

#include <algorithm>

namespace vokarin {

namespace {

constexpr int32_t kMaxDescribedInterval = 32000;

} // namespace

TestDescription describeTest(const Protocol& protocol) {
    TestDescription d;
    const bool tooMany = protocol.trials.size() > kMaxDescribedTrials;
    const size_t described = tooMany ? 1 : protocol.trials.size();
    const int32_t lastIndex = static_cast<int32_t>(described) - 1;

    bool lastWasKept = false; // a Wait adds to the record before it
    for (const Command& command : protocol.commands) {
        if (command.type == CommandType::Trial) {
            // Once the sequence is full a trial is dropped and the flag goes false, so that the
            // Waits after it do not lengthen the last kept record, which belongs to an earlier
            // trial.
            lastWasKept = d.sequence.size() < kMaxDescribedSequence;
            if (!lastWasKept)
                continue;
            const int32_t index = tooMany ? 0 : std::min(command.reference, lastIndex);
            d.sequence.push_back(DescribedCommand{static_cast<int16_t>(index),
                                                  static_cast<int16_t>(command.label),
                                                  static_cast<int16_t>(command.interval)});
        } else if (command.type == CommandType::Wait && lastWasKept && !d.sequence.empty()) {
            DescribedCommand& last = d.sequence.back();
            // Added in 32 bits and limited before narrowing: 31000 + 2500 = 33500 is stored as
            // 32000.
            last.interval = static_cast<int16_t>(
                std::min(int32_t{last.interval} + command.interval, kMaxDescribedInterval));
        }
    }
    for (size_t t = 0; t < described; ++t) {
        const Trial& trial = protocol.trials[t];
        DescribedTrial out{static_cast<int16_t>(trial.duration), {}};
        for (int i = 0; i < std::clamp(trial.slotCount, 0, kMaxTrialSlots); ++i) {
            const TrialStimulus& slot = trial.slots[static_cast<size_t>(i)];
            // Stimuli are numbered from 1 here: index 0 becomes 1.
            out.slots.push_back(DescribedSlot{static_cast<int16_t>(slot.start),
                                              static_cast<int16_t>(slot.duration),
                                              static_cast<int16_t>(slot.stimulus + 1)});
        }
        d.trials.push_back(std::move(out));
    }
    return d;
}

} // namespace vokarin
