// The product's devices for a run: the SDL stimulus screen, SDL sound output,
// keyboard and mouse, the test-signal serial port and the synchronisation
// port, all read from the settings store, on the monotonic clock.
#pragma once

#include "devices/full_screen_display.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "protocol/protocol.h"
#include "protocol/protocol_reader.h"
#include "protocol/task_list.h"
#include "runner/runner_devices.h"

#include <string>

namespace vokarin {

class ProductDeviceFactory final : public RunnerDeviceFactory {
  public:
    // `programFolder` ends in "/" (where COMPORTS.CFG is looked for).
    ProductDeviceFactory(std::string programFolder, SettingsStore store);

    Clock& clock() override { return clock_; }
    const SettingsStore& settings() override { return store_; }
    std::unique_ptr<TestSignalLines> makeTestSignalLines(const std::string& owner) override;
    std::unique_ptr<SyncLink> makeSyncLink(const std::string& owner) override;
    std::unique_ptr<SoundDevice> makeSoundDevice() override;
    std::unique_ptr<Display> makeDisplay() override;
    // The keyboard and mouse of the stimulus window of the display made last
    // (the runner opens the display before it makes the input).
    std::unique_ptr<ResponseInput> makeInput() override;

  private:
    std::string programFolder_;
    CFullScreenDisplay* display_ = nullptr; // owned by the runner
    SettingsStore store_;
    MonotonicClock clock_;
};

// Reads a test's protocol file with the protocol reader (the test list's name
// and folder as the protocol's). Inline, so that a program reading tests
// without running them does not link the devices above.
inline bool readTestProtocolFile(const std::string& path, const TestEntry& entry, Protocol& out) {
    return readProtocol(out, entry.name, path, entry.folder);
}

} // namespace vokarin
