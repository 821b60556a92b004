// Where the runner gets its devices. CTaskRunner::Init asks the factory for
// each device in turn and owns what it gets until Release. The product's
// factory makes the real screen, sound output, keyboard and mouse, test-signal
// port and synchronisation port; the runner's tests make scripted ones.
#pragma once

#include "devices/display.h"
#include "devices/impulse_lines.h"
#include "devices/response_input.h"
#include "devices/sound_device.h"
#include "sync/sync_link.h"

#include <memory>
#include <string>

namespace vokarin {

class Clock;
class SettingsStore;

class RunnerDeviceFactory {
  public:
    virtual ~RunnerDeviceFactory() = default;
    // The clock every run-clock time comes from (outlives the runner).
    virtual Clock& clock() = 0;
    // Where the marker, link and test-signal settings are read.
    virtual const SettingsStore& settings() = 0;
    // Each is made once per runner, for the owner name "Vokarin"; nothing is
    // opened yet.
    virtual std::unique_ptr<TestSignalLines> makeTestSignalLines(const std::string& owner) = 0;
    virtual std::unique_ptr<SyncLink> makeSyncLink(const std::string& owner) = 0;
    virtual std::unique_ptr<SoundDevice> makeSoundDevice() = 0;
    virtual std::unique_ptr<Display> makeDisplay() = 0;
    virtual std::unique_ptr<ResponseInput> makeInput() = 0;
};

// Takes every device from another factory; a subclass replaces what differs
// (the timing self-test its link, tests their input).
class ForwardingDeviceFactory : public RunnerDeviceFactory {
  public:
    explicit ForwardingDeviceFactory(RunnerDeviceFactory& base) : base_(base) {}
    Clock& clock() override { return base_.clock(); }
    const SettingsStore& settings() override { return base_.settings(); }
    std::unique_ptr<TestSignalLines> makeTestSignalLines(const std::string& owner) override {
        return base_.makeTestSignalLines(owner);
    }
    std::unique_ptr<SyncLink> makeSyncLink(const std::string& owner) override {
        return base_.makeSyncLink(owner);
    }
    std::unique_ptr<SoundDevice> makeSoundDevice() override { return base_.makeSoundDevice(); }
    std::unique_ptr<Display> makeDisplay() override { return base_.makeDisplay(); }
    std::unique_ptr<ResponseInput> makeInput() override { return base_.makeInput(); }

  private:
    RunnerDeviceFactory& base_;
};

} // namespace vokarin
