/*
 * Turns a planned trial into drawing steps on a SceneBuilder: lanes for the listed entries on top,
 * rows for the planned events below. trialTimelineScene runs the helpers in a fixed order, and
 * they find their places through laneTop and eventRowTop instead of passing positions around. Row
 * lists and row positions are worked out from the plan anew at each call, so nothing is cached.
 * Bars and finding lines follow the listed trial, while the sound track's placements follow the
 * adjusted one.
 */
#include "runner/trial_timeline_scene.h"

#include "platform/cp1251.h"

#include <algorithm>
#include <array>

namespace vokarin {
namespace {

constexpr std::array kRowOrder = {
    TrialEventKind::PrepareVisual, TrialEventKind::Flip,       TrialEventKind::StartSound,
    TrialEventKind::ImpulseOn,     TrialEventKind::ImpulseOff, TrialEventKind::SendCode,
    TrialEventKind::LogStimulus,
};

// Equal to kFindingLine, so a finding's line at the lane's bottom fills just the free strip under
// the bar; raising kFindingLine alone would make the line run over the bar.
constexpr int kBarInset = 3;    // a bar leaves this much of its lane free above and below
constexpr int kFindingLine = 3; // height of a finding's line under its lane
constexpr int kTickWidth = 2;
constexpr int kCodeLabelWidth = 40;

Colour eventColour(TrialEventKind kind) {
    switch (kind) {
    case TrialEventKind::PrepareVisual:
    case TrialEventKind::Flip:
        return kVisualColour;
    case TrialEventKind::StartSound:
        return kSoundColour;
    case TrialEventKind::ImpulseOn:
    case TrialEventKind::ImpulseOff:
        return kImpulseColour;
    case TrialEventKind::SendCode:
        return kCodeColour;
    default:
        return kMarkColour;
    }
}

// The times of a listed entry's events, and its listed start.
TimeSpan entrySpan(const TrialPlan& plan, int32_t entry, int32_t listedStart) {
    // Starting from the listed start gives an entry without events a span of zero length. With a
    // start of 100 and events at 90 and 130 the result is 90 to 130; with events at 120 and 130 it
    // is 100 to 130.
    TimeSpan span{static_cast<double>(listedStart), static_cast<double>(listedStart)};
    for (const PlannedEvent& p : plan.events)
        if (p.listedEntry == entry) {
            span.fromMs = std::min<double>(span.fromMs, p.event.time);
            span.toMs = std::max<double>(span.toMs, p.event.time);
        }
    return span;
}

void lanes(SceneBuilder& out, const Protocol& protocol, const Trial& listed) {
    const std::span<const TrialStimulus> slots = usedSlots(listed);
    for (size_t i = 0; i < slots.size(); ++i) {
        const TrialStimulus& slot = slots[i];
        const int top = laneTop(static_cast<int>(i));
        // A slot may name a stimulus that the protocol does not hold. The range check keeps such
        // an index from being used, and the lane then shows "?" and a bar in kOtherColour.
        const bool known =
            slot.stimulus >= 0 && static_cast<size_t>(slot.stimulus) < protocol.stimuli.size();
        const Stimulus* s = known ? &protocol.stimuli[static_cast<size_t>(slot.stimulus)] : nullptr;
        out.text({2, top + 1, kLaneNameWidth - 4, kLaneHeight - 2}, s ? cp1251ToUtf8(s->name) : "?",
                 SceneAlign::Left);
        out.timeBox(slot.start, static_cast<double>(slot.start) + slot.duration, top + kBarInset,
                    kLaneHeight - 2 * kBarInset, s ? stimulusKindColour(s->kind) : kOtherColour, 2);
    }
}

void eventRows(SceneBuilder& out, const TrialPlan& plan) {
    const std::vector<TrialEventKind> rows = eventRowsOf(plan);
    for (size_t r = 0; r < rows.size(); ++r) {
        const int top = eventRowTop(plan, static_cast<int>(r));
        out.text({2, top + 1, kLaneNameWidth - 4, kLaneHeight - 2}, trialEventKindName(rows[r]),
                 SceneAlign::Left);
        for (const PlannedEvent& p : plan.events) {
            if (p.event.kind != rows[r])
                continue;
            out.timeBox(p.event.time, p.event.time, top + 2, kLaneHeight - 4,
                        eventColour(p.event.kind), kTickWidth);
            // A code's value is written only when its tick lies to the right of the name column;
            // further left it would land on the row's name.
            const int x = xOfTime(out.view(), p.event.time);
            if (p.event.kind == TrialEventKind::SendCode && x >= kLaneNameWidth)
                out.text({x + kTickWidth + 1, top + 1, kCodeLabelWidth, kLaneHeight - 2},
                         std::to_string(p.event.value), SceneAlign::Left, kCodeColour);
        }
    }
}

void trackRow(SceneBuilder& out, const Protocol& protocol, const TrialPlan& plan) {
    if (!plan.soundTrack)
        return;
    // The track's row takes the number after the last event row, matching the extra row that
    // trialTimelineHeight counts: with 4 event rows it is row 4, counted from 0.
    const int top = eventRowTop(plan, static_cast<int>(eventRowsOf(plan).size()));
    out.text({2, top + 1, kLaneNameWidth - 4, kLaneHeight - 2}, kSoundTrackRow, SceneAlign::Left);
    for (const TrackPlacement& t : soundTrackOf(protocol, plan))
        out.timeBox(t.time, t.time, top + 2, kLaneHeight - 4, kSoundColour, kTickWidth);
}

void findingMarks(SceneBuilder& out, const TrialPlan& plan, const Trial& listed,
                  const std::vector<TimingFinding>& findings, int height) {
    const int lanesCount = static_cast<int>(usedSlots(listed).size());
    for (size_t i = 0; i < findings.size(); ++i) {
        const TimingFinding& f = findings[i];
        // Testing both ends also keeps the slot lookup and laneTop below within the used slots.
        if (f.entry < 0 || f.entry >= lanesCount) {
            // The interval before the trial: a red band just before its start.
            out.timeBox(-4 * out.view().msPerPixel, 0, kAxisHeight, height - kAxisHeight,
                        kFindingColour, 4);
            out.findingArea({0, kAxisHeight, out.view().width, height - kAxisHeight}, i);
            continue;
        }
        const int top = laneTop(f.entry);
        const TimeSpan span =
            entrySpan(plan, f.entry, listed.slots[static_cast<size_t>(f.entry)].start);
        out.timeBox(span.fromMs, span.toMs, top + kLaneHeight - kFindingLine, kFindingLine,
                    kFindingColour, 3);
        out.timeBox(f.smallest, f.smallest, top, kLaneHeight, kFindingColour, kTickWidth);
        out.findingArea({0, top, out.view().width, kLaneHeight}, i);
    }
}

} // namespace

std::vector<TrackPlacement> soundTrackOf(const Protocol& protocol, const TrialPlan& plan) {
    std::vector<TrackPlacement> placed;
    if (!plan.soundTrack)
        return placed;
    // Slot i of the adjusted trial came from listed entry order[i], so order must be at least as
    // long as the used slots. With an order of 2, 0, 1 the placement made from slot 0 carries
    // listedEntry 2.
    const std::span<const TrialStimulus> slots = usedSlots(plan.adjusted);
    for (size_t i = 0; i < slots.size(); ++i) {
        const int32_t s = slots[i].stimulus;
        if (s >= 0 && static_cast<size_t>(s) < protocol.stimuli.size() &&
            protocol.stimuli[static_cast<size_t>(s)].kind == StimulusKind::Sound)
            placed.push_back({slots[i].start, plan.order[i], s});
    }
    return placed;
}

// Goes through kRowOrder rather than the events, so the rows keep one order whatever the plan's
// order is, and a kind missing from that array gets no row.
std::vector<TrialEventKind> eventRowsOf(const TrialPlan& plan) {
    std::vector<TrialEventKind> rows;
    for (TrialEventKind kind : kRowOrder)
        if (std::any_of(plan.events.begin(), plan.events.end(),
                        [&](const PlannedEvent& p) { return p.event.kind == kind; }))
            rows.push_back(kind);
    return rows;
}

Colour stimulusKindColour(StimulusKind kind) {
    switch (kind) {
    case StimulusKind::Image:
    case StimulusKind::Text:
        return kVisualColour;
    case StimulusKind::Sound:
    case StimulusKind::Tone:
        return kSoundColour;
    case StimulusKind::Impulse:
        return kImpulseColour;
    default:
        return kOtherColour;
    }
}

int laneTop(int lane) {
    return kAxisHeight + lane * kLaneHeight;
}

// The rows start half a lane below the last lane, which leaves a gap between the two blocks. With
// 3 used slots, row 2 lies at kAxisHeight + 5 * kLaneHeight + kLaneHeight / 2.
int eventRowTop(const TrialPlan& plan, int row) {
    return laneTop(static_cast<int>(usedSlots(plan.adjusted).size())) + kLaneHeight / 2 +
           row * kLaneHeight;
}

// The top of the row just past the last one is the bottom of the last; half a lane is added as a
// margin.
int trialTimelineHeight(const TrialPlan& plan) {
    const size_t rows = eventRowsOf(plan).size() + (plan.soundTrack ? 1 : 0);
    return eventRowTop(plan, static_cast<int>(rows)) + kLaneHeight / 2;
}

TimeSpan trialTimeSpan(const TrialPlan& plan) {
    const Trial& listed = plan.listed;
    // Zero is in the span from the outset, so it begins at 0 or earlier and ends at 0 or later
    // even for a negative duration. A trial of 1000 with an entry at -50 and an event at 1020
    // gives -50 to 1020.
    TimeSpan span{0, static_cast<double>(std::max(listed.duration, 0))};
    for (const TrialStimulus& slot : usedSlots(listed)) {
        span.fromMs = std::min<double>(span.fromMs, slot.start);
        span.toMs = std::max(span.toMs, static_cast<double>(slot.start) + slot.duration);
    }
    for (const PlannedEvent& p : plan.events) {
        span.fromMs = std::min<double>(span.fromMs, p.event.time);
        span.toMs = std::max<double>(span.toMs, p.event.time);
    }
    return span;
}

TimelineScene trialTimelineScene(const Protocol& protocol, const TrialPlan& plan,
                                 const std::vector<TimingFinding>& findings, int framePeriod,
                                 const TimelineView& view) {
    const Trial& listed = plan.listed;
    const int height = std::min(view.height, trialTimelineHeight(plan));
    SceneBuilder out(view, height);
    out.timeAxis(1);
    const int rowsTop = eventRowTop(plan, 0);
    // Taking off the bottom margin and the part above the rows leaves the rows' own height, which
    // is their number times kLaneHeight.
    out.grid(framePeriod, rowsTop, trialTimelineHeight(plan) - kLaneHeight / 2 - rowsTop);
    // The trial's start and end across lanes and rows.
    for (const double t : {0.0, static_cast<double>(listed.duration)})
        out.timeBox(t, t, kAxisHeight, height - kAxisHeight, kMarkColour);
    lanes(out, protocol, listed);
    eventRows(out, plan);
    trackRow(out, protocol, plan);
    findingMarks(out, plan, listed, findings, height);
    return out.take();
}

} // namespace vokarin
