// The whole sequence on one time axis: when a run reaches each command (the
// next-trial time of the runner, with trials, waits and pictures taking
// their time and nothing waiting for the subject), its total duration, and
// per trial the number of its lines and their share of the run's trials.
// The strip draws a row per trial with a bar at each of its lines (the
// line's label on it where there is room), then a row per other command
// type present: Wait, ShowPicture, SetBackground, Pause.
#pragma once

#include "protocol/protocol.h"
#include "runner/timeline_scene.h"

#include <vector>

namespace vokarin {

struct SequenceItem {
    int32_t command = 0; // its line in the sequence, 0-based
    double startMs = 0;  // from the run's start
    double durationMs = 0;
};

struct TrialShare {
    int32_t trial = 0;  // index in the protocol's trials
    int count = 0;      // its lines in the sequence
    double percent = 0; // of all trial lines
};

struct SequenceTimeline {
    std::vector<SequenceItem> items; // one per command, in order, up to the first
                                     // that a run cannot perform
    double totalMs = 0;              // when the last one is done
    std::vector<TrialShare> shares;  // one per protocol trial, in order
};

SequenceTimeline sequenceTimeline(const Protocol& protocol);

// The command types with a row after the trials, in the order of the rows.
std::vector<CommandType> otherCommandRows(const Protocol& protocol, const SequenceTimeline& t);
int sequenceStripHeight(const Protocol& protocol, const SequenceTimeline& t);

TimelineScene sequenceStripScene(const Protocol& protocol, const SequenceTimeline& timeline,
                                 const TimelineView& view);

} // namespace vokarin
