/*
 * Checks how a trial becomes a time-ordered list of events. PrepareTrialStim copies the trial,
 * shifts each start by the correction for its kind and sorts the copy; PrepareTrialCommands then
 * takes device events from that copy, and log records and codes from the trial as listed. The
 * build helper runs the two in that order, and tests compare whole lists, field by field. Frame
 * period, the time of the next trial and the full-list error codes are checked on their own.
 */
#include "runner/trial_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <tuple>
#include <vector>

using namespace vokarin;
using K = TrialEventKind;

namespace vokarin {
// This sits in vokarin, not in the unnamed namespace, so that argument-dependent lookup finds it
// when std::vector and the test macros compare events.
bool operator==(const TrialEvent& a, const TrialEvent& b) {
    return std::tie(a.kind, a.time, a.entry, a.stimulus, a.value) ==
           std::tie(b.kind, b.time, b.entry, b.stimulus, b.value);
}
// Found by the same lookup; a failed comparison then prints event names and fields instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const TrialEvent& e) {
    return out << "{" << trialEventKindName(e.kind) << " t=" << e.time << " entry=" << e.entry
               << " stim=" << e.stimulus << " value=" << e.value << "}";
}
} // namespace vokarin

namespace {

// One stimulus of each kind, indexed by kind value.
Protocol protocolWithEveryKind() {
    Protocol p;
    // The loop relies on Text having the highest kind value and on the values running from 0
    // without gaps. A kind added after Text would get no stimulus here.
    for (int k = 0; k <= static_cast<int>(StimulusKind::Text); ++k) {
        Stimulus s;
        s.name = "S" + std::to_string(k);
        s.kind = static_cast<StimulusKind>(k);
        p.stimuli.push_back(s);
    }
    return p;
}
// Each constant serves both as a kind and as an index into the protocol's stimuli, so tests put it
// straight into a trial entry's stimulus field.
constexpr int32_t kImage = static_cast<int32_t>(StimulusKind::Image);
constexpr int32_t kText = static_cast<int32_t>(StimulusKind::Text);
constexpr int32_t kSound = static_cast<int32_t>(StimulusKind::Sound);
constexpr int32_t kImpulse = static_cast<int32_t>(StimulusKind::Impulse);
constexpr int32_t kTone = static_cast<int32_t>(StimulusKind::Tone);
constexpr int32_t kGreenLeds = static_cast<int32_t>(StimulusKind::GreenLEDS);

Trial makeTrial(int32_t duration, std::vector<TrialStimulus> entries) {
    Trial t;
    t.name = "TR1";
    t.duration = duration;
    // Entries are copied in the order given, without a bound check, so pass no more than t.slots
    // can hold.
    t.slotCount = static_cast<int32_t>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        t.slots[i] = entries[i];
    return t;
}

// Only the first `count` elements of the list are in use; the rest are left out so that vectors
// compare equal.
std::vector<TrialEvent> events(const TrialEventList& list) {
    return {list.events.begin(), list.events.begin() + list.count};
}

// `result` is what PrepareTrialCommands returned: the number of events on success, or a negative
// code when the list is full.
struct Built {
    Trial adjusted;
    int result;
    std::vector<TrialEvent> events;
};

// The adjusted trial must be filled first, as it is an input to the second call. The label ends up
// as `value` in log records and codes, which is why expected lists carry 7 there.
Built build(const Protocol& p, const Trial& trial, const ScheduleSettings& settings,
            int32_t label = 7, bool soundTrack = false) {
    Built b;
    PrepareTrialStim(p, trial, settings, b.adjusted);
    TrialEventList list;
    b.result = PrepareTrialCommands(p, trial, b.adjusted, label, soundTrack, settings, list);
    b.events = events(list);
    return b;
}

// The events that drive devices: all but the log records.
std::vector<TrialEvent> deviceEvents(const Built& b) {
    // Codes are not filtered out, so callers leave the code mode at its default when they want
    // device events alone.
    std::vector<TrialEvent> out;
    for (const TrialEvent& e : b.events)
        if (e.kind != TrialEventKind::LogStimulus)
            out.push_back(e);
    return out;
}

} // namespace

// The period is 1000 / rate in whole milliseconds, cut down rather than rounded: 60 Hz gives 16,
// not 17. A closed display, a rate of zero or below, and a rate of 2000, whose quotient would be
// 0, fall back to 10.
TEST(FramePeriod, FromRefreshRate) {
    struct Case {
        bool displayOpen;
        int32_t rate;
        int32_t period;
    } cases[] = {
        {true, 60, 16},  {true, 75, 13},   {true, 100, 10}, {true, 0, 10},
        {true, -60, 10}, {true, 2000, 10}, {false, 60, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(framePeriodFor(c.displayOpen, c.rate), c.period)
            << c.displayOpen << " " << c.rate;
}

TEST(NextTrialTime, SequenceCommandsMoveIt) {
    // A started trial sets the time anew (510 + 1000 + 300 = 1810), a wait adds to it, and a shown
    // picture sets it to 200 after the picture finished, whatever the earlier sum.
    NextTrialTime e;
    EXPECT_EQ(e.value(), 500u);
    e.trialStarted(510, 1000, 300); // trial: start + duration + interval
    EXPECT_EQ(e.value(), 1810u);
    e.waited(250);
    EXPECT_EQ(e.value(), 2060u);
    e.pictureShown(2400); // ShowPicture finished at 2400
    EXPECT_EQ(e.value(), 2600u);
    e.waited(0);
    EXPECT_EQ(e.value(), 2600u);
}

// Corrections are subtracted, so a positive one moves the start earlier and the signal's -3 moves
// it later, to 3. Pictures and texts also lose a fixed 10 and one frame period, but only with the
// display open. Tones, LEDs and unknown stimuli stay put.
TEST(PrepareTrialStim, ShiftsEachKindByItsCorrection) {
    Protocol p = protocolWithEveryKind();
    ScheduleSettings s;
    s.visualCorrection = 20;
    s.auditoryCorrection = 7;
    s.signalCorrection = -3;
    s.framePeriod = 16; // 60 Hz
    struct Case {
        int32_t kind;
        bool displayOpen;
        int32_t adjustedStart;
    } cases[] = {
        {kImage, true, 0 - (20 + 10 + 16)},
        {kText, true, -46},
        {kImage, false, 0},
        {kSound, true, -7},
        {kImpulse, true, 3},
        {kTone, true, 0},
        {kGreenLeds, true, 0},
        {99, true, 0}, // names no stimulus
    };
    for (const Case& c : cases) {
        s.displayOpen = c.displayOpen;
        Trial trial = makeTrial(1000, {{c.kind, 0, 100}});
        Trial adjusted;
        PrepareTrialStim(p, trial, s, adjusted);
        EXPECT_EQ(adjusted.slots[0].start, c.adjustedStart) << "kind " << c.kind;
        EXPECT_EQ(adjusted.slots[0].duration, 100);
        EXPECT_EQ(trial.slots[0].start, 0) << "the protocol's trial is not changed";
    }
}

TEST(PrepareTrialStim, SortsByShiftedStartAndKeepsEqualStartsInOrder) {
    Protocol p = protocolWithEveryKind();
    ScheduleSettings s; // visual shift 10 + 10 = 20
    // The image moves from 110 to 90 and ties with the sound and the LEDs. The tie keeps the
    // listed order, which needs a stable sort, and the tone, listed first, ends up last.
    Trial trial = makeTrial(1000, {{kTone, 100, 0},
                                   {kImage, 110, 50},
                                   {kSound, 90, 0},
                                   {kGreenLeds, 90, 0},
                                   {kImpulse, -5, 0}});
    Trial adjusted;
    PrepareTrialStim(p, trial, s, adjusted);
    ASSERT_EQ(adjusted.slotCount, 5);
    std::vector<std::pair<int32_t, int32_t>> got;
    for (int i = 0; i < adjusted.slotCount; ++i)
        got.push_back({adjusted.slots[i].stimulus, adjusted.slots[i].start});
    std::vector<std::pair<int32_t, int32_t>> want = {
        {kImpulse, -5}, {kImage, 90}, {kSound, 90}, {kGreenLeds, 90}, {kTone, 100}};
    EXPECT_EQ(got, want);
}

// The exact result, -100 - (INT32_MAX + 20), lies below the 32-bit range and must stop at
// INT32_MIN. Wrapped around, it would be a large positive start and sort the image to the end.
TEST(PrepareTrialStim, HugeCorrectionsDoNotWrapAround) {
    Protocol p = protocolWithEveryKind();
    ScheduleSettings s;
    s.visualCorrection = INT32_MAX;
    Trial trial = makeTrial(1000, {{kImage, -100, 0}});
    Trial adjusted;
    PrepareTrialStim(p, trial, s, adjusted);
    EXPECT_EQ(adjusted.slots[0].start, INT32_MIN);
}

TEST(PrepareTrialCommands, TrialWithoutEntriesByCodeMode) {
    Protocol p = protocolWithEveryKind();
    Trial trial = makeTrial(800, {});
    for (CodeMode mode : {CodeMode::None, CodeMode::FirstEntry, CodeMode::EveryEntry}) {
        ScheduleSettings s;
        s.codeMode = mode;
        Built b = build(p, trial, s);
        EXPECT_EQ(b.result, 0);
        EXPECT_TRUE(b.events.empty());
    }
    // A trial-start code belongs to the trial and not to an entry, so it is sent at time 0 even
    // when nothing is presented.
    ScheduleSettings s;
    s.codeMode = CodeMode::TrialStart;
    Built b = build(p, trial, s, 42);
    EXPECT_EQ(b.result, 1);
    EXPECT_EQ(b.events, (std::vector<TrialEvent>{{K::SendCode, 0, 0, 0, 42}}));
}

// `entry` counts differently by event: device events use the position in the sorted copy, where
// the image is 0, while log records and codes use the listed position, where it is 1. FirstEntry
// means first listed, so its code waits for the tone at 300. At equal times the log record
// precedes the code.
TEST(PrepareTrialCommands, CodesAndLogRecordsKeepUnshiftedListedTimes) {
    Protocol p = protocolWithEveryKind();
    // The first listed entry is not the earliest; the image is shifted by
    // 20 + 10 + 16 = 46 to 54.
    Trial trial = makeTrial(1000, {{kTone, 300, 0}, {kImage, 100, 0}});
    ScheduleSettings s;
    s.visualCorrection = 20;
    s.framePeriod = 16;
    struct Case {
        CodeMode mode;
        std::vector<TrialEvent> want;
    } cases[] = {
        {CodeMode::FirstEntry,
         {{K::PrepareVisual, 0, 0, kImage, 0},
          {K::Flip, 54, 0, kImage, 0},
          {K::LogStimulus, 100, 1, 0, 7},
          {K::LogStimulus, 300, 0, 0, 7},
          {K::SendCode, 300, 0, 0, 7}}},
        {CodeMode::EveryEntry,
         {{K::PrepareVisual, 0, 0, kImage, 0},
          {K::Flip, 54, 0, kImage, 0},
          {K::LogStimulus, 100, 1, 0, 7},
          {K::SendCode, 100, 1, 0, 7},
          {K::LogStimulus, 300, 0, 0, 7},
          {K::SendCode, 300, 0, 0, 7}}},
        {CodeMode::TrialStart,
         {{K::SendCode, 0, 0, 0, 7},
          {K::PrepareVisual, 0, 0, kImage, 0},
          {K::Flip, 54, 0, kImage, 0},
          {K::LogStimulus, 100, 1, 0, 7},
          {K::LogStimulus, 300, 0, 0, 7}}},
    };
    for (const Case& c : cases) {
        s.codeMode = c.mode;
        Built b = build(p, trial, s);
        EXPECT_EQ(b.result, static_cast<int>(c.want.size()));
        EXPECT_EQ(b.events, c.want) << "code mode " << static_cast<int>(c.mode);
    }
}

TEST(PrepareTrialCommands, VisualFlipsPreparationAndOffsetCut) {
    Protocol p = protocolWithEveryKind();
    ScheduleSettings s;
    s.framePeriod = 16;
    // Visual shift 0 + 10 + 16 = 26. Entry 0 (image at 126 -> 100, 200 ms),
    // entry 1 (text at 131 -> 105, less than a frame later, reaching past the
    // trial end of 500).
    Trial trial = makeTrial(500, {{kImage, 126, 200}, {kText, 131, 1000}});
    Built b = build(p, trial, s);
    std::vector<TrialEvent> want = {
        {K::PrepareVisual, 0, 0, kImage, 0},
        {K::Flip, 100, 0, kImage, 0},
        {K::Flip, 105, 1, kText, 0}, // before its own drawing, which waits for a frame
        {K::Flip, 300, 0, kImage, 0},
        {K::PrepareVisual, 316, 1, kText, 0}, // the offset at 300 + one frame
        {K::Flip, 500, 1, kText, 0},          // cut at the trial end
    };
    // Six device events, plus one log record for each of the two entries.
    EXPECT_EQ(b.result, 8);
    EXPECT_EQ(deviceEvents(b), want);
}

// Only an impulse with a duration gets an ImpulseOff, here 200 + 500 cut to the trial end at 400.
// Tones and LEDs yield log records alone, and a sound has no stop event.
TEST(PrepareTrialCommands, SoundsImpulsesAndMarkerOnlyKinds) {
    Protocol p = protocolWithEveryKind();
    ScheduleSettings s;
    s.auditoryCorrection = 5;
    s.signalCorrection = 2;
    Trial trial = makeTrial(400, {{kSound, 50, 100},
                                  {kImpulse, 102, 0},
                                  {kImpulse, 202, 500},
                                  {kTone, 10, 10},
                                  {kGreenLeds, 20, 10}});
    Built withoutTrack = build(p, trial, s, 7, false);
    // Adjusted order: tone 10, LEDs 20, sound 45, impulses 100 and 200.
    EXPECT_EQ(deviceEvents(withoutTrack),
              (std::vector<TrialEvent>{{K::StartSound, 45, 2, kSound, 0},
                                       {K::ImpulseOn, 100, 3, kImpulse, 0},
                                       {K::ImpulseOn, 200, 4, kImpulse, 0},
                                       {K::ImpulseOff, 400, 4, kImpulse, 0}}));
    Built withTrack = build(p, trial, s, 7, true);
    // With a sound track StartSound is dropped, leaving five log records and three impulse events.
    // The sound is still logged.
    EXPECT_EQ(withTrack.result, 5 + 3);
    EXPECT_EQ(deviceEvents(withTrack).front().kind, K::ImpulseOn);
}

// The recording program starts each trial in slave mode: it is sent no
// codes, and the stimuli are logged as in any run.
TEST(PrepareTrialCommands, SlaveModeBuildsNoCodes) {
    Protocol p = protocolWithEveryKind();
    ScheduleSettings s;
    s.codeMode = CodeMode::EveryEntry;
    s.slaveMode = true;
    Trial trial = makeTrial(400, {{kTone, 10, 0}, {kImage, 100, 0}});
    Built b = build(p, trial, s);
    // Two log records, then PrepareVisual and one Flip for the image; its duration of 0 means no
    // offset flip.
    ASSERT_EQ(b.result, 4);
    EXPECT_EQ(std::count_if(b.events.begin(), b.events.end(),
                            [](const TrialEvent& e) { return e.kind == K::LogStimulus; }),
              2);
    for (const TrialEvent& e : b.events)
        EXPECT_NE(e.kind, K::SendCode) << e;
}

TEST(PrepareTrialCommands, EightImagesInCodeModeThreeNeedForty) {
    Protocol p = protocolWithEveryKind();
    std::vector<TrialStimulus> entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back({kImage, 100 * (i + 1), 50});
    ScheduleSettings s;
    s.codeMode = CodeMode::EveryEntry;
    Built b = build(p, makeTrial(1000, entries), s);
    // Each image takes five events: a log record, a code, its preparation, and the onset and
    // offset flips.
    EXPECT_EQ(b.result, 40);
    // Neighbours may share a time, as a log record and its code do, so the check is for
    // non-decreasing order.
    for (size_t i = 1; i < b.events.size(); ++i)
        EXPECT_LE(b.events[i - 1].time, b.events[i].time);
}

// The list holds 64 events. With 22 images, 22 records and two events for each of 21 images fill
// it, so the last PrepareVisual fails with -4. With 23, the count is 63 after 20 images; one more
// preparation fits and its flip fails with -5.
TEST(BuildTrialEvents, FullListGivesTheCodeOfTheEventThatFoundItFull) {
    Protocol p = protocolWithEveryKind();
    struct Group {
        int32_t kind;
        int32_t duration;
        int count;
    };
    struct Case {
        const char* what;
        bool slave;
        std::vector<Group> entries;
        int result;
    } cases[] = {
        {"64 log records fit", false, {{kTone, 0, 64}}, 64},
        {"LogStimulus", false, {{kTone, 0, 65}}, -1},
        // A record per entry comes first, then each entry's device events.
        {"PrepareVisual", true, {{kImage, 0, 22}}, -4},
        {"onset Flip", true, {{kImage, 0, 23}}, -5},
        {"offset Flip", true, {{kImage, 50, 20}}, -6},
        {"StartSound", true, {{kSound, 0, 33}}, -7},
        {"ImpulseOn", true, {{kImpulse, 0, 33}}, -8},
        {"ImpulseOff", true, {{kImpulse, 10, 23}}, -9},
    };
    for (const Case& c : cases) {
        std::vector<TrialStimulus> entries;
        // Starts count up from 0, so entries are already sorted, and the trial end of 100000 lies
        // too far off to cut an offset.
        for (const Group& g : c.entries)
            for (int i = 0; i < g.count; ++i)
                entries.push_back({g.kind, static_cast<int32_t>(entries.size()), g.duration});
        ScheduleSettings s;
        s.slaveMode = c.slave;
        TrialEventList list;
        // The same entries serve as listed and adjusted, which leaves PrepareTrialStim and its
        // shifts out of the count.
        EXPECT_EQ(BuildTrialEvents(p, entries, entries, 100000, 1, false, s, list), c.result)
            << c.what;
    }
}
