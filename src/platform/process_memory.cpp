/*
 * Reads this process's memory figures from /proc/self and the allocator, and locks its pages into
 * RAM when there is room. The size readers parse the text of statm or status at each call and keep
 * no state. lockAllMemory weighs the mapped address space against the machine's memory and the
 * lock limit before it calls mlockall, since a lock on future pages also affects later
 * allocations.
 */
#include "platform/process_memory.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <linux/capability.h>
#include <malloc.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace vokarin {
namespace {

// The effective capabilities of this process (CapEff of /proc/self/status).
uint64_t effectiveCapabilities() {
    // An unreadable file or a missing line gives 0, which lockAllMemory takes as holding no
    // capability. stoull skips the blank after the colon.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("CapEff:"))
            return std::stoull(line.substr(std::strlen("CapEff:")), nullptr, 16);
    return 0;
}

// The address space mapped now (the first field of statm), in bytes.
uint64_t mappedBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace

int64_t residentKb() {
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident))
        return 0;
    // statm counts pages: with 4096-byte pages each is 4 kB, so 1000 resident pages give 4000.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

int64_t peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The line is already in kB, and stoll stops at the unit behind the number.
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
    // The text is buffered, so the kernel may see it only at fclose; a refusal then shows in that
    // result, not in fputs.
    return std::fclose(file) == 0 && written;
}

int64_t heapInUseBytes() {
    const struct mallinfo2 info = ::mallinfo2();
    // Blocks that malloc maps on their own are counted in hblkhd and not in uordblks, hence the
    // sum.
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

bool lockAllMemory(std::string& why) {
    rlimit limit{};
    ::getrlimit(RLIMIT_MEMLOCK, &limit);
    const bool unbounded = limit.rlim_cur == RLIM_INFINITY ||
                           (effectiveCapabilities() & (uint64_t{1} << CAP_IPC_LOCK)) != 0;
    const uint64_t mapped = mappedBytes();
    // An address space larger than the machine (reserved, never touched:
    // a sanitizer's shadow) would be brought in whole.
    const uint64_t physical = static_cast<uint64_t>(::sysconf(_SC_PHYS_PAGES)) *
                              static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    // This test holds even for a process with no lock limit.
    if (mapped > physical / 2) {
        why = std::to_string(mapped / 1024) + " kB mapped, more than half the memory";
        return false;
    }
    // With a limit of 65536 kB, 40000 kB mapped is refused because it exceeds 32768 kB, although
    // it would fit today.
    if (!unbounded && mapped > limit.rlim_cur / 2) {
        why = "RLIMIT_MEMLOCK " + std::to_string(limit.rlim_cur / 1024) + " kB, " +
              std::to_string(mapped / 1024) + " kB mapped";
        return false;
    }
    if (::mlockall(MCL_CURRENT | MCL_FUTURE) != 0) {
        why = std::string("mlockall: ") + std::strerror(errno);
        return false;
    }
    return true;
}

void unlockAllMemory() {
    ::munlockall();
}

void touchPages(const void* bytes, size_t size) {
    const auto* p = static_cast<const volatile unsigned char*>(bytes);
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    // volatile keeps the compiler from dropping reads whose result is unused. The steps start at
    // `bytes`, which need not begin a page: 4096 bytes starting 100 into a page give one step, and
    // the last byte, on the next page, is reached by the final read.
    for (size_t at = 0; at < size; at += page)
        (void)p[at];
    if (size > 0)
        (void)p[size - 1];
}

} // namespace vokarin
