// One trial's timeline as a scene: a lane per listed entry with its nominal
// start and duration as a bar in the colour of its kind, beneath them a row
// per kind of planned event with a tick at each event's time (codes with
// their value) and, with a sound track, a row of where it places its sounds,
// the frame grid behind the event rows, the trial's start and
// end, and each finding in red: a line under its entry's lane from its first
// to its last event and a tick at the smallest value that would do.
#pragma once

#include "runner/timeline_scene.h"
#include "runner/timing_plan.h"

#include <vector>

namespace vokarin {

// The kinds that have a row, in the order of the rows: those in the plan.
std::vector<TrialEventKind> eventRowsOf(const TrialPlan& plan);

// Where a trial with a sound track places its sounds: each Sound entry at
// its adjusted start, in the adjusted order (none without a track).
struct TrackPlacement {
    int32_t time = 0;
    int32_t listedEntry = 0;
    int32_t stimulus = 0;
};
std::vector<TrackPlacement> soundTrackOf(const Protocol& protocol, const TrialPlan& plan);

// The name of the row of the track's placements (after the event rows).
constexpr const char* kSoundTrackRow = "SoundTrack";

// The colour of a stimulus kind's bars.
Colour stimulusKindColour(StimulusKind kind);

// Where the rows lie: the lanes from kAxisHeight, then the event rows.
int laneTop(int lane);
int eventRowTop(const TrialPlan& plan, int row);
int trialTimelineHeight(const TrialPlan& plan);

// The trial's times: from its earliest planned event or entry start (0 at
// most) to its end or its latest event, whichever is later.
struct TimeSpan {
    double fromMs = 0;
    double toMs = 0;
};
TimeSpan trialTimeSpan(const TrialPlan& plan);

// `findings` are those of the plan's trial.
TimelineScene trialTimelineScene(const Protocol& protocol, const TrialPlan& plan,
                                 const std::vector<TimingFinding>& findings, int framePeriod,
                                 const TimelineView& view);

} // namespace vokarin
