/*
 * Reads memory figures from /proc/self and from the allocator's statistics; each call takes a
 * fresh reading and nothing is cached.
 */
#include "platform/process_memory.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace vokarin {

int64_t residentKb() {
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident))
        return 0;
    // The file counts pages: with 4096-byte pages, 1000 resident pages give 4000 kB.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

int64_t peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:"))
            return std::stoll(line.substr(std::strlen("VmHWM:")));
    return 0;
}

bool resetPeakResident() {
    std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (file == nullptr)
        return false;
    const bool written = std::fputs("5", file) >= 0;
    // The text may stay buffered until fclose, so a refusal by the kernel can show only in its
    // result.
    return std::fclose(file) == 0 && written;
}

int64_t heapInUseBytes() {
    const struct mallinfo2 info = ::mallinfo2();
    // Blocks that malloc maps directly are counted apart from the arenas, hence the sum.
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

} // namespace vokarin
