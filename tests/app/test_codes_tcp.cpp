// Synchronisation codes of a normal run reach the recording program over TCP
// in the order and number the schedule makes: the product's link on
// 127.0.0.1, connected before the run, with scripted screen, sound and input.
#include "app/run_flow_timing.h"
#include "runner/runner_fixture.h"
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
        ASSERT_TRUE(port.Open(CTaskRunner::kSyncQueueSize, CTaskRunner::kSyncQueueSize));
        LoopbackClient client(port.ListeningPort());
        ASSERT_TRUE(client.connected());
        for (int i = 0; i < 1000 && !port.IsUsable(); ++i)
            ASSERT_TRUE(port.Poll().ok());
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
        EXPECT_EQ(client.receive(c.bytes.size(), 2000), c.bytes);
        EXPECT_EQ(client.receive(1, 100), std::vector<uint8_t>{}); // nothing more
        port.Close();
    }
}

} // namespace
} // namespace vokarin::test
