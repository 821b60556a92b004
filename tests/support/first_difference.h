// Where two byte strings first differ, for failure messages that point at
// the byte instead of printing two long strings.
#pragma once

#include <algorithm>
#include <cstddef>

namespace vokarin::test {

// The index of the first element at which `a` and `b` differ: the shorter
// one's size when it is where the longer one begins.
template <typename Bytes> size_t firstDifference(const Bytes& a, const Bytes& b) {
    const size_t common = std::min(a.size(), b.size());
    return static_cast<size_t>(std::mismatch(a.begin(), a.begin() + common, b.begin()).first -
                               a.begin());
}

} // namespace vokarin::test
