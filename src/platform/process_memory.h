// This process's memory: resident sizes from /proc/self (kB; 0 when
// unreadable), the bytes the allocator has handed out, and locking it into
// RAM for a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vokarin {

// The resident set size now (VmRSS).
int64_t residentKb();

// The largest resident set size so far (VmHWM).
int64_t peakResidentKb();

// Sets the peak back to the resident size now, so that the next reading of
// peakResidentKb is the peak from here on; false when the kernel refuses.
bool resetPeakResident();

// Bytes allocated by malloc and not yet freed, over all arenas: unlike the
// resident size, it sees small blocks kept, which the allocator's free lists
// and the page size hide.
int64_t heapInUseBytes();

// Locks every page of the process, present and future, into RAM (mlockall).
// Without CAP_IPC_LOCK it is done only when the process's whole address
// space takes at most half of RLIMIT_MEMLOCK, so that what the run still
// maps finds room: locked future pages count against the limit, and a
// mapping beyond it would fail. Nor when the address space is larger than
// half the machine's memory. False, with why in `why`, when not locked.
bool lockAllMemory(std::string& why);
void unlockAllMemory();

// Reads one byte of every page of `bytes`, so that they are in RAM before
// they are needed.
void touchPages(const void* bytes, size_t size);

} // namespace vokarin
