// Synchronisation codes of a normal run reach the recording program over TCP
// in the order and number the schedule makes: the product's link on
// 127.0.0.1, connected before the run, with scripted screen, sound and input.
#include "platform/cp1251.h"
#include "runner/runner_fixture.h"
#include "session/run_flow_timing.h"
#include "session/run_result_message.h"
#include "support/wait.h"
#include "sync/loopback_client.h"

#include <thread>

namespace vokarin::test {
namespace {

using CodesOverTcp = RunnerFixture;

TEST_F(CodesOverTcp, EachCodeModeSendsItsCodes) {
    // Two trials of a tone at 200 and a picture at 100 ms (listed in that
    // order), labels 5 and 6.
    struct Case {
        int mode;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {{1, {5, 6}}, {2, {5, 6}}, {3, {5, 5, 6, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        reset();
        Protocol p = pictureTest(0);
        p.stimuli.push_back(stimulus("Tone", StimulusKind::Tone));
        p.trials = {trial("T", 500, {{1, 200, 0}, {0, 100, 0}})};
        p.commands = {trialCommand(0, 5, 200), trialCommand(0, 6, 200)};
        install(p);

        SyncPortSettings settings;
        settings.transport = static_cast<uint16_t>(SyncTransport::Lan);
        settings.ipAddress = 0x7F000001;
        settings.codeMode = c.mode;
        const SettingsStore store(settingsDir.path());
        ASSERT_TRUE(store.write(kSyncSettingsKey, "Vokarin", settings.toBytes()));
        SyncPort port("Vokarin", home.path() + "/", store);
        port.MutableSettings().tcpPort = 0; // any free port, not the stored one
        ASSERT_TRUE(port.Open(CTaskRunner::kSyncQueueSize, CTaskRunner::kSyncQueueSize));
        LoopbackClient client(port.ListeningPort());
        ASSERT_TRUE(client.connected());
        waitFor(
            [&] {
                EXPECT_TRUE(port.Poll().ok());
                return port.IsUsable();
            },
            kPatience, std::chrono::milliseconds(1));
        ASSERT_TRUE(port.IsUsable());

        std::vector<int64_t> sends;
        sends.reserve(16);
        MonotonicClock wallClock;
        LinkedDeviceFactory devices(factory,
                                    std::make_unique<PreconnectedLink>(port, wallClock, sends));
        CTaskRunner tcpRunner(devices,
                              [this](const std::string&, const TestEntry& e, Protocol& out) {
                                  out = installed.at(e.folder);
                                  return true;
                              });
        ASSERT_EQ(tcpRunner.Init(home.path() + "/", "VOKARIN.CFG"), RunResult::Completed);
        ASSERT_EQ(tcpRunner.RunTest(0), RunResult::Completed);
        tcpRunner.Release();
        EXPECT_EQ(client.receive(c.bytes.size(), test::kPatienceMs), c.bytes);
        EXPECT_EQ(client.receive(1, 100), std::vector<uint8_t>{}); // nothing more
        port.Close();
    }
}

// A run that polls no link (a run from the menu) takes on the recording
// program that connected while the run was set up; without one it ends with
// result 8 and says that nobody is connected, naming the address.
TEST_F(CodesOverTcp, AMenuRunTakesTheRecorderThatConnectedDuringSetUp) {
    for (const bool recorder : {true, false}) {
        SCOPED_TRACE(recorder);
        reset();
        Protocol p = pictureTest(0);
        p.trials = {trial("T", 500, {{0, 100, 0}})};
        p.commands = {trialCommand(0, 5, 200), trialCommand(0, 6, 200)};
        install(p);

        auto link = std::make_unique<SyncPort>("Vokarin", home.path() + "/",
                                               SettingsStore(settingsDir.path()));
        link->MutableSettings().transport = static_cast<uint16_t>(SyncTransport::Lan);
        link->MutableSettings().ipAddress = 0x7F000001;
        link->MutableSettings().tcpPort = 0; // any free port
        link->MutableSettings().codeMode = 1;
        SyncPort* port = link.get(); // the runner's until Release
        LinkedDeviceFactory devices(factory, std::move(link));
        CTaskRunner menuRunner(devices,
                               [this](const std::string&, const TestEntry& e, Protocol& out) {
                                   out = installed.at(e.folder);
                                   return true;
                               });
        ASSERT_EQ(menuRunner.Init(home.path() + "/", "VOKARIN.CFG"), RunResult::Completed);
        const std::string address = "127.0.0.1:" + std::to_string(port->ListeningPort());
        std::unique_ptr<LoopbackClient> client;
        if (recorder) {
            client = std::make_unique<LoopbackClient>(port->ListeningPort());
            ASSERT_TRUE(client->connected());
        }
        const RunResult result = menuRunner.RunTest(0);
        menuRunner.Release();
        if (recorder) {
            EXPECT_EQ(result, RunResult::Completed);
            EXPECT_EQ(client->receive(2), (std::vector<uint8_t>{5, 6}));
            continue;
        }
        EXPECT_EQ(result, RunResult::SyncPortFailed);
        const std::string note =
            utf8ToCp1251("Программа регистрации ЭЭГ не подключена к " + address + ".");
        EXPECT_EQ(menuRunner.messageArgument(), note);
        RunOutcome outcome{8, 0, "", menuRunner.messageArgument(), 0};
        EXPECT_TRUE(runResultMessage(outcome).ends_with("\n\n" + note));
    }
}

} // namespace
} // namespace vokarin::test
