// The timelines as rows of text: the table beside each picture for those
// who do not see it (the editor's text alternative) and the table
// vokarin-tool prints. Texts are UTF-8.
#pragma once

#include "runner/sequence_strip_scene.h"
#include "runner/timing_plan.h"
#include "runner/trial_timeline_scene.h"

#include <array>
#include <string>
#include <vector>

namespace vokarin {

// time (ms from the trial start), kind, entry (listed, from 1; "-" for the
// code at the trial start), stimulus, value (code or label; "-" for none):
// the planned events in their order and, with a sound track, where it places
// each sound (kind kSoundTrackRow), after the events of the same time.
using TrialTimelineRow = std::array<std::string, 5>;
std::vector<TrialTimelineRow> trialTimelineRows(const Protocol& protocol, const TrialPlan& plan);

// line (from 1), command (the trial's name, or the command's keyword and
// its stimulus), start and duration (ms from the run's start), label ("-"
// for none).
using SequenceRow = std::array<std::string, 5>;
std::vector<SequenceRow> sequenceRows(const Protocol& protocol, const SequenceTimeline& timeline);

// Per trial: name, lines, share of the run's trials ("20%").
using TrialShareRow = std::array<std::string, 3>;
std::vector<TrialShareRow> trialShareRows(const Protocol& protocol,
                                          const SequenceTimeline& timeline);

} // namespace vokarin
