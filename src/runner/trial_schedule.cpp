/*
 * Turns one trial into the time-ordered event list that the real-time loop walks. PrepareTrialStim
 * first shifts each listed entry's start by the latency of its stimulus kind and sorts the entries
 * by the result. PrepareTrialCommands then passes the listed and the adjusted entries together to
 * BuildTrialEvents, so the adjusted trial must be made first. Log records and entry codes take
 * their times from the listed entries, device events from the adjusted ones, and a final sort
 * merges them. Results live only in the caller's Trial and TrialEventList.
 */
#include "runner/trial_schedule.h"

#include "protocol/stimulus_kind_table.h"

#include <algorithm>
#include <limits>

namespace vokarin {
namespace {

// Shifted times are computed in 64 bits and kept in range, so corrections far
// beyond any real device cannot wrap a time around to the other side.
int32_t clampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The kind of the stimulus an entry names, or nothing for an index outside
// the protocol's stimuli.
bool stimulusKind(const Protocol& protocol, int32_t stimulus, StimulusKind& kind) {
    // The sign is tested before the cast, since a negative index would turn into a huge size_t. On
    // false, kind stays unset, so callers read it only after a true result.
    if (stimulus < 0 || static_cast<size_t>(stimulus) >= protocol.stimuli.size())
        return false;
    kind = protocol.stimuli[static_cast<size_t>(stimulus)].kind;
    return true;
}

// Stable insertion sort: at most 8 entries or 64 events, no allocation, and
// equal keys keep the order in which they were made.
template <typename T, typename Key> void insertionSort(T* first, int count, Key key) {
    for (int i = 1; i < count; ++i) {
        T item = first[i];
        int j = i;
        // The strict comparison is what keeps the sort stable: an equal key stops the walk, so the
        // later item stays behind the earlier one.
        while (j > 0 && key(first[j - 1]) > key(item)) {
            first[j] = first[j - 1];
            --j;
        }
        first[j] = item;
    }
}

class EventAppender {
  public:
    // Making an appender empties the list, so a list reused from the previous trial starts afresh.
    explicit EventAppender(TrialEventList& list) : list_(list) { list_.count = 0; }
    bool add(TrialEventKind kind, int32_t time, int32_t entry, int32_t stimulus, int32_t value) {
        if (list_.count >= kMaxTrialEvents)
            return false;
        list_.events[static_cast<size_t>(list_.count++)] = {kind, time, entry, stimulus, value};
        return true;
    }

  private:
    TrialEventList& list_;
};

} // namespace

// At 60 Hz this gives 1000 / 60 = 16 ms. A rate above 1000 Hz divides to 0 and takes the default
// instead.
int32_t framePeriodFor(bool displayOpen, int32_t refreshRate) {
    if (!displayOpen || refreshRate <= 0)
        return kDefaultFramePeriod;
    int32_t period = 1000 / refreshRate;
    return period > 0 ? period : kDefaultFramePeriod;
}

// The span points into the trial's own slots, so it is valid only while that trial lives and shows
// later changes to it.
std::span<const TrialStimulus> usedSlots(const Trial& trial) {
    int32_t count = std::clamp<int32_t>(trial.slotCount, 0, kMaxTrialSlots);
    return {trial.slots.data(), static_cast<size_t>(count)};
}

bool hasSoundEntry(const Protocol& protocol, const Trial& trial) {
    StimulusKind kind;
    for (const TrialStimulus& slot : usedSlots(trial))
        if (stimulusKind(protocol, slot.stimulus, kind) && isAudible(kind))
            return true;
    return false;
}

void PrepareTrialStim(const Protocol& protocol, const Trial& trial,
                      const ScheduleSettings& settings, Trial& adjusted, AdjustedOrder* order) {
    const std::span<const TrialStimulus> listed = usedSlots(trial);
    std::array<int32_t, kMaxTrialSlots> shifted{};
    AdjustedOrder from{};
    for (size_t i = 0; i < listed.size(); ++i) {
        const TrialStimulus& slot = listed[i];
        int64_t shift = 0;
        StimulusKind kind;
        if (stimulusKind(protocol, slot.stimulus, kind)) {
            // With no visual correction and a 16 ms frame the shift is 0 + 10 + 16 = 26 ms, so an
            // entry listed at 100 gets its flip at 74. A negative correction can make the shift
            // negative and move the start later.
            if (isVisual(kind) && settings.displayOpen)
                shift = int64_t{settings.visualCorrection} + kDisplayDelay + settings.framePeriod;
            else if (isAudible(kind))
                shift = settings.auditoryCorrection;
            else if (isImpulse(kind))
                shift = settings.signalCorrection;
        }
        shifted[i] = clampToInt32(int64_t{slot.start} - shift);
        from[i] = static_cast<int32_t>(i);
    }
    const int count = static_cast<int>(listed.size());
    // Sorts indices rather than entries, so each entry's listed position survives for the copy
    // below and for order. A sound listed at 90 and then a picture at 100 with a 26 ms shift have
    // the keys 90 and 74, which gives the order 1, 0.
    insertionSort(from.data(), count, [&](int32_t i) { return shifted[static_cast<size_t>(i)]; });
    // The loop below still reads listed, a view into trial, while it writes adjusted.slots; the
    // two must therefore be different objects, or entries would be overwritten before they are
    // copied.
    adjusted = trial;
    // Stores the clamped count, so that PrepareTrialSounds can use slotCount directly as its loop
    // bound.
    adjusted.slotCount = count;
    for (size_t i = 0; i < listed.size(); ++i) {
        const size_t source = static_cast<size_t>(from[i]);
        adjusted.slots[i] = listed[source];
        adjusted.slots[i].start = shifted[source];
    }
    if (order)
        *order = from;
}

// A visual entry needs the most events: a log record, a code, a drawing and two flips. Eight of
// them make 5 * 8 = 40. On a negative return the list still holds the events made so far,
// unsorted, so RunTrial sets its count to 0.
int BuildTrialEvents(const Protocol& protocol, std::span<const TrialStimulus> listed,
                     std::span<const TrialStimulus> adjusted, int32_t duration, int32_t label,
                     bool soundTrack, const ScheduleSettings& settings, TrialEventList& list) {
    using K = TrialEventKind;
    EventAppender out(list);

    const CodeMode codes = settings.slaveMode ? CodeMode::None : settings.codeMode;
    if (codes == CodeMode::TrialStart)
        out.add(K::SendCode, 0, 0, 0, label); // the first event always fits
    for (size_t i = 0; i < listed.size(); ++i) {
        int32_t entry = static_cast<int32_t>(i);
        int32_t t0 = listed[i].start;
        if (!out.add(K::LogStimulus, t0, entry, 0, label))
            return -1;
        if (codes == CodeMode::FirstEntry && i == 0 && !out.add(K::SendCode, t0, 0, 0, label))
            return -2;
        if (codes == CodeMode::EveryEntry && !out.add(K::SendCode, t0, entry, 0, label))
            return -3;
    }

    const int64_t frame = settings.framePeriod;
    int32_t prepareAt = 0; // when the next visual stimulus may be drawn
    for (size_t i = 0; i < adjusted.size(); ++i) {
        const TrialStimulus& slot = adjusted[i];
        int32_t entry = static_cast<int32_t>(i);
        int32_t t = slot.start;
        int32_t s = slot.stimulus;
        // The offset follows the shifted onset and is cut at the trial's end: an onset at 74
        // lasting 200 ms ends at 274, or at 250 in a trial of 250 ms.
        int32_t end = clampToInt32(std::min(int64_t{t} + slot.duration, int64_t{duration}));
        StimulusKind kind;
        if (!stimulusKind(protocol, s, kind))
            continue;
        if (isVisual(kind)) {
            if (!out.add(K::PrepareVisual, prepareAt, entry, s, 0))
                return -4;
            if (!out.add(K::Flip, t, entry, s, 0))
                return -5;
            // The next drawing waits one frame after the latest flip. An entry flipped at 74 and
            // again at 274 with a 16 ms frame lets the next one be drawn from 290. A duration of 0
            // makes no offset flip, so the wait then counts from the onset.
            prepareAt = clampToInt32(t + frame);
            if (slot.duration != 0) {
                if (!out.add(K::Flip, end, entry, s, 0))
                    return -6;
                prepareAt = clampToInt32(end + frame);
            }
        } else if (isAudible(kind)) {
            if (!soundTrack && !out.add(K::StartSound, t, entry, s, 0))
                return -7;
        } else if (isImpulse(kind)) {
            if (!out.add(K::ImpulseOn, t, entry, s, 0))
                return -8;
            if (slot.duration != 0 && !out.add(K::ImpulseOff, end, entry, s, 0))
                return -9;
        }
    }

    // performEventsDueBy stops at the first event not yet due, so an unsorted event would hold
    // back those behind it. Stability matters too: a drawing and its onset flip with equal times
    // keep the drawing first.
    insertionSort(list.events.data(), list.count, [](const TrialEvent& e) { return e.time; });
    return list.count;
}

int PrepareTrialCommands(const Protocol& protocol, const Trial& trial, const Trial& adjusted,
                         int32_t label, bool soundTrack, const ScheduleSettings& settings,
                         TrialEventList& list) {
    return BuildTrialEvents(protocol, usedSlots(trial), usedSlots(adjusted), trial.duration, label,
                            soundTrack, settings, list);
}

const char* trialEventKindName(TrialEventKind kind) {
    switch (kind) {
    case TrialEventKind::PrepareVisual:
        return "PrepareVisual";
    case TrialEventKind::Flip:
        return "Flip";
    case TrialEventKind::StartSound:
        return "StartSound";
    case TrialEventKind::ImpulseOn:
        return "ImpulseOn";
    case TrialEventKind::ImpulseOff:
        return "ImpulseOff";
    case TrialEventKind::SendCode:
        return "SendCode";
    case TrialEventKind::LogStimulus:
        return "LogStimulus";
    case TrialEventKind::StartCode:
        return "StartCode";
    }
    // Reached by a value cast from outside the enumeration, as the switch has no default.
    return "?";
}

} // namespace vokarin
