// A serial device opened for this process alone, over termios and ioctl.
// Every operation returns 0 or the system error number (errno) and never
// shows anything; the port objects above keep the number for their texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <linux/serial.h>
#include <string>
#include <termios.h>

namespace vokarin {

// Line-error flags, as the link reports them in its status and error text
// (the numbers of the serial line errors of the original system).
enum class SerialLineError : uint32_t {
    ReceiveQueueOverflow = 0x0001,
    Overrun = 0x0002,
    Parity = 0x0004,
    Frame = 0x0008,
    Break = 0x0010,
};

class SerialPort {
  public:
    SerialPort() = default;
    ~SerialPort() { close(); }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens an existing terminal device for reading and writing with blocking
    // writes. "No sharing": TIOCEXCL and an exclusive lock on the device;
    // another holder gives EBUSY, a path that is no terminal ENOTTY.
    int open(const std::string& path);
    // Releases the lock and closes; harmless when closed.
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    int getAttributes(termios& attributes) const;
    int setAttributes(const termios& attributes) const;

    // TIOCM_* bits of the modem lines.
    int getModemLines(int& bits) const;
    // Raises (on) or lowers the lines in `bits`, leaving the others.
    int setModemLines(int bits, bool on) const;

    // The line-error flags (SerialLineError) raised since the last call or
    // since open; a device without error counters (a pty) is always clean.
    int takeLineErrors(uint32_t& flags);
    // Bytes waiting in the input queue.
    int inputQueue(uint32_t& count) const;
    // Drops both queues.
    int purge() const;
    // Waits up to `timeoutMs` for input (0 when it came or the time passed).
    int waitReadable(int timeoutMs) const;
    // Exactly n bytes that are already queued.
    int readQueued(uint8_t* buffer, size_t n) const;
    // All n bytes, waiting as long as writing takes.
    int writeAll(const uint8_t* bytes, size_t n) const;

  private:
    int fd_ = -1;
    bool countersKnown_ = false;
    serial_icounter_struct counters_{};
};

} // namespace vokarin
