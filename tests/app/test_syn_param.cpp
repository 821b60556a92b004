/*
 * Tests both ends of editing the synchronisation settings, on a store in a temporary folder.
 * openSynParam gathers the link, the marker and the host name into one record to edit, and
 * acceptSynParam hands the link back to the caller and stores the marker. The caller's link can
 * change on opening too, when it has no address yet.
 */
#include "session/host_address.h"
#include "session/syn_param.h"
#include "support/temp_dir.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace vokarin;
using vokarin::test::TempDir;

TEST(SynParam, OpeningFillsAMissingAddressAndStoresMissingMarkerSettings) {
    TempDir root;
    SettingsStore store(root.path());
    SyncPortSettings link;
    link.comPort = 4;
    SynParamSettings settings = openSynParam(link, store, "Vokarin");
    const std::vector<uint32_t> local = localIpv4Addresses();
    // The first local address, or 0 on a machine that has none, so the test holds there as well.
    const uint32_t expected = local.empty() ? 0 : local.front();
    // The link record is packed: its fields are compared as copies.
    EXPECT_EQ(uint32_t{link.ipAddress}, expected); // kept by the application even on Cancel
    EXPECT_EQ(uint32_t{settings.port.ipAddress}, expected);
    EXPECT_EQ(int32_t{settings.port.comPort}, 4);
    EXPECT_EQ(settings.marker.position, 0);
    EXPECT_EQ(store.read(kSyncMarkerKey, "Vokarin"), std::vector<uint8_t>(64, 0));
    EXPECT_EQ(settings.hostName, localHostName());
    // Nothing of the link is stored by opening.
    EXPECT_FALSE(store.read("SynchroPorts", "Vokarin"));
}

TEST(SynParam, AStoredAddressIsShownAsItIs) {
    TempDir root;
    SettingsStore store(root.path());
    SyncPortSettings link;
    // A non-zero address counts as set, so no local one replaces it.
    link.ipAddress = 0x08080808;
    EXPECT_EQ(uint32_t{openSynParam(link, store, "Vokarin").port.ipAddress}, 0x08080808u);
    EXPECT_EQ(uint32_t{link.ipAddress}, 0x08080808u);
}

TEST(SynParam, AcceptHandsBackTheLinkAndStoresTheMarker) {
    TempDir root;
    SettingsStore store(root.path());
    SyncPortSettings link;
    SynParamSettings edited;
    edited.port.baudRate = 9;
    edited.port.transport = 1;
    edited.marker.position = 6;
    edited.marker.size = 4;
    edited.marker.signalType = 3;
    edited.marker.firstVisualOnly = 1;
    acceptSynParam(edited, link, store, "Vokarin");
    EXPECT_EQ(link.toBytes(), edited.port.toBytes());
    // The stored record has 64 bytes: the four fields as 32-bit integers in the first 16, zeros
    // after them.
    std::vector<uint8_t> marker(64, 0);
    const int32_t fields[] = {6, 4, 3, 1};
    std::memcpy(marker.data(), fields, sizeof fields);
    EXPECT_EQ(store.read(kSyncMarkerKey, "Vokarin"), marker);
}
