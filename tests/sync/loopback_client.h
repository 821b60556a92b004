// The recording program's side of a LAN link in tests: a TCP client on
// 127.0.0.1.
#pragma once

#include "support/wait.h"

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace vokarin::test {

// Connects in the constructor and holds one socket until close, reset or destruction. fd_ is the
// only state: -1 means no connection, so a test checks connected() before it exchanges bytes.
// Receiving is bounded by poll, so a silent server gives a short result instead of a hang.
class LoopbackClient {
  public:
    explicit LoopbackClient(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        server.sin_port = htons(port);
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&server), sizeof(server)) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
        int on = 1;
        // Without this, small writes could be held back and joined, which would blur the timing a
        // test sees.
        if (fd_ >= 0)
            ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    }
    ~LoopbackClient() { close(); }
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    bool connected() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool send(const std::vector<uint8_t>& bytes) const {
        // A short write counts as failure. MSG_NOSIGNAL turns a closed peer into an error return;
        // otherwise SIGPIPE could end the test process.
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Up to n bytes that arrive within `timeoutMs`.
    std::vector<uint8_t> receive(size_t n, int timeoutMs = kPatienceMs) const {
        std::vector<uint8_t> bytes;
        while (bytes.size() < n) {
            pollfd wait = {fd_, POLLIN, 0};
            // The timeout starts afresh for each chunk, so the whole call can last longer than
            // timeoutMs.
            if (::poll(&wait, 1, timeoutMs) <= 0)
                break;
            uint8_t chunk[4096];
            // Never takes more than is still wanted; later bytes stay queued for the next call.
            ssize_t got = ::recv(fd_, chunk, std::min(sizeof(chunk), n - bytes.size()), 0);
            if (got <= 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        return bytes;
    }
    // True when the server has closed the connection within `timeoutMs`.
    bool endedWithin(int timeoutMs) const {
        pollfd wait = {fd_, POLLIN, 0};
        uint8_t byte = 0;
        // A byte still waiting gives false, and is consumed. An orderly close (0) and a reset (-1)
        // both count as ended.
        return ::poll(&wait, 1, timeoutMs) > 0 && ::recv(fd_, &byte, 1, MSG_DONTWAIT) <= 0;
    }
    // Closes with a reset instead of an orderly close.
    void reset() {
        // Lingering on with zero seconds makes close() drop the connection with a RST.
        linger hard = {1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
        close();
    }
    void close() {
        if (fd_ >= 0)
            ::close(fd_);
        // Makes a second close harmless, such as the destructor's after reset().
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

} // namespace vokarin::test
