// The test-signal port: its stored setting, the COM port names and the
// DTR/RTS lines on pseudo-terminal pairs.
#include "devices/com_port_names.h"
#include "devices/impulse_port.h"
#include "devices/serial_device_calls.h"
#include "support/temp_dir.h"
#include "sync/pty_pair.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

namespace vokarin {
namespace {

// One temporary folder serves both as the settings store and as the program folder that holds the
// port list, so a test can set the port number and the device behind it independently. gtest
// builds a new fixture for each test, so no setting carries over.
class TestSignalPortTest : public ::testing::Test {
  protected:
    // Each call returns a new store over the same folder, so what one store wrote is read back
    // through another.
    SettingsStore store() const { return SettingsStore(dir_.path()); }
    CTestSignalPort make() const { return CTestSignalPort("Vokarin", dir_.path() + "/", store()); }
    std::optional<std::vector<uint8_t>> stored() const {
        return store().read("LPTPorts", "Vokarin");
    }
    // The record is 64 bytes with the number in byte 0, so this helper can only store 0 to 255:
    // port 12 becomes 0x0C and 63 zeros. A failed assertion here ends the helper, not the test
    // that called it.
    void storePort(int32_t number) const {
        std::vector<uint8_t> bytes(64, 0);
        bytes[0] = static_cast<uint8_t>(number);
        ASSERT_TRUE(store().write("LPTPorts", "Vokarin", bytes));
    }

    test::TempDir dir_;
    test::PtyPair pty_;
};

// The port object has to be made before the store is read, because using it is what writes the
// zero record. Close on a port that never opened must do nothing harmful.
TEST_F(TestSignalPortTest, AMissingSettingIsWrittenAsNoPortAndOpenFails) {
    CTestSignalPort port = make();
    EXPECT_EQ(port.PortNumber(), 0);
    EXPECT_EQ(stored(), std::vector<uint8_t>(64, 0));
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(port.SetLines(true));
    port.Close();
}

TEST_F(TestSignalPortTest, TheChosenPortIsReadAndWritten) {
    storePort(12);
    CTestSignalPort port = make();
    EXPECT_EQ(port.PortNumber(), 12);
    port.SetPortNumber(3);
    ASSERT_TRUE(port.WriteSetting());
    std::vector<uint8_t> expected(64, 0);
    expected[0] = 3;
    EXPECT_EQ(stored(), expected);
    // A new object has only the stored record to go by, so the 3 shows that WriteSetting reached
    // the store.
    EXPECT_EQ(make().PortNumber(), 3);
}

TEST(ComPortNames, TheProgramFolderListNamesTheDevices) {
    struct Case {
        const char* what;
        const char* fileName; // "" for no list
        const char* list;
        int number;
        const char* path;
    };
    // Without a usable entry the path falls back to the serial device numbered one lower, so COM12
    // gives /dev/ttyS11. A line with a name but no path is skipped, and a later line for the same
    // port still counts.
    const Case cases[] = {
        {"no list: COM12", "", "", 12, "/dev/ttyS11"},
        {"no list: COM1", "", "", 1, "/dev/ttyS0"},
        {"named", "COMPORTS.CFG", "COM1 /dev/a\r\nCOM12 /dev/b\r\n", 12, "/dev/b"},
        {"COM1 is not COM12", "COMPORTS.CFG", "COM12 /dev/b\n", 1, "/dev/ttyS0"},
        {"keyword in any case, blanks around", "COMPORTS.CFG", "  com2 \t /dev/c d  \n", 2,
         "/dev/c d"},
        {"comment", "COMPORTS.CFG", "; COM2 /dev/c\n", 2, "/dev/ttyS1"},
        {"no path", "COMPORTS.CFG", "COM2\nCOM2 /dev/e\n", 2, "/dev/e"},
        {"list name in another case", "comports.cfg", "COM4 /dev/f\n", 4, "/dev/f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so a list from an earlier case cannot answer for a later one.
        test::TempDir folder;
        if (*c.fileName != '\0')
            folder.write(c.fileName, c.list);
        EXPECT_EQ(comPortDevicePath(folder.path() + "/", c.number), c.path);
    }
}

TEST_F(TestSignalPortTest, OpenTurnsHandshakingOffAndCloseRestoresWhatItFound) {
    ASSERT_TRUE(pty_.ok());
    pty_.nameAsComPort(dir_, 12);
    storePort(12);
    termios before = pty_.terminalSettings();
    // Handshaking is switched on first, otherwise a port that never cleared these flags would pass
    // too.
    before.c_cflag |= CRTSCTS;
    before.c_iflag |= IXON | IXOFF;
    cfsetospeed(&before, B4800);
    pty_.setTerminalSettings(before);
    // Read back, since a terminal may accept only part of the requested settings; the comparison
    // after Close needs what really took effect.
    before = pty_.terminalSettings();

    CTestSignalPort port = make();
    ASSERT_TRUE(port.Open()) << port.LastError();
    termios open = pty_.terminalSettings();
    EXPECT_EQ(open.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(open.c_iflag & (IXON | IXOFF), 0u);
    // The speed is not part of what Open changes.
    EXPECT_EQ(cfgetospeed(&open), B4800);

    port.Close();
    termios after = pty_.terminalSettings();
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_FALSE(port.IsOpen());
}

// Open tolerates a device that has no modem lines; the error only shows when the lines are to be
// set, as ENOTTY from the control call.
TEST_F(TestSignalPortTest, ADeviceWithoutModemLinesCannotGiveImpulses) {
    ASSERT_TRUE(pty_.ok());
    pty_.nameAsComPort(dir_, 1);
    storePort(1);
    CTestSignalPort port = make();
    ASSERT_TRUE(port.Open());
    EXPECT_FALSE(port.SetLines(true));
    EXPECT_EQ(port.LastError(), ENOTTY);
}

// Modem lines answered for a pty, which has none of its own.
class ScriptedModemLines {
  public:
    explicit ScriptedModemLines(int found) {
        // The table must be copied before its entry is replaced, or the destructor would put the
        // scripted call back.
        saved_ = serialDeviceCalls();
        lines() = found;
        serialDeviceCalls().modemControl = [](int, unsigned long request, int* bits) {
            // TIOCMBIS only adds bits and TIOCMBIC only removes them, so CTS survives changes to
            // DTR and RTS. Other requests succeed without effect.
            if (request == TIOCMGET)
                *bits = lines();
            else if (request == TIOCMBIS)
                lines() |= *bits;
            else if (request == TIOCMBIC)
                lines() &= ~*bits;
            return 0;
        };
    }
    ~ScriptedModemLines() { serialDeviceCalls() = saved_; }
    static int& lines() {
        static int value = 0;
        return value;
    }

  private:
    SerialDeviceCalls saved_{};
};

TEST_F(TestSignalPortTest, ImpulsesRaiseAndLowerBothLinesAndCloseRestoresThem) {
    ASSERT_TRUE(pty_.ok());
    pty_.nameAsComPort(dir_, 1);
    storePort(1);
    // DTR starts high and RTS low, so restoring cannot be mistaken for setting both lines alike.
    // Declared before the port, the script is also destroyed after it and still answers if the
    // port's destructor touches the lines.
    ScriptedModemLines modem(TIOCM_DTR | TIOCM_CTS);
    CTestSignalPort port = make();
    ASSERT_TRUE(port.Open());
    EXPECT_EQ(ScriptedModemLines::lines(), TIOCM_CTS); // both low after opening
    ASSERT_TRUE(port.SetLines(true));
    EXPECT_EQ(ScriptedModemLines::lines(), TIOCM_DTR | TIOCM_RTS | TIOCM_CTS);
    ASSERT_TRUE(port.SetLines(false));
    EXPECT_EQ(ScriptedModemLines::lines(), TIOCM_CTS);
    ASSERT_TRUE(port.SetLines(true)); // left high, as an impulse of duration 0
    port.Close();
    EXPECT_EQ(ScriptedModemLines::lines(), TIOCM_DTR | TIOCM_CTS);
}

TEST_F(TestSignalPortTest, AMissingOrBusyDeviceDoesNotOpen) {
    ASSERT_TRUE(pty_.ok());
    storePort(2);
    dir_.write("COMPORTS.CFG", "COM2 /dev/vokarin-no-such-tty\n");
    CTestSignalPort missing = make();
    EXPECT_FALSE(missing.Open());
    EXPECT_EQ(missing.LastError(), ENOENT);

    pty_.nameAsComPort(dir_, 2);
    // Keeps the pty held until the test ends, so the failure is EBUSY and not a missing device.
    test::DeviceHolder holder(pty_.path());
    ASSERT_TRUE(holder.held());
    CTestSignalPort busy = make();
    EXPECT_FALSE(busy.Open());
    EXPECT_EQ(busy.LastError(), EBUSY);
    EXPECT_FALSE(busy.IsOpen());
}

} // namespace
} // namespace vokarin
