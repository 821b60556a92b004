// The link to the EEG recording program: an unframed byte stream over a
// serial port or a TCP connection (this system is the server). The runner
// sends one-byte codes and, in slave mode, reads one-byte commands and sends
// the binary replies. SyncPort is the product's implementation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sync/sync_port_settings.h"

namespace vokarin {

// The status of a failed poll that has no line-error flags to report.
inline constexpr uint32_t kSyncPollFailed = 0xFFFFFFFF;

struct SyncPollResult {
    // 0 = fine; anything else is a failure (over COM: the line-error flags,
    // when the line reported errors).
    uint32_t status = 0;
    // Bytes waiting to be read.
    uint32_t count = 0;
    bool ok() const { return status == 0; }
};

// Asked while a Send waits for the link to take more bytes; true gives the
// send up.
using SendWaitCheck = std::function<bool()>;

class SyncLink {
  public:
    virtual ~SyncLink() = default;

    virtual const SyncPortSettings& Settings() const = 0;

    // Opens the transport of the settings (the runner passes 1048576 for both
    // queue sizes). Over LAN it only listens: a client is accepted by Poll.
    virtual bool Open(uint32_t inputQueueSize, uint32_t outputQueueSize) = 0;
    // Always succeeds; harmless on a closed link.
    virtual void Close() = 0;
    // COM: the port is open; LAN: a client is connected.
    virtual bool IsUsable() const = 0;
    // LAN: takes on a recording program whose connection waits to be
    // accepted, as Poll does (a second one is refused), so a run that polls
    // no link still finds its client; COM, or nothing waiting: no change.
    virtual void TakeWaitingClient() {}

    // Never blocks. Over LAN also accepts a waiting client and notices one
    // that went away (both give count 0).
    virtual SyncPollResult Poll() = 0;
    // Exactly n bytes. LAN: fails at once when fewer are buffered; COM: waits
    // up to 1000 ms for them.
    virtual bool Read(uint8_t* buffer, uint32_t n) = 0;
    // Returns when the bytes are written, or fails when the wait check gives
    // a waiting send up (LAN: the link is then closed).
    virtual bool Send(const uint8_t* bytes, uint32_t n) = 0;
    // The check asked while a Send waits; none until set. Links whose Send
    // never waits ignore it.
    virtual void SetSendWaitCheck(SendWaitCheck) {}
    // Drops whatever waits to be read (COM: both directions are purged).
    virtual bool DiscardInput() = 0;

    // The last failure, at most 255 characters, in the transport's form.
    virtual std::string ErrorText() const = 0;
    // The port for the operator: "COM1 (/dev/ttyS0)" or "127.0.0.1:60779".
    virtual std::string PortName() const { return {}; }
    // The system's words for the last failure recorded; empty when none was.
    virtual std::string FailureCause() const { return {}; }
};

} // namespace vokarin
