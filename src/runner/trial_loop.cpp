// The real-time part of a run: one trial from its preparation to its end, the
// waits between trials, and the last second of a run.
//
// States of a trial (trialState_), with the step that moves it on:
//
//   Idle --RunTrial--> Preparing --events built--> Waiting --start--> Presenting
//     ^                  |                           |                    |
//     |                  | load/track/events fail    | Escape, late,      | now > end,
//     |                  v                           v port failure       v Escape, event fails
//     +------------- (return) <------------------ Finishing <-------------+
//
//   Preparing: the adjusted trial, its stimuli, its sound track and its event
//              list are made; everything that allocates happens here.
//   Waiting:   WaitTrialStart polls the clock, the input (and in slave mode
//              the link) until the trial may start.
//   Presenting: the loop performs events events_[nextEvent_..] as they
//              fall due; it reads the clock, polls the input and walks the
//              sorted table, and allocates nothing. The pass that finds the
//              end passed still performs the events due by the end.
//   Finishing: the sound stops, the track is released and, when the stimuli
//              are loaded per trial, they are unloaded.
//
// Every loop sleeps between its passes (waitForNextPass): a pass comes at
// each input poll and at each event's due time, which it meets by spinning
// only the last stretch, so a real-time run leaves the processor to the
// display server, the audio server and the link between events.
#include "devices/display.h"
#include "devices/impulse_lines.h"
#include "devices/response_input.h"
#include "devices/sync_marker.h"
#include "protocol/stimulus_kind_table.h"
#include "runner/task_runner.h"
#include "sync/sync_link.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace vokarin {

namespace {

// Text longer than 255 characters is cut, and snprintf still ends it with a null.
std::string formatText(const char* format, auto... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Due time of an event on the run clock. Kept signed: an event whose shifted
// time lies before the run clock's zero is simply late.
int64_t dueTime(uint32_t trialStart, const TrialEvent& event) {
    // With a start of 20 and an event time of -50 this gives -30. In uint32_t it would be
    // 4294967266, and the event would not come due.
    return static_cast<int64_t>(trialStart) + event.time;
}

// The run-clock µs at which a run-clock ms falls due (now() reaches it).
int64_t dueUs(int64_t ms) {
    return ms * 1000;
}

} // namespace

// Fills in what the kinds of event have in common. callUs, onset and flip are set by performEvent
// where they apply. Due times come in milliseconds and are stored in microseconds, like
// performedUs.
EventTiming CTaskRunner::timingOf(const TrialEvent& event, int64_t dueMs,
                                  int64_t performedUs) const {
    EventTiming timing;
    timing.kind = event.kind;
    timing.trial = trialCounter_;
    timing.entry = event.entry;
    timing.dueUs = dueMs * 1000;
    timing.performedUs = performedUs;
    return timing;
}

void CTaskRunner::checkInvariants() const {
#ifndef NDEBUG
    assert(events_.count >= 0 && events_.count <= kMaxTrialEvents);
    // Equality is allowed: nextEvent_ equals the count once the last event has been performed.
    assert(nextEvent_ >= 0 && nextEvent_ <= events_.count);
    if (trialState_ == TrialState::Presenting) {
        assert(trialEnd_ >= trialStart_);
        // The loop stops at the first event that is not yet due, so one out of order would hold
        // back events behind it that are already due.
        for (int i = 1; i < events_.count; ++i)
            assert(events_.events[static_cast<size_t>(i - 1)].time <=
                   events_.events[static_cast<size_t>(i)].time);
    }
    if (trialState_ == TrialState::Idle)
        assert(!track_);
#endif
}

void CTaskRunner::setDetail(std::string text) {
    if (text.size() > 255)
        text.resize(255);
    detail_ = std::move(text);
}

// The time is read here and not by Poll, so callers log directly after polling. Between trials the
// counter already stands at the coming trial, and in the last second of a run it is one past the
// last trial.
void CTaskRunner::logResponse(int code) {
    protocol_->eventLog.append(EventRecord{static_cast<int16_t>(EventKind::Response),
                                           static_cast<int32_t>(now()), static_cast<int16_t>(code),
                                           0, static_cast<int16_t>(trialCounter_)});
}

void CTaskRunner::releaseTrack() {
    track_.reset();
}

int CTaskRunner::pollInput() {
    nextPollUs_ = runClock_.nowMicroseconds() + kPollPeriodUs;
    return input_->Poll();
}

void CTaskRunner::waitForNextPass(int64_t eventUs) {
    runClock_.waitNext(nextPollUs_, eventUs);
}

void CTaskRunner::noteFlipCompletions() {
    if (!displayOpen_)
        return;
    const FlipCompletion done = display_->lastFlipCompletion();
    // The display reports its latest completion, and the number keeps it from being recorded
    // twice: after flip 5 is noted, 5 > 5 is false. If two flips complete between calls only the
    // later one gets its time, which is why the waiting loops call this on each pass.
    if (done.flip > flipsSeen_) {
        flipsSeen_ = done.flip;
        timings_.complete(done.flip, done.microseconds - runOriginUs_);
    }
}

RunResult CTaskRunner::RunTrial(const Command& command, int32_t commandIndex) {
    if (command.reference < 0 || static_cast<size_t>(command.reference) >= protocol_->trials.size())
        return RunResult::TestListUnreadable;
    const Trial& trial = protocol_->trials[static_cast<size_t>(command.reference)];
    trialState_ = TrialState::Preparing;
    const int64_t preparingFrom = runClock_.nowMicroseconds();
    const ScheduleSettings settings = scheduleSettings();
    trialFailure_ = {commandIndex, command.reference, -1, settings};
    PrepareTrialStim(*protocol_, trial, settings, adjusted_);
    const bool hasSound = hasSoundEntry(*protocol_, trial);
    auto fail = [this](RunResult r, ErrorSubCode code) {
        releaseTrack();
        UnloadStimuli();
        subCode_ = code;
        trialState_ = TrialState::Idle;
        return r;
    };

    if (!preloaded_) {
        if (RunResult r = LoadStimuli(&trial); r != RunResult::Completed) {
            setDetail(formatText("Error after %s", "LoadStimuli"));
            return fail(r, ErrorSubCode::LoadStimuli);
        }
    }
    if (displayOpen_)
        ensureTextPages(trial);
    if (hasSound) {
        if (RunResult r = PrepareTrialSounds(); r != RunResult::Completed) {
            setDetail(formatText("Error after %s", "PrepareTrialSounds"));
            return fail(r, ErrorSubCode::Sound);
        }
    }
    const int built = PrepareTrialCommands(*protocol_, trial, adjusted_, command.label,
                                           static_cast<bool>(track_), settings, events_);
    if (built < 0) {
        setDetail(formatText("Error after %s, Code %d, Trial %d", "PrepareTrialCommands", built,
                             command.reference));
        events_.count = 0;
        return fail(RunResult::TimingError, ErrorSubCode::PrepareTrialCommands);
    }
    nextEvent_ = 0;
    LoopStatistics& statistics = timings_.statistics();
    const int64_t preparing = runClock_.nowMicroseconds() - preparingFrom;
    ++statistics.trials;
    statistics.preparingUs += preparing;
    statistics.maxPreparingUs = std::max(statistics.maxPreparingUs, preparing);

    if (slave_)
        sendByte(SlaveByte::Ack);
    trialState_ = TrialState::Waiting;
    detail_.clear();
    if (RunResult r = slave_ ? WaitSlaveStart() : WaitTrialStart(nextTrialTime_.value());
        r != RunResult::Completed) {
        if (detail_.empty())
            setDetail(formatText("Error after %s", "WaitTrialStart"));
        return fail(r, ErrorSubCode::WaitTrialStart);
    }
    if (track_ && !sound_->Play(track_))
        return fail(RunResult::SoundFailed, ErrorSubCode::Sound);

    trialStart_ = now();
    trialEnd_ = trialStart_ + static_cast<uint32_t>(trial.duration);
    nextTrialTime_.trialStarted(trialStart_, trial.duration, command.interval);
    firstVisual_ = true;
    trialState_ = TrialState::Presenting;
    checkInvariants();

    RunResult result = RunResult::Completed;
    for (;;) {
        const uint32_t nowMs = now();
        if (nowMs > trialEnd_) {
            // A pass may come late to the end: what fell due by then is still
            // performed, and judged against the clock as it is now.
            result = performEventsDueBy(trialEnd_);
            break;
        }
        if (pollDue()) {
            const int code = pollInput();
            ++timings_.statistics().polls;
            if (code == kEscapeEvent) {
                result = RunResult::Stopped;
                break;
            }
            if (code == kEnterEvent)
                pause_ = true;
            else if (code > 0)
                logResponse(code);
        }
        noteFlipCompletions();
        result = performEventsDueBy(nowMs);
        if (result != RunResult::Completed)
            break;
        // The next event, or the moment the end has passed.
        int64_t next = int64_t{trialEnd_} + 1;
        if (nextEvent_ < events_.count)
            next = std::min(next,
                            dueTime(trialStart_, events_.events[static_cast<size_t>(nextEvent_)]));
        waitForNextPass(dueUs(next));
    }

    trialState_ = TrialState::Finishing;
    timings_.statistics().presentingUs +=
        runClock_.nowMicroseconds() - static_cast<int64_t>(trialStart_) * 1000;
    checkInvariants();
    if (sound_)
        sound_->Stop();
    releaseTrack();
    if (!preloaded_)
        UnloadStimuli();
    trialState_ = TrialState::Idle;
    if (result == RunResult::Completed)
        trialFailure_ = {};
    return result;
}

RunResult CTaskRunner::lateEvent(const TrialEvent& event, uint32_t due, uint32_t nowMs,
                                 ErrorSubCode code) {
    char text[256];
    std::snprintf(text, sizeof text, "Trial=%d,Stim=%d,StimStartTime=%d,CurrentTime=%d",
                  trialCounter_ + 1, event.entry + 1, static_cast<int>(due),
                  static_cast<int>(nowMs));
    detail_.assign(text); // fits the capacity reserved by setDetail's callers
    subCode_ = code;
    trialFailure_.stimulus = event.stimulus;
    return RunResult::TimingError;
}

RunResult CTaskRunner::performEventsDueBy(uint32_t until) {
    while (nextEvent_ < events_.count) {
        const TrialEvent& event = events_.events[static_cast<size_t>(nextEvent_)];
        if (dueTime(trialStart_, event) > static_cast<int64_t>(until))
            return RunResult::Completed;
        ++nextEvent_;
        if (RunResult r = performEvent(event); r != RunResult::Completed)
            return r;
    }
    return RunResult::Completed;
}

void CTaskRunner::prepareVisual(const TrialEvent& event) {
    // Stamped as it starts, like a flip or a code: drawing takes its time,
    // and what counts is that it began when due.
    const int64_t startedUs = runClock_.nowMicroseconds();
    if (displayOpen_)
        prepareStimulus(event.stimulus);
    if (marker_ && marker_->on()) {
        if (firstVisual_) {
            drawMarker(markerPhase_);
            if (marker_->settings().firstVisualOnly)
                firstVisual_ = false;
        } else {
            drawMarker(1 - markerPhase_);
        }
    }
    timings_.note(timingOf(event, dueTime(trialStart_, event), startedUs));
}

// The clock is read afresh for each event: the one before it (a drawing, a
// flip, a code) may have taken long enough to make this one late.
RunResult CTaskRunner::performEvent(const TrialEvent& event) {
    const int64_t due = dueTime(trialStart_, event);
    const uint32_t nowMs = now();
    const auto late = [&](int64_t tolerance) {
        return static_cast<int64_t>(nowMs) > due + tolerance;
    };
    switch (event.kind) {
    case TrialEventKind::PrepareVisual:
        prepareVisual(event);
        return RunResult::Completed;
    case TrialEventKind::Flip:
        if (!displayOpen_)
            return RunResult::Completed;
        if (late(kFlipToleranceMs))
            return lateEvent(event, static_cast<uint32_t>(due), nowMs, ErrorSubCode::FlipLate);
        if (display_->CanFlip() != CanFlipResult::Yes) {
            subCode_ = ErrorSubCode::FlipLate;
            trialFailure_.stimulus = event.stimulus;
            return RunResult::TimingError;
        }
        {
            const int64_t before = runClock_.nowMicroseconds();
            if (!flipPage()) {
                subCode_ = ErrorSubCode::FlipFailed;
                trialFailure_.stimulus = event.stimulus;
                return RunResult::TimingError;
            }
            EventTiming timing = timingOf(event, due, before);
            timing.callUs = runClock_.nowMicroseconds() - before;
            timing.onset = event.time == adjusted_.slots[static_cast<size_t>(event.entry)].start;
            timing.flip = flipsMade_;
            timings_.note(timing);
        }
        markerPhase_ = 1 - markerPhase_;
        return RunResult::Completed;
    case TrialEventKind::StartSound:
        if (track_ || !sound_)
            return RunResult::Completed;
        if (late(0))
            return lateEvent(event, static_cast<uint32_t>(due), nowMs, ErrorSubCode::Sound);
        if (!sound_->Play(std::static_pointer_cast<SoundBuffer>(
                protocol_->stimuli[static_cast<size_t>(event.stimulus)].loadedData))) {
            subCode_ = ErrorSubCode::Sound;
            return RunResult::TimingError;
        }
        timings_.note(timingOf(event, due, runClock_.nowMicroseconds()));
        return RunResult::Completed;
    case TrialEventKind::ImpulseOn:
        if (!testSignalOpen_)
            return RunResult::Completed;
        if (late(0))
            return lateEvent(event, static_cast<uint32_t>(due), nowMs, ErrorSubCode::ImpulseLate);
        if (!testSignal_->SetLines(true)) {
            subCode_ = ErrorSubCode::None;
            return RunResult::TestSignalFailed;
        }
        timings_.note(timingOf(event, due, runClock_.nowMicroseconds()));
        return RunResult::Completed;
    case TrialEventKind::ImpulseOff:
        if (!testSignalOpen_)
            return RunResult::Completed;
        if (!testSignal_->SetLines(false)) {
            subCode_ = ErrorSubCode::None;
            return RunResult::TestSignalFailed;
        }
        timings_.note(timingOf(event, due, runClock_.nowMicroseconds()));
        return RunResult::Completed;
    case TrialEventKind::SendCode: {
        const uint8_t code = static_cast<uint8_t>(event.value & 0xFF);
        const int64_t before = runClock_.nowMicroseconds();
        if (!sync_->Send(&code, 1)) {
            subCode_ = ErrorSubCode::None;
            return RunResult::SyncPortFailed;
        }
        EventTiming timing = timingOf(event, due, before);
        timing.callUs = runClock_.nowMicroseconds() - before;
        timings_.note(timing);
        return RunResult::Completed;
    }
    case TrialEventKind::LogStimulus: {
        const int64_t at = runClock_.nowMicroseconds();
        protocol_->eventLog.append(
            EventRecord{static_cast<int16_t>(EventKind::Stimulus), static_cast<int32_t>(at / 1000),
                        static_cast<int16_t>(event.value), static_cast<int16_t>(event.entry),
                        static_cast<int16_t>(trialCounter_)});
        timings_.note(timingOf(event, due, at));
        return RunResult::Completed;
    }
    case TrialEventKind::StartCode: // noted by WaitSlaveStart, never scheduled
        return RunResult::Completed;
    }
    return RunResult::Completed;
}

RunResult CTaskRunner::PrepareTrialSounds() {
    releaseTrack();
    track_ = sound_->CreateTrack(deviceFormat(), adjusted_.duration);
    if (!track_)
        return RunResult::TrackNotMade;
    for (int i = 0; i < adjusted_.slotCount; ++i) {
        const TrialStimulus& entry = adjusted_.slots[static_cast<size_t>(i)];
        const Stimulus& stimulus = protocol_->stimuli[static_cast<size_t>(entry.stimulus)];
        if (!isAudible(stimulus.kind))
            continue;
        trialFailure_.stimulus = entry.stimulus;
        if (!stimulus.loadedData) {
            releaseTrack();
            return RunResult::SoundNotLoaded;
        }
        if (!sound_->PlaceSound(track_, entry.start,
                                std::static_pointer_cast<SoundBuffer>(stimulus.loadedData))) {
            releaseTrack();
            return RunResult::PlacementFailed;
        }
    }
    trialFailure_.stimulus = -1;
    return RunResult::Completed;
}

RunResult CTaskRunner::WaitTrialStart(uint32_t target) {
    if (now() >= target)
        return RunResult::TimingError;
    for (;;) {
        const uint32_t nowMs = now();
        if (!pause_ && nowMs >= target)
            return RunResult::Completed;
        if (pollDue()) {
            const int code = pollInput();
            noteFlipCompletions();
            if (code == kEscapeEvent)
                return RunResult::Stopped;
            if (code == kEnterEvent) {
                if (pause_) {
                    pause_ = false;
                    target = now() + kResumeAfterPauseMs;
                } else {
                    pause_ = true;
                }
            } else if (code > 0) {
                logResponse(code);
            }
        }
        waitForNextPass(pause_ ? Clock::kNoEvent : dueUs(target));
    }
}

RunResult CTaskRunner::WaitUntil(uint32_t target) {
    if (now() >= target)
        return RunResult::TimingError;
    while (now() < target) {
        if (pollDue()) {
            const int code = pollInput();
            noteFlipCompletions();
            if (code == kEscapeEvent)
                return RunResult::Stopped;
            if (code == kEnterEvent)
                pause_ = true;
            else if (code > 0)
                logResponse(code);
        }
        waitForNextPass(dueUs(target));
    }
    return RunResult::Completed;
}

} // namespace vokarin
