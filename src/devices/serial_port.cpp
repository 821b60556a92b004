/*
 * Wraps one terminal device held for exclusive use: open claims it and takes a first reading of
 * the line-error counters, the other methods act on its descriptor, and close gives it up. Results
 * are 0 or an errno value. Modem lines and counters go through the replaceable call table,
 * everything else straight to the system. A reader can wait with waitReadable, get the count from
 * inputQueue and pass it to readQueued.
 */
#include "devices/serial_port.h"

#include "devices/serial_device_calls.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vokarin {
namespace {

// Both errors are taken to mean that the driver lacks the control, not that the line failed.
bool noSuchControl(int error) {
    return error == ENOTTY || error == EINVAL;
}

// The counters are running totals, so only a difference matters: overrun going from 3 to 5 raises
// Overrun once, and the number of errors is not kept. Comparing with != also holds when a counter
// wraps.
uint32_t flagsBetween(const serial_icounter_struct& before, const serial_icounter_struct& after) {
    uint32_t flags = 0;
    auto raise = [&](int was, int now, SerialLineError flag) {
        if (now != was)
            flags |= static_cast<uint32_t>(flag);
    };
    raise(before.buf_overrun, after.buf_overrun, SerialLineError::ReceiveQueueOverflow);
    raise(before.overrun, after.overrun, SerialLineError::Overrun);
    raise(before.parity, after.parity, SerialLineError::Parity);
    raise(before.frame, after.frame, SerialLineError::Frame);
    raise(before.brk, after.brk, SerialLineError::Break);
    return flags;
}

} // namespace

int SerialPort::open(const std::string& path) {
    close();
    // Non-blocking only while opening, so that a line without carrier does
    // not hold the open.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    // flock keeps out programs that lock the device too; TIOCEXCL refuses later opens, except by
    // privileged processes. errno is saved at each step because the close below may change it.
    if (!::isatty(fd))
        error = ENOTTY;
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        error = (errno == EWOULDBLOCK) ? EBUSY : errno;
    else if (::ioctl(fd, TIOCEXCL) != 0)
        error = errno;
    else {
        int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            error = errno;
    }
    if (error != 0) {
        ::close(fd);
        return error;
    }
    fd_ = fd;
    // A driver without counters does not fail the open; it only leaves takeLineErrors without a
    // baseline.
    countersKnown_ = serialDeviceCalls().lineCounters(fd_, &counters_) == 0;
    return 0;
}

void SerialPort::close() {
    if (fd_ < 0)
        return;
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_); // also releases the lock
    fd_ = -1;
    countersKnown_ = false;
}

int SerialPort::getAttributes(termios& attributes) const {
    return ::tcgetattr(fd_, &attributes) == 0 ? 0 : errno;
}

int SerialPort::setAttributes(const termios& attributes) const {
    return ::tcsetattr(fd_, TCSANOW, &attributes) == 0 ? 0 : errno;
}

int SerialPort::getModemLines(int& bits) const {
    return serialDeviceCalls().modemControl(fd_, TIOCMGET, &bits) == 0 ? 0 : errno;
}

// Touches only the lines named in bits; TIOCMBIS and TIOCMBIC leave the others as they are.
int SerialPort::setModemLines(int bits, bool on) const {
    return serialDeviceCalls().modemControl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) == 0 ? 0 : errno;
}

int SerialPort::takeLineErrors(uint32_t& flags) {
    flags = 0;
    if (fd_ < 0)
        return EBADF;
    serial_icounter_struct now{};
    if (serialDeviceCalls().lineCounters(fd_, &now) != 0) {
        int error = errno;
        return noSuchControl(error) ? 0 : error;
    }
    // Without an earlier reading there is nothing to compare, so this one only becomes the
    // baseline. Storing it each time keeps an error from being reported twice.
    if (countersKnown_)
        flags = flagsBetween(counters_, now);
    counters_ = now;
    countersKnown_ = true;
    return 0;
}

int SerialPort::inputQueue(uint32_t& count) const {
    int queued = 0;
    if (::ioctl(fd_, FIONREAD, &queued) != 0)
        return errno;
    count = static_cast<uint32_t>(queued);
    return 0;
}

int SerialPort::purge() const {
    return ::tcflush(fd_, TCIOFLUSH) == 0 ? 0 : errno;
}

// Readable, timed out and interrupted all give 0, so the caller must check the queue to learn
// whether bytes came. A negative timeout waits without limit.
int SerialPort::waitReadable(int timeoutMs) const {
    pollfd entry{fd_, POLLIN, 0};
    if (::poll(&entry, 1, timeoutMs) < 0 && errno != EINTR)
        return errno;
    return 0;
}

// On failure, bytes already read stay in the buffer but their number is not returned.
int SerialPort::readQueued(uint8_t* buffer, size_t n) const {
    size_t done = 0;
    while (done < n) {
        ssize_t got = ::read(fd_, buffer + done, n - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return EIO; // the queue held fewer bytes than it said
        done += static_cast<size_t>(got);
    }
    return 0;
}

// A write may take only part of the bytes, so the loop goes on from the first one not taken.
// Success means the driver accepted them, not that they have left the line.
int SerialPort::writeAll(const uint8_t* bytes, size_t n) const {
    size_t done = 0;
    while (done < n) {
        ssize_t put = ::write(fd_, bytes + done, n - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<size_t>(put);
    }
    return 0;
}

} // namespace vokarin
