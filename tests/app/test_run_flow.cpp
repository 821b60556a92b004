// The run flow on scripted devices with the real protocol reader, scoring,
// database and files: what is stored, when, and what the event log file
// holds.
#include "database/base_settings.h"
#include "database/run_base.h"
#include "platform/cp1251.h"
#include "platform/string_table.h"
#include "protocol/protocol_writer.h"
#include "runner/event_log_file.h"
#include "runner/run_log.h"
#include "runner/runner_fixture.h"
#include "runner/scoring_fixtures.h"
#include "session/run_flow.h"
#include "session/run_result_message.h"
#include "session/stopped_run.h"
#include "support/recording_sink.h"
#include "support/scoped_data_folder.h"

#include <algorithm>
#include <cstring>

namespace vokarin::test {
namespace {

// Runs the test flow inside the test process on scripted devices and checks the returned result
// against the run table, the log files and the messages to the operator. A test installs its
// protocol, scripts the key presses by time and then starts the flow, which takes its devices from
// the fixture's factory. The run table in the program folder outlives a single run, so a test with
// several runs sees the record numbers go on. The message sink is shared in the same way and
// supplies the operator's answer, which must be set before the run.
class RunFlow : public RunnerFixture {
  protected:
    // The picture test with a rule: Space 100..600 ms after the picture of
    // trials labelled 7.
    Protocol scoredTest(int trials) {
        Protocol p = pictureTest(trials);
        p.rules = {makeRule("Target", ResponseType::Press, kVkSpace, ResponseType::None, 0, 100,
                            600, {7})};
        return p;
    }
    // Installs and writes the protocols as files the reader reads, with an
    // empty database.
    void installFiles(const Protocol& p) {
        // Must come first: it fills `installed`, which the loop below writes out as files.
        install(p);
        // An existing table is kept, so a second call within a test adds to the same records. A
        // test that needs the table missing has to remove it after this call.
        if (!File::exists(home.file("VKRBASE.DBF"))) {
            CRunBase base(home.file("VKRBASE.CFG"));
            ASSERT_TRUE(base.CreateRunTable(home.file("VKRBASE.DBF")));
            base.Close();
        }
        for (const auto& [folder, protocol] : installed)
            ASSERT_TRUE(writeProtocol(protocol, home.file(folder + "/TEST.PRO")));
    }
    // An empty file name switches the single-trial table off. testIndex counts from 0, while the
    // command line counts tests from 1.
    RunFlowResult runFlow(const std::string& singleTrial = {}, const std::string& eventLog = {},
                          int testIndex = 0) {
        RunFlowRequest request;
        request.programFolder = home.path() + "/";
        request.testIndex = testIndex;
        std::strcpy(request.header.subjectName, "Subject");
        request.singleTrial = !singleTrial.empty();
        request.singleTrialFile = singleTrial;
        request.eventLogFile = eventLog;
        return runTestFlow(request, factory);
    }
    // A table that cannot be opened counts as 0 runs, the same as an empty one.
    int32_t storedRuns() {
        CRunBase base(home.file("VKRBASE.CFG"));
        if (!base.OpenBase())
            return 0;
        const int32_t n = base.RecordCount();
        base.Close();
        return n;
    }
    // Keeps the messages in order and gives `answer` to a question.
    RecordingMessageSink sink;
    ScopedDataFolder data;
};

TEST_F(RunFlow, CompletedRunIsStoredWithItsSingleTrialFile) {
    installFiles(scoredTest(2));
    press(800, 0x39); // Space, 200 ms after the first picture
    const RunFlowResult r = runFlow(home.file("trials.txt"));
    EXPECT_EQ(r.outcome.resultCode, 0);
    EXPECT_TRUE(r.stored());
    EXPECT_EQ(storedRuns(), 1);
    EXPECT_FALSE(readFile(home.file("trials.txt")).empty());
}

TEST_F(RunFlow, StoppedRunIsKeptOnlyWhenTheOperatorSaysSo) {
    for (MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::No}) {
        SCOPED_TRACE(answer == MessageAnswer::Yes ? "yes" : "no");
        reset();
        installFiles(scoredTest(3));
        sink.answer = answer;
        // The sink lives through both passes; without this, messages[0] in the second pass would
        // still be the question from the first.
        sink.messages.clear();
        // Taken after installFiles, which may just have made the table. The table is not emptied
        // between the passes, so the check below compares the growth and not the total.
        const int32_t before = storedRuns();
        press(800, 0x39);
        // Escape comes after the first picture was answered and before the three trials are over,
        // so there is something to keep and the run is still incomplete.
        press(1700, kEscapeEvent);
        const RunFlowResult r = runFlow(home.file("stopped.txt"));
        EXPECT_EQ(r.outcome.resultCode, 1);
        ASSERT_FALSE(sink.messages.empty());
        EXPECT_EQ(sink.messages[0], loadString(KeepIncompleteRun)) << "the operator is asked";
        EXPECT_EQ(r.stored(), answer == MessageAnswer::Yes);
        EXPECT_EQ(storedRuns() - before, answer == MessageAnswer::Yes ? 1 : 0);
        EXPECT_EQ(File::exists(home.file("stopped.txt")), answer == MessageAnswer::Yes);
        // The Yes pass leaves this file behind, and the No pass would take it for its own.
        File::removeIfExists(home.file("stopped.txt"));
    }
}

// The browser and the report mark a kept run that was stopped, told from
// its record: a condition with fewer targets than the whole test has.
TEST_F(RunFlow, AStoppedRunThatWasKeptIsToldFromItsRecord) {
    struct Case {
        const char* what;
        bool stop;
        const char* listedName; // the test's name in VOKARIN.CFG afterwards
        bool stopped;
    } cases[] = {
        {"completed", false, nullptr, false},
        {"stopped and kept", true, nullptr, true},
        {"stopped, its test gone from the list", true, "Other", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        installFiles(scoredTest(3));
        sink.answer = MessageAnswer::Yes;
        press(800, 0x39);
        if (c.stop)
            press(1700, kEscapeEvent);
        RunFlowRequest request;
        request.programFolder = home.path() + "/";
        // The record has to carry the test's name, because the stopped mark is worked out by
        // finding that test in VOKARIN.CFG. The runFlow helper leaves the name unset, so the
        // request is built here.
        std::strcpy(request.header.testName, installed.begin()->second.name.c_str());
        const RunFlowResult r = runTestFlow(request, factory);
        ASSERT_TRUE(r.stored());
        // Changed after the run, so that the run still finds its test and the later look-up does
        // not.
        if (c.listedName)
            home.write("VOKARIN.CFG", std::string("\"") + c.listedName + "\" TEST.PRO T1\r\n");
        CRunBase base("");
        ASSERT_TRUE(base.OpenRunTable(home.file("VKRBASE.DBF"), DbfAccess::ReadShared));
        // The cases add to one table, so the record number is taken from the result and not
        // assumed to be 1.
        base.DecodeRecord(r.storage->record);
        // A stopped run has fewer targets than the three of the whole test. Once the test is gone
        // from the list there is no whole to compare with, and the answer is false although the
        // run was stopped.
        EXPECT_EQ(isStoppedRun(request.programFolder, base.Record()), c.stopped);
    }
}

TEST_F(RunFlow, RunWithoutRulesIsNotStored) {
    installFiles(pictureTest(1));
    const RunFlowResult r = runFlow();
    EXPECT_EQ(r.outcome.resultCode, 0);
    EXPECT_FALSE(r.stored());
    EXPECT_TRUE(sink.messages.empty()); // no question asked
}

TEST_F(RunFlow, EventLogFileCarriesOnsetsAsCommentsTheReaderSkips) {
    installFiles(scoredTest(2));
    press(800, 0x39);
    const std::string path = home.file("run.tsv");
    runFlow({}, path);
    std::vector<EventRecord> records;
    EventLogFileError error;
    ASSERT_TRUE(ReadEventLogFile(path, records, error)) << error.message;
    // The onset and offset lines start with '#' and are not among these records; if the reader
    // took them in, the count would be higher.
    EXPECT_EQ(records.size(), 3u); // two stimuli, one response
    const std::string text = readFile(path);
    // The times are exact because the devices are scripted: the flip comes 100 us after the due
    // time, and the picture is shown 2000 us after the flip.
    EXPECT_NE(text.find("# onset trial 0 entry 0 due_us 580000 flip_us 580100 shown_us 582100"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("# offset trial 1 entry 0"), std::string::npos);
}

// Each run's log lands beside the table under the name of its record (or
// as unstored), names its record back and carries its verdict.
TEST_F(RunFlow, EveryRunKeepsItsLogBesideTheRunTable) {
    struct Case {
        const char* what;
        bool rules;
        int32_t record;
    } cases[] = {{"stored", true, 1}, {"stored again", true, 2}, {"no rules", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second case goes on from the first without a reset and must get record 2 of the same
        // table. Record 0 in the last case stands for a run that was not stored.
        if (c.record != 2)
            reset();
        installFiles(c.rules ? scoredTest(2) : pictureTest(2));
        press(800, 0x39);
        const RunFlowResult r = runFlow();
        ASSERT_EQ(r.stored() ? r.storage->record : 0, c.record);
        const std::string table = home.file("VKRBASE.DBF");
        // The name is built from the header the flow returned, not from the request, so it matches
        // what was stored.
        EXPECT_EQ(r.runLog, home.file("VKRBASE.runs/") + runLogFileName(r.header, c.record));
        EXPECT_NE(r.runLog.find(c.record ? "_" + std::to_string(c.record) + ".tsv"
                                         : std::string("_unstored.tsv")),
                  std::string::npos);
        // A leftover under this name would mean the log was not brought to its final name.
        EXPECT_FALSE(File::exists(r.runLog + ".partial"));
        RunLog log;
        EventLogFileError error;
        ASSERT_TRUE(ReadRunLog(r.runLog, log, error)) << error.message;
        EXPECT_EQ(log.header.record, c.record);
        EXPECT_EQ(log.header.table, table);
        EXPECT_TRUE(log.header.protocol.ends_with("/TEST.PRO")) << log.header.protocol;
        EXPECT_TRUE(File::exists(log.header.protocol));
        EXPECT_EQ(log.records.size(), 3u); // two stimuli, one response
        // The onsets and offsets of both trials as they were shown.
        const auto flips = std::count_if(log.timings.begin(), log.timings.end(), [](auto& t) {
            return t.kind == TrialEventKind::Flip && t.shownUs > t.doneUs;
        });
        // Two trials with one onset and one offset each make 4; a flip without a later shown time
        // is not counted.
        EXPECT_EQ(flips, 4);
        ASSERT_TRUE(r.verdict);
        // Worked out again from the file that was read back, so the log must hold all that the
        // verdict depends on.
        EXPECT_EQ(*r.verdict, verdictOf(log));
        EXPECT_NE(readFile(r.runLog).find(verdictCommentLines(*r.verdict)), std::string::npos);
    }
}

TEST_F(RunFlow, FailedSetUpReportsItsResult) {
    const RunFlowResult r = runFlow(); // no VOKARIN.CFG
    EXPECT_EQ(r.outcome.resultCode, 4);
    EXPECT_FALSE(r.stored());
    // unstored() is not the opposite of stored(): it marks a run that should have reached the
    // database and did not. Here both are false.
    EXPECT_FALSE(r.unstored()) << "a failed run is not to be stored";
}

TEST_F(RunFlow, EventLogIsWrittenWhateverTheResult) {
    installFiles(scoredTest(1));
    const std::string path = home.file("missing-test.tsv");
    const RunFlowResult r = runFlow({}, path, 5); // there is no sixth test
    EXPECT_EQ(r.outcome.resultCode, 2);
    std::vector<EventRecord> records;
    EventLogFileError error;
    ASSERT_TRUE(ReadEventLogFile(path, records, error)) << error.message;
    // The file exists and can be read although no trial ran; it just has no records.
    EXPECT_TRUE(records.empty());
}

TEST_F(RunFlow, ARunTheDatabaseRefusesIsKeptWithItsEventLog) {
    installFiles(scoredTest(2));
    // Must follow installFiles, which would create the table again.
    File::remove(home.file("VKRBASE.DBF"));
    press(800, 0x39);
    const RunFlowResult r = runFlow(home.file("trials.txt"));
    EXPECT_EQ(r.outcome.resultCode, 0);
    EXPECT_TRUE(r.unstored());
    ASSERT_TRUE(r.storage->recovered());
    // The result still names the table that refused the run, so the caller can tell the operator
    // where it was to go.
    EXPECT_EQ(r.storage->databasePath, home.file("VKRBASE.DBF"));
    EXPECT_TRUE(sink.messages.empty()) << "the caller tells the operator";
    // Beside the recovery table, named after its record; the run's records.
    EXPECT_EQ(folderOf(r.recoveryEventLog), folderOf(r.storage->recoveryPath));
    EXPECT_NE(r.recoveryEventLog.find("RECOVERY-1"), std::string::npos) << r.recoveryEventLog;
    std::vector<EventRecord> records;
    EventLogFileError error;
    ASSERT_TRUE(ReadEventLogFile(r.recoveryEventLog, records, error)) << error.message;
    EXPECT_EQ(records.size(), 3u);
    EXPECT_FALSE(readFile(home.file("trials.txt")).empty()) << "the kept run's per-trial table";

    // A second such run: the next record, its own log.
    reset();
    press(800, 0x39);
    // installFiles is left out on purpose: it would make a new VKRBASE.DBF, and this run would be
    // stored instead of recovered.
    const RunFlowResult second = runFlow();
    ASSERT_TRUE(second.storage && second.storage->recovered());
    EXPECT_EQ(second.storage->recoveryRecord, 2);
    EXPECT_NE(second.recoveryEventLog, r.recoveryEventLog);
    EXPECT_TRUE(File::exists(second.recoveryEventLog));
}

// A run that fails for time names the trial (by its number in the run and
// its name) and the stimulus, and gives the timing plan's advice for that
// trial after the message and its detail.
TEST_F(RunFlow, ARunThatFailsForTimeNamesTheTrialAndTheStimulusAndAdvises) {
    struct Case {
        const char* name;
        Protocol protocol;
        int32_t result;
        const char* advice;
    };
    Protocol late = pictureTest(2);
    // 1 ms leaves no time to prepare the picture before the trial begins; the expected advice asks
    // for 30 ms or more.
    late.trials[0].slots[0].start = 1;
    // With an interval of 0 it is the second trial that fails, while the advice is to change the
    // interval of the first.
    Protocol soon = pictureTest(2, 0);
    // Fails with 14 and not 11, and the expected text names the place without any advice after it.
    Protocol sound = oneEntryTest(StimulusKind::Sound, "low.wav", 2000, 10, 0);
    const Case cases[] = {
        {"a picture at 1 ms", late, 11,
         "Сбой в пробе № 1 ('T'), стимул 'Pic'.\n"
         "Тест 'Picture', проба 'T': 'Pic' приходится на время до начала пробы; начните 'Pic' "
         "с 30 мс или позже.\n"},
        {"no interval after the first trial", soon, 11,
         "Сбой в пробе № 2 ('T').\n"
         "Тест 'Picture', проба 'T': проба начинается слишком скоро после пробы № 1, чтобы "
         "успеть её подготовить; задайте пробе № 1 интервал 10 мс или больше.\n"},
        {"a sound that does not go into the track", sound, 14,
         "Сбой в пробе № 1 ('T'), стимул 'S'.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        script.sounds["low.wav"] = WaveFormat::pcm(2, 22050, 16);
        installFiles(c.protocol);
        const RunFlowResult r = runFlow();
        ASSERT_EQ(r.outcome.resultCode, c.result);
        // The advice is held in CP1251 and the expected texts here are UTF-8, so it is converted
        // before comparing.
        EXPECT_EQ(cp1251ToUtf8(r.outcome.timingAdvice), c.advice);
        const std::string message = runResultMessage(r.outcome);
        // Both sides stay in CP1251 here; the conversion is for the failure text. The advice must
        // close the message after an empty line, and the error's own detail must still be found in
        // it.
        EXPECT_TRUE(message.ends_with("\n\n" + r.outcome.timingAdvice)) << cp1251ToUtf8(message);
        EXPECT_NE(message.find(runErrorDetail(r.outcome.errorSubCode, r.outcome.errorDetail)),
                  std::string::npos);
    }
}

} // namespace
} // namespace vokarin::test
