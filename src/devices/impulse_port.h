// The test-signal port: a serial port whose DTR and RTS lines carry the
// impulse stimuli. The chosen port is one 64-byte value in the settings
// store (key "LPTPorts", value named after the application):
//   offset 0  int32     port number: 0 none, 1..32 COM1..COM32
//   offset 4  60 bytes  0
#pragma once

#include "devices/impulse_lines.h"
#include "devices/serial_port.h"
#include "platform/settings_store.h"

#include <cstdint>
#include <string>
#include <termios.h>

namespace vokarin {

#pragma pack(push, 1)
struct TestSignalPortSetting {
    int32_t portNumber = 0;
    uint8_t reserved[60] = {};
};
#pragma pack(pop)
static_assert(sizeof(TestSignalPortSetting) == 64, "the test-signal setting is 64 bytes");

inline constexpr const char* kTestSignalSettingsKey = "LPTPorts";

class CTestSignalPort final : public TestSignalLines {
  public:
    // Reads the setting; when it cannot be read, port 0 is written.
    // `programFolder` ends in "/" (where COMPORTS.CFG is looked for).
    CTestSignalPort(std::string applicationName, std::string programFolder,
                    SettingsStore store = SettingsStore::fromEnvironment());
    ~CTestSignalPort() override { Close(); }
    CTestSignalPort(const CTestSignalPort&) = delete;
    CTestSignalPort& operator=(const CTestSignalPort&) = delete;

    bool Open() override;
    bool SetLines(bool on) override;
    void Close() override;

    int32_t PortNumber() const { return setting_.portNumber; }
    // The choice of the port dialog, kept in the object until written.
    void SetPortNumber(int32_t number) { setting_.portNumber = number; }
    bool WriteSetting() const;

    bool IsOpen() const { return port_.isOpen(); }
    // errno of the last failing operation.
    int LastError() const { return lastError_; }

  private:
    std::string name_;
    std::string programFolder_;
    SettingsStore store_;
    TestSignalPortSetting setting_;
    SerialPort port_;
    termios found_{};
    bool linesFound_ = false;
    int foundLines_ = 0;
    int lastError_ = 0;
};

} // namespace vokarin
