// The synchronisation link over TCP: this system listens, the recording
// program connects. One client at a time; a client is taken on only by poll,
// never by open. Received bytes wait in a 1024-byte buffer until read.
//
//   closed --open--> listening --poll sees a connection--> connected
//   connected --poll sees the client close--> listening
//   connected --poll sees a second connection--> connected (the newcomer is
//                                                 accepted and closed at once)
//   connected --poll sees the client reset the connection--> listening
//   connected --poll sees a newcomer while the client has hung up--> the
//                 client's last bytes are read, then it is dropped and the
//                 newcomer accepted
//   connected --the wait check gives a blocked send up--> closed
//   listening / connected --close--> closed
#pragma once

#include "sync/sync_errors.h"
#include "sync/sync_link.h"

#include <array>
#include <cstdint>
#include <utility>

namespace vokarin {

class SyncLanTransport {
  public:
    static constexpr uint32_t kBufferSize = 1024;
    static constexpr int kSendWaitSliceMs = 1;

    explicit SyncLanTransport(SyncErrors& errors) : errors_(errors) {}
    ~SyncLanTransport() { close(); }
    SyncLanTransport(const SyncLanTransport&) = delete;
    SyncLanTransport& operator=(const SyncLanTransport&) = delete;

    // Listens on the IPv4 address and port (host byte order; port 0 takes
    // any free port, see listeningPort).
    bool open(uint32_t address, uint16_t port);
    void close();
    bool isListening() const { return listener_ >= 0; }
    bool hasClient() const { return client_ >= 0; }
    // The port actually listened on; 0 when closed.
    uint16_t listeningPort() const;

    // Never blocks (every wait has a zero timeout).
    SyncPollResult poll();
    // Exactly n buffered bytes, else fails at once.
    bool read(uint8_t* buffer, uint32_t n);
    // Returns when the bytes are written to the connection. While the
    // connection takes no more, the wait check is asked every
    // kSendWaitSliceMs; when it says to give up, the link is closed and the
    // send fails with kSocketErrorInterrupted.
    bool send(const uint8_t* bytes, uint32_t n);
    void setSendWaitCheck(SendWaitCheck check) { sendWaitCheck_ = std::move(check); }
    void discardInput() { fill_ = 0; }

  private:
    SyncPollResult fail(int32_t error);
    void dropClient();
    SyncPollResult acceptClient();
    void refuseNewcomer();
    SyncPollResult receive();
    bool waitUntilWritable();

    SyncErrors& errors_;
    int listener_ = -1;
    int client_ = -1;
    std::array<uint8_t, kBufferSize> buffer_{};
    uint32_t fill_ = 0;
    SendWaitCheck sendWaitCheck_;
};

} // namespace vokarin
