// Slave mode on a scripted link: what each byte from the recording program
// makes the runner do and send back.
#include "runner_fixture.h"

namespace vokarin::test {
namespace {

// Scripts the bytes of the recording program and collects the answers. Everything has to be queued
// before slave() is called, because that call returns only when the loop has ended.
class SlaveLoop : public RunnerFixture {
  protected:
    // Bytes arriving while idle, at ms on the virtual clock.
    void receive(std::vector<uint8_t> bytes, int64_t ms = 1) {
        // The script counts in microseconds. The last value, 0, ties the arrival to the clock
        // itself and not to an acknowledgement.
        script.incoming.push_back(ScriptedBytes{std::move(bytes), ms * 1000, 0});
    }
    // Bytes arriving `ms` after the n-th 132 was sent.
    void receiveAfterAck(int n, std::vector<uint8_t> bytes, int64_t ms = 1) {
        // n counts from 1 over all 132 bytes sent, whether they mean "ready for a trial" or
        // "request done". A test that changes the number of 132s before this point must renumber
        // its later replies.
        script.incoming.push_back(ScriptedBytes{std::move(bytes), ms * 1000, n});
    }
    // Opens the devices first and enters the loop only if that worked, so a failed set-up is
    // returned as the result. When the script has nothing more to deliver the fixture gives an
    // Escape, which ends the idle loop with the result kept so far.
    RunResult slave() {
        const RunResult r = init();
        return r == RunResult::Completed ? runner->SlaveLoop() : r;
    }
    // A copy of every byte sent so far, across all replies, in sending order.
    std::vector<uint8_t> sent() const { return journal.sent; }
};

// Puts a Pause between the two trial commands. In slave mode it shows up as a 135 sent between the
// two "ready" bytes.
Protocol twoTrials() {
    Protocol p = pictureTest(2);
    p.commands.insert(p.commands.begin() + 1, Command{CommandType::Pause, 0, 0, 0});
    return p;
}

// Request bytes carry the test index with an offset: a run request is the index plus 1, a
// description request the index plus 65. So 2 asks for index 1 and 64 for index -1. Both are
// refused with 133, and the index appears as the message argument.
TEST_F(SlaveLoop, IdleBytes) {
    struct Case {
        const char* name;
        std::vector<uint8_t> in;
        bool emptyList;
        RunResult result;
        std::vector<uint8_t> out;
        const char* argument;
    };
    const Case cases[] = {
        {"129 is acknowledged", {129}, false, RunResult::Completed, {132}, ""},
        {"0 and 130..255 are ignored", {0, 130, 200, 255}, false, RunResult::Completed, {}, ""},
        {"64 describes test -1", {64}, false, RunResult::NoSuchTest, {133}, "-1"},
        {"run with an empty list", {1}, true, RunResult::NoSuchTest, {133}, "0"},
        {"run test 2 of 1", {2}, false, RunResult::NoSuchTest, {133}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture object serves all rows, so the script and the journal must be cleared before
        // each. It has to come before receive(), or the new bytes would be lost too.
        reset();
        if (c.emptyList)
            install(std::vector<Protocol>{});
        else
            install(twoTrials());
        // Each byte is queued as a chunk of its own, so the loop is not handed the row as one
        // block.
        for (uint8_t b : c.in)
            receive({b});
        EXPECT_EQ(slave(), c.result);
        EXPECT_EQ(sent(), c.out);
        EXPECT_EQ(runner->messageArgument(), c.argument);
    }
}

TEST_F(SlaveLoop, RunsATestWhoseTrialsTheRecordingProgramStarts) {
    install(twoTrials());
    receive({1});
    receiveAfterAck(1, {131}, 3);
    receiveAfterAck(2, {131}, 700);
    ASSERT_EQ(slave(), RunResult::Completed);
    // Ready for trial 1, ready for trial 2 (after the Pause's 135), done.
    EXPECT_EQ(sent(), (std::vector<uint8_t>{132, 135, 132, 132}));
    // No codes in slave mode; both trials shown and their stimuli logged.
    EXPECT_EQ(journal.count("flip"), 4);
    const auto stimuli = records(EventKind::Stimulus);
    ASSERT_EQ(stimuli.size(), 2u);
    // The trial starts when 131 comes, not at 500 ms; its log has the start.
    const auto flips = journal.times("flip");
    const int64_t firstAck = journal.sentUs[0];
    EXPECT_GE(flips[0], firstAck + 3000 + 80 * 1000);
    EXPECT_LT(flips[0], firstAck + 3000 + 81 * 1000);
    std::vector<const EventTiming*> starts;
    for (const EventTiming& e : runner->timings().events())
        if (e.kind == TrialEventKind::StartCode)
            starts.push_back(&e);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0]->trial, 0);
    EXPECT_EQ(starts[1]->trial, 1);
    // The starts as far apart as the two 131s, each stimulus 100 ms after its start.
    const int64_t apart = journal.sentUs[2] + 700 * 1000 - (firstAck + 3000);
    EXPECT_NEAR(starts[1]->performedUs - starts[0]->performedUs, apart, 1000);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(stimuli[i].time, starts[i]->performedUs / 1000 + 100, 1) << i;
}

// After its 132 the runner accepts exactly one 131, and only if it arrives after the first look at
// the link. A byte already there, or two bytes together, fails the trial, since the moment of the
// start would not be known.
TEST_F(SlaveLoop, StartWaitFailures) {
    struct Case {
        const char* name;
        bool early;                 // bytes already waiting at the first look
        std::vector<uint8_t> bytes; // arriving together
        RunResult result;
        // Compared letter for letter. The text tells the first look ("First stage") from the
        // waiting that follows ("Second stage").
        const char* detail;
    };
    const Case cases[] = {
        {"two bytes at once",
         false,
         {131, 129},
         RunResult::TimingError,
         "More then 1 byte. Second stage (2)"},
        {"two bytes already waiting",
         true,
         {131, 129},
         RunResult::TimingError,
         "More then 1 byte. First stage(2)"},
        {"start already waiting",
         true,
         {131},
         RunResult::TimingError,
         "Start code is already recieved. First stage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        install(twoTrials());
        receive({1});
        // With no delay the bytes are there when the runner first looks; with 5 ms they arrive
        // while it is already waiting.
        receiveAfterAck(1, c.bytes, c.early ? 0 : 5);
        ASSERT_EQ(slave(), c.result);
        EXPECT_EQ(runner->errorSubCode(), ErrorSubCode::WaitTrialStart);
        EXPECT_EQ(runner->errorDetail(), c.detail);
    }
}

// Stopping ends the running test but not the loop. The three 132s are "ready for trial 1", "test
// ended" and the answer to the later 129. No 135 appears, because the stop comes before the Pause
// is reached.
TEST_F(SlaveLoop, StopBytesAndEscapeStopOnlyTheTest) {
    for (uint8_t stop : {uint8_t{129}, uint8_t{130}}) {
        SCOPED_TRACE(int{stop});
        reset();
        install(twoTrials());
        receive({1});
        receiveAfterAck(1, {stop}, 5);
        receiveAfterAck(2, {129}, 5); // idle again: a plain acknowledgement
        // The last request succeeded, yet the result is still that of the stopped test: a plain
        // acknowledgement does not overwrite it.
        ASSERT_EQ(slave(), RunResult::Stopped);
        EXPECT_EQ(sent(), (std::vector<uint8_t>{132, 132, 132}));
    }
    // Escape while a trial waits: the test stops, the loop goes on, and the
    // Escape given when nothing more comes ends it with the kept result.
    reset();
    install(twoTrials());
    receive({1});
    ASSERT_EQ(slave(), RunResult::Stopped);
    EXPECT_EQ(sent(), (std::vector<uint8_t>{132, 132}));
    EXPECT_EQ(journal.count("setMode 640x480x16"), 3); // start screen, test, start screen
}

// The stopped test leaves a sub code and a detail text behind. The next request fails for another
// reason, so both must have been cleared by then, or the message would blame the wrong step.
TEST_F(SlaveLoop, AFailingTestAfterAStoppedOneCarriesNoDetailOfTheFirst) {
    install(twoTrials());
    receive({1});
    receiveAfterAck(1, {130}, 5); // stops test 1 ("Error after WaitTrialStart")
    // Byte 2 means index 1, and only index 0 is installed.
    receiveAfterAck(2, {2}, 5);   // then asks for a test that does not exist
    ASSERT_EQ(slave(), RunResult::NoSuchTest);
    EXPECT_EQ(runner->errorSubCode(), ErrorSubCode::None);
    EXPECT_EQ(runner->errorDetail(), "");
}

// The recording program is sent only trials, so a Wait is folded into the interval of the trial
// before it: 500 + 1000 = 1500, sent as 0xDC, 0x05. The leading Wait of 50 has no trial before it
// and is dropped, and the Pause adds nothing.
TEST_F(SlaveLoop, DescriptionAddsWaitsToTheTrialBefore) {
    Protocol p = pictureTest(0);
    // The slot is stimulus 0, start 20 and duration 10, inside a trial of 300 ms. These values
    // return in the last two blocks of the reply.
    p.trials.push_back(trial("B", 300, {{0, 20, 10}}));
    p.commands = {Command{CommandType::Wait, 0, 0, 50}, trialCommand(0, 1, 500),
                  Command{CommandType::Wait, 0, 0, 1000}, Command{CommandType::Pause, 0, 0, 0},
                  trialCommand(1, 2, 700)};
    install(p);
    receive({65});
    ASSERT_EQ(slave(), RunResult::Completed);
    // All numbers are 16-bit with the low byte first. The blocks are a header of 32 bytes, then 6
    // bytes per trial command, 8 per trial and 8 per slot, with one 132 before and one after.
    const std::vector<uint8_t> expected = {132,
                                           // header: 0x0A02, S = 2, T = 2
                                           0x02, 0x0A, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           // sequence: (0, 1, 1500), (1, 2, 700)
                                           0, 0, 1, 0, 0xDC, 0x05, 1, 0, 2, 0, 0xBC, 0x02,
                                           // trials: 1 slot 500 ms, 1 slot 300 ms
                                           1, 0, 0, 0, 0, 0, 0xF4, 0x01, 1, 0, 0, 0, 0, 0, 0x2C,
                                           0x01,
                                           // slots of A, then of B
                                           100, 0, 200, 0, 1, 0, 0, 0, 20, 0, 10, 0, 1, 0, 0, 0,
                                           // the loop's acknowledgement
                                           132};
    EXPECT_EQ(sent(), expected);
}

// 70 tests are installed but the list stops at 64, in the count as well as in the data.
TEST_F(SlaveLoop, TestListHasAtMost64Entries) {
    std::vector<Protocol> tests(70, pictureTest());
    tests[0].name = "First";
    install(tests);
    receive({128});
    ASSERT_EQ(slave(), RunResult::Completed);
    const std::vector<uint8_t> bytes = sent();
    // 132, a header of 16 bytes, 64 entries of 128 bytes and the closing 132 make 8210 bytes. This
    // is an ASSERT because the fixed indexes below rely on the size.
    ASSERT_EQ(bytes.size(), 1 + 16 + 64 * 128 + 1u);
    EXPECT_EQ(bytes[0], 132);
    EXPECT_EQ(bytes[1] | bytes[2] << 8, 0x0A01);
    EXPECT_EQ(bytes[3] | bytes[4] << 8, 64);
    // Entry 0 starts at 17, behind the 132 and the header. Its name field is 32 bytes long and the
    // file name follows at 49. Both are read as C strings, so the fields must be zero-terminated.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[17])), "First");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[17 + 32])), "TASK0001.TLS");
    EXPECT_EQ(bytes.back(), 132);
}

// A broken link ends the loop, unlike a stopped test. The sub code and the text tell whether
// reading or sending failed, and a failed send also names what was being sent.
TEST_F(SlaveLoop, LinkFailures) {
    struct Case {
        const char* name;
        void (*breakIt)(Script&);
        ErrorSubCode subCode;
        const char* detail;
    };
    const Case cases[] = {
        {"poll", [](Script& s) { s.linkPollFails = true; }, ErrorSubCode::SlavePoll,
         "SOCKET Error (LAN error), WSAGetLastError() 10054"},
        {"send", [](Script& s) { s.linkSendFails = true; }, ErrorSubCode::SlaveSend,
         "SOCKET Error (LAN error), WSAGetLastError() 10054\nWrite Code 132, Write Nmb 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        install(twoTrials());
        receive({129});
        // Has to follow reset(), which would otherwise undo the damage.
        c.breakIt(script);
        ASSERT_EQ(slave(), RunResult::SyncPortFailed);
        EXPECT_EQ(runner->errorSubCode(), c.subCode);
        EXPECT_EQ(runner->errorDetail(), c.detail);
    }
}

// Every block of a reply is one send with its own number and byte count in the error text. The
// sizes follow from the test: two trial commands of 6 bytes give 12, one trial and one slot give 8
// each.
TEST_F(SlaveLoop, FailedReplyPiecesNameThemselvesAndTheirSize) {
    struct Case {
        uint8_t request;
        // Counts sends from 1. The leading 132 is the first one, so the header of a reply is send
        // 2.
        int failingSend;
        const char* piece;
    };
    // The test has one trial type with one entry and two trial commands.
    const Case cases[] = {
        {128, 1, "Write Code 132, Write Nmb 1"},    {128, 2, "Write Code 1001, Write Nmb 16"},
        {128, 3, "Write Code 1002, Write Nmb 128"}, {65, 2, "Write Code 1003, Write Nmb 32"},
        {65, 3, "Write Code 1004, Write Nmb 12"},   {65, 4, "Write Code 1005, Write Nmb 8"},
        {65, 5, "Write Code 1006, Write Nmb 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        reset();
        install(twoTrials());
        receive({c.request});
        script.linkSendFailsAt = c.failingSend;
        ASSERT_EQ(slave(), RunResult::SyncPortFailed);
        EXPECT_EQ(runner->errorSubCode(), ErrorSubCode::SlaveSend);
        EXPECT_EQ(runner->errorDetail(),
                  std::string("SOCKET Error (LAN error), WSAGetLastError() 10054\n") + c.piece);
    }
}

// A recording program that stops reading leaves a send waiting; the
// operator's Escape gives it up and ends slave mode with the link's failure.
TEST_F(SlaveLoop, EscapeGivesUpASendThatWaitsAndEndsSlaveMode) {
    struct Case {
        const char* name;
        uint8_t request;
        int blockedSend;
        const char* detail; // "" when the test's own wait reports the link
    };
    const Case cases[] = {
        {"acknowledgement while idle", 129, 1, "\nWrite Code 132, Write Nmb 1"},
        {"description header", 65, 2, "\nWrite Code 1003, Write Nmb 32"},
        {"ready for a trial", 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        install(twoTrials());
        script.stopWhenIdle = false;
        receive({c.request});
        script.linkSendBlocksAt = c.blockedSend;
        press(50, kEscapeEvent);
        ASSERT_EQ(slave(), RunResult::SyncPortFailed);
        ASSERT_EQ(journal.count("sendGivenUp"), 1);
        EXPECT_GE(journal.times("sendGivenUp")[0], 50000);
        if (*c.detail) {
            EXPECT_EQ(runner->errorDetail(),
                      std::string("SOCKET Error (LAN error), WSAGetLastError() 10054") + c.detail);
        }
    }
}

// The Escape is due at 0 and the 129 at 1 ms, so the loop ends before it has read anything. As no
// test was run, the result is Completed.
TEST_F(SlaveLoop, EscapeAtTheFirstPollEndsAtOnce) {
    install(twoTrials());
    press(0, kEscapeEvent);
    receive({129});
    EXPECT_EQ(slave(), RunResult::Completed);
    EXPECT_TRUE(sent().empty());
}

} // namespace
} // namespace vokarin::test
