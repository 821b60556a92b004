// The timing comments of an event log file, after the records: how the
// display paced its swaps, then one line per event the trial loop performed,
// in run-clock µs.
//   # swaps refresh-locked|paced period_us P
//   # onset|offset trial T entry E due_us D flip_us F shown_us S|-
//   # event KIND trial T entry E due_us D done_us P
// Flips give the time their swap reached the screen ("-" when the display
// never reported it); every other kind (PrepareVisual, StartSound,
// ImpulseOn, ImpulseOff, SendCode, LogStimulus, and in slave mode StartCode,
// when the recording program's start of the trial was read) gives when it
// was performed.
#pragma once

#include "runner/event_timing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vokarin {

struct LoggedTiming {
    TrialEventKind kind = TrialEventKind::Flip;
    bool onset = true; // Flip: false for the offset flip
    int32_t trial = 0;
    int32_t entry = 0;
    int64_t dueUs = 0;
    int64_t doneUs = 0;   // flip_us or done_us
    int64_t shownUs = -1; // Flip: shown_us; -1 unknown or not a flip
};

// The comment line of one event, with its line end (CR LF).
std::string timingCommentLine(const EventTiming& event);

// The comment lines of every event in the log, in the order performed.
std::string timingComments(const EventTimingLog& log);

// A comment line (with or without its line end) read back; nothing for any
// other line.
std::optional<LoggedTiming> parseTimingComment(std::string_view line);

// The "# swaps" line read back; nothing for any other line.
std::optional<FlipPacing> parseSwapPacingComment(std::string_view line);

} // namespace vokarin
