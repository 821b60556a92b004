// The test-signal lines: DTR and RTS of a serial port, raised at an impulse's
// onset and lowered at its offset.
#pragma once

namespace vokarin {

class TestSignalLines {
  public:
    virtual ~TestSignalLines() = default;
    // Opens the chosen port for this process alone, with handshaking off and
    // the settings found kept for Close. False when no port is chosen, the
    // port is missing or busy, or its settings are refused.
    virtual bool Open() = 0;
    // true: DTR and RTS high; false: both low. False when they cannot be set.
    virtual bool SetLines(bool on) = 0;
    // Puts back the settings found at Open and closes; harmless when closed.
    virtual void Close() = 0;
};

} // namespace vokarin
