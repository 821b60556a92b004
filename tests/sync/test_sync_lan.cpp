// The LAN link on 127.0.0.1 with real TCP clients.
#include "support/temp_dir.h"
#include "support/wait.h"
#include "sync/loopback_client.h"
#include "sync/sync_port.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <thread>

namespace vokarin {
namespace {

// Drives a SyncPort over its LAN transport with real clients on the loopback interface. SetUp
// opens port_ on a free TCP port, clients connect to that number, and the port takes a connection
// inside Poll, so tests have to keep polling. Poll also brings arriving bytes into the port's
// buffer and reports how many wait there; Read takes them out without waiting for more. Bytes and
// closes arrive with a delay, so most waits poll up to a deadline.
constexpr uint32_t kLoopback = 0x7F000001;
constexpr uint32_t kQueue = 1048576;

class SyncLanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        port_ = makePort();
        ASSERT_TRUE(port_->Open(kQueue, kQueue)) << port_->ErrorText();
        ASSERT_NE(port_->ListeningPort(), 0);
    }

    // Returns a configured but unopened port. The LAN values go in through MutableSettings after
    // construction because the constructor forces a stored tcpPort to 60779, which would rule out
    // asking for any other.
    std::unique_ptr<SyncPort> makePort(uint16_t tcpPort = 0) {
        auto port =
            std::make_unique<SyncPort>("Vokarin", dir_.path() + "/", SettingsStore(dir_.path()));
        port->MutableSettings().transport = static_cast<uint16_t>(SyncTransport::Lan);
        port->MutableSettings().ipAddress = kLoopback;
        port->MutableSettings().tcpPort = tcpPort; // 0: any free port
        return port;
    }

    std::unique_ptr<LoopbackClient> connect() {
        auto client = std::make_unique<LoopbackClient>(port_->ListeningPort());
        EXPECT_TRUE(client->connected());
        return client;
    }

    // Polls until `done` holds for the result (the bytes are on their way
    // through the loopback interface).
    template <typename Done> SyncPollResult pollUntil(Done done) {
        SyncPollResult result;
        test::waitFor(
            [&] {
                result = port_->Poll();
                return done(result);
            },
            test::kPatience, std::chrono::microseconds(100));
        return result;
    }

    // Polls until `done` holds; how many of those polls failed.
    template <typename Done> int failedPollsUntil(Done done) {
        int failures = 0;
        pollUntil([&](const SyncPollResult& r) {
            failures += r.ok() ? 0 : 1;
            return done();
        });
        return failures;
    }

    // A byte the client sends is the next byte Read gives.
    void expectByteArrives(LoopbackClient& client, uint8_t byte) {
        ASSERT_TRUE(client.send({byte}));
        EXPECT_EQ(pollUntil([](const SyncPollResult& r) { return r.count == 1; }).count, 1u);
        uint8_t got = 0;
        ASSERT_TRUE(port_->Read(&got, 1));
        EXPECT_EQ(got, byte);
    }

    std::unique_ptr<LoopbackClient> connectAndAccept() {
        auto client = connect();
        pollUntil([&](const SyncPollResult&) { return port_->IsUsable(); });
        EXPECT_TRUE(port_->IsUsable());
        return client;
    }

    // Declared before port_, so the port is destroyed first, while its directory still exists.
    test::TempDir dir_;
    std::unique_ptr<SyncPort> port_;
};

TEST_F(SyncLanTest, WithoutAClientPollIsQuietAndSendFails) {
    SyncPollResult result = port_->Poll();
    EXPECT_EQ(result.status, 0u);
    EXPECT_EQ(result.count, 0u);
    EXPECT_FALSE(port_->IsUsable());
    uint8_t code = 7;
    EXPECT_FALSE(port_->Send(&code, 1));
    EXPECT_FALSE(port_->Read(&code, 1));
}

TEST_F(SyncLanTest, ThePollThatAcceptsReportsNoBytesAndLaterPollsReportThem) {
    auto client = connect();
    // The client sends before it is accepted: the accepting poll still says 0.
    ASSERT_TRUE(client->send({0x81, 0x80}));
    // Stays: no outside sign tells when bytes reach a connection not yet accepted.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SyncPollResult accepted = port_->Poll();
    EXPECT_TRUE(accepted.ok());
    EXPECT_EQ(accepted.count, 0u);
    EXPECT_TRUE(port_->IsUsable());

    SyncPollResult result = pollUntil([](const SyncPollResult& r) { return r.count == 2; });
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.count, 2u);
    uint8_t byte = 0;
    ASSERT_TRUE(port_->Read(&byte, 1));
    EXPECT_EQ(byte, 0x81);
    ASSERT_TRUE(port_->Read(&byte, 1));
    EXPECT_EQ(byte, 0x80);
    EXPECT_FALSE(port_->Read(&byte, 1));
    EXPECT_EQ(port_->ErrorText(), "SOCKET Error (LAN error), WSAGetLastError() 10060");
}

TEST_F(SyncLanTest, ReadOfMoreThanIsBufferedFailsAtOnceAndKeepsTheBytes) {
    auto client = connectAndAccept();
    ASSERT_TRUE(client->send({0x05}));
    pollUntil([](const SyncPollResult& r) { return r.count == 1; });
    uint8_t bytes[2] = {};
    // One byte is buffered and two are asked for: nothing is consumed, as the one-byte read below
    // shows, and the failure carries the time-out code.
    EXPECT_FALSE(port_->Read(bytes, 2));
    EXPECT_EQ(port_->Errors().socketError, kSocketErrorTimedOut);
    ASSERT_TRUE(port_->Read(bytes, 1));
    EXPECT_EQ(bytes[0], 0x05);
}

TEST_F(SyncLanTest, SentBytesReachTheClientInOrder) {
    auto client = connectAndAccept();
    const uint8_t reply[] = {0x84, 0x01, 0x0A, 0x00};
    ASSERT_TRUE(port_->Send(reply, sizeof(reply))) << port_->ErrorText();
    EXPECT_EQ(client->receive(4, test::kPatienceMs), std::vector<uint8_t>(reply, reply + 4));
}

TEST_F(SyncLanTest, AClientThatClosesSendsThePortBackToListening) {
    auto first = connectAndAccept();
    ASSERT_TRUE(first->send({0x01}));
    pollUntil([](const SyncPollResult& r) { return r.count == 1; });
    first->close();
    SyncPollResult result = pollUntil([&](const SyncPollResult&) { return !port_->IsUsable(); });
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.count, 0u);
    EXPECT_FALSE(port_->IsUsable());

    auto second = connectAndAccept();
    expectByteArrives(*second, 0x83); // nothing left over from the first client
}

TEST_F(SyncLanTest, SendingToAClientThatWentAwayFailsWithoutKillingTheProcess) {
    auto client = connectAndAccept();
    client->close();
    const uint8_t code = 0x10;
    // The first sends may still be taken.
    EXPECT_TRUE(test::waitFor([&] { return !port_->Send(&code, 1); }, test::kPatience,
                              std::chrono::milliseconds(1)));
    EXPECT_TRUE(port_->Errors().socketError == EPIPE || port_->Errors().socketError == ECONNRESET)
        << port_->ErrorText();
}

TEST_F(SyncLanTest, ASecondClientIsTurnedAwayAndTheFirstKeepsTheLink) {
    auto first = connectAndAccept();
    auto second = connect();
    // The newcomer is accepted and closed at once: it reads the end.
    EXPECT_TRUE(test::waitFor([&] {
        EXPECT_TRUE(port_->Poll().ok());
        return second->endedWithin(10);
    }));
    EXPECT_TRUE(port_->IsUsable());
    ASSERT_TRUE(first->send({0x80}));
    EXPECT_EQ(pollUntil([](const SyncPollResult& r) { return r.count == 1; }).count, 1u);
    const uint8_t code = 0x84;
    ASSERT_TRUE(port_->Send(&code, 1));
    EXPECT_EQ(first->receive(1, test::kPatienceMs), std::vector<uint8_t>{0x84});
}

TEST_F(SyncLanTest, DiscardInputDropsWhatIsBuffered) {
    auto client = connectAndAccept();
    ASSERT_TRUE(client->send({1, 2, 3}));
    // Waiting for all three matters: a byte arriving after DiscardInput would be counted by the
    // next Poll.
    pollUntil([](const SyncPollResult& r) { return r.count == 3; });
    EXPECT_TRUE(port_->DiscardInput());
    EXPECT_EQ(port_->Poll().count, 0u);
    uint8_t byte = 0;
    EXPECT_FALSE(port_->Read(&byte, 1));
}

TEST_F(SyncLanTest, AFloodFillsTheBufferAndPollFailsWithoutBlocking) {
    auto client = connectAndAccept();
    const std::vector<uint8_t> flood(200000, 0x42);
    // Sent from its own thread because so large a send can stall until the port reads, and reading
    // starts only further down in this thread.
    std::thread sender([&] { client->send(flood); });
    SyncPollResult result = pollUntil([](const SyncPollResult& r) { return !r.ok(); });
    EXPECT_EQ(result.status, kSyncPollFailed);
    EXPECT_EQ(result.count, 0u);
    EXPECT_EQ(port_->ErrorText(), "SOCKET Error (LAN error), WSAGetLastError() 10055");
    // Reading makes room again; everything arrives in order.
    size_t received = 0;
    std::vector<uint8_t> chunk(SyncLanTransport::kBufferSize);
    while (received < flood.size()) {
        SyncPollResult r = port_->Poll();
        // A failed poll reports count 0 although the buffer is full, so the whole kBufferSize is
        // taken instead; going by the count would skip the read and never make room.
        uint32_t take = r.ok() ? r.count : SyncLanTransport::kBufferSize;
        if (take == 0)
            continue;
        ASSERT_TRUE(port_->Read(chunk.data(), take));
        for (uint32_t i = 0; i < take; ++i)
            ASSERT_EQ(chunk[i], 0x42);
        received += take;
    }
    sender.join();
    EXPECT_EQ(received, flood.size());
}

// A reset (the client closes with bytes it has not read) is a hang-up like
// any other: no poll fails and the next client is served.
TEST_F(SyncLanTest, AClientThatResetsIsDroppedWithoutAFailedPoll) {
    struct Case {
        const char* name;
        bool unreadReply; // the client resets by closing with our reply unread
    } cases[] = {{"closed with a reply unread", true}, {"closed with a hard reset", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = connectAndAccept();
        ASSERT_TRUE(client->send({9}));
        pollUntil([](const SyncPollResult& r) { return r.count == 1; });
        if (c.unreadReply) {
            const uint8_t ack = 0x84;
            ASSERT_TRUE(port_->Send(&ack, 1));
            ASSERT_TRUE(test::waitFor([&] {
                pollfd reply{client->fd(), POLLIN, 0};
                return ::poll(&reply, 1, 0) > 0;
            }));
            client->close();
        } else {
            client->reset();
        }
        EXPECT_EQ(failedPollsUntil([&] { return !port_->IsUsable(); }), 0) << port_->ErrorText();
        EXPECT_FALSE(port_->IsUsable());
        auto next = connectAndAccept();
        expectByteArrives(*next, 0x80);
    }
}

// The recording program reconnects before any poll has seen its old
// connection close: the old one is found gone and the newcomer served.
TEST_F(SyncLanTest, AReconnectionIsServedWhenTheOldConnectionHasHungUp) {
    struct Case {
        const char* name;
        bool reset;
    } cases[] = {{"orderly close", false}, {"reset", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto old = connectAndAccept();
        if (c.reset)
            old->reset();
        else
            old->close();
        auto next = connect();
        // Stays: the old connection's end has no outside sign before a poll sees it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(failedPollsUntil([&] { return port_->IsUsable(); }), 0) << port_->ErrorText();
        ASSERT_TRUE(port_->IsUsable());
        EXPECT_FALSE(next->endedWithin(50)); // not turned away
        expectByteArrives(*next, 0x81);
        const uint8_t ack = 0x84;
        ASSERT_TRUE(port_->Send(&ack, 1));
        EXPECT_EQ(next->receive(1, test::kPatienceMs), std::vector<uint8_t>{0x84});
        next->close();
        pollUntil([&](const SyncPollResult&) { return !port_->IsUsable(); });
    }
}

// The last bytes of a connection that closed are still read before the
// newcomer is taken on.
TEST_F(SyncLanTest, TheLastBytesOfAClosedConnectionAreReadBeforeTheNewcomerIsServed) {
    auto old = connectAndAccept();
    ASSERT_TRUE(old->send({0x81}));
    old->close();
    auto next = connect();
    // Stays: the old connection's end has no outside sign before a poll sees it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(pollUntil([](const SyncPollResult& r) { return r.count == 1; }).count, 1u);
    uint8_t byte = 0;
    ASSERT_TRUE(port_->Read(&byte, 1));
    EXPECT_EQ(byte, 0x81);
    pollUntil([&](const SyncPollResult& r) { return port_->IsUsable() && r.count == 0; });
    expectByteArrives(*next, 0x80);
    EXPECT_FALSE(next->endedWithin(20));
}

// A client that never reads fills the connection; the wait check gives the
// send up, the link closes, and every later call fails.
TEST_F(SyncLanTest, TheWaitCheckGivesUpASendToAClientThatNeverReads) {
    auto client = connectAndAccept();
    int checks = 0;
    port_->SetSendWaitCheck([&] { return ++checks == 20; });
    const std::vector<uint8_t> reply(16 << 20, 0x84); // more than the socket buffers take
    EXPECT_FALSE(port_->Send(reply.data(), static_cast<uint32_t>(reply.size())));
    EXPECT_EQ(checks, 20);
    EXPECT_EQ(port_->ErrorText(), "SOCKET Error (LAN error), WSAGetLastError() 10004");
    EXPECT_FALSE(port_->IsUsable());
    EXPECT_FALSE(port_->Poll().ok());
    EXPECT_TRUE(client->endedWithin(2000) || !client->receive(1 << 20, 200).empty());
}

TEST_F(SyncLanTest, ClientsThatConnectAndResetBeforeBeingAcceptedLeaveThePortListening) {
    // No Poll runs in this loop, so the 20 connections are reset while they still wait in the
    // listen queue.
    for (int i = 0; i < 20; ++i) {
        auto client = connect();
        client->reset();
    }
    // Each is accepted, found reset and found gone in a few polls.
    for (int i = 0; i < 200; ++i)
        port_->Poll();
    EXPECT_FALSE(port_->IsUsable());
    auto client = connectAndAccept();
    ASSERT_TRUE(client->send({0x80}));
    EXPECT_EQ(pollUntil([](const SyncPollResult& r) { return r.count == 1; }).count, 1u);
}

TEST_F(SyncLanTest, AFailedBindShowsTheSocketErrorInDecimal) {
    auto rival = makePort(port_->ListeningPort());
    EXPECT_FALSE(rival->Open(kQueue, kQueue));
    // Errors from the system keep their Linux number even though the text names WSAGetLastError.
    EXPECT_EQ(rival->ErrorText(), "SOCKET Error (LAN error), WSAGetLastError() 98"); // EADDRINUSE
    EXPECT_FALSE(rival->Poll().ok());
    EXPECT_FALSE(rival->IsUsable());
}

TEST_F(SyncLanTest, CloseStopsListeningAndIsHarmlessTwice) {
    uint16_t listened = port_->ListeningPort();
    port_->Close();
    port_->Close();
    EXPECT_FALSE(port_->Poll().ok());
    LoopbackClient client(listened);
    EXPECT_FALSE(client.connected());
}

TEST_F(SyncLanTest, TakeWaitingClientAcceptsTheConnectionThatWaitsAndNoSecond) {
    EXPECT_FALSE(port_->IsUsable());
    port_->TakeWaitingClient(); // nobody waits: still listening
    EXPECT_FALSE(port_->IsUsable());
    auto first = connect();
    port_->TakeWaitingClient();
    ASSERT_TRUE(port_->IsUsable());
    auto second = connect();
    port_->TakeWaitingClient(); // the first keeps the link
    const uint8_t code = 7;
    ASSERT_TRUE(port_->Send(&code, 1));
    EXPECT_EQ(first->receive(1, test::kPatienceMs), std::vector<uint8_t>{7});
    EXPECT_EQ(second->receive(1, 100), std::vector<uint8_t>{});
}

TEST_F(SyncLanTest, PortNameAndCauseSayWhichPortFailedAndWhy) {
    EXPECT_EQ(port_->PortName(), "127.0.0.1:" + std::to_string(port_->ListeningPort()));
    EXPECT_EQ(port_->FailureCause(), "");
    auto rival = makePort(port_->ListeningPort());
    EXPECT_FALSE(rival->Open(kQueue, kQueue));
    EXPECT_EQ(rival->FailureCause(), std::strerror(EADDRINUSE));
    rival->TakeWaitingClient(); // not listening: the cause stays
    EXPECT_EQ(rival->FailureCause(), std::strerror(EADDRINUSE));

    // COM 3 named in COMPORTS.CFG as a device that is not there.
    dir_.write("COMPORTS.CFG", "COM3 " + dir_.path() + "/no-such-tty\n");
    SyncPort com("Vokarin", dir_.path() + "/", SettingsStore(dir_.path()));
    com.MutableSettings().transport = static_cast<uint16_t>(SyncTransport::Com);
    com.MutableSettings().comPort = 2;
    EXPECT_FALSE(com.Open(kQueue, kQueue));
    EXPECT_EQ(com.PortName(), "COM3 (" + dir_.path() + "/no-such-tty)");
    EXPECT_EQ(com.FailureCause(), std::strerror(ENOENT));
}

} // namespace
} // namespace vokarin
