/*
 * Plans trials as a run schedules them and reports what cannot be done in time. A listed trial
 * goes through PrepareTrialStim and then PrepareTrialCommands, and the resulting events are tied
 * back to the listed entries; appendTrialFindings then measures them against the frame period, the
 * trial's start and its duration. Intervals are checked separately, from the commands alone, and
 * their findings follow those of the trials. Entry numbers come in two kinds, adjusted (shifted
 * and sorted) and listed, and plan.order leads from the first to the second.
 */
#include "runner/timing_plan.h"

#include "protocol/stimulus_kind_table.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace vokarin {
namespace {

// Sums are made in 64 bits and limited here, so a result above 2147483647 becomes that value
// instead of wrapping to a negative one.
int32_t clampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Null for an index outside the protocol's stimuli, which lets the caller skip the entry. The
// pointer goes into protocol.stimuli and holds only while that vector is unchanged.
const Stimulus* stimulusOf(const Protocol& protocol, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= protocol.stimuli.size())
        return nullptr;
    return &protocol.stimuli[static_cast<size_t>(index)];
}

// Decides how an event's entry number is read: for a device event it counts adjusted slots, for
// SendCode and LogStimulus listed entries. Mixing them up would blame the wrong entry whenever
// sorting changed the order.
bool isDeviceEvent(TrialEventKind kind) {
    return kind != TrialEventKind::SendCode && kind != TrialEventKind::LogStimulus;
}

// The events of one adjusted entry in a plan.
struct EntryEvents {
    // These point into TrialPlan::events, null when there is no such event, and go stale when that
    // plan is filled again.
    const PlannedEvent* prepare = nullptr;
    const PlannedEvent* onset = nullptr; // the first flip at the adjusted start, or the
                                         // sound's or impulse's own event
    const PlannedEvent* offset = nullptr;
};

// Flips are told apart by time and order. With an adjusted start of 100 and a duration of 50, the
// flip at 100 is the onset and the one at 150 the offset. If both fall at 100, the second is the
// offset because an onset was already found, so the events must be in the order performed.
EntryEvents eventsOfEntry(const TrialPlan& plan, int32_t adjustedEntry) {
    const int32_t start = plan.adjusted.slots[static_cast<size_t>(adjustedEntry)].start;
    EntryEvents found;
    for (const PlannedEvent& p : plan.events) {
        const TrialEvent& e = p.event;
        // The comparison is with an adjusted index, so the other kinds are passed over: their
        // equal number may mean a different entry.
        if (!isDeviceEvent(e.kind) || e.entry != adjustedEntry)
            continue;
        if (e.kind == TrialEventKind::PrepareVisual)
            found.prepare = &p;
        else if (e.kind == TrialEventKind::ImpulseOff ||
                 (e.kind == TrialEventKind::Flip && (found.onset || e.time != start)))
            found.offset = &p;
        else
            found.onset = &p;
    }
    return found;
}

class FindingCollector {
  public:
    // Keeps references only, so the plan and the vector must outlive the collector. Each finding
    // gets the plan's trial index and command -1, as only interval findings name a command.
    FindingCollector(const TrialPlan& plan, std::vector<TimingFinding>& out)
        : plan_(plan), out_(out) {}
    void add(TimingFindingKind kind, int32_t entry, int32_t stimulus, TimingAdvice advice,
             int64_t smallest) {
        out_.push_back({kind, plan_.trial, entry, stimulus, -1, advice, clampToInt32(smallest)});
    }

  private:
    const TrialPlan& plan_;
    std::vector<TimingFinding>& out_;
};

// A picture's or text's flips: its onset a frame after its drawing began (the
// drawing itself a frame after the flip before), its offset a frame after its
// onset.
void visualFindings(const EntryEvents& events, int32_t listedStart, int32_t duration,
                    int32_t framePeriod, int32_t entry, int32_t stimulus, bool firstVisual,
                    FindingCollector& out) {
    // The adjusted start, which can be negative. Without a PrepareVisual event the trial's start,
    // 0, counts as the time of drawing.
    const int64_t t = events.onset->event.time;
    const int64_t prepared = events.prepare ? events.prepare->event.time : 0;
    // An onset before 0 is before the trial. For a later picture or text, an onset even before its
    // own drawing means the previous flip is less than a frame away; otherwise only the drawing
    // lacks time.
    if (t < prepared + framePeriod) {
        const TimingFindingKind kind = t < 0 ? TimingFindingKind::StartsBeforeTrial
                                       : !firstVisual && t < prepared
                                           ? TimingFindingKind::FlipsTooClose
                                           : TimingFindingKind::PreparedTooLate;
        // The shortfall is added to the listed start, since that is the number the operator edits.
        // With a 17 ms frame, drawing at 0, adjusted onset at 5 and listed start 20, 12 ms are
        // missing and the advice is 32.
        out.add(kind, entry, stimulus, TimingAdvice::EntryStart,
                listedStart + (prepared + framePeriod - t));
    }
    if (events.offset && events.offset->event.time - t < framePeriod) {
        // A duration under one frame is itself the cause. Otherwise the offset comes early
        // although the duration is enough, so the advice is a longer trial: an onset at 990 with a
        // 17 ms frame asks for 1007 ms.
        if (duration < framePeriod)
            out.add(TimingFindingKind::FlipsTooClose, entry, stimulus, TimingAdvice::EntryDuration,
                    framePeriod);
        else
            out.add(TimingFindingKind::FlipsTooClose, entry, stimulus, TimingAdvice::TrialDuration,
                    t + framePeriod);
    }
}

// Plans into `plan`, reusing its buffers: planning trial after trial into
// one plan allocates nothing once they have grown.
void planListedTrialInto(const Protocol& protocol, const Trial& listed, int32_t trial,
                         int32_t label, const ScheduleSettings& settings, TrialPlan& plan) {
    plan.trial = trial;
    plan.label = label;
    plan.listed = listed;
    // The order is fixed: this call fills plan.adjusted and plan.order, which the event list and
    // the loop below read, and soundTrack must be known before the events are made.
    PrepareTrialStim(protocol, listed, settings, plan.adjusted, &plan.order);
    TrialEventList list;
    plan.soundTrack = hasSoundEntry(protocol, listed);
    plan.result = PrepareTrialCommands(protocol, listed, plan.adjusted, label, plan.soundTrack,
                                       settings, list);
    // A negative result is an error code; the loop then does not run and the plan has no events,
    // so only plan.result tells a failure from a trial without events.
    plan.events.clear();
    for (int i = 0; i < plan.result; ++i) {
        const TrialEvent& e = list.events[static_cast<size_t>(i)];
        // SendCode and LogStimulus already carry the listed entry. A device event's number goes
        // through plan.order, and the code at the trial's start belongs to no entry.
        int32_t entry = e.entry;
        if (isDeviceEvent(e.kind))
            entry = plan.order[static_cast<size_t>(e.entry)];
        else if (e.kind == TrialEventKind::SendCode && settings.codeMode == CodeMode::TrialStart)
            entry = -1;
        plan.events.push_back({e, entry});
    }
}

// Appends the findings of one planned trial to `findings`.
void appendTrialFindings(const Protocol& protocol, const TrialPlan& plan,
                         const ScheduleSettings& settings, std::vector<TimingFinding>& findings) {
    // Findings of earlier trials may already be in the vector; the sort at the end begins here and
    // leaves them in place.
    const size_t first = findings.size();
    FindingCollector out(plan, findings);
    const Trial& listed = plan.listed;
    bool firstVisual = true;
    for (int32_t i = 0; i < plan.adjusted.slotCount; ++i) {
        const TrialStimulus& slot = plan.adjusted.slots[static_cast<size_t>(i)];
        const int32_t entry = plan.order[static_cast<size_t>(i)];
        const int32_t listedStart = listed.slots[static_cast<size_t>(entry)].start;
        const EntryEvents events = eventsOfEntry(plan, i);
        const Stimulus* stimulus = stimulusOf(protocol, slot.stimulus);
        if (!stimulus)
            continue;
        // Pictures and texts are judged only with the display open and an onset planned. For a
        // sound or impulse the adjusted start alone counts: listed at 5 and shifted to -15, it
        // gets the advice 20, which puts the adjusted start at 0.
        if (isVisual(stimulus->kind) && settings.displayOpen && events.onset) {
            visualFindings(events, listedStart, slot.duration, settings.framePeriod, entry,
                           slot.stimulus, firstVisual, out);
            // Cleared only after an entry that had an onset, so one without a flip does not count
            // as the flip before the next.
            firstVisual = false;
        } else if ((isAudible(stimulus->kind) || isImpulse(stimulus->kind)) && slot.start < 0) {
            // A sound is placed into the trial's track at its adjusted start,
            // an impulse raised then: neither can be before the trial.
            out.add(TimingFindingKind::StartsBeforeTrial, entry, slot.stimulus,
                    TimingAdvice::EntryStart, int64_t{listedStart} - slot.start);
        }
    }
    // Events due after the end are never performed (drawings aside: a
    // drawing too late for its flip is reported with the flip).
    for (int32_t entry = 0; entry < static_cast<int32_t>(usedSlots(listed).size()); ++entry) {
        // The lowest value stands for no event found, so an entry without events gives no finding.
        int64_t latest = std::numeric_limits<int64_t>::min();
        for (const PlannedEvent& p : plan.events)
            if (p.listedEntry == entry && p.event.kind != TrialEventKind::PrepareVisual)
                latest = std::max<int64_t>(latest, p.event.time);
        // An event exactly at the end is still in time. The latest event sets the advice, so one
        // change covers them all: in a 1000 ms trial with an offset flip at 1200, the advice is
        // 1200.
        if (latest > listed.duration)
            out.add(TimingFindingKind::BeyondDuration, entry,
                    listed.slots[static_cast<size_t>(entry)].stimulus, TimingAdvice::TrialDuration,
                    latest);
    }
    // By listed entry; an entry's start first, then its duration, then the
    // trial's end (each at most once an entry, so the order is total).
    const auto order = [](const TimingFinding& f) {
        // Pairs compare by entry first: (2, 0), (2, 1), (2, 2), then (3, 0).
        const int part = f.kind == TimingFindingKind::BeyondDuration ? 2
                         : f.advice == TimingAdvice::EntryStart      ? 0
                                                                     : 1;
        return std::pair(f.entry, part);
    };
    std::sort(findings.begin() + static_cast<std::ptrdiff_t>(first), findings.end(),
              [&](const TimingFinding& a, const TimingFinding& b) { return order(a) < order(b); });
}

// The label of each trial's first sequence line (0 for a trial no line
// runs), in one pass over the sequence.
std::vector<int32_t> firstLabels(const Protocol& protocol) {
    std::vector<int32_t> labels(protocol.trials.size(), 0);
    // Kept apart from the labels because 0 can be a real label; testing the label for 0 would let
    // a later line replace it.
    std::vector<bool> found(protocol.trials.size(), false);
    for (const Command& c : protocol.commands) {
        if (c.type != CommandType::Trial || c.reference < 0 ||
            static_cast<size_t>(c.reference) >= labels.size())
            continue;
        const size_t trial = static_cast<size_t>(c.reference);
        if (!found[trial]) {
            found[trial] = true;
            labels[trial] = c.label;
        }
    }
    return labels;
}

// Plans every trial, appending its findings; `plans` (when given) receives
// the plans, else one plan's buffers serve every trial.
void planEveryTrial(const Protocol& protocol, const ScheduleSettings& settings,
                    std::vector<TimingFinding>& findings, std::vector<TrialPlan>* plans) {
    const std::vector<int32_t> labels = firstLabels(protocol);
    TrialPlan reused;
    // Sized before the loop, so the reference taken in each round stays valid and the index in the
    // vector equals the trial's index.
    if (plans)
        plans->resize(protocol.trials.size());
    for (size_t t = 0; t < protocol.trials.size(); ++t) {
        TrialPlan& plan = plans ? (*plans)[t] : reused;
        planListedTrialInto(protocol, protocol.trials[t], static_cast<int32_t>(t), labels[t],
                            settings, plan);
        appendTrialFindings(protocol, plan, settings, findings);
    }
}

// Appends the findings of the sequence's intervals.
void appendIntervalFindings(const Protocol& protocol, const ScheduleSettings& settings,
                            std::vector<TimingFinding>& findings) {
    if (settings.slaveMode)
        return; // the recording program starts each trial
    // The time from a trial's end to the next trial's start: its interval
    // and the waits after it; a picture or background change between them
    // leaves 200 ms after it.
    constexpr int64_t kAmple = std::numeric_limits<int32_t>::max();
    // Starting ample keeps the first trial from being reported: no trial before it could be given
    // a longer interval. The sum is 64-bit, so a wait added to this value does not overflow.
    int64_t gap = kAmple;
    int32_t previousLine = -1;
    for (size_t i = 0; i < protocol.commands.size(); ++i) {
        const Command& c = protocol.commands[i];
        switch (c.type) {
        case CommandType::Trial:
            // A reference to no trial ends the pass, as a command of another type does below;
            // findings made so far stay.
            if (c.reference < 0 || static_cast<size_t>(c.reference) >= protocol.trials.size())
                return;
            // Only the missing part is added to the previous trial's own interval, since waits
            // already count. An interval of 3 and a wait of 4 make a gap of 7, so the advice is 6.
            if (gap < kTrialPreparationMs) {
                const Command& previous = protocol.commands[static_cast<size_t>(previousLine)];
                // The finding's trial is the one that starts too soon, but its command is the
                // trial before, whose interval has to grow.
                findings.push_back({TimingFindingKind::IntervalTooShort, c.reference, -1, -1,
                                    previousLine, TimingAdvice::Interval,
                                    clampToInt32(previous.interval + (kTrialPreparationMs - gap))});
            }
            gap = c.interval;
            previousLine = static_cast<int32_t>(i);
            break;
        case CommandType::Wait:
            gap += c.interval;
            break;
        case CommandType::ShowPicture:
        case CommandType::SetBackground:
            gap = kAmple;
            break;
        // A pause leaves the gap as it is, so a short interval before it is still reported at the
        // next trial.
        case CommandType::Pause:
            break;
        default:
            return; // the run ends here
        }
    }
}

} // namespace

ScheduleSettings scheduleSettingsFor(const SyncPortSettings& link, bool displayOpen,
                                     int refreshRate, bool slaveMode) {
    ScheduleSettings settings;
    settings.codeMode = static_cast<CodeMode>(link.codeMode);
    settings.visualCorrection = link.visualCorrection;
    settings.auditoryCorrection = link.auditoryCorrection;
    settings.signalCorrection = link.signalCorrection;
    settings.displayOpen = displayOpen;
    // With the display closed the rate is passed as 0, so a refresh rate given by the caller has
    // no effect on the frame period.
    settings.framePeriod = framePeriodFor(displayOpen, displayOpen ? refreshRate : 0);
    settings.slaveMode = slaveMode;
    return settings;
}

// Counts the trial commands up to and including `command`: in Trial, Wait, Trial, command 2 gives
// 2. A command of -1 gives 0, one past the end gives the count of all.
int trialNumberOf(const std::vector<Command>& commands, int32_t command) {
    const size_t end = std::min(commands.size(), static_cast<size_t>(std::max(command + 1, 0)));
    return static_cast<int>(
        std::count_if(commands.begin(), commands.begin() + end,
                      [](const Command& c) { return c.type == CommandType::Trial; }));
}

// An index outside the protocol's trials throws std::out_of_range from at().
TrialPlan planTrial(const Protocol& protocol, size_t trial, int32_t label,
                    const ScheduleSettings& settings) {
    return planListedTrial(protocol, protocol.trials.at(trial), static_cast<int32_t>(trial), label,
                           settings);
}

// `trial` is only written into the plan, never used as an index, so it may name a place not in the
// protocol.
TrialPlan planListedTrial(const Protocol& protocol, const Trial& listed, int32_t trial,
                          int32_t label, const ScheduleSettings& settings) {
    TrialPlan plan;
    planListedTrialInto(protocol, listed, trial, label, settings, plan);
    return plan;
}

// `settings` must be those the plan was made with: the frame period and displayOpen are read again
// here, and others would judge the events by a frame they were not scheduled for.
std::vector<TimingFinding> trialFindings(const Protocol& protocol, const TrialPlan& plan,
                                         const ScheduleSettings& settings) {
    std::vector<TimingFinding> findings;
    appendTrialFindings(protocol, plan, settings, findings);
    return findings;
}

// Follows the same rule as firstLabels, which serves all trials in one pass; change both together.
// A result of 0 can also be a real label.
int32_t firstLabelOf(const Protocol& protocol, size_t trial) {
    for (const Command& c : protocol.commands)
        if (c.type == CommandType::Trial && c.reference == static_cast<int32_t>(trial))
            return c.label;
    return 0;
}

// Keeps the findings' order. An IntervalTooShort finding comes with the trial that starts too
// soon, not with the one whose interval is advised.
std::vector<TimingFinding> findingsOfTrial(const ProtocolTimingPlan& plan, int32_t trial) {
    std::vector<TimingFinding> found;
    std::copy_if(plan.findings.begin(), plan.findings.end(), std::back_inserter(found),
                 [&](const TimingFinding& f) { return f.trial == trial; });
    return found;
}

ProtocolTimingPlan planProtocolTiming(const Protocol& protocol, const ScheduleSettings& settings) {
    ProtocolTimingPlan result;
    planEveryTrial(protocol, settings, result.findings, &result.trials);
    appendIntervalFindings(protocol, settings, result.findings);
    return result;
}

// Takes the same steps in the same order as planProtocolTiming, so both give equal findings for
// equal input.
std::vector<TimingFinding> protocolTimingFindings(const Protocol& protocol,
                                                  const ScheduleSettings& settings) {
    std::vector<TimingFinding> findings;
    planEveryTrial(protocol, settings, findings, nullptr);
    appendIntervalFindings(protocol, settings, findings);
    return findings;
}

} // namespace vokarin
