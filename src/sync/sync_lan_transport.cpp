#include "sync/sync_lan_transport.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vokarin {
namespace {

// EINTR counts as "nothing yet" too: receiving reports no new data and sending tries again.
bool wouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// The recording program reset the connection (it closed with bytes it had
// not read): it has gone, as after an orderly close.
bool isHangUp(int32_t error) {
    return error == ECONNRESET;
}

// Fetching SO_ERROR also resets it on the socket, so the same error is not reported from here
// twice. If the query itself fails, its errno stands in.
int32_t pendingError(int socket) {
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

} // namespace

bool SyncLanTransport::open(uint32_t address, uint16_t port) {
    close();
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        errors_.socketError = errno;
        return false;
    }
    // A new run may listen again while the last run's connection is still
    // winding down; another listener on the port is still refused.
    int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(address);
    local.sin_port = htons(port);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0 ||
        ::listen(listener, SOMAXCONN) != 0) {
        // Saved before ::close, which may overwrite errno.
        errors_.socketError = errno;
        ::close(listener);
        return false;
    }
    // Set after both bind and listen have succeeded, so isListening never holds for a half-opened
    // socket.
    listener_ = listener;
    fill_ = 0;
    return true;
}

void SyncLanTransport::close() {
    dropClient();
    if (listener_ >= 0)
        ::close(listener_);
    listener_ = -1;
}

uint16_t SyncLanTransport::listeningPort() const {
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    if (listener_ < 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return 0;
    return ntohs(local.sin_port);
}

// Emptying the buffer with the client keeps unread bytes of one connection from being read as the
// start of the next.
void SyncLanTransport::dropClient() {
    if (client_ >= 0)
        ::close(client_);
    client_ = -1;
    fill_ = 0;
}

SyncPollResult SyncLanTransport::fail(int32_t error) {
    errors_.socketError = error;
    return {kSyncPollFailed, 0};
}

SyncPollResult SyncLanTransport::poll() {
    if (listener_ < 0)
        return fail(ENOTCONN);
    pollfd waits[2] = {{listener_, POLLIN, 0}, {client_, POLLIN | POLLRDHUP, 0}};
    int ready = ::poll(waits, hasClient() ? 2 : 1, 0);
    if (ready < 0 && errno != EINTR)
        return fail(errno);
    if (ready <= 0) {
        if (!hasClient())
            fill_ = 0;
        return {0, fill_};
    }
    if ((waits[0].revents & POLLERR) != 0)
        return fail(pendingError(listener_));
    const bool newcomer = (waits[0].revents & POLLIN) != 0;
    if (hasClient()) {
        const short client = waits[1].revents;
        if ((client & POLLERR) != 0) {
            const int32_t error = pendingError(client_);
            if (!isHangUp(error))
                return fail(error);
            dropClient(); // reset by the recording program: listen again
        } else if ((client & (POLLIN | POLLHUP | POLLRDHUP)) != 0) {
            const SyncPollResult received = receive();
            // A newcomer waits while the old connection, which has hung up,
            // still holds bytes to read.
            if (!received.ok() || hasClient()) {
                if (newcomer && (client & (POLLHUP | POLLRDHUP)) == 0)
                    refuseNewcomer();
                return received;
            }
        } else if (newcomer) {
            refuseNewcomer();
            return {0, fill_};
        }
    }
    if (newcomer)
        return acceptClient();
    return {0, fill_};
}

SyncPollResult SyncLanTransport::acceptClient() {
    // On Linux an accepted socket does not inherit the listener's non-blocking mode, so it is
    // requested again; recv in receive relies on it.
    int client = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client < 0) {
        // A connection that was given up before it was taken is no failure.
        if (wouldBlock(errno) || errno == ECONNABORTED)
            return {0, 0};
        return fail(errno);
    }
    int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    // Urgent bytes are ordinary bytes of the stream.
    ::setsockopt(client, SOL_SOCKET, SO_OOBINLINE, &on, sizeof(on));
    client_ = client;
    fill_ = 0;
    return {0, 0};
}

// Accepting is what takes the connection off the queue; left there, it would make the listener
// readable at every poll.
void SyncLanTransport::refuseNewcomer() {
    int newcomer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (newcomer >= 0)
        ::close(newcomer);
}

SyncPollResult SyncLanTransport::receive() {
    if (fill_ >= kBufferSize)
        return fail(kSocketErrorBufferFull);
    ssize_t got = ::recv(client_, buffer_.data() + fill_, kBufferSize - fill_, 0);
    if (got == 0) {
        dropClient(); // the recording program closed; listen for the next one
        return {0, 0};
    }
    if (got < 0) {
        if (wouldBlock(errno))
            return {0, fill_};
        if (isHangUp(errno)) {
            dropClient();
            return {0, 0};
        }
        return fail(errno);
    }
    fill_ += static_cast<uint32_t>(got);
    return {0, fill_};
}

bool SyncLanTransport::read(uint8_t* buffer, uint32_t n) {
    if (!hasClient()) {
        errors_.socketError = ENOTCONN;
        return false;
    }
    // All or nothing: a short buffer is left untouched, so the caller can poll and ask again.
    if (fill_ < n) {
        errors_.socketError = kSocketErrorTimedOut;
        return false;
    }
    std::memcpy(buffer, buffer_.data(), n);
    // The rest moves to the front, since receive appends at fill_: with 10 bytes buffered, reading
    // 4 leaves 6 at offset 0. The ranges can overlap, hence memmove.
    std::memmove(buffer_.data(), buffer_.data() + n, fill_ - n);
    fill_ -= n;
    return true;
}

bool SyncLanTransport::send(const uint8_t* bytes, uint32_t n) {
    if (!hasClient()) {
        errors_.socketError = ENOTCONN;
        return false;
    }
    uint32_t done = 0;
    while (done < n) {
        ssize_t put = ::send(client_, bytes + done, n - done, MSG_NOSIGNAL);
        if (put >= 0) {
            done += static_cast<uint32_t>(put);
            continue;
        }
        if (!wouldBlock(errno)) {
            errors_.socketError = errno;
            return false;
        }
        // The connection is full: wait, without a time limit, until it
        // takes more (or fails, which the next send reports), unless the
        // wait check gives the send up.
        if (!waitUntilWritable())
            return false;
    }
    return true;
}

bool SyncLanTransport::waitUntilWritable() {
    for (;;) {
        pollfd wait = {client_, POLLOUT, 0};
        const int ready = ::poll(&wait, 1, kSendWaitSliceMs);
        if (ready < 0 && errno != EINTR) {
            errors_.socketError = errno;
            return false;
        }
        if (ready > 0)
            return true;
        if (sendWaitCheck_ && sendWaitCheck_()) {
            // Part of the bytes may be on their way: the stream is no longer
            // in step with the recording program, so the link is closed.
            close();
            errors_.socketError = kSocketErrorInterrupted;
            return false;
        }
    }
}

} // namespace vokarin
