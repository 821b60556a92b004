/*
 * Carries bytes over a serial port for the synchronisation link. open saves the attributes it
 * finds on the line, applies those worked out by syncLineAttributes and empties the port; close
 * puts the saved ones back. In between, poll tells how many bytes wait, read collects an exact
 * number within a time limit and send writes. Failures are reported by the return value, with
 * details kept in errors_.
 */
#include "sync/sync_com_transport.h"

#include <cerrno>
#include <chrono>
#include <thread>

namespace vokarin {
namespace {

// The limit for a whole read call, not for each byte.
constexpr int kReadLimitMs = 1000;

bool speedFor(int32_t index, speed_t& speed) {
    // The index is shared with kSyncBaudRates, and the assertion compares just the lengths, so a
    // new speed must take the same position in both tables.
    static constexpr speed_t kSpeeds[] = {B110,  B300,   B1200,  B2400,  B4800,
                                          B9600, B19200, B38400, B57600, B115200};
    static_assert(std::size(kSpeeds) == kSyncBaudRates.size());
    if (index < 0 || index >= static_cast<int32_t>(std::size(kSpeeds)))
        return false;
    speed = kSpeeds[index];
    return true;
}

bool sizeFor(int32_t index, tcflag_t& size) {
    if (index < 0 || index >= static_cast<int32_t>(kSyncDataBits.size()))
        return false;
    switch (kSyncDataBits[index]) {
    case 5:
        size = CS5;
        return true;
    case 6:
        size = CS6;
        return true;
    case 7:
        size = CS7;
        return true;
    case 8:
        size = CS8;
        return true;
    default:
        return false; // 4-bit characters: no line takes them
    }
}

// The steady clock keeps the read limit unaffected by changes to the system time.
int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool syncLineAttributes(const SyncPortSettings& settings, const termios& found, termios& out) {
    speed_t speed = 0;
    tcflag_t size = 0;
    if (!speedFor(settings.baudRate, speed) || !sizeFor(settings.dataBits, size))
        return false;
    // Work is done on a copy of the found attributes: flags not named below keep their value, and
    // `out` is not written when a setting is rejected.
    termios t = found;
    // Every byte passes unchanged: no line editing, echo, signals or
    // translation, and no XON/XOFF (17 and 19 are codes and commands on the
    // link). Hardware flow control (CRTSCTS) stays as found.
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IMAXBEL |
                   IXON | IXOFF | IXANY);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CREAD turns the receiver on; CLOCAL ignores the modem status lines, so no carrier is needed.
    t.c_cflag |= CREAD | CLOCAL;
    // The character size is a field of several bits, so the old size must be cleared before the
    // new one is set.
    t.c_cflag = (t.c_cflag & ~CSIZE) | size;
    switch (static_cast<SyncParity>(settings.parity)) {
    case SyncParity::Even:
        t.c_cflag = (t.c_cflag | PARENB) & ~PARODD;
        break;
    case SyncParity::Odd:
        t.c_cflag |= PARENB | PARODD;
        break;
    case SyncParity::None:
        t.c_cflag &= ~(PARENB | PARODD);
        break;
    default:
        return false;
    }
    switch (static_cast<SyncStopBits>(settings.stopBits)) {
    case SyncStopBits::One:
        t.c_cflag &= ~CSTOPB;
        break;
    // A UART sends one and a half stop bits for 5-bit characters with CSTOPB.
    case SyncStopBits::OneAndHalf:
    case SyncStopBits::Two:
        t.c_cflag |= CSTOPB;
        break;
    default:
        return false;
    }
    // With both at 0 a read on the port returns at once with whatever is queued; the waiting is
    // done in SyncComTransport::read.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    out = t;
    return true;
}

bool SyncComTransport::succeeded(int error) {
    // Success leaves the stored error alone, so an earlier failure is not wiped by later calls
    // that work.
    if (error != 0)
        errors_.systemError = static_cast<uint32_t>(error);
    return error == 0;
}

bool SyncComTransport::open(const std::string& path, const SyncPortSettings& settings) {
    // Closing first restores the previous port's attributes before found_ is overwritten.
    close();
    if (!succeeded(port_.open(path)))
        return false;
    termios wanted{};
    int error = port_.getAttributes(found_);
    if (error == 0 && !syncLineAttributes(settings, found_, wanted))
        error = EINVAL;
    if (error == 0)
        error = port_.setAttributes(wanted);
    if (!succeeded(error)) {
        // Not the class's own close(): found_ may not have been filled, so it must not be written
        // back to the line.
        port_.close();
        return false;
    }
    uint32_t flags = 0;
    if (!succeeded(port_.purge()) || !succeeded(port_.takeLineErrors(flags))) {
        // By now the line has been changed, so this failure goes through close(), which restores
        // it.
        close();
        return false;
    }
    return true;
}

void SyncComTransport::close() {
    if (!port_.isOpen())
        return;
    // The result is ignored, as the port is closed either way.
    port_.setAttributes(found_);
    port_.close();
}

bool SyncComTransport::query(uint32_t& count) {
    uint32_t flags = 0;
    int error = port_.takeLineErrors(flags);
    if (error == 0)
        error = port_.inputQueue(count);
    // A line error fails the query even when bytes are waiting. Both fields are overwritten, so
    // they describe this one failure.
    if (error != 0 || flags != 0) {
        errors_.lineErrors = flags;
        errors_.systemError = static_cast<uint32_t>(error);
        return false;
    }
    return true;
}

SyncPollResult SyncComTransport::poll() {
    uint32_t count = 0;
    if (!port_.isOpen())
        succeeded(EBADF);
    else if (query(count))
        return {0, count};
    return {errors_.lineErrors != 0 ? errors_.lineErrors : kSyncPollFailed, 0};
}

bool SyncComTransport::read(uint8_t* buffer, uint32_t n) {
    if (!port_.isOpen())
        return succeeded(EBADF);
    // Set once before the loop, so bytes that trickle in cannot extend it.
    const int64_t deadline = nowMs() + kReadLimitMs;
    for (;;) {
        uint32_t count = 0;
        if (!query(count))
            return false;
        // Nothing is taken until all n bytes are queued, so a timeout leaves a partial message in
        // the queue. Testing this before the time left still accepts bytes that arrive at the last
        // moment.
        if (count >= n)
            return succeeded(port_.readQueued(buffer, n));
        int64_t left = deadline - nowMs();
        if (left <= 0)
            return succeeded(ETIMEDOUT);
        // The result of the wait is not needed, because the next turn queries the queue and checks
        // the deadline again.
        if (count == 0)
            port_.waitReadable(static_cast<int>(left));
        else // part of the bytes are here: the rest follows within a character time
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

bool SyncComTransport::send(const uint8_t* bytes, uint32_t n) {
    return succeeded(port_.isOpen() ? port_.writeAll(bytes, n) : EBADF);
}

bool SyncComTransport::discardInput() {
    if (succeeded(port_.isOpen() ? port_.purge() : EBADF))
        return true;
    // A failed purge closes the port, so the caller must open it again before further use.
    close();
    return false;
}

} // namespace vokarin
