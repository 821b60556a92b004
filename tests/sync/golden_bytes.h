// Comparing encoded bytes with golden bytes: the first byte that differs is
// reported with both sequences in hexadecimal.
#pragma once

#include "support/first_difference.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vokarin::test {

// Turns byte sequences into readable hex and back, and compares an encoder's bytes with golden
// ones. Golden text goes through fromHex into sameBytes, which prints both sides with hex when
// they differ.
inline std::string hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    // Room for one byte's text: two digits, a blank and the terminator.
    char piece[4];
    for (uint8_t byte : bytes) {
        std::snprintf(piece, sizeof(piece), "%02X ", byte);
        text += piece;
    }
    return text;
}

// Golden bytes written as hex pairs, blanks ignored: "01 0A 40 00".
inline std::vector<uint8_t> fromHex(const std::string& text) {
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    // Pairs digits across blanks, so "010A 4" gives 01 0A and the odd last digit is dropped. A
    // "0x" prefix would add a stray 0 and shift the pairs.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline ::testing::AssertionResult sameBytes(const std::vector<uint8_t>& actual,
                                            const std::vector<uint8_t>& golden) {
    const size_t i = firstDifference(actual, golden);
    if (i < actual.size() && i < golden.size())
        return ::testing::AssertionFailure()
               << "first difference at byte " << i << "\n  actual: " << hex(actual)
               << "\n  golden: " << hex(golden);
    // Reached when one sequence is the start of the other, so no shared position differs.
    if (actual.size() != golden.size())
        return ::testing::AssertionFailure()
               << "length " << actual.size() << ", golden " << golden.size()
               << "\n  actual: " << hex(actual) << "\n  golden: " << hex(golden);
    return ::testing::AssertionSuccess();
}

} // namespace vokarin::test
