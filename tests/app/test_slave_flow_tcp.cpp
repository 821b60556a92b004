// Slave mode end to end over TCP on 127.0.0.1:60779, on the product's
// devices (SDL's dummy drivers): a client plays the recording program, lists
// and describes the tests, runs one trial by trial and gets exactly the
// bytes of the replies.
#include "protocol/protocol_writer.h"
#include "runner/run_log.h"
#include "runner/runner_fixture.h"
#include "runner/scoring_fixtures.h"
#include "runner/task_description.h"
#include "session/run_flow.h"
#include "session/run_flow_devices.h"
#include "support/tcp_port.h"
#include "support/temp_dir.h"
#include "support/wait.h"
#include "sync/loopback_client.h"
#include "sync/sync_port.h"
#include "sync/sync_replies.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <sstream>
#include <thread>

namespace vokarin::test {
namespace {

// Takes pointers because an initializer list holds const elements, which would have to be copied
// in; none may be null.
std::vector<uint8_t> joined(std::initializer_list<const std::vector<uint8_t>*> pieces) {
    std::vector<uint8_t> all;
    for (const auto* piece : pieces)
        all.insert(all.end(), piece->begin(), piece->end());
    return all;
}

// The product's devices, with a keyboard and mouse that nobody touches.
class UntouchedInputDevices final : public ForwardingDeviceFactory {
  public:
    using ForwardingDeviceFactory::ForwardingDeviceFactory;
    // script_ is never filled, so no response interferes with the trials.
    std::unique_ptr<ResponseInput> makeInput() override {
        return std::make_unique<ScriptedInput>(script_, journal_, clock_);
    }

  private:
    Script script_;
    Journal journal_;
    VirtualClock clock_;
};

TEST(SlaveFlowTcp, ListsDescribesAndRunsATestTrialByTrial) {
    TempDir home;
    Protocol test = pictureTest(3);
    test.rules = {
        makeRule("Target", ResponseType::Skip, kVkSpace, ResponseType::None, 0, 100, 600, {7})};
    test.workingFolder = "T1";
    home.write("T1/pic.bmp", bmpBytes(640, 480));
    ASSERT_TRUE(writeProtocol(test, home.file("T1/TEST.PRO")));
    home.write("VOKARIN.CFG", "\"Picture\" TEST.PRO T1\r\n");

    const SettingsStore store = SettingsStore::fromEnvironment();
    SyncPortSettings link;
    link.transport = static_cast<uint16_t>(SyncTransport::Lan);
    link.ipAddress = 0x7F000001; // 127.0.0.1
    ASSERT_TRUE(store.write(kSyncSettingsKey, "Vokarin", link.toBytes()));

    // The link listens on the fixed port (a stored port is not taken): another
    // test run's slave on this machine is waited out.
    ASSERT_TRUE(waitFor([] { return tcpPortIsFree(kSyncTcpPort); }));
    ProductDeviceFactory product(home.path() + "/", store);
    UntouchedInputDevices devices(product);
    auto slave =
        std::async(std::launch::async, [&] { return runSlaveFlow(home.path() + "/", devices); });

    std::unique_ptr<LoopbackClient> client;
    ASSERT_TRUE(waitFor([&] {
        client = std::make_unique<LoopbackClient>(kSyncTcpPort);
        return client->connected();
    }));

    const uint8_t ack = 132;

    const std::vector<std::string> names = {"Picture"};
    const TestListReply list = encodeTestListReply(names);
    ASSERT_TRUE(client->send({128}));
    const std::vector<uint8_t> ackPiece = {ack};
    EXPECT_EQ(client->receive(1 + 16 + 128 + 1, test::kPatienceMs),
              joined({&ackPiece, &list.header, &list.entries, &ackPiece}));

    Protocol read = test;
    const TestDescription d = describeTest(read);
    const TestDescriptionReply description = encodeTestDescriptionReply(d.sequence, d.trials);
    std::vector<uint8_t> expected =
        joined({&ackPiece, &description.header, &description.sequence, &description.trials});
    for (const auto& slots : description.slots)
        expected.insert(expected.end(), slots.begin(), slots.end());
    expected.push_back(ack);
    ASSERT_TRUE(client->send({65}));
    EXPECT_EQ(client->receive(expected.size(), test::kPatienceMs), expected);

    // The recording program's marks: when it started each trial.
    std::vector<std::chrono::steady_clock::time_point> starts;
    ASSERT_TRUE(client->send({1}));
    for (int trial = 0; trial < 3; ++trial) {
        EXPECT_EQ(client->receive(1, test::kPatienceMs), std::vector<uint8_t>{ack})
            << "ready " << trial;
        // Stays: the recording program starts each trial after a pause of its own, on purpose.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 37 * trial));
        ASSERT_TRUE(client->send({131}));
        starts.push_back(std::chrono::steady_clock::now());
    }
    EXPECT_EQ(client->receive(1, test::kPatienceMs), std::vector<uint8_t>{ack}); // the test is done

    ASSERT_TRUE(client->send({70})); // no test 6: ends the slave period
    EXPECT_EQ(client->receive(1, test::kPatienceMs), std::vector<uint8_t>{133});
    ASSERT_EQ(slave.wait_for(kPatience), std::future_status::ready);
    const RunOutcome outcome = slave.get();
    EXPECT_EQ(outcome.resultCode, 2);
    EXPECT_EQ(outcome.messageArgument, "5");

    // The test that ran keeps its log beside the (default) run table; the
    // one that did not exist leaves none.
    std::vector<std::filesystem::path> logs;
    for (const auto& e : std::filesystem::directory_iterator(home.file("VKRBASE.runs")))
        logs.push_back(e.path());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_TRUE(logs[0].filename().string().ends_with("_Picture_unstored.tsv")) << logs[0];
    RunLog log;
    EventLogFileError error;
    ASSERT_TRUE(ReadRunLog(logs[0].string(), log, error)) << error.message;
    // A whole log: no codes were sent, but the stimuli of all three trials
    // are logged, with the recording program's starts and the flips.
    EXPECT_EQ(log.records.size(), 3u);
    const auto count = [&](TrialEventKind kind) {
        return std::count_if(log.timings.begin(), log.timings.end(),
                             [&](const LoggedTiming& t) { return t.kind == kind; });
    };
    EXPECT_EQ(count(TrialEventKind::Flip), 6);
    EXPECT_EQ(count(TrialEventKind::StartCode), 3);
    EXPECT_EQ(count(TrialEventKind::SendCode), 0);
    EXPECT_EQ(log.header.test, "Picture");
    // It scores as a menu run's: three pictures nobody answered, as the rule asks.
    std::string scores;
    ASSERT_EQ(test::runCommand(std::string(VOKARIN_TOOL_PATH) + " score " +
                                   test::shellQuote(logs[0].string()),
                               &scores),
              0);
    EXPECT_NE(scores.find("\"targets\":3,\"correct\":3"), std::string::npos) << scores;

    // Exported for BIDS (into a folder that does not exist yet), the onsets
    // count from the recording program's first start: each picture where the
    // log has it, to the µs, and where the recording program's marks put it,
    // 100 ms after its trial's start. How close the marks come depends on how
    // soon the busy loop reads the start code (the timing harness measures
    // that); here it is only checked that the onsets follow the marks.
    constexpr double kScheduling = 0.050;
    const std::string out = home.file("bids/sub-01");
    std::string printed;
    ASSERT_EQ(test::runCommand(std::string(VOKARIN_TOOL_PATH) + " bids " +
                                   test::shellQuote(logs[0].string()) +
                                   " --subject 01 --task picture --out " + test::shellQuote(out),
                               &printed),
              0);
    std::vector<int64_t> startUs, loggedUs;
    for (const LoggedTiming& t : log.timings) {
        if (t.kind == TrialEventKind::StartCode)
            startUs.push_back(t.doneUs);
        if (t.kind == TrialEventKind::LogStimulus)
            loggedUs.push_back(t.doneUs);
    }
    ASSERT_EQ(loggedUs.size(), starts.size());
    std::istringstream rows(test::readFile(out + "/sub-01_task-picture_events.tsv"));
    std::string row;
    std::getline(rows, row); // the column names
    for (size_t trial = 0; trial < starts.size(); ++trial) {
        ASSERT_TRUE(std::getline(rows, row)) << trial;
        const double onset = std::stod(row.substr(0, row.find('\t')));
        EXPECT_NEAR(onset, static_cast<double>(loggedUs[trial] - startUs[0]) / 1e6, 1e-6) << row;
        const double marked =
            std::chrono::duration<double>(starts[trial] - starts[0]).count() + 0.100;
        EXPECT_NEAR(onset, marked, kScheduling) << row;
    }
}

} // namespace
} // namespace vokarin::test
