// COMPORTS.CFG from arbitrary bytes: every COM number gets a device path,
// one the file names (trimmed, never empty, one line) or /dev/ttyS(n-1).
#include "devices/com_port_names.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vokarin;
    const std::string folder = fuzz::scratch().path();
    if (!fuzz::writeScratchFile(folder + kComPortsFileName, data, size))
        return 0;
    for (int number : {1, 2, 9, 10, 32}) {
        const std::string path = comPortDevicePath(folder, number);
        if (path.empty() || path.find('\n') != std::string::npos || path.front() == ' ' ||
            path.front() == '\t' || path.back() == ' ' || path.back() == '\t' ||
            path.back() == '\r')
            __builtin_trap();
    }
    return 0;
}
