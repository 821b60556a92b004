// This process's memory: resident sizes from /proc/self (kB; 0 when
// unreadable) and the bytes the allocator has handed out.
#pragma once

#include <cstdint>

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

} // namespace vokarin
