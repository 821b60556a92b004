// The timeline pictures: the trial's bars, ticks and findings and the
// sequence strip, checked pixel by pixel in the picture the compositor
// draws; the times of the sequence and the rows of the text alternative.
#include "runner/sequence_strip_scene.h"
#include "runner/timeline_picture.h"
#include "runner/timeline_rows.h"
#include "runner/trial_timeline_scene.h"
#include "runner_fixture.h"

#include <algorithm>

namespace vokarin::test {
namespace {

// Builds small protocols, turns them into timeline scenes, draws these into bitmaps and compares
// single pixels with the colour expected at a given time. For a trial the path is planTrial,
// trialTimelineScene, drawTimelineScene; for a whole sequence sequenceTimeline and
// sequenceStripScene take the place of the first two. The row tests compare the table's text with
// the same kind of plan. Positions across are counted in ms from the names' column, those down
// come from the layout helpers and constants.
Colour colourAt(const Bitmap& b, int x, int y) {
    const uint32_t p = b.pixel(x, y);
    return Colour{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                  static_cast<uint8_t>(p)};
}

// Stimuli: A a picture, Imp an impulse, Snd a sound.
Protocol timelineProtocol(std::vector<Trial> trials, std::vector<Command> commands) {
    Protocol p;
    p.name = "Timeline";
    // Slots name a stimulus by its index here, so the order matters: {0, 100, 300} is A at 100 ms
    // for 300 ms.
    p.stimuli = {stimulus("A", StimulusKind::Image, "a.bmp"),
                 stimulus("Imp", StimulusKind::Impulse), stimulus("Snd", StimulusKind::Sound)};
    p.trials = std::move(trials);
    p.commands = std::move(commands);
    return p;
}

// One ms a pixel from time 0 at the names' column.
const TimelineView kOneMsAPixel{800, 400, 1.0, 0.0};

int rowOf(const TrialPlan& plan, TrialEventKind kind) {
    // Events of one kind share a row. A kind the plan lacks gives the number of rows, one past the
    // last event row, so callers ask for kinds their plan has.
    const std::vector<TrialEventKind> rows = eventRowsOf(plan);
    return static_cast<int>(std::find(rows.begin(), rows.end(), kind) - rows.begin());
}

TEST(TrialTimeline, BarsTicksAndGridWhereTheirTimesAre) {
    // A picture at 100 for 300 ms and an impulse at 50 for 20, code mode 3,
    // 10 ms frames: the onset flip 20 ms ahead, the impulse as listed.
    const Protocol p = timelineProtocol({trial("T", 600, {{0, 100, 300}, {1, 50, 20}})},
                                        {trialCommand(0, 7, 100)});
    ScheduleSettings s;
    s.codeMode = CodeMode::EveryEntry;
    const TrialPlan plan = planTrial(p, 0, 7, s);
    const Bitmap picture = drawTimelineScene(trialTimelineScene(p, plan, {}, 10, kOneMsAPixel));
    ASSERT_EQ(picture.height(), trialTimelineHeight(plan));
    const int x0 = kLaneNameWidth;
    // Lanes follow the listing, not time: the picture has lane 0 although the impulse starts
    // before it.
    const int picture0 = laneTop(0) + kLaneHeight / 2, impulse = laneTop(1) + kLaneHeight / 2;
    struct Pixel {
        const char* what;
        int x, y;
        Colour colour;
    };
    const int flipRow = eventRowTop(plan, rowOf(plan, TrialEventKind::Flip)) + kLaneHeight / 2;
    const int codeRow = eventRowTop(plan, rowOf(plan, TrialEventKind::SendCode)) + kLaneHeight / 2;
    const int impulseOnRow =
        eventRowTop(plan, rowOf(plan, TrialEventKind::ImpulseOn)) + kLaneHeight / 2;
    // Bars are half open: 100 + 300 = 400, so 399 is the last coloured pixel and 400 is white. The
    // flips come 20 ms earlier, at 80 and 380. Frame lines stand every 10 ms, hence the grid
    // colour at 90 and white at 85.
    const Pixel pixels[] = {
        {"before the picture's bar", x0 + 99, picture0, kWhite},
        {"the bar's first pixel", x0 + 100, picture0, kVisualColour},
        {"the bar's last pixel", x0 + 399, picture0, kVisualColour},
        {"after the bar", x0 + 400, picture0, kWhite},
        {"the impulse's bar", x0 + 50, impulse, kImpulseColour},
        {"after the impulse's bar", x0 + 70, impulse, kWhite},
        {"the onset flip, 20 ms ahead", x0 + 80, flipRow, kVisualColour},
        {"the flip's tick is two pixels", x0 + 81, flipRow, kVisualColour},
        {"beside the flip a frame line", x0 + 90, flipRow, kGridColour},
        {"between frame lines", x0 + 85, flipRow, kWhite},
        {"the offset flip", x0 + 380, flipRow, kVisualColour},
        {"the impulse raised as listed", x0 + 50, impulseOnRow, kImpulseColour},
        {"the picture's code at its start", x0 + 100, codeRow, kCodeColour},
        {"the trial's end", x0 + 600, picture0, kMarkColour},
    };
    for (const Pixel& px : pixels)
        EXPECT_EQ(colourAt(picture, px.x, px.y), px.colour) << px.what;
}

TEST(TrialTimeline, AFindingIsRedUnderItsEntryAndAtTheValueThatWouldDo) {
    // A picture at 1 ms: its flip would be due before the trial starts; 30 ms
    // would do.
    const Protocol p =
        timelineProtocol({trial("T", 500, {{1, 200, 10}, {0, 1, 100}})}, {trialCommand(0, 1, 100)});
    ScheduleSettings s;
    const TrialPlan plan = planTrial(p, 0, 1, s);
    const std::vector<TimingFinding> findings = trialFindings(p, plan, s);
    ASSERT_EQ(findings.size(), 1u);
    // Entries count from 0 as listed, so the picture is 1 although it starts first. A start of 30
    // puts its flip at 10 and its drawing, a frame earlier, at 0.
    ASSERT_EQ(findings[0].entry, 1);
    ASSERT_EQ(findings[0].smallest, 30);
    // The scroll of -50 brings times before the trial into view, such as -19, where the flip of a
    // picture at 1 falls (1 - 20).
    const TimelineView view{700, 400, 1.0, -50.0};
    const TimelineScene scene = trialTimelineScene(p, plan, findings, 10, view);
    const Bitmap picture = drawTimelineScene(scene);
    const int lane = laneTop(1);
    const int x30 = xOfTime(view, 30);
    EXPECT_EQ(colourAt(picture, x30, lane + 2), kFindingColour) << "the advised start";
    EXPECT_EQ(colourAt(picture, xOfTime(view, -19), lane + kLaneHeight - 1), kFindingColour)
        << "the line from the entry's first event";
    EXPECT_EQ(colourAt(picture, xOfTime(view, 40), lane + kLaneHeight - 1), kFindingColour);
    EXPECT_EQ(colourAt(picture, x30, laneTop(0) + 2), kWhite) << "the other lane keeps white";
    ASSERT_EQ(scene.findingAreas.size(), 1u);
    EXPECT_EQ(scene.findingAreas[0].rect.y, lane);
    EXPECT_EQ(scene.findingAreas[0].finding, 0u);
}

TEST(TrialTimeline, ZoomAndScrollMoveTheBars) {
    const Protocol p =
        timelineProtocol({trial("T", 600, {{0, 100, 300}})}, {trialCommand(0, 1, 100)});
    const TrialPlan plan = planTrial(p, 0, 1, ScheduleSettings{});
    const int y = laneTop(0) + kLaneHeight / 2;
    struct Case {
        double msPerPixel, scrollMs;
        int firstBarX, lastBarX; // the bar's ends
    };
    // x = 120 (the names' width) + (time - scroll) / msPerPixel. At 0.5 ms a pixel and scroll 50
    // the bar of 100 to 400 runs from 120 + 50 / 0.5 = 220 up to 820, last pixel 819. At scroll
    // 200 it would begin at 20 and is cut at 120.
    for (const Case c : {Case{1, 0, 220, 519}, Case{2, 0, 170, 319}, Case{0.5, 50, 220, 819},
                         Case{1, 200, 120, 319}}) {
        SCOPED_TRACE(c.msPerPixel);
        const TimelineView view{900, 300, c.msPerPixel, c.scrollMs};
        const Bitmap b = drawTimelineScene(trialTimelineScene(p, plan, {}, 10, view));
        EXPECT_EQ(colourAt(b, c.firstBarX, y), kVisualColour);
        EXPECT_EQ(colourAt(b, c.lastBarX, y), kVisualColour);
        EXPECT_NE(colourAt(b, c.lastBarX + 1, y), kVisualColour);
        if (c.firstBarX > kLaneNameWidth) {
            EXPECT_NE(colourAt(b, c.firstBarX - 1, y), kVisualColour);
        }
        // The first pixel of a cut bar stands for the scroll time, not the bar's start, hence the
        // larger of the two; one pixel's worth of ms is the tolerance.
        EXPECT_NEAR(timeAtX(view, c.firstBarX), std::max(100.0, c.scrollMs), c.msPerPixel);
    }
    // Scrolled past the names' column, nothing is drawn over them.
    const Bitmap b = drawTimelineScene(trialTimelineScene(p, plan, {}, 10, {900, 300, 1, 300}));
    // The bar would begin 200 pixels left of the column's edge, so without clipping it would
    // colour this pixel.
    EXPECT_EQ(colourAt(b, kLaneNameWidth - 1, y), kWhite);
}

TEST(SequenceTimeline, TimesFollowTheNextTrialTime) {
    // T 1000 ms; U 400 ms.
    Command wait{CommandType::Wait, 0, 0, 100};
    Command picture{CommandType::ShowPicture, 0, 0, 0};
    Command pause{CommandType::Pause, 0, 0, 0};
    const Protocol p =
        timelineProtocol({trial("T", 1000, {{0, 100, 100}}), trial("U", 400, {{0, 100, 100}})},
                         {trialCommand(0, 1, 250), wait, trialCommand(1, 2, 0), picture, pause,
                          trialCommand(0, 1, 0)});
    const SequenceTimeline t = sequenceTimeline(p);
    struct Expected {
        double start, duration;
    };
    // The wait comes at 500 + 1000 + 250 = 1750, U at 1750 + 100 = 1850, ending at 2250. The
    // picture's 200 ms move the last trial to 2450; the pause takes no time and is listed at 2250
    // like the picture. The total is 2450 + 1000.
    const Expected expected[] = {{500, 1000}, {1750, 100}, {1850, 400},
                                 {2250, 200}, {2250, 0},   {2450, 1000}};
    ASSERT_EQ(t.items.size(), std::size(expected));
    for (size_t i = 0; i < t.items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.items[i].startMs, expected[i].start);
        EXPECT_EQ(t.items[i].durationMs, expected[i].duration);
    }
    EXPECT_EQ(t.totalMs, 3450);
    ASSERT_EQ(t.shares.size(), 2u);
    // Shares count trial commands alone, so T has 2 of 3; the wait, the picture and the pause do
    // not enter.
    EXPECT_EQ(t.shares[0].count, 2);
    EXPECT_NEAR(t.shares[0].percent, 66.7, 0.1);
    EXPECT_EQ(t.shares[1].count, 1);
    EXPECT_EQ(trialShareRows(p, t)[1], (TrialShareRow{"U", "1", "33%"}));
    EXPECT_EQ(sequenceRows(p, t)[3], (SequenceRow{"4", "ShowPicture A", "2250", "200", "-"}));
}

TEST(SequenceTimeline, AReferenceToNoTrialEndsTheTimeline) {
    const Protocol p =
        timelineProtocol({trial("T", 100, {})}, {trialCommand(0, 1, 0), trialCommand(5, 1, 0)});
    // Trial 5 does not exist: the timeline keeps what came before that command and stops there.
    EXPECT_EQ(sequenceTimeline(p).items.size(), 1u);
}

TEST(SequenceStrip, TrialsInTheirRowsAndALongSequenceInABoxAPixel) {
    const Protocol p = timelineProtocol({trial("T", 1000, {}), trial("U", 500, {})},
                                        {trialCommand(0, 1, 0), trialCommand(1, 2, 500)});
    const SequenceTimeline t = sequenceTimeline(p); // T 500..1500, U 1500..2000
    const TimelineView view{700, 300, 10.0, 0.0};
    const Bitmap b = drawTimelineScene(sequenceStripScene(p, t, view));
    const int row0 = kAxisHeight + kLaneHeight / 2, row1 = row0 + kLaneHeight;
    EXPECT_EQ(colourAt(b, xOfTime(view, 500), row0 - 5), kVisualColour);
    EXPECT_EQ(colourAt(b, xOfTime(view, 1490), row0 - 5), kVisualColour);
    EXPECT_EQ(colourAt(b, xOfTime(view, 1500), row0 - 5), kWhite);
    EXPECT_EQ(colourAt(b, xOfTime(view, 1500), row1 - 5), kVisualColour);
    EXPECT_EQ(colourAt(b, xOfTime(view, 490), row1 - 5), kWhite);
    // The interval of 500 after the last trial is not counted: the run ends at 2000, not 2500.
    EXPECT_EQ(colourAt(b, xOfTime(view, 2000), row1), kMarkColour) << "the run's end";

    Protocol many = p;
    // With no interval each trial starts where the one before ended, so the bars touch. In 1000
    // pixels at least a hundred of them share a pixel; a box for each would make the scene grow
    // with the sequence.
    many.commands.assign(100000, trialCommand(0, 1, 0));
    const SequenceTimeline long_ = sequenceTimeline(many);
    EXPECT_EQ(long_.totalMs, 500 + 100000.0 * 1000);
    const TimelineScene strip =
        sequenceStripScene(many, long_, wholeSpanView(0, long_.totalMs, 1000, 300));
    EXPECT_LE(strip.boxes.size(), 1000u) << "the bars are joined where they touch";
}

TEST(TimelineRows, TheTableHoldsThePlannedEvents) {
    const Protocol p =
        timelineProtocol({trial("T", 600, {{1, 50, 20}})}, {trialCommand(0, 4, 100)});
    ScheduleSettings s;
    s.codeMode = CodeMode::TrialStart;
    const TrialPlan plan = planTrial(p, 0, 4, s);
    const std::vector<TrialTimelineRow> rows = trialTimelineRows(p, plan);
    ASSERT_EQ(rows.size(), plan.events.size());
    // The columns are time, event, entry counted from 1, stimulus and label. The label stands with
    // the code and the log record, and at equal times the log record comes before the impulse.
    const std::vector<TrialTimelineRow> expected = {
        {"0", "SendCode", "-", "-", "4"},
        {"50", "LogStimulus", "1", "Imp", "4"},
        {"50", "ImpulseOn", "1", "Imp", "-"},
        {"70", "ImpulseOff", "1", "Imp", "-"},
    };
    EXPECT_EQ(rows, expected);
}

// A trial with a Sound plays it from its track, placed at its adjusted start:
// a row of its own in the table and in the picture.
TEST(TimelineRows, TheSoundTracksPlacementsFollowTheEventsOfTheirTime) {
    // The correction moves the sound to 100 - 7 = 93, the impulse's start, so the order of rows at
    // one time is put to the test.
    const Protocol p =
        timelineProtocol({trial("T", 600, {{2, 100, 50}, {1, 93, 20}})}, {trialCommand(0, 4, 100)});
    ScheduleSettings s;
    s.auditoryCorrection = 7;
    const TrialPlan plan = planTrial(p, 0, 4, s);
    ASSERT_TRUE(plan.soundTrack);
    // The sound's log record keeps the listed 100; the correction moves the track's placement
    // alone.
    const std::vector<TrialTimelineRow> expected = {
        {"93", "LogStimulus", "2", "Imp", "4"}, {"93", "ImpulseOn", "2", "Imp", "-"},
        {"93", "SoundTrack", "1", "Snd", "-"},  {"100", "LogStimulus", "1", "Snd", "4"},
        {"113", "ImpulseOff", "2", "Imp", "-"},
    };
    EXPECT_EQ(trialTimelineRows(p, plan), expected);
    const Bitmap b = drawTimelineScene(trialTimelineScene(p, plan, {}, 10, kOneMsAPixel));
    ASSERT_EQ(b.height(), trialTimelineHeight(plan));
    // The track's row lies directly under the event rows, so its index equals their number.
    const int trackRow =
        eventRowTop(plan, static_cast<int>(eventRowsOf(plan).size())) + kLaneHeight / 2;
    EXPECT_EQ(colourAt(b, xOfTime(kOneMsAPixel, 93), trackRow), kSoundColour);
    // 97 is clear of the tick at 93 and of the frame lines at 90 and 100.
    EXPECT_EQ(colourAt(b, xOfTime(kOneMsAPixel, 97), trackRow), kWhite);
}

} // namespace
} // namespace vokarin::test
