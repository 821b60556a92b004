// The timing plan: its findings on small protocols, and its events against
// what the runner performs with the same settings.
#include "platform/cp1251.h"
#include "runner/timing_finding_text.h"
#include "runner/timing_plan.h"
#include "runner_fixture.h"

#include <ostream>
#include <tuple>

namespace vokarin {
// Compares the findings and events computed by the timing plan with values worked out by hand and
// with what the runner does under the same settings. The plain tests feed protocolOf and
// tenMsFrames to planProtocolTiming; their numbers follow from a flip lead of visual correction +
// 10 + frame period, and one more frame for drawing. The fixture tests also install the protocol,
// run it on scripted devices and match its timings or result with the plan.
bool operator==(const TimingFinding& a, const TimingFinding& b) {
    // A field counts in the checks only if it stands in both ties, at the same place; one left out
    // lets differing findings pass as equal.
    return std::tie(a.kind, a.trial, a.entry, a.stimulus, a.command, a.advice, a.smallest) ==
           std::tie(b.kind, b.trial, b.entry, b.stimulus, b.command, b.advice, b.smallest);
}
// Stands in the namespace of TimingFinding so that GoogleTest finds it by argument-dependent
// lookup and prints readable findings when a comparison fails.
std::ostream& operator<<(std::ostream& out, const TimingFinding& f) {
    return out << "{kind " << static_cast<int>(f.kind) << " trial " << f.trial << " entry "
               << f.entry << " stimulus " << f.stimulus << " command " << f.command << " advice "
               << static_cast<int>(f.advice) << " smallest " << f.smallest << "}";
}
} // namespace vokarin

namespace vokarin::test {
namespace {

using F = TimingFindingKind;
using A = TimingAdvice;

// Stimuli 0 and 1 pictures, 2 an impulse, 3 a sound, 4 a tone.
Protocol protocolOf(std::vector<Trial> trials, std::vector<Command> commands) {
    Protocol p;
    p.name = "Plan";
    // Slots name stimuli by index here: {2, 0, 10} is the impulse at 0 for 10 ms.
    p.stimuli = {stimulus("A", StimulusKind::Image, "pic.bmp"),
                 stimulus("B", StimulusKind::Image, "pic.bmp"),
                 stimulus("Imp", StimulusKind::Impulse), stimulus("Snd", StimulusKind::Sound),
                 stimulus("Tone", StimulusKind::Tone)};
    p.trials = std::move(trials);
    p.commands = std::move(commands);
    return p;
}

// Frame period 10 ms, no corrections: a picture's flip is made 20 ms ahead
// of its listed start.
ScheduleSettings tenMsFrames() {
    ScheduleSettings s;
    // The lead is 0 + 10 + 10 = 20 ms and drawing comes 10 ms before the flip, so 30 is the
    // earliest start of a picture: flip at 10, drawing at 0.
    s.framePeriod = 10;
    return s;
}

TEST(TimingPlan, FindingsOnSmallProtocols) {
    ScheduleSettings corrected = tenMsFrames();
    // The impulse is raised 5 ms and the sound placed 7 ms before the listed start: at 3 and 6
    // they would be due at -2 and -1.
    corrected.signalCorrection = 5;
    corrected.auditoryCorrection = 7;
    ScheduleSettings slave = tenMsFrames();
    slave.slaveMode = true;
    const ScheduleSettings plain = tenMsFrames();
    const Command once = trialCommand(0, 1, 1000);
    struct Case {
        const char* name;
        Protocol protocol;
        ScheduleSettings settings;
        // The whole list in its order; -1 stands where a field does not apply. An interval finding
        // names the trial that starts too soon, but the command before it, whose interval has to
        // grow.
        std::vector<TimingFinding> expected;
    };
    // The first case sits on the limits: A at 30 goes off at 110, so B can be drawn at 120, shown
    // at 130 and start at 150. A picture at 515 is flipped at 495 and the trial's end takes it off
    // at 500, so 505 is needed for a full frame. Between trials 10 ms are needed: the wait gives
    // 4, so the interval must give 6; the pause adds nothing, while the picture makes up for the
    // last zero interval.
    const Case cases[] = {
        {"everything in time",
         protocolOf({trial("T", 500, {{0, 30, 100}, {1, 150, 10}, {2, 0, 10}, {4, 500, 0}})},
                    {once, trialCommand(0, 1, 10)}),
         plain,
         {}},
        {"a picture at 1 ms",
         protocolOf({trial("T", 500, {{0, 1, 100}})}, {once}),
         plain,
         {{F::StartsBeforeTrial, 0, 0, 0, -1, A::EntryStart, 30}}},
        {"an impulse and a sound before their corrections",
         protocolOf({trial("T", 500, {{2, 3, 10}, {3, 6, 0}})}, {once}),
         corrected,
         {{F::StartsBeforeTrial, 0, 0, 2, -1, A::EntryStart, 5},
          {F::StartsBeforeTrial, 0, 1, 3, -1, A::EntryStart, 7}}},
        {"drawn at the start, shown 5 ms later",
         protocolOf({trial("T", 500, {{0, 25, 100}})}, {once}),
         plain,
         {{F::PreparedTooLate, 0, 0, 0, -1, A::EntryStart, 30}}},
        // A's offset at 130 (adjusted): B may be drawn from 140, shown from 150.
        {"a second picture less than a frame after the first's offset",
         protocolOf({trial("T", 500, {{0, 100, 50}, {1, 155, 50}})}, {once}),
         plain,
         {{F::FlipsTooClose, 0, 1, 1, -1, A::EntryStart, 170}}},
        {"a second picture drawn less than a frame before it is shown",
         protocolOf({trial("T", 500, {{1, 165, 50}, {0, 100, 50}})}, {once}),
         plain,
         {{F::PreparedTooLate, 0, 0, 1, -1, A::EntryStart, 170}}},
        {"a picture shown for less than a frame",
         protocolOf({trial("T", 500, {{0, 100, 5}})}, {once}),
         plain,
         {{F::FlipsTooClose, 0, 0, 0, -1, A::EntryDuration, 10}}},
        {"a picture whose offset the trial's end brings too soon",
         protocolOf({trial("T", 500, {{0, 515, 100}})}, {once}),
         plain,
         {{F::FlipsTooClose, 0, 0, 0, -1, A::TrialDuration, 505},
          {F::BeyondDuration, 0, 0, 0, -1, A::TrialDuration, 515}}},
        {"an impulse and a tone after the trial's end",
         protocolOf({trial("T", 500, {{4, 501, 0}, {2, 600, 10}})}, {once}),
         plain,
         {{F::BeyondDuration, 0, 0, 4, -1, A::TrialDuration, 501},
          {F::BeyondDuration, 0, 1, 2, -1, A::TrialDuration, 600}}},
        {"intervals too short, with a wait, a picture and a pause between",
         protocolOf({trial("T", 500, {{4, 100, 0}}), trial("U", 300, {{4, 100, 0}})},
                    {trialCommand(0, 1, 3), trialCommand(1, 2, 2),
                     Command{CommandType::Wait, 0, 0, 4}, Command{CommandType::Pause, 0, 0, 0},
                     trialCommand(0, 1, 0), Command{CommandType::ShowPicture, 0, 0, 0},
                     trialCommand(1, 2, 0)}),
         plain,
         {{F::IntervalTooShort, 1, -1, -1, 0, A::Interval, 10},
          {F::IntervalTooShort, 0, -1, -1, 1, A::Interval, 6}}},
        {"in slave mode the recording program starts the trials",
         protocolOf({trial("T", 500, {{4, 100, 0}})}, {once, trialCommand(0, 1, 0), once}),
         slave,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planProtocolTiming(c.protocol, c.settings).findings, c.expected);
        // The function that returns findings alone must agree with the full plan.
        EXPECT_EQ(protocolTimingFindings(c.protocol, c.settings), c.expected);
    }
}

// Each trial is planned with the label of the first sequence line that runs
// it, even when that label is 0 and a later line has another; a trial no
// line runs gets 0.
TEST(TimingPlan, TrialsArePlannedWithTheirFirstLinesLabel) {
    // Trial 1 runs first with label 0 and later with 5; the 0 must stay, so it cannot double as a
    // mark for "no label yet". The last command names trial 9, which does not exist, and must not
    // add a plan.
    const Protocol p = protocolOf({trial("T", 500, {{4, 100, 0}}), trial("U", 500, {{4, 100, 0}}),
                                   trial("V", 500, {{4, 100, 0}})},
                                  {trialCommand(1, 0, 100), Command{CommandType::Wait, 0, 0, 5},
                                   trialCommand(0, 7, 100), trialCommand(1, 5, 100),
                                   trialCommand(0, 8, 100), trialCommand(9, 3, 100)});
    const ProtocolTimingPlan plan = planProtocolTiming(p, tenMsFrames());
    ASSERT_EQ(plan.trials.size(), 3u);
    const int32_t expected[] = {7, 0, 0};
    for (size_t t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(plan.trials[t].label, expected[t]);
        EXPECT_EQ(plan.trials[t].label, firstLabelOf(p, t));
    }
}

// The findings' text names an interval's trial command by its number among
// the trial commands, as each finding's own text does.
TEST(TimingPlan, FindingsTextNumbersTheTrialCommands) {
    const Protocol p = protocolOf({trial("T", 500, {{4, 100, 0}})},
                                  {Command{CommandType::Wait, 0, 0, 5}, trialCommand(0, 1, 0),
                                   Command{CommandType::Pause, 0, 0, 0}, trialCommand(0, 1, 2),
                                   trialCommand(0, 1, 0)});
    const std::vector<TimingFinding> findings = planProtocolTiming(p, tenMsFrames()).findings;
    ASSERT_EQ(findings.size(), 2u);
    const std::string text = timingFindingsText(p, findings);
    EXPECT_EQ(text,
              timingFindingText(p, findings[0]) + "\n" + timingFindingText(p, findings[1]) + "\n");
    // The command at index 3 is the second trial command, hence number 2. The text is in code page
    // 1251 and is converted to match the UTF-8 literal.
    EXPECT_NE(cp1251ToUtf8(text).find("задайте пробе № 2 интервал 10 мс"), std::string::npos);
}

// Following the advice clears the finding: the picture at the suggested
// start has nothing left to report.
TEST(TimingPlan, TheSmallestValueIsEnough) {
    ScheduleSettings s = tenMsFrames();
    s.visualCorrection = 17;
    Protocol p =
        protocolOf({trial("T", 500, {{0, 1, 100}, {1, 60, 40}})}, {trialCommand(0, 1, 100)});
    // Moving one picture can change what is reported for the other, so the plan is made anew after
    // each change. The bound ends the loop if the advice never settles, and the check after it
    // then fails.
    for (int round = 0; round < 4; ++round) {
        const std::vector<TimingFinding> findings = planProtocolTiming(p, s).findings;
        if (findings.empty())
            break;
        const TimingFinding& f = findings.front();
        ASSERT_EQ(f.advice, A::EntryStart);
        // A reference into the protocol: assigning to it changes what the next plan sees, while f
        // keeps the advice already given.
        int32_t& start = p.trials[0].slots[static_cast<size_t>(f.entry)].start;
        EXPECT_GT(f.smallest, start);
        // One ms under the advice must still be reported, which shows the value to be the smallest
        // and not merely sufficient.
        start = f.smallest - 1;
        EXPECT_EQ(planProtocolTiming(p, s).findings.front().entry, f.entry)
            << "one less must not do";
        start = f.smallest;
    }
    // Compared with an empty list, so that a failure prints the findings left over.
    EXPECT_EQ(planProtocolTiming(p, s).findings, std::vector<TimingFinding>{});
    EXPECT_EQ(p.trials[0].slots[0].start, 47); // 17 + 10 + a frame, and a frame to draw
}

TEST(TimingPlan, FindingTextNamesTestTrialStimulusAndValue) {
    // U has no entries, so what is reported for it is the interval of 0 before it, worded as
    // advice for trial command 1.
    const Protocol p = protocolOf({trial("T", 500, {{0, 1, 100}}), trial("U", 500, {})},
                                  {trialCommand(0, 1, 0), trialCommand(1, 1, 0)});
    const std::vector<TimingFinding> findings = planProtocolTiming(p, tenMsFrames()).findings;
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(cp1251ToUtf8(timingFindingText(p, findings[0])),
              "Тест 'Plan', проба 'T': 'A' приходится на время до начала пробы; начните 'A' с 30 "
              "мс или позже.");
    EXPECT_EQ(cp1251ToUtf8(timingFindingText(p, findings[1])),
              "Тест 'Plan', проба 'U': проба начинается слишком скоро после пробы № 1, чтобы "
              "успеть её подготовить; задайте пробе № 1 интервал 10 мс или больше.");
}

// The plan of a trial is the event list the runner performs: the same kinds,
// entries and times, on each setting; each event names the entry it came
// from.
class TimingPlanAgainstRunner : public RunnerFixture {};

TEST_F(TimingPlanAgainstRunner, PlannedEventsAreThoseTheRunnerPerforms) {
    struct Case {
        int32_t codeMode;
        int32_t visual;
        int32_t signal;
    };
    // The corrections change the lead: 15 makes it 35, -8 makes it 12. Even at 35 the picture at
    // 60 is in time, with its flip at 25 and its drawing at 15.
    for (const Case c : {Case{0, 0, 0}, Case{1, 15, 3}, Case{2, 0, 0}, Case{3, -8, 2}}) {
        SCOPED_TRACE(c.codeMode);
        reset();
        script.link.codeMode = c.codeMode;
        script.link.visualCorrection = c.visual;
        script.link.signalCorrection = c.signal;
        Protocol p;
        p.name = "Plan";
        p.stimuli = {stimulus("A", StimulusKind::Image, "pic.bmp"),
                     stimulus("B", StimulusKind::Image, "pic.bmp"),
                     stimulus("Imp", StimulusKind::Impulse), stimulus("Tone", StimulusKind::Tone)};
        // Listed out of time order, so that an event's place in time cannot pass for its entry's
        // place in the listing.
        p.trials = {trial("T", 600, {{2, 200, 30}, {1, 300, 100}, {3, 250, 0}, {0, 60, 100}})};
        p.commands = {trialCommand(0, 9, 100)};
        install(p);
        ASSERT_EQ(run(), RunResult::Completed);

        // Derived from the link settings and refresh rate set for the run, so both sides start
        // from the same numbers.
        const ScheduleSettings settings =
            scheduleSettingsFor(script.link, true, script.refreshRate, false);
        const TrialPlan plan = planTrial(p, 0, 9, settings);
        ASSERT_TRUE(planProtocolTiming(p, settings).findings.empty());
        const std::vector<EventTiming>& performed = runner->timings().events();
        ASSERT_EQ(performed.size(), plan.events.size());
        // The runner keeps clock times in µs, the plan ms from the trial start. A first event
        // planned at 30 and due at 530 000 puts the start at 500 000, and the due times are
        // compared from there.
        const int64_t trialStartUs = performed[0].dueUs - int64_t{plan.events[0].event.time} * 1000;
        for (size_t i = 0; i < performed.size(); ++i) {
            SCOPED_TRACE(i);
            const PlannedEvent& planned = plan.events[i];
            EXPECT_EQ(performed[i].kind, planned.event.kind);
            EXPECT_EQ(performed[i].entry, planned.event.entry);
            EXPECT_EQ(performed[i].dueUs - trialStartUs, int64_t{planned.event.time} * 1000);
            // listedEntry can be negative, so it is tested before it serves as an index. It leads
            // back to the slot whose stimulus the event must carry; codes and log records are left
            // out of this check.
            if (planned.listedEntry >= 0 && planned.event.kind != TrialEventKind::SendCode &&
                planned.event.kind != TrialEventKind::LogStimulus) {
                EXPECT_EQ(p.trials[0].slots[static_cast<size_t>(planned.listedEntry)].stimulus,
                          planned.event.stimulus);
            }
        }
    }
}

// A picture at 1 ms, with the runner's corrections: the plan finds what the
// run fails on, and the suggested start runs.
TEST_F(TimingPlanAgainstRunner, TheRunFailsWhereThePlanSaysAndRunsWithTheAdvice) {
    // The lead is 20 + 10 + 10 = 40: a picture at 1 would be flipped at -39, far beyond the 5 ms a
    // flip may be late. With a frame to draw, 50 is the earliest start.
    script.link.visualCorrection = 20;
    Protocol p = pictureTest();
    p.trials[0].slots[0].start = 1;
    const ScheduleSettings settings =
        scheduleSettingsFor(script.link, true, script.refreshRate, false);
    const std::vector<TimingFinding> findings = planProtocolTiming(p, settings).findings;
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].kind, F::StartsBeforeTrial);
    EXPECT_EQ(findings[0].smallest, 50);
    install(p);
    EXPECT_EQ(run(), RunResult::TimingError);

    reset();
    // The start is all that differs from the protocol that failed.
    p.trials[0].slots[0].start = findings[0].smallest;
    install(p);
    EXPECT_EQ(run(), RunResult::Completed);
}

} // namespace
} // namespace vokarin::test
