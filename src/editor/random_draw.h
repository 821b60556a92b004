// The random parts of the sequence page: intervals spread between a minimum
// and a maximum, and the pool draw that shuffles selected commands. Both use
// the Windows C library's generator so that the same seed gives the same
// intervals and the same order as on that system.
#pragma once

#include "platform/win_random.h"

#include <cstdint>
#include <vector>

namespace vokarin {

// a * b / c with the result rounded to the nearest integer, halves away from
// zero; -1 when c is 0 or the result does not fit 32 bits.
int32_t mulDiv(int32_t a, int32_t b, int32_t c);

// min + MulDiv(r, max - min, 32767) with r the generator's next value: an
// interval from min to max inclusive (from max to min when max is the smaller).
int32_t randomInterval(WinRandom& random, int32_t min, int32_t max);

// The pool draw over positions 0..n-1: for k = 0 .. n-2 the element at
// position r mod (n - k) of the remaining pool is taken out and becomes
// P[k]; P[n-1] is the one left. O(n log n) with an order-statistic tree.
std::vector<int> poolDrawPermutation(int n, WinRandom& random);

} // namespace vokarin
