// A protocol's timing, planned before it runs: every trial's events as the
// runner will schedule them (the same adjustment and event list, with the
// same settings), and what in them cannot be done in time, each with the
// smallest value that would do. The editor shows the findings when a
// protocol is saved, `vokarin-tool check` prints them, and a failed run
// gives the ones of its trial as advice.
#pragma once

#include "protocol/protocol.h"
#include "runner/trial_schedule.h"
#include "sync/sync_port_settings.h"

#include <cstdint>
#include <vector>

namespace vokarin {

// The settings a run uses, from the stored link settings and the display:
// `refreshRate` of the mode in force (0 when not known).
ScheduleSettings scheduleSettingsFor(const SyncPortSettings& link, bool displayOpen,
                                     int refreshRate, bool slaveMode);

// The time kept free before each trial (ms from the previous trial's end to
// its start) for preparing it: building its sound track and its events, and
// noticing the previous trial's end.
constexpr int32_t kTrialPreparationMs = 10;

// One event of a trial's plan.
struct PlannedEvent {
    TrialEvent event;         // as the runner schedules it
    int32_t listedEntry = -1; // the protocol entry it came from (0-based, as
                              // listed); -1 for the code at the trial start
};

struct TrialPlan {
    int32_t trial = 0; // index in the protocol's trials
    int32_t label = 0; // trial label of the first sequence line that runs it, else 0
    Trial listed;      // the trial planned, as listed
    Trial adjusted;    // entries shifted and sorted
    AdjustedOrder order{};
    bool soundTrack = false;          // its sounds play from one track, each placed at its
                                      // adjusted start (no StartSound events)
    int result = 0;                   // PrepareTrialCommands: event count, or its negative code
    std::vector<PlannedEvent> events; // in the order the runner performs them
};

enum class TimingFindingKind {
    StartsBeforeTrial, // a flip, sound or impulse due before the trial starts
    FlipsTooClose,     // a flip less than one frame after the one before it
    PreparedTooLate,   // a picture or text drawn less than a frame before its flip
    BeyondDuration,    // an event after the trial's end, which is never done
    IntervalTooShort,  // too little time before a trial to prepare it
};

// What the smallest value of a finding is for.
enum class TimingAdvice {
    EntryStart,    // start the entry at `smallest` ms or later
    EntryDuration, // show the entry for `smallest` ms or longer
    TrialDuration, // make the trial `smallest` ms long or longer
    Interval,      // give sequence command `command` an interval of `smallest` ms or more
};

struct TimingFinding {
    TimingFindingKind kind = TimingFindingKind::StartsBeforeTrial;
    int32_t trial = 0;     // index in the protocol's trials
    int32_t entry = -1;    // listed entry, -1 for none
    int32_t stimulus = -1; // index in the protocol's stimuli, -1 for none
    int32_t command = -1;  // IntervalTooShort: the trial command whose interval it is
    TimingAdvice advice = TimingAdvice::EntryStart;
    int32_t smallest = 0; // ms
};

struct ProtocolTimingPlan {
    std::vector<TrialPlan> trials; // one per protocol trial, in order
    std::vector<TimingFinding> findings;
};

// The trial command's number among the sequence's trial commands, from 1:
// as the sequence page numbers them and a run counts its trials.
int trialNumberOf(const std::vector<Command>& commands, int32_t command);

// Plans trial `trial` (an index into the protocol's trials) as a run does:
// with a sound track when it has a Sound entry.
TrialPlan planTrial(const Protocol& protocol, size_t trial, int32_t label,
                    const ScheduleSettings& settings);

// The same for a trial of the protocol's stimuli that need not be one of its
// trials (one being edited); `trial` is the index its plan and findings name.
TrialPlan planListedTrial(const Protocol& protocol, const Trial& listed, int32_t trial,
                          int32_t label, const ScheduleSettings& settings);

// What in one planned trial cannot be done in time, by entry in listed order.
std::vector<TimingFinding> trialFindings(const Protocol& protocol, const TrialPlan& plan,
                                         const ScheduleSettings& settings);

// The label of the first sequence line that runs trial `trial`, else 0.
int32_t firstLabelOf(const Protocol& protocol, size_t trial);

// The findings of one trial among a protocol's.
std::vector<TimingFinding> findingsOfTrial(const ProtocolTimingPlan& plan, int32_t trial);

// Every trial planned, and the findings of all trials and then of the
// sequence's intervals.
ProtocolTimingPlan planProtocolTiming(const Protocol& protocol, const ScheduleSettings& settings);

// Its findings alone, without keeping the trials' plans (what `check` and a
// save need).
std::vector<TimingFinding> protocolTimingFindings(const Protocol& protocol,
                                                  const ScheduleSettings& settings);

} // namespace vokarin
