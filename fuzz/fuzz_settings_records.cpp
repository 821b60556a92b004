// The 64-byte settings records on arbitrary stored values: the link
// settings, the sync marker settings and the test-signal port, each read
// from the settings store as the product reads it, then put to use as far as
// can be done without a device. The marker must lie on the screen of every
// video mode, and a link value of at most 64 bytes is what is read back.
#include "devices/com_port_names.h"
#include "devices/impulse_port.h"
#include "devices/sync_marker.h"
#include "fuzz_support.h"
#include "protocol/vocabulary.h"
#include "sync/sync_com_transport.h"
#include "sync/sync_port.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace vokarin;

namespace {

constexpr const char* kOwner = "Vokarin";
constexpr int kVideoModes = 31;

void useLink(const SettingsStore& store, const std::vector<uint8_t>& value) {
    SyncPort port(kOwner, fuzz::scratch().path(), store);
    const SyncPortSettings& s = port.Settings();
    if (s.tcpPort != kSyncTcpPort)
        std::abort();
    if (value.size() <= sizeof(SyncPortSettings)) {
        SyncPortSettings expected{};
        std::memset(static_cast<void*>(&expected), 0, sizeof expected);
        if (!value.empty())
            std::memcpy(static_cast<void*>(&expected), value.data(), value.size());
        expected.tcpPort = kSyncTcpPort;
        if (std::memcmp(&expected, &s, sizeof s) != 0)
            std::abort();
    }
    termios attributes{};
    (void)syncLineAttributes(s, termios{}, attributes);
    if (s.comPort >= 0 && s.comPort < kSyncComPortCount)
        (void)comPortDevicePath(fuzz::scratch().path(), s.comPort + 1);
    (void)videoModeGeometry(s.slaveVideoMode);
}

void useMarker(const SettingsStore& store) {
    const SyncMarkerSettings settings = readSyncMarkerSettings(store, kOwner);
    for (int mode = 0; mode < kVideoModes; ++mode) {
        const VideoModeGeometry screen = videoModeGeometry(mode);
        const SyncMarker marker(settings, screen.width, screen.height);
        const Rect r = marker.rect();
        if (r.x < 0 || r.y < 0 || r.width < 1 || r.width != r.height ||
            r.x + r.width > screen.width || r.y + r.height > screen.height)
            std::abort();
        if (mode % 10 != 0)
            continue; // drawing is the same at every size
        auto square = Bitmap::make(r.width, r.height, Colour{1, 2, 3});
        if (!square)
            std::abort();
        for (int phase : {0, 1})
            if (marker.draw(*square, phase) !=
                (settings.signalType >= 0 && settings.signalType <= 5))
                std::abort();
    }
}

void useTestSignal(const SettingsStore& store) {
    CTestSignalPort port(kOwner, fuzz::scratch().path(), store);
    const int32_t n = port.PortNumber();
    if (n >= 1 && n <= kSyncComPortCount)
        (void)comPortDevicePath(fuzz::scratch().path(), n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const SettingsStore store(fuzz::scratch().file("config"));
    const std::vector<uint8_t> value(data, data + size);
    for (const char* key : {kSyncSettingsKey, kSyncMarkerKey, kTestSignalSettingsKey})
        if (!store.write(key, kOwner, value))
            std::abort();
    useLink(store, value);
    useMarker(store);
    useTestSignal(store);
    return 0;
}
