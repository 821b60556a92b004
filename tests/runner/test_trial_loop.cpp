// The real-time trial loop on a virtual clock: lateness rules, the waits
// between trials, the pause, Escape, sounds, impulses, codes and onsets.
#include "runner_fixture.h"

#include "devices/sync_marker.h"

#include <cstring>

namespace vokarin::test {
namespace {

using TrialLoop = RunnerFixture;

// A visual entry at 1 ms whose shift (visual correction + 10 + the 10 ms frame
// period) puts its onset flip `early` ms before the trial start: the flip is
// then performed `early` ms late at the trial's first pass.
TEST_F(TrialLoop, FlipToleranceIsFiveMilliseconds) {
    struct Case {
        int early;
        RunResult expected;
    };
    for (const Case c : {Case{5, RunResult::Completed}, Case{6, RunResult::TimingError}}) {
        SCOPED_TRACE(c.early);
        reset();
        // For early = 5 the correction is -14 and the whole shift -14 + 20 = 6, so the flip is due
        // at 500 + 1 - 6 = 495 and is done 5 ms late, which is accepted. For early = 6 it is due
        // at 494, as the error text says, and fails.
        script.link.visualCorrection = 1 + c.early - 20;
        Protocol p = pictureTest();
        p.trials[0].slots[0].start = 1;
        install(p);
        ASSERT_EQ(run(), c.expected);
        if (c.expected == RunResult::TimingError) {
            EXPECT_EQ(runner->errorSubCode(), ErrorSubCode::FlipLate);
            EXPECT_EQ(runner->errorDetail(), "Trial=1,Stim=1,StimStartTime=494,CurrentTime=500");
            // A flip that is too late is not performed at all; the check comes before the call.
            EXPECT_EQ(journal.count("flip"), 0);
        }
    }
}

// A picture whose offset flip, an impulse whose end and a tone whose log
// record all fall due at the trial's end (1000 ms), and a stall of the poll
// just before it: the pass after the stall finds the end passed.
TEST_F(TrialLoop, EventsDueByTheEndArePerformedWhenTheLoopReachesTheEndLate) {
    struct Case {
        int64_t stallUs;
        RunResult expected;
        const char* detail;
    };
    const Case cases[] = {
        {1500, RunResult::Completed, ""}, // 1 ms late: within the flip's tolerance
        {6500, RunResult::TimingError, "Trial=1,Stim=1,StimStartTime=1000,CurrentTime=1006"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stallUs);
        reset();
        Protocol p = pictureTest(0);
        p.stimuli.push_back(stimulus("Imp", StimulusKind::Impulse));
        p.stimuli.push_back(stimulus("Tone", StimulusKind::Tone));
        p.trials = {trial("T", 500, {{0, 100, 420}, {1, 100, 400}, {2, 500, 0}})};
        p.commands = {trialCommand(0, 9, 100)};
        install(p);
        script.stalls.push_back({999'500, c.stallUs});
        ASSERT_EQ(run(), c.expected);
        EXPECT_EQ(runner->errorDetail(), c.detail);
        const auto stimuli = records(EventKind::Stimulus);
        ASSERT_EQ(stimuli.size(), 3u);
        EXPECT_EQ(stimuli[2].entry, 2);
        EXPECT_EQ(stimuli[2].time, 1000 + c.stallUs / 1000);
        if (c.expected == RunResult::Completed) {
            EXPECT_EQ(journal.count("flip"), 2);
            EXPECT_EQ(journal.count("lines 0"), 2); // after opening, and the impulse's end
        } else {
            EXPECT_EQ(runner->errorSubCode(), ErrorSubCode::FlipLate);
            EXPECT_EQ(journal.count("flip"), 1);
        }
    }
}

// A slow device call makes the next event of the same pass late: the clock
// is read again for each event, not once per pass.
TEST_F(TrialLoop, EachEventIsJudgedAgainstTheClockWhenItsTurnComes) {
    struct Case {
        const char* name;
        int64_t drawUs;
        int64_t flipUs;
        ErrorSubCode subCode;
        const char* detail;
    };
    const Case cases[] = {
        // Drawing the picture takes 12 ms; its onset flip is due with it.
        {"flip after drawing", 12'000, 0, ErrorSubCode::FlipLate,
         "Trial=1,Stim=1,StimStartTime=500,CurrentTime=512"},
        // The flip takes 3 ms; an impulse is due with it.
        {"impulse after a flip", 0, 3'000, ErrorSubCode::ImpulseLate,
         "Trial=1,Stim=2,StimStartTime=500,CurrentTime=503"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        script.drawCallUs = c.drawUs;
        script.flipCallUs = c.flipUs;
        Protocol p = pictureTest(0);
        p.stimuli.push_back(stimulus("Imp", StimulusKind::Impulse));
        // The picture's 20 ms shift puts its onset at the trial start.
        p.trials = {trial("T", 500, {{0, 20, 0}, {1, 0, 0}})};
        p.commands = {trialCommand(0, 9, 100)};
        install(p);
        ASSERT_EQ(run(), RunResult::TimingError);
        EXPECT_EQ(runner->errorSubCode(), c.subCode);
        EXPECT_EQ(runner->errorDetail(), c.detail);
    }
}

// The impulse entry is at 1 ms. A correction of 1 puts it exactly on the trial start at 500; a
// correction of 2 makes it due at 499, and this single millisecond already fails. A flip would be
// allowed 5.
TEST_F(TrialLoop, ImpulseOnHasNoTolerance) {
    struct Case {
        int correction;
        RunResult expected;
    };
    for (const Case c : {Case{1, RunResult::Completed}, Case{2, RunResult::TimingError}}) {
        SCOPED_TRACE(c.correction);
        reset();
        script.link.signalCorrection = c.correction;
        Protocol p = oneEntryTest(StimulusKind::Impulse, "", 100, 1, 50);
        install(p);
        ASSERT_EQ(run(), c.expected);
        if (c.expected == RunResult::Completed) {
            EXPECT_EQ(journal.times("lines 1").size(), 1u);
            // Lowered right after opening, after the impulse, and closed.
            EXPECT_EQ(journal.count("lines 0"), 2);
        } else {
            EXPECT_EQ(runner->errorSubCode(), ErrorSubCode::ImpulseLate);
            EXPECT_EQ(runner->errorDetail(), "Trial=1,Stim=1,StimStartTime=499,CurrentTime=500");
        }
        // The port is closed on the failing path as well as on the good one.
        EXPECT_EQ(journal.count("closeSignal"), 1);
    }
}

TEST_F(TrialLoop, FailingTestSignalLinesAreResult12WithoutSubCode) {
    Protocol p = oneEntryTest(StimulusKind::Impulse, "", 100, 10, 50);
    install(p);
    // Opening the port works and the first write to it fails, so the run ends before a trial
    // starts.
    script.setLinesFails = true;
    EXPECT_EQ(run(), RunResult::TestSignalFailed); // lowering after opening fails
}

// The first trial ends at 1000 and the second would be due at that same moment. That time has
// passed once the wait for it begins, which counts as an error, so only the first stimulus is
// logged.
TEST_F(TrialLoop, ZeroIntervalMakesTheNextStartLate) {
    install(pictureTest(2, 0));
    ASSERT_EQ(run(), RunResult::TimingError);
    EXPECT_EQ(runner->errorSubCode(), ErrorSubCode::WaitTrialStart);
    EXPECT_EQ(runner->errorDetail(), "Error after WaitTrialStart");
    EXPECT_EQ(records(EventKind::Stimulus).size(), 1u);
}

// The first Enter does not interrupt the running trial; the pause begins after it. The fourth
// trial then starts at 6000 + 2000 and its entry follows 100 ms later, at 8100, whatever the
// protocol's interval says.
TEST_F(TrialLoop, EnterPausesBeforeTheNextTrialWhichStarts2000MsAfterTheSecondEnter) {
    install(pictureTest(4, 500)); // trials at 500, 1500, 2500, 3500
    press(2700, kEnterEvent);     // during the third trial (counter 2)
    press(5000, 57);              // during the pause
    press(6000, kEnterEvent);
    ASSERT_EQ(run(), RunResult::Completed);
    const auto stimuli = records(EventKind::Stimulus);
    ASSERT_EQ(stimuli.size(), 4u);
    EXPECT_EQ(stimuli[2].time, 2600);
    EXPECT_EQ(stimuli[3].time, 6000 + 2000 + 100);
    const auto responses = records(EventKind::Response);
    ASSERT_EQ(responses.size(), 1u);
    // Three trials have been performed when the key is pressed, so the response carries 3, the
    // number of the trial still to come.
    EXPECT_EQ(responses[0].trial, 3);
    EXPECT_EQ(responses[0].time, 5000);
}

// The second trial starts at 1500 and shows its picture at 1600, so both stimuli are logged before
// the Escape at 1650. The key at 1200 falls between the trials and is kept too.
TEST_F(TrialLoop, EscapeStopsTheRunAndKeepsTheLog) {
    install(pictureTest(3));
    press(1200, 57);
    press(1650, kEscapeEvent); // second trial, after its stimulus
    ASSERT_EQ(run(), RunResult::Stopped);
    EXPECT_EQ(records(EventKind::Stimulus).size(), 2u);
    EXPECT_EQ(records(EventKind::Response).size(), 1u);
    EXPECT_EQ(journal.count("fillVisible black"), 1); // the teardown still ran
}

// Sounds are placed into one track for the trial and are not resampled, so a file at 22050 Hz is
// refused while the trial is being prepared, before it starts.
TEST_F(TrialLoop, SoundAtAnotherRateCannotBePlaced) {
    Protocol p = oneEntryTest(StimulusKind::Sound, "low.wav", 2000, 10, 0);
    script.sounds["low.wav"] = WaveFormat::pcm(2, 22050, 16);
    install(p);
    ASSERT_EQ(run(), RunResult::PlacementFailed);
    EXPECT_EQ(runner->errorSubCode(), ErrorSubCode::Sound);
    EXPECT_EQ(runner->errorDetail(), "Error after PrepareTrialSounds");
    EXPECT_EQ(runner->placementError(), 9);
}

TEST_F(TrialLoop, SoundTrackStartsAtTheTrialStart) {
    Protocol p = oneEntryTest(StimulusKind::Sound, "a.wav", 2000, 10, 0);
    script.sounds["a.wav"] = deviceFormat();
    install(p);
    ASSERT_EQ(run(), RunResult::Completed);
    // The entry is at 10 ms, but play is called at the trial start, 500 ms: the offset lies inside
    // the track. Starting the device at 510 would add the delay a second time.
    EXPECT_EQ(journal.times("play"), std::vector<int64_t>{500 * 1000});
}

TEST_F(TrialLoop, TrackThatDoesNotStartIsResult6) {
    Protocol p = oneEntryTest(StimulusKind::Sound, "a.wav", 2000, 10, 0);
    script.sounds["a.wav"] = deviceFormat();
    // The file loads and is placed normally; only starting the finished track fails. The result is
    // therefore that of the sound device and not the placement error.
    script.playFails = true;
    install(p);
    ASSERT_EQ(run(), RunResult::SoundFailed);
    EXPECT_EQ(runner->errorSubCode(), ErrorSubCode::Sound);
}

TEST_F(TrialLoop, MissingStimulusFileNamesItsPath) {
    Protocol p = pictureTest();
    p.stimuli[0].file = "gone.bmp";
    install(p);
    ASSERT_EQ(run(), RunResult::StimulusUnreadable);
    EXPECT_EQ(runner->errorSubCode(), ErrorSubCode::LoadStimuli);
    // Only the end of the path is checked, because the directory before it differs from run to
    // run.
    EXPECT_NE(runner->messageArgument().find("T1/gone.bmp"), std::string::npos)
        << runner->messageArgument();
}

TEST_F(TrialLoop, PendingFlipFailsTheTrial) {
    Protocol p = pictureTest();
    p.trials[0].slots[0].duration = 2; // offset flip 2 ms after the onset
    install(p);
    script.flipCompletesAfterUs = 5000;
    ASSERT_EQ(run(), RunResult::TimingError);
    EXPECT_EQ(runner->errorSubCode(), ErrorSubCode::FlipLate);
    EXPECT_EQ(journal.count("flip"), 1);
    // The picture whose offset found the flip pending, in the first line.
    EXPECT_EQ(runner->trialFailure().command, 0);
    EXPECT_EQ(runner->trialFailure().stimulus, 0);
}

// A flip the display refuses has a sub code of its own, apart from the one for a flip that comes
// too late.
TEST_F(TrialLoop, RefusedFlipIsSubCode13) {
    install(pictureTest());
    script.flipFails = true;
    ASSERT_EQ(run(), RunResult::TimingError);
    EXPECT_EQ(runner->errorSubCode(), ErrorSubCode::FlipFailed);
}

// Mode 0 sends nothing and mode 1 sends at the trial start, 500. Mode 2 sends once with the tone
// at 500 + 200 = 700, and mode 3 with each entry. The bytes of mode 3 come out as 600 and 700, in
// time order and not in the order of the slots.
TEST_F(TrialLoop, CodesFollowTheCodeMode) {
    // Two entries, listed out of time order: a tone at 200 and a picture at 100.
    struct Case {
        int mode;
        std::vector<uint8_t> bytes;
        std::vector<int64_t> ms; // run-clock ms of each byte
    };
    const Case cases[] = {
        {0, {}, {}},
        {1, {9}, {500}},
        {2, {9}, {700}},
        {3, {9, 9}, {600, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        reset();
        script.link.codeMode = c.mode;
        Protocol p = pictureTest(0);
        p.stimuli.push_back(stimulus("Tone", StimulusKind::Tone));
        p.trials = {trial("T", 500, {{1, 200, 0}, {0, 100, 0}})};
        p.commands = {trialCommand(0, 9, 100)};
        install(p);
        ASSERT_EQ(run(), RunResult::Completed);
        EXPECT_EQ(journal.sent, c.bytes);
        std::vector<int64_t> ms;
        for (int64_t us : journal.sentUs)
            ms.push_back(us / 1000);
        EXPECT_EQ(ms, c.ms);
    }
}

TEST_F(TrialLoop, TimingsKeepWhenEachEventWasPerformedAndEachFlipShown) {
    install(pictureTest(2));
    ASSERT_EQ(run(), RunResult::Completed);
    std::vector<EventTiming> flips;
    for (const EventTiming& e : runner->timings().events())
        if (e.kind == TrialEventKind::Flip)
            flips.push_back(e);
    ASSERT_EQ(flips.size(), 4u);
    EXPECT_TRUE(flips[0].onset);
    EXPECT_FALSE(flips[1].onset);
    EXPECT_EQ(flips[0].trial, 0);
    EXPECT_EQ(flips[2].trial, 1);
    // Onset due at 500 + 100 - 20 (display delay and frame period).
    EXPECT_EQ(flips[0].dueUs, 580 * 1000);
    const std::vector<int64_t> calls = journal.times("flip");
    ASSERT_EQ(calls.size(), flips.size());
    for (size_t i = 0; i < flips.size(); ++i) {
        EXPECT_EQ(flips[i].performedUs, calls[i]);
        EXPECT_EQ(flips[i].completedUs, calls[i] + script.flipCompletesAfterUs);
    }
    // Every event of both trials: 2 LogStimulus, 2 PrepareVisual, 4 Flip.
    EXPECT_EQ(runner->timings().events().size(), 8u);
    EXPECT_EQ(runner->timings().flipPacing().pacing, script.pacing.pacing);
    EXPECT_EQ(runner->timings().flipPacing().periodUs, script.pacing.periodUs);
    EXPECT_GT(runner->timings().statistics().polls, 0u);
    EXPECT_NEAR(runner->timings().statistics().presentingUs, 2 * 501 * 1000,
                1000); // to 1 ms past the end
}

TEST_F(TrialLoop, MarkerChangesWithEveryFlipOrOnlyTheFirstVisual) {
    // Two pictures shown one after the other.
    struct Case {
        int32_t firstVisualOnly;
        std::vector<std::string> markers;
    };
    const Case cases[] = {
        {0, {"marker 0", "marker 1"}}, // the current phase, which each flip inverts
        {1, {"marker 0", "marker 0"}}, // later visuals in the opposite phase
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstVisualOnly);
        reset();
        SyncMarkerSettings marker{};
        marker.position = 1;
        marker.firstVisualOnly = c.firstVisualOnly;
        // The settings are stored as one block of 64 bytes, so the structure is copied in whole.
        // It was zeroed above, which leaves the fields not set here at 0.
        std::vector<uint8_t> bytes(64);
        std::memcpy(bytes.data(), &marker, 64);
        // Written before the run, so that the runner finds the settings when it reads them.
        SettingsStore(settingsDir.path()).write("SynImage", "Vokarin", bytes);
        Protocol p = pictureTest(0);
        // A duration of 0 gives no offset flip, so exactly one flip lies between the two pictures.
        // A second one would invert the phase back and both rows would expect the same markers.
        p.trials = {trial("T", 500, {{0, 100, 0}, {0, 200, 0}})};
        p.commands = {trialCommand(0, 9, 100)};
        install(p);
        ASSERT_EQ(run(), RunResult::Completed);
        std::vector<std::string> markers;
        for (const Call& call : journal.calls)
            if (call.what.rfind("marker", 0) == 0)
                markers.push_back(call.what);
        EXPECT_EQ(markers, c.markers);
    }
}

// The first trial is over at 1000 and the second starts at 1500. The key at 1005 belongs to
// neither, and it gets the number of trials performed so far, 1, which is also the index of the
// next trial.
TEST_F(TrialLoop, KeysPressedWhileTheNextTrialIsPreparedCarryItsNumber) {
    install(pictureTest(2));
    press(1005, 57); // after the first trial's end (1000), seen by the next wait
    ASSERT_EQ(run(), RunResult::Completed);
    ASSERT_EQ(records(EventKind::Response).size(), 1u);
    EXPECT_EQ(records(EventKind::Response)[0].trial, 1);
}

} // namespace
} // namespace vokarin::test

namespace vokarin::test {
namespace {

// Between its passes the loop sleeps: it polls the input every 250 µs (a
// loop that spun would poll at every step of the clock) and still performs
// each event when it falls due, not at the next poll.
TEST_F(TrialLoop, TheLoopPollsEveryQuarterMillisecondAndMeetsEachEventOnTime) {
    script.pollStepUs = 30; // what a poll takes
    // A poll held up past the next one's time moves every later poll off
    // the millisecond grid the events are due on.
    script.stalls.push_back({10'000, 310});
    Protocol p = pictureTest(3);
    p.stimuli.push_back(stimulus("Mark", StimulusKind::Tone));
    p.trials[0].slots[1] = {1, 250, 0};
    p.trials[0].slotCount = 2;
    install(p);
    ASSERT_EQ(run(), RunResult::Completed);
    const LoopStatistics& loop = runner->timings().statistics();
    const double pollsPerMs = static_cast<double>(loop.polls) * 1000.0 / loop.presentingUs;
    EXPECT_GT(pollsPerMs, 3.5);
    EXPECT_LE(pollsPerMs, 4.0);
    // A pass that comes for an event performs it at once; one that polled
    // first is late by the poll.
    ASSERT_FALSE(runner->timings().events().empty());
    for (const EventTiming& e : runner->timings().events()) {
        EXPECT_GE(e.performedUs, e.dueUs);
        EXPECT_LE(e.performedUs, e.dueUs + script.pollStepUs);
    }
}

} // namespace
} // namespace vokarin::test
