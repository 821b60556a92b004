/*
 * Keeps two tables of ioctl wrappers, a constant one and a changeable copy that starts equal to
 * it, so replaced entries can be restored from the constant.
 */
#include "devices/serial_device_calls.h"

#include <sys/ioctl.h>

namespace vokarin {
namespace {

int realModemControl(int fd, unsigned long request, int* bits) {
    return ::ioctl(fd, request, bits);
}

int realLineCounters(int fd, serial_icounter_struct* counters) {
    return ::ioctl(fd, TIOCGICOUNT, counters);
}

const SerialDeviceCalls kReal = {realModemControl, realLineCounters};
SerialDeviceCalls current = kReal;

} // namespace

SerialDeviceCalls& serialDeviceCalls() {
    return current;
}
const SerialDeviceCalls& realSerialDeviceCalls() {
    return kReal;
}

} // namespace vokarin
