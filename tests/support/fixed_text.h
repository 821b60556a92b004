// Text put into a fixed-size character field of a record (a run table's
// header, a subject card): cut to fit, the rest of the field zeroed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace vokarin::test {

template <size_t N> void put(char (&member)[N], const std::string& text) {
    std::memset(member, 0, N);
    std::memcpy(member, text.data(), std::min(text.size(), N - 1));
}

} // namespace vokarin::test
