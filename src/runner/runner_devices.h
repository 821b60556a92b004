// Where the runner gets its devices. CTaskRunner::Init asks the factory for
// each device in turn and owns what it gets until Release. The product's
// factory makes the real screen, sound output, keyboard and mouse, test-signal
// port and synchronisation port; the runner's tests make scripted ones.
#pragma once

#include <memory>
#include <string>

namespace vokarin {

class Clock;
class Display;
class ResponseInput;
class SettingsStore;
class SoundDevice;
class SyncLink;
class TestSignalLines;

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

} // namespace vokarin
