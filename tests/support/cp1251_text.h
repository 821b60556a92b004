// Test text written in UTF-8 source as the Windows-1251 bytes that the files
// and the engine hold.
#pragma once

#include "platform/cp1251.h"

#include <string>

namespace vokarin::test {

inline std::string cp(const std::string& utf8) {
    return utf8ToCp1251(utf8);
}

} // namespace vokarin::test
