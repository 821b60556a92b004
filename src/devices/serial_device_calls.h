// The serial-line controls that pseudo terminals lack (modem lines and the
// line-error counters), gathered in one table so that tests on a pty can see
// and answer them. The product always uses the real calls.
#pragma once

#include <linux/serial.h>

namespace vokarin {

struct SerialDeviceCalls {
    // ioctl TIOCMGET, TIOCMBIS or TIOCMBIC with the modem-line bits.
    int (*modemControl)(int fd, unsigned long request, int* bits);
    // ioctl TIOCGICOUNT.
    int (*lineCounters)(int fd, serial_icounter_struct* counters);
};

// The table in force. Tests replace entries and restore them afterwards.
SerialDeviceCalls& serialDeviceCalls();
const SerialDeviceCalls& realSerialDeviceCalls();

} // namespace vokarin
