// The run flow on scripted devices with the real protocol reader, scoring,
// database and files: what is stored, when, and what the event log file
// holds.
#include "app/run_flow.h"
#include "database/run_base.h"
#include "protocol/protocol_writer.h"
#include "runner/event_log_file.h"
#include "runner/runner_fixture.h"
#include "support/recording_sink.h"

#include <cstring>

namespace vokarin::test {
namespace {

class RunFlow : public RunnerFixture {
  protected:
    // The picture test with a rule: Space 100..600 ms after the picture of
    // trials labelled 7.
    Protocol scoredTest(int trials) {
        Protocol p = pictureTest(trials);
        ResponseRule rule;
        rule.name = "Target";
        rule.stimulusNumber = 1;
        rule.firstKey = 0x20;
        rule.firstResponse = ResponseType::Press;
        rule.minLatency = 100;
        rule.maxLatency = 600;
        rule.labelCount = 1;
        rule.labels[0] = 7;
        p.rules = {rule};
        return p;
    }
    // Installs and writes the protocols as files the reader reads, with an
    // empty database.
    void installFiles(const Protocol& p) {
        install(p);
        if (!File::exists(home.file("VKRBASE.DBF"))) {
            CRunBase base(home.file("VKRBASE.CFG"));
            ASSERT_TRUE(base.CreateRunTable(home.file("VKRBASE.DBF")));
            base.Close();
        }
        for (const auto& [folder, protocol] : installed)
            ASSERT_TRUE(writeProtocol(protocol, home.file(folder + "/TEST.PRO")));
    }
    RunFlowResult runFlow(const std::string& singleTrial = {}, const std::string& eventLog = {}) {
        RunFlowRequest request;
        request.programFolder = home.path() + "/";
        request.testIndex = 0;
        std::strcpy(request.header.subjectName, "Subject");
        request.singleTrial = !singleTrial.empty();
        request.singleTrialFile = singleTrial;
        request.eventLogFile = eventLog;
        return runTestFlow(request, factory);
    }
    int32_t storedRuns() {
        CRunBase base(home.file("VKRBASE.CFG"));
        if (!base.OpenBase())
            return 0;
        const int32_t n = base.RecordCount();
        base.Close();
        return n;
    }
    RecordingMessageSink sink;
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
        sink.messages.clear();
        const int32_t before = storedRuns();
        press(800, 0x39);
        press(1700, kEscapeEvent);
        const RunFlowResult r = runFlow(home.file("stopped.txt"));
        EXPECT_EQ(r.outcome.resultCode, 1);
        EXPECT_EQ(r.stored(), answer == MessageAnswer::Yes);
        EXPECT_EQ(storedRuns() - before, answer == MessageAnswer::Yes ? 1 : 0);
        EXPECT_EQ(File::exists(home.file("stopped.txt")), answer == MessageAnswer::Yes);
        File::removeIfExists(home.file("stopped.txt"));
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
    EXPECT_EQ(records.size(), 3u); // two stimuli, one response
    const std::string text = readFile(path);
    EXPECT_NE(text.find("# onset trial 0 entry 0 due_us 580000 flip_us 580100 shown_us 582100"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("# offset trial 1 entry 0"), std::string::npos);
}

TEST_F(RunFlow, FailedSetUpReportsItsResult) {
    const RunFlowResult r = runFlow(); // no VOKARIN.CFG
    EXPECT_EQ(r.outcome.resultCode, 4);
    EXPECT_FALSE(r.stored());
}

} // namespace
} // namespace vokarin::test
