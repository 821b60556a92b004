/*
 * Turns a planned trial, a sequence timeline and its trial shares into rows of text. The trial
 * table merges two lists, the planned events and the sound track's placements, into one order by
 * time. Names are converted from the protocol's Windows-1251 to UTF-8, and a value that does not
 * apply becomes "-".
 */
#include "runner/timeline_rows.h"

#include "platform/cp1251.h"
#include "protocol/vocabulary.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace vokarin {
namespace {

std::string stimulusName(const Protocol& p, int32_t index) {
    // Also takes the -1 that stands for no stimulus, so callers need not test the index first.
    if (index < 0 || static_cast<size_t>(index) >= p.stimuli.size())
        return "-";
    return cp1251ToUtf8(p.stimuli[static_cast<size_t>(index)].name);
}

std::string msText(double ms) {
    // Rounds to the nearest ms, halves away from zero: 2.5 gives "3".
    return std::to_string(std::llround(ms));
}

bool carriesValue(TrialEventKind kind) {
    return kind == TrialEventKind::SendCode || kind == TrialEventKind::LogStimulus;
}

} // namespace

std::vector<TrialTimelineRow> trialTimelineRows(const Protocol& protocol, const TrialPlan& plan) {
    const Trial& listed = plan.listed;
    const auto entryText = [&](int32_t entry) {
        // Entries count from 0 in the plan and from 1 in the table: entry 0 reads "1".
        return entry >= 0 && entry < listed.slotCount ? std::to_string(entry + 1) : "-";
    };
    const std::vector<TrackPlacement> track = soundTrackOf(protocol, plan);
    std::vector<TrialTimelineRow> rows;
    rows.reserve(plan.events.size() + track.size());
    size_t placed = 0;
    // Adds the sounds not yet listed up to and including `time`. `placed` carries on from call to
    // call, so each sound is listed once; the walk stops at the first later sound and so needs the
    // track in time order.
    const auto placeUpTo = [&](int64_t time) {
        for (; placed < track.size() && track[placed].time <= time; ++placed)
            rows.push_back({std::to_string(track[placed].time), kSoundTrackRow,
                            entryText(track[placed].listedEntry),
                            stimulusName(protocol, track[placed].stimulus), "-"});
    };
    for (const PlannedEvent& p : plan.events) {
        const TrialEvent& e = p.event;
        // One ms less than the event's time, so sounds of the same time wait until its events are
        // listed. With events at 100, 100 and 120 and a sound at 100, the limits are 99, 99 and
        // 119, and the sound lands before the last event. Widening first keeps the subtraction
        // from overflowing.
        placeUpTo(int64_t{e.time} - 1);
        const bool entry = p.listedEntry >= 0 && p.listedEntry < listed.slotCount;
        const int32_t stimulus =
            entry ? listed.slots[static_cast<size_t>(p.listedEntry)].stimulus : -1;
        rows.push_back({std::to_string(e.time), trialEventKindName(e.kind),
                        entryText(p.listedEntry), stimulusName(protocol, stimulus),
                        carriesValue(e.kind) ? std::to_string(e.value) : "-"});
    }
    // Sounds at or after the last event's time are still waiting here.
    placeUpTo(std::numeric_limits<int64_t>::max());
    return rows;
}

std::vector<SequenceRow> sequenceRows(const Protocol& protocol, const SequenceTimeline& timeline) {
    std::vector<SequenceRow> rows;
    rows.reserve(timeline.items.size());
    for (const SequenceItem& item : timeline.items) {
        // Items index the protocol's commands directly, so the timeline must have been made from
        // this same protocol.
        const Command& c = protocol.commands[static_cast<size_t>(item.command)];
        std::string what;
        // What `reference` indexes depends on the type: the trials for a trial, the stimuli for a
        // picture or background.
        switch (c.type) {
        case CommandType::Trial:
            what = cp1251ToUtf8(protocol.trials[static_cast<size_t>(c.reference)].name);
            break;
        case CommandType::ShowPicture:
        case CommandType::SetBackground:
            what = std::string(commandKeyword(c.type)) + " " + stimulusName(protocol, c.reference);
            break;
        default:
            what = commandKeyword(c.type);
        }
        rows.push_back({std::to_string(item.command + 1), what, msText(item.startMs),
                        msText(item.durationMs),
                        c.type == CommandType::Trial ? std::to_string(c.label) : "-"});
    }
    return rows;
}

std::vector<TrialShareRow> trialShareRows(const Protocol& protocol,
                                          const SequenceTimeline& timeline) {
    std::vector<TrialShareRow> rows;
    for (const TrialShare& s : timeline.shares) {
        char share[16];
        // Shares are rounded one by one, so they need not add up to 100: three of 33.3 each read
        // "33%".
        std::snprintf(share, sizeof share, "%.0f%%", s.percent);
        rows.push_back({cp1251ToUtf8(protocol.trials[static_cast<size_t>(s.trial)].name),
                        std::to_string(s.count), share});
    }
    return rows;
}

} // namespace vokarin
