// The COM link on pseudo-terminal pairs.
#include "devices/serial_device_calls.h"
#include "support/temp_dir.h"
#include "support/wait.h"
#include "sync/pty_pair.h"
#include "sync/sync_port.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace vokarin {
namespace {

// Checks SyncPort against a pseudo-terminal whose far end the test plays. The fixture writes a
// COMPORTS.CFG that names the terminal COM3, and a port built on the same folder finds the device
// through it. Bytes then go from pty_ to Poll and Read, or from Send to pty_. Other tests replace
// that file, hold the device from another process, join two ports by a cable, or script the
// line-error counters. Settings must be changed between makePort and Open, which is why openPort
// serves only tests content with the defaults.
constexpr uint32_t kQueue = 1048576;

class SyncComTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty_.ok());
        pty_.nameAsComPort(dir_, 3);
    }

    std::unique_ptr<SyncPort> makePort() {
        auto port =
            std::make_unique<SyncPort>("Vokarin", dir_.path() + "/", SettingsStore(dir_.path()));
        port->MutableSettings().comPort = 2; // COM3
        return port;
    }

    std::unique_ptr<SyncPort> openPort() {
        auto port = makePort();
        // EXPECT rather than ASSERT, because ASSERT can only return from a void function. A failed
        // open is therefore reported, but the test goes on with the port.
        EXPECT_TRUE(port->Open(kQueue, kQueue)) << port->ErrorText();
        return port;
    }

    // Returns the last poll even when `done` never held, so a caller that depends on the outcome
    // must check the result itself.
    template <typename Done> SyncPollResult pollUntil(SyncPort& port, Done done) {
        SyncPollResult result;
        test::waitFor(
            [&] {
                result = port.Poll();
                return done(result);
            },
            test::kPatience, std::chrono::microseconds(100));
        return result;
    }

    test::TempDir dir_;
    test::PtyPair pty_;
};

TEST_F(SyncComTest, OpenSetsTheFramingKeepsHardwareFlowAndCloseRestores) {
    termios before = pty_.terminalSettings();
    // Switched on beforehand so that the later check can tell a kept flag from one that was never
    // set.
    before.c_cflag |= CRTSCTS;
    pty_.setTerminalSettings(before);
    // Read back because the terminal may not store all that was asked; the comparison after Close
    // needs the settings it really had.
    before = pty_.terminalSettings();

    auto port = makePort();
    port->MutableSettings().baudRate = 5; // 9600
    port->MutableSettings().dataBits = 3; // 7 bits
    port->MutableSettings().parity = static_cast<int32_t>(SyncParity::Even);
    port->MutableSettings().stopBits = static_cast<int32_t>(SyncStopBits::Two);
    ASSERT_TRUE(port->Open(kQueue, kQueue)) << port->ErrorText();
    EXPECT_TRUE(port->IsUsable());

    // A pty keeps speed and stop bits but not character size or parity.
    termios open = pty_.terminalSettings();
    EXPECT_EQ(cfgetospeed(&open), B9600);
    EXPECT_NE(open.c_cflag & CSTOPB, 0u);
    EXPECT_NE(open.c_cflag & CRTSCTS, 0u);
    // Line editing, echo and signal characters must be off, or the terminal would hold back or act
    // on binary codes.
    EXPECT_EQ(open.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(open.c_iflag & (IXON | IXOFF | ICRNL), 0u);

    port->Close();
    EXPECT_FALSE(port->IsUsable());
    termios after = pty_.terminalSettings();
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(std::vector<cc_t>(after.c_cc, after.c_cc + NCCS),
              std::vector<cc_t>(before.c_cc, before.c_cc + NCCS));
    // Closing a port that is already closed must do no harm.
    port->Close();
}

// Pseudo terminals drop parity, so the framing is checked on the attributes.
TEST(SyncLineAttributes, FramingFollowsTheSettingTables) {
    struct Case {
        int32_t baud, dataBits, parity, stopBits;
        bool accepted;
        speed_t speed;
        tcflag_t size, parityBits;
        bool twoStopBits;
    };
    // The first four numbers are table indexes, not values. Row {9, 3, 1, 2} means 115200 baud, 7
    // bits, odd parity and two stop bits. Data bits 1 to 4 stand for 5 to 8 bits, and parity 0, 1,
    // 2 for even, odd, none. Since termios knows only one or two stop bits, 1.5 becomes CSTOPB.
    // The refused rows step just outside one table each, while the 4-bit row uses an index that
    // termios cannot express.
    const Case cases[] = {
        {0, 1, 0, 0, true, B110, CS5, PARENB, false},
        {8, 4, 2, 0, true, B57600, CS8, 0, false}, // the defaults
        {9, 3, 1, 2, true, B115200, CS7, PARENB | PARODD, true},
        {5, 2, 0, 1, true, B9600, CS6, PARENB, true}, // 1.5 stop bits
        {10, 4, 2, 0, false, 0, 0, 0, false},         // no such speed
        {8, 0, 2, 0, false, 0, 0, 0, false},          // 4-bit characters
        {8, 5, 2, 0, false, 0, 0, 0, false},
        {8, 4, 3, 0, false, 0, 0, 0, false},
        {8, 4, 2, 3, false, 0, 0, 0, false},
        {-1, 4, 2, 0, false, 0, 0, 0, false},
    };
    // Starts from flags that mostly contradict the expected result, so a setting that is merely
    // left alone shows up. PARODD and CSTOPB must go for the default row, while CRTSCTS must
    // survive in each accepted row.
    termios found{};
    found.c_cflag = CRTSCTS | PARODD | CSTOPB | CS5;
    found.c_iflag = IXON | IXOFF | ICRNL | INPCK;
    found.c_lflag = ICANON | ECHO | ISIG;
    found.c_oflag = OPOST | ONLCR;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.baud << " " << c.dataBits << " " << c.parity << " " << c.stopBits);
        SyncPortSettings settings;
        settings.baudRate = c.baud;
        settings.dataBits = c.dataBits;
        settings.parity = c.parity;
        settings.stopBits = c.stopBits;
        termios t{};
        ASSERT_EQ(syncLineAttributes(settings, found, t), c.accepted);
        // A refused row has no attributes to compare; its zeros are only fillers.
        if (!c.accepted)
            continue;
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        EXPECT_EQ(t.c_cflag & CSIZE, c.size);
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD), c.parityBits);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits);
        EXPECT_NE(t.c_cflag & CRTSCTS, 0u);
        EXPECT_NE(t.c_iflag & INPCK, 0u);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        // With both at zero a read returns at once with whatever is there, so the wait for a late
        // byte cannot come from the terminal settings.
        EXPECT_EQ(t.c_cc[VMIN], 0);
        EXPECT_EQ(t.c_cc[VTIME], 0);
    }
}

TEST_F(SyncComTest, PollCountsAndReadTakesSingleBytesInOrder) {
    auto port = openPort();
    EXPECT_EQ(port->Poll().count, 0u);
    // Bytes a terminal would edit or act on pass unchanged.
    const std::vector<uint8_t> sent = {0x83, 0x0D, 0x11, 0x13, 0x03, 0x7F};
    // Among these, 0x0D could be turned into a line feed, 0x11 and 0x13 are XON and XOFF, 0x03
    // interrupts and 0x7F erases.
    ASSERT_TRUE(pty_.write(sent));
    SyncPollResult result =
        pollUntil(*port, [&](const SyncPollResult& r) { return r.count == sent.size(); });
    EXPECT_TRUE(result.ok());
    // Stops here if bytes are absent, since the reads below would each wait for one.
    ASSERT_EQ(result.count, sent.size());
    for (uint8_t expected : sent) {
        uint8_t byte = 0;
        ASSERT_TRUE(port->Read(&byte, 1)) << port->ErrorText();
        EXPECT_EQ(byte, expected);
    }
    EXPECT_EQ(port->Poll().count, 0u);
}

TEST_F(SyncComTest, SendWritesTheBytesUnchanged) {
    auto port = openPort();
    // With output processing on, 0x0A would reach the far end as 0x0D 0x0A.
    const uint8_t codes[] = {0x84, 0x0A, 0x0D, 0x11, 0xFF, 0x00};
    ASSERT_TRUE(port->Send(codes, sizeof(codes))) << port->ErrorText();
    EXPECT_EQ(pty_.read(sizeof(codes)), std::vector<uint8_t>(codes, codes + sizeof(codes)));
}

TEST_F(SyncComTest, ReadWaitsForALateByte) {
    auto port = openPort();
    std::thread farEnd([&] {
        // Stays: the byte comes late on purpose.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pty_.write({0x81});
    });
    uint8_t byte = 0;
    // EXPECT, not ASSERT: returning before join() would destroy a running thread object and
    // terminate the process.
    EXPECT_TRUE(port->Read(&byte, 1)) << port->ErrorText();
    farEnd.join();
    EXPECT_EQ(byte, 0x81);
}

TEST_F(SyncComTest, ReadFailsWhenNothingComesWithinTheSecond) {
    auto port = openPort();
    auto start = std::chrono::steady_clock::now();
    uint8_t byte = 0;
    EXPECT_FALSE(port->Read(&byte, 1));
    // Only the lower bound is checked, because a busy machine may take longer than the second.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    // The error is printed in hexadecimal: 6E is 110.
    EXPECT_EQ(port->ErrorText(), "COM Port Error 0, GetLastError() 6E"); // ETIMEDOUT
}

TEST_F(SyncComTest, DiscardInputDropsWhatWaits) {
    auto port = openPort();
    ASSERT_TRUE(pty_.write({1, 2, 3}));
    // All three bytes must have arrived before the discard, or a late one could survive it and be
    // read in place of the 4.
    pollUntil(*port, [](const SyncPollResult& r) { return r.count == 3; });
    EXPECT_TRUE(port->DiscardInput());
    EXPECT_EQ(port->Poll().count, 0u);
    ASSERT_TRUE(pty_.write({4}));
    pollUntil(*port, [](const SyncPollResult& r) { return r.count == 1; });
    uint8_t byte = 0;
    ASSERT_TRUE(port->Read(&byte, 1));
    EXPECT_EQ(byte, 4);
}

TEST_F(SyncComTest, OpenFailuresShowTheSystemErrorInHexadecimal) {
    struct Case {
        const char* what;
        std::string comPortsCfg;
        int32_t dataBits;
        const char* text;
    };
    // The codes are errno values in hexadecimal: 2 is ENOENT, 19 is 25 (ENOTTY) and 16 is 22
    // (EINVAL). The second case names the configuration file itself as the device, a regular file
    // that is sure to exist.
    const Case cases[] = {
        {"missing device", "COM3 /dev/vokarin-no-such-tty\n", 4,
         "COM Port Error 0, GetLastError() 2"},
        {"not a terminal", "COM3 " + dir_.path() + "/COMPORTS.CFG\n", 4,
         "COM Port Error 0, GetLastError() 19"},
        {"4-bit characters", "COM3 " + pty_.path() + "\n", 0,
         "COM Port Error 0, GetLastError() 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the fixture's file before the port is made, so each case sees only its own COM3
        // line.
        dir_.write("COMPORTS.CFG", c.comPortsCfg);
        auto port = makePort();
        port->MutableSettings().dataBits = c.dataBits;
        EXPECT_FALSE(port->Open(kQueue, kQueue));
        EXPECT_EQ(port->ErrorText(), c.text);
        EXPECT_FALSE(port->IsUsable());
        // After a failed Open, the other calls must report failure too instead of using a device
        // that is not there.
        EXPECT_FALSE(port->Poll().ok());
        uint8_t byte = 0;
        EXPECT_FALSE(port->Send(&byte, 1));
        EXPECT_FALSE(port->DiscardInput());
    }
    // A refused setting leaves the device free.
    pty_.nameAsComPort(dir_, 3);
    EXPECT_TRUE(openPort()->IsUsable());
}

TEST_F(SyncComTest, ADeviceAnotherProgramHoldsIsBusy) {
    test::DeviceHolder holder(pty_.path());
    // The holder's constructor waits for flock's "held" line, so the lock is in place before Open
    // tries the device.
    ASSERT_TRUE(holder.held());
    auto port = makePort();
    EXPECT_FALSE(port->Open(kQueue, kQueue));
    EXPECT_EQ(port->ErrorText(), "COM Port Error 0, GetLastError() 10"); // EBUSY
}

TEST_F(SyncComTest, APortOpenHereIsBusyForASecondOpener) {
    // Stays in scope to the end of the test, which keeps the device open while the second port
    // tries.
    auto first = openPort();
    auto second = makePort();
    EXPECT_FALSE(second->Open(kQueue, kQueue));
    EXPECT_EQ(second->Errors().systemError, static_cast<uint32_t>(EBUSY));
}

TEST_F(SyncComTest, TwoPortsOnACableTalkBothWays) {
    test::SocatCable cable(dir_);
    ASSERT_TRUE(cable.ready());
    // Replaces the fixture's COM3 line; the comPort indexes 0 and 1 below select COM1 and COM2.
    dir_.write("COMPORTS.CFG", "COM1 " + cable.first() + "\nCOM2 " + cable.second() + "\n");
    auto ours = makePort();
    ours->MutableSettings().comPort = 0;
    auto theirs = makePort();
    theirs->MutableSettings().comPort = 1;
    ASSERT_TRUE(ours->Open(kQueue, kQueue)) << ours->ErrorText();
    ASSERT_TRUE(theirs->Open(kQueue, kQueue)) << theirs->ErrorText();

    const uint8_t command = 0x13; // describe test 19: XOFF on a terminal
    ASSERT_TRUE(theirs->Send(&command, 1));
    uint8_t got = 0;
    ASSERT_TRUE(ours->Read(&got, 1)) << ours->ErrorText();
    EXPECT_EQ(got, command);

    const uint8_t reply[] = {0x84, 0x0D, 0x0A, 0x11};
    ASSERT_TRUE(ours->Send(reply, sizeof(reply)));
    uint8_t back[sizeof(reply)] = {};
    // One Read must fill the whole buffer, even if the four bytes cross the cable in pieces.
    ASSERT_TRUE(theirs->Read(back, sizeof(back))) << theirs->ErrorText();
    EXPECT_EQ(std::vector<uint8_t>(back, back + sizeof(back)),
              std::vector<uint8_t>(reply, reply + sizeof(reply)));
}

// Pseudo terminals keep no line-error counters; these are answered here.
class LineCounterScript {
  public:
    LineCounterScript() {
        // The table of device calls is shared by the process, so the destructor has to put the old
        // one back for later tests.
        saved_ = serialDeviceCalls();
        serialDeviceCalls().lineCounters = [](int, serial_icounter_struct* counters) {
            *counters = current();
            return 0;
        };
        // The counters are static and would otherwise carry one test's errors into the next.
        current() = {};
    }
    ~LineCounterScript() { serialDeviceCalls() = saved_; }
    static serial_icounter_struct& current() {
        // Static because the replacement call captures nothing and must still reach the numbers a
        // test sets.
        static serial_icounter_struct counters{};
        return counters;
    }

  private:
    SerialDeviceCalls saved_{};
};

TEST_F(SyncComTest, LineErrorsFailPollAndReadWithTheirFlags) {
    // Declared before the port, so the script is in place when the port opens and outlives it.
    LineCounterScript counters;
    auto port = openPort();
    EXPECT_TRUE(port->Poll().ok());
    LineCounterScript::current().frame = 1;
    LineCounterScript::current().brk = 2;
    SyncPollResult result = port->Poll();
    // Framing (0x08) and break (0x10) together give 0x18. Two breaks still set a single flag.
    EXPECT_EQ(result.status, 0x18u);
    EXPECT_EQ(port->ErrorText(), "COM Port Error 18, GetLastError() 0");
    // The flags are taken with the check; a clean line polls fine again.
    EXPECT_TRUE(port->Poll().ok());
    // frame and brk keep their values 1 and 2, so what counts is the rise since the last check.
    // Only the overrun is new here, hence 0x2 alone below.
    LineCounterScript::current().overrun = 1;
    uint8_t byte = 0;
    EXPECT_FALSE(port->Read(&byte, 1));
    EXPECT_EQ(port->Errors().lineErrors, 0x2u);
}

} // namespace
} // namespace vokarin
