// The stored 64-byte link settings.
#include "support/temp_dir.h"
#include "sync/golden_bytes.h"
#include "sync/sync_port.h"

#include <gtest/gtest.h>

namespace vokarin {
namespace {

// Checks how SyncPort loads, repairs and saves its 64-byte settings record. The tests put a value
// into the store or leave it missing, construct a port, which loads the record and writes it back,
// and compare the port's fields with the stored bytes. The stores and ports of a test share dir_,
// so one port sees what another wrote. A missing value looks like an empty one through stored().
class SyncPortSettingsTest : public ::testing::Test {
  protected:
    SettingsStore store() const { return SettingsStore(dir_.path()); }
    SyncPort make() const { return SyncPort("Vokarin", dir_.path() + "/", store()); }
    std::vector<uint8_t> stored() const {
        return store().read("SynchroPorts", "Vokarin").value_or(std::vector<uint8_t>{});
    }

    test::TempDir dir_;
};

// Numbers are little-endian: 08000000 is the baudRate 8, and 6BED at bytes 42 and 43 is 0xED6B,
// the TCP port 60779.
const char* const kDefaults = "00000000 08000000 04000000 00000000 02000000 00000000"
                              "00000000 00000000 00000000 0000 00000000 6BED 0000"
                              "000000000000000000000000000000000000";

TEST_F(SyncPortSettingsTest, MissingSettingsAreTheDefaultsAndAreWritten) {
    SyncPort port = make();
    EXPECT_EQ(port.Settings().baudRate, 8);
    EXPECT_EQ(port.Settings().tcpPort, kSyncTcpPort);
    EXPECT_TRUE(test::sameBytes(stored(), test::fromHex(kDefaults)));
}

TEST_F(SyncPortSettingsTest, EveryFieldSitsAtItsOffset) {
    SyncPort port = make();
    SyncPortSettings& s = port.MutableSettings();
    s.comPort = 11;
    s.baudRate = 9;
    s.dataBits = 3;
    s.stopBits = 2;
    s.parity = 1;
    s.codeMode = 3;
    s.visualCorrection = -5;
    s.auditoryCorrection = 300;
    s.signalCorrection = 2;
    s.transport = 1;
    s.ipAddress = 0xC0A80105; // 192.168.1.5
    s.slaveVideoMode = 9;
    ASSERT_TRUE(port.WriteSettings());
    // -5 is stored as FBFFFFFF and 300, 0x12C, as 2C010000. The transport takes only two bytes, so
    // ipAddress starts at the unaligned offset 38 with no padding before it.
    EXPECT_TRUE(test::sameBytes(
        stored(), test::fromHex("0B000000 09000000 03000000 02000000 01000000 03000000"
                                "FBFFFFFF 2C010000 02000000 0100 0501A8C0 6BED 0900"
                                "000000000000000000000000000000000000")));
    SyncPort again = make();
    EXPECT_TRUE(test::sameBytes(again.Settings().toBytes(), stored()));
}

TEST_F(SyncPortSettingsTest, AStoredTcpPortIsForcedTo60779AndWrittenBack) {
    SyncPortSettings settings;
    settings.transport = 1;
    settings.tcpPort = 12345;
    ASSERT_TRUE(store().write("SynchroPorts", "Vokarin", settings.toBytes()));
    SyncPort port = make();
    EXPECT_EQ(port.Settings().tcpPort, 60779);
    EXPECT_EQ(port.Settings().transport, 1);
    EXPECT_EQ(stored()[42], 0x6B);
    EXPECT_EQ(stored()[43], 0xED);
}

TEST_F(SyncPortSettingsTest, StoredValuesOfOtherLengths) {
    struct Case {
        const char* what;
        std::vector<uint8_t> value;
        int32_t comPort, baudRate;
    };
    // 65 bytes are rejected whole, so baudRate gets its default 8. Five bytes fill comPort with 5
    // and the low byte of baudRate with 2, the rest being zero rather than default. An empty value
    // also gives zeros, unlike a missing one, which gives the defaults.
    const Case cases[] = {
        {"longer than the record: defaults", std::vector<uint8_t>(65, 0x01), 0, 8},
        {"shorter: laid over zeros", {0x05, 0, 0, 0, 0x02}, 5, 2},
        {"empty: all zero", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(store().write("SynchroPorts", "Vokarin", c.value));
        SyncPort port = make();
        EXPECT_EQ(port.Settings().comPort, c.comPort);
        EXPECT_EQ(port.Settings().baudRate, c.baudRate);
        EXPECT_EQ(port.Settings().tcpPort, kSyncTcpPort);
        EXPECT_EQ(stored().size(), 64u);
    }
}

TEST_F(SyncPortSettingsTest, TheTransportDecidesTheErrorTextForm) {
    SyncPort port = make();
    EXPECT_EQ(port.ErrorText(), "COM Port Error 0, GetLastError() 0");
    // The text form follows the current transport, with no need to open the port.
    port.MutableSettings().transport = 1;
    EXPECT_EQ(port.ErrorText(), "SOCKET Error (LAN error), WSAGetLastError() 0");
}

} // namespace
} // namespace vokarin
