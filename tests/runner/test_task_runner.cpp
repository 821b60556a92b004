// Set-up, the test sequence and its teardown, on scripted devices.
#include "runner_fixture.h"

namespace vokarin::test {
namespace {

using Runner = RunnerFixture;

// Logged times are milliseconds from the start of the test, not of the trial. The first trial ends
// at 1000 and the second starts 500 later, so its entry at 100 is logged at 1600.
TEST_F(Runner, PictureTestCompletesAndLogsItsStimuliAndResponses) {
    install(pictureTest(2));
    press(700, 57); // Space during the first trial (500..1000)
    ASSERT_EQ(run(), RunResult::Completed);
    const auto stimuli = records(EventKind::Stimulus);
    ASSERT_EQ(stimuli.size(), 2u);
    EXPECT_EQ(stimuli[0].time, 600); // trial starts at 500, entry at 100
    EXPECT_EQ(stimuli[0].code, 7);
    EXPECT_EQ(stimuli[0].trial, 0);
    EXPECT_EQ(stimuli[1].time, 1000 + 500 + 100);
    EXPECT_EQ(stimuli[1].trial, 1);
    const auto responses = records(EventKind::Response);
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].code, 57);
    EXPECT_EQ(responses[0].time, 700);
    EXPECT_EQ(responses[0].trial, 0);
    // Two flips a trial: onset and offset.
    EXPECT_EQ(journal.count("flip"), 4);
    EXPECT_EQ(runner->errorSubCode(), ErrorSubCode::None);
}

// Each case breaks one device and expects init() itself to return that device's result, before any
// test is run.
TEST_F(Runner, InitFailuresGiveTheDeviceResult) {
    struct Case {
        const char* name;
        void (*breakIt)(Script&);
        RunResult expected;
    };
    const Case cases[] = {
        {"display", [](Script& s) { s.displayOpen = OpenResult::CooperativeLevelRefused; },
         RunResult::DisplayFailed},
        {"input", [](Script& s) { s.inputOpen = InputOpenCode::MouseAcquire; },
         RunResult::InputFailed},
    };
    install(pictureTest());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // Has to follow reset(), so that the fault is set on the fresh script and the one from the
        // previous case is gone.
        c.breakIt(script);
        EXPECT_EQ(init(), c.expected);
        runner->Release(); // a second release is harmless
    }
}

// The result code only says that the display failed; the device's own reason reaches the operator
// through messageArgument().
TEST_F(Runner, DisplayThatDoesNotOpenGivesItsReason) {
    install(pictureTest());
    script.displayOpen = OpenResult::NotCreated;
    EXPECT_EQ(init(), RunResult::DisplayFailed);
    EXPECT_EQ(runner->messageArgument(), kScriptedNoScreen);
}

// Without sound output only the tests with sounds are refused, before the
// screen changes its mode, with the device's reason.
TEST_F(Runner, WithoutSoundOutputTestsWithoutSoundsStillRun) {
    Protocol sounds = oneEntryTest(StimulusKind::Sound, "a.wav", 2000, 10, 0);
    sounds.name = "Sounds";
    install({pictureTest(), sounds});
    script.sounds["a.wav"] = deviceFormat();
    script.soundOpens = false;
    // Sound that does not open is not an init failure. It is held back until a test that needs
    // sound is run.
    ASSERT_EQ(init(), RunResult::Completed);
    EXPECT_EQ(runner->RunTest(0), RunResult::Completed);
    EXPECT_EQ(records(EventKind::Stimulus).size(), 1u);
    EXPECT_EQ(journal.count("flip"), 2);
    // Taken after the first test, which sets modes of its own, so that any further change can only
    // come from the refused test.
    const int64_t modes = journal.count("setMode 640x480x16");
    EXPECT_EQ(runner->RunTest(1), RunResult::SoundFailed);
    EXPECT_EQ(runner->messageArgument(), kScriptedNoSoundOutput);
    EXPECT_EQ(journal.count("setMode 640x480x16"), modes);
    EXPECT_EQ(journal.count("play"), 0);
}

// Nothing is installed here, so init() finds no test list and fails before a test could be chosen.
TEST_F(Runner, MissingTestListIsResult4) {
    EXPECT_EQ(init(), RunResult::TestListUnreadable);
}

// Index 63 is the last that runs. 64 and 69 are in the installed list but beyond the limit, 70 is
// beyond the list as well, and -1 is below it; all four get the same result, with the index as the
// message argument.
TEST_F(Runner, OnlyTheFirst64TestsCanBeRun) {
    std::vector<Protocol> tests(70, pictureTest());
    install(tests);
    ASSERT_EQ(init(), RunResult::Completed);
    EXPECT_EQ(runner->RunTest(63), RunResult::Completed); // the 64th
    for (int index : {64, 69, 70, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(runner->RunTest(index), RunResult::NoSuchTest);
        EXPECT_EQ(runner->messageArgument(), std::to_string(index));
    }
}

TEST_F(Runner, UnreadableProtocolIsResult3WithTheTestNumber) {
    install(pictureTest());
    // Takes the protocols away but leaves the list, so the failure comes from reading test 0 and
    // not from init().
    installed.clear();
    EXPECT_EQ(run(0), RunResult::ProtocolUnreadable);
    EXPECT_EQ(runner->messageArgument(), "0");
}

// The stimuli share one wave file and the only trial uses just number 3. With 255 stimuli the file
// is loaded 255 times, once for each stimulus and not once for each file; with 256 it is loaded
// once, for the trial.
TEST_F(Runner, StimuliArePreloadedOnlyBelow256) {
    for (size_t count : {255u, 256u}) {
        SCOPED_TRACE(count);
        Protocol p;
        p.name = "Many";
        for (size_t i = 0; i < count; ++i)
            p.stimuli.push_back(stimulus("S" + std::to_string(i), StimulusKind::Sound, "s.wav"));
        p.trials = {trial("T", 1100, {{3, 10, 0}})};
        p.commands = {trialCommand(0, 1, 500)};
        reset();
        script.sounds["s.wav"] = deviceFormat();
        // The counts below are for one pass, so calls journaled in the pass before must not be
        // added to them.
        journal = Journal{};
        install(p);
        ASSERT_EQ(run(), RunResult::Completed);
        EXPECT_EQ(journal.count("loadWave"), count == 255 ? 255 : 1);
        EXPECT_EQ(journal.count("play"), 1); // the trial's track
        // Preloaded stimuli stay loaded until the teardown; per-trial ones
        // are unloaded at the trial's end. Either way none is left.
        for (const Stimulus& s : runner->protocol()->stimuli)
            EXPECT_FALSE(s.loadedData);
    }
}

// No trial uses the impulse; its presence among the stimuli is enough to require the port.
TEST_F(Runner, ImpulseWithoutTestSignalPortFailsBeforeTheModeChanges) {
    Protocol p = pictureTest();
    p.stimuli.push_back(stimulus("Imp", StimulusKind::Impulse));
    install(p);
    script.signalOpens = false;
    EXPECT_EQ(run(), RunResult::TestSignalFailed);
    EXPECT_EQ(journal.count("setMode 640x480x16"), 0);
    // rfind with position 0 tests for a prefix: it gives 0 only when the call's text begins with
    // setMode. This covers modes other than the one counted above.
    for (const Call& c : journal.calls)
        EXPECT_NE(c.what.rfind("setMode", 0), 0u) << c.what;
}

// With a code mode set, an unusable link ends the run instead of letting it go on without codes.
TEST_F(Runner, LinkNeededForCodesMustBeUsable) {
    install(pictureTest());
    script.link.codeMode = 1;
    script.linkUsable = false;
    EXPECT_EQ(run(), RunResult::SyncPortFailed);
}

TEST_F(Runner, TwentyFourBitModeIsRetriedWith32) {
    Protocol p = pictureTest();
    p.videoMode = 0;
    install(p);
    script.refuse24Bits = true;
    ASSERT_EQ(run(), RunResult::Completed);
}

// With no commands the runner goes straight to the closing black second. The clock stands where
// the run ended, in microseconds, and may pass the second by up to two poll steps, because the
// virtual time moves in such steps.
TEST_F(Runner, EmptySequenceEndsAfterASecondOfBlackScreen) {
    Protocol p = pictureTest(0);
    install(p);
    ASSERT_EQ(run(), RunResult::Completed);
    const auto black = journal.times("fillVisible black");
    ASSERT_EQ(black.size(), 1u);
    EXPECT_GE(factory.clock_.us - black[0], 1000 * 1000);
    EXPECT_LE(factory.clock_.us - black[0], 1000 * 1000 + 2 * script.pollStepUs);
}

// The closing second would last until 2000, but the Escape at 1100 cuts it short. As the sequence
// is already done, the result stays Completed and not Stopped. Key 57 at 1050 is still logged,
// with trial 1, although the only trial has index 0.
TEST_F(Runner, EscapeInTheLastSecondKeepsTheResultAndEndsTheWait) {
    install(pictureTest(1));
    press(1050, 57); // the trial ends at 1000
    press(1100, kEscapeEvent);
    ASSERT_EQ(run(), RunResult::Completed);
    EXPECT_LT(factory.clock_.us, 1200 * 1000);
    ASSERT_EQ(records(EventKind::Response).size(), 1u);
    EXPECT_EQ(records(EventKind::Response)[0].trial, 1); // counts the trial performed
}

// The same result as for a missing test list, so a caller cannot tell the two apart by the result
// alone.
TEST_F(Runner, UnknownCommandTypeIsResult4) {
    Protocol p = pictureTest(1);
    p.commands.push_back(Command{static_cast<CommandType>(9), 0, 0, 0});
    install(p);
    EXPECT_EQ(run(), RunResult::TestListUnreadable);
}

// Key 57 at 1300 falls inside the picture's wait. If it ended the wait, the second stimulus would
// come at 1300 + 200 + 100 = 1600 and not at 1800.
TEST_F(Runner, WaitMovesTheNextTrialAndShowPictureWaitsForEnter) {
    Protocol p = pictureTest(1, 0);
    p.commands.push_back(Command{CommandType::Wait, 0, 0, 400});
    p.commands.push_back(Command{CommandType::ShowPicture, 0, 0, 0});
    p.commands.push_back(trialCommand(0, 8, 100));
    install(p);
    press(1300, 57); // ignored and not logged by ShowPicture
    press(1500, kEnterEvent);
    ASSERT_EQ(run(), RunResult::Completed);
    const auto stimuli = records(EventKind::Stimulus);
    ASSERT_EQ(stimuli.size(), 2u);
    // ShowPicture starts at 1000 + 0 (the Wait only moves E); Enter at 1500;
    // the next trial starts 200 ms later.
    EXPECT_NEAR(stimuli[1].time, 1500 + 200 + 100, 1);
    EXPECT_TRUE(records(EventKind::Response).empty());
}

TEST_F(Runner, ShowPictureOfASoundDoesNothingButTheNextTrialWaits200) {
    Protocol p = pictureTest(0);
    p.stimuli.push_back(stimulus("Snd", StimulusKind::Sound, "s.wav"));
    // Index 1 is the sound just added behind the picture of pictureTest(). No Enter is scripted,
    // so the run completes only if this command does not wait. The trial's own 100 ms would put
    // the stimulus at 200; the rule puts it at 300.
    p.commands = {Command{CommandType::ShowPicture, 1, 0, 0}, trialCommand(0, 1, 100)};
    script.sounds["s.wav"] = deviceFormat();
    install(p);
    ASSERT_EQ(run(), RunResult::Completed);
    // 500 ms would be the first trial's time; the 200 ms rule counts from 0.
    EXPECT_EQ(records(EventKind::Stimulus)[0].time, 200 + 100);
}

TEST_F(Runner, TestWithoutImagesShowsTheStartPicture) {
    Protocol p = oneEntryTest(StimulusKind::Tone, "", 100, 10, 0);
    install(p);
    // The picture has to be in place before run(). It is drawn straight to the visible surface,
    // which is why the flip count can stay at 0.
    home.write("VOKARIN.BMP", bmpBytes());
    ASSERT_EQ(run(), RunResult::Completed);
    EXPECT_EQ(journal.count("drawToVisible"), 1);
    EXPECT_EQ(journal.count("flip"), 0); // no visual entries: no flips, no marker
}

} // namespace
} // namespace vokarin::test
