// The synchronisation link over a serial port: raw 8-bit transfer at the
// stored speed and framing, reads that return at once, blocking writes.
#pragma once

#include "devices/serial_port.h"
#include "sync/sync_errors.h"
#include "sync/sync_link.h"

#include <string>
#include <termios.h>

namespace vokarin {

class SyncComTransport {
  public:
    explicit SyncComTransport(SyncErrors& errors) : errors_(errors) {}
    ~SyncComTransport() { close(); }
    SyncComTransport(const SyncComTransport&) = delete;
    SyncComTransport& operator=(const SyncComTransport&) = delete;

    // Opens `path` with the speed, data bits, parity and stop bits of
    // `settings` for raw transfer; hardware flow control stays as found.
    // Both queues are purged.
    bool open(const std::string& path, const SyncPortSettings& settings);
    // Restores what was found and closes; harmless when closed.
    void close();
    bool isOpen() const { return port_.isOpen(); }

    SyncPollResult poll();
    // Waits up to 1000 ms for n bytes.
    bool read(uint8_t* buffer, uint32_t n);
    bool send(const uint8_t* bytes, uint32_t n);
    // Purges both directions; a failure closes the port.
    bool discardInput();

  private:
    // Keeps a failing call's error; true when the call succeeded.
    bool succeeded(int error);
    // Line errors and the input queue; false (recorded) when the query
    // fails or the line reported errors.
    bool query(uint32_t& count);

    SyncErrors& errors_;
    SerialPort port_;
    termios found_{};
};

// The termios of `found` with the framing of `settings` for raw transfer
// (speed, data bits, parity, stop bits; reads returning at once). False when
// the settings hold a value the line cannot take.
bool syncLineAttributes(const SyncPortSettings& settings, const termios& found, termios& out);

} // namespace vokarin
