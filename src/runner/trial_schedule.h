// The timing model of a run: when the next trial may start, how a trial's
// entry start times are shifted for device latencies, and the time-ordered
// list of trial events that the real-time loop walks without further work.
//
// Plain computation on the protocol and a few numbers from the devices and the
// synchronisation settings; nothing here touches a device. Building the events
// allocates nothing: the list is a fixed array of 64 records.
#pragma once

#include "protocol/protocol.h"

#include <array>
#include <cstdint>
#include <span>

namespace vokarin {

// --- The next-trial time -------------------------------------------------

constexpr uint32_t kFirstTrialTime = 500;    // ms on the run clock
constexpr uint32_t kAfterPictureDelay = 200; // after ShowPicture, SetBackground

// The one value per run that the sequence commands read and move: the run
// clock time (ms, unsigned 32-bit as the clock is) before which the next trial
// may not start. Arithmetic wraps as the run clock does.
class NextTrialTime {
  public:
    uint32_t value() const { return value_; }
    // A trial command started its trial at run time `start`.
    void trialStarted(uint32_t start, int32_t duration, int32_t interval) {
        value_ = start + static_cast<uint32_t>(duration) + static_cast<uint32_t>(interval);
    }
    // A Wait command.
    void waited(int32_t interval) { value_ += static_cast<uint32_t>(interval); }
    // A ShowPicture or SetBackground command finished at run time `finished`.
    // (In slave mode a skipped ShowPicture leaves the value alone: don't call.)
    void pictureShown(uint32_t finished) { value_ = finished + kAfterPictureDelay; }

  private:
    uint32_t value_ = kFirstTrialTime;
};

// --- Settings the schedule depends on ------------------------------------

constexpr int32_t kDisplayDelay = 10;       // ms, added to the visual correction
constexpr int32_t kDefaultFramePeriod = 10; // ms, when no refresh rate is known

// What synchronisation codes a run sends. Stored in the marker settings.
enum class CodeMode : int32_t {
    None = 0,       // no codes
    TrialStart = 1, // one code at the trial start
    FirstEntry = 2, // one code at the trial's first listed entry
    EveryEntry = 3, // one code at every entry
};

struct ScheduleSettings {
    CodeMode codeMode = CodeMode::None;
    int32_t visualCorrection = 0; // ms, signed
    int32_t auditoryCorrection = 0;
    int32_t signalCorrection = 0;
    int32_t framePeriod = kDefaultFramePeriod; // see framePeriodFor
    bool displayOpen = true;
    // The recording program starts each trial: no codes are built (the
    // stimuli are still logged, so that the run's log is whole).
    bool slaveMode = false;
};

// 1000 / refresh rate (integer division); 10 when no display is open, the rate
// is 0 (or negative), or the division gives 0.
int32_t framePeriodFor(bool displayOpen, int32_t refreshRate);

// --- The adjusted trial --------------------------------------------------

// For each entry of an adjusted trial, the listed entry (0-based) it came from.
using AdjustedOrder = std::array<int32_t, kMaxTrialSlots>;

// Fills `adjusted` with a copy of `trial` whose entry starts are shifted by the
// corrections of their stimulus kind and then sorted by the shifted start
// (ascending, signed; entries with equal starts keep their listed order).
// Entries naming no stimulus of the protocol are left unshifted. Reusing one
// `adjusted` between trials allocates nothing once its name has grown. When
// `order` is given it receives where each adjusted entry was listed.
void PrepareTrialStim(const Protocol& protocol, const Trial& trial,
                      const ScheduleSettings& settings, Trial& adjusted,
                      AdjustedOrder* order = nullptr);

// --- Trial events --------------------------------------------------------

// Stored order: the kind numbers are shown by the tools.
enum class TrialEventKind : int32_t {
    PrepareVisual = 0, // draw the stimulus into the hidden page
    Flip = 1,          // show the hidden page
    StartSound = 2,    // start the stimulus' own sound (no trial sound track)
    ImpulseOn = 3,     // raise the test-signal lines
    ImpulseOff = 4,    // lower them
    SendCode = 5,      // send the trial label as a synchronisation code
    LogStimulus = 6,   // append a stimulus record to the event log
    StartCode = 7,     // slave mode: the recording program's start code taken
                       // (noted in the timing log, never built into a trial)
};

// The kind's name ("PrepareVisual", ...), or "?" for a value outside 0..7.
const char* trialEventKindName(TrialEventKind kind);

struct TrialEvent {
    TrialEventKind kind;
    int32_t time;     // ms from the trial start, may be negative
    int32_t entry;    // 0-based entry: listed order for codes and log records,
                      // adjusted order for device events
    int32_t stimulus; // index into the protocol's stimuli (device events)
    int32_t value;    // the trial label (SendCode, LogStimulus), else 0
};

constexpr int kMaxTrialEvents = 64;

struct TrialEventList {
    std::array<TrialEvent, kMaxTrialEvents> events;
    int count = 0;
};

// Fills `list` with the events of one trial, sorted by time (ascending,
// signed; equal times keep the order in which they were made). Returns the
// number of events (0..64), or a negative code -1..-9 naming the event that
// found the list full:
//   -1 LogStimulus   -2 SendCode (first entry)   -3 SendCode (every entry)
//   -4 PrepareVisual -5 onset Flip   -6 offset Flip   -7 StartSound
//   -8 ImpulseOn     -9 ImpulseOff
// `soundTrack` says the trial's sounds are placed in one track, so no
// StartSound events are made. A trial of at most 8 entries needs at most 40
// events, so it always fits.
int PrepareTrialCommands(const Protocol& protocol, const Trial& trial, const Trial& adjusted,
                         int32_t label, bool soundTrack, const ScheduleSettings& settings,
                         TrialEventList& list);

// The same over any number of entries: `listed` in the protocol's order,
// `adjusted` shifted and sorted, `duration` the trial's. Entries naming no
// stimulus of the protocol get only their codes and log records.
int BuildTrialEvents(const Protocol& protocol, std::span<const TrialStimulus> listed,
                     std::span<const TrialStimulus> adjusted, int32_t duration, int32_t label,
                     bool soundTrack, const ScheduleSettings& settings, TrialEventList& list);

// The used slots of a trial (slot count clamped to 0..8).
std::span<const TrialStimulus> usedSlots(const Trial& trial);

// Whether an entry of the trial is a Sound: a run then plays the trial's
// sounds from one track.
bool hasSoundEntry(const Protocol& protocol, const Trial& trial);

} // namespace vokarin
