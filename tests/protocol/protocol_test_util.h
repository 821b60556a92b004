// Helpers for the protocol tests: read a protocol from text, compare bytes.
#pragma once

#include "protocol/protocol.h"
#include "protocol/protocol_reader.h"
#include "support/cp1251_text.h"
#include "support/first_difference.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>

namespace vokarin::test {

// Writes `text` as TEST.PRO in `dir` and reads it.
inline bool readText(Protocol& protocol, const TempDir& dir, const std::string& text,
                     const std::string& name = "TEST.PRO") {
    std::string path = dir.write(name, text);
    return readProtocol(protocol, "Test", path, "TEST");
}

// Success when the two byte strings are equal; otherwise names the first
// byte that differs and shows both from there.
inline ::testing::AssertionResult sameBytes(const std::string& actual,
                                            const std::string& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const size_t i = firstDifference(actual, expected);
    auto around = [i](const std::string& s) {
        std::string out;
        for (size_t k = i; k < s.size() && k < i + 24; ++k) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x ", static_cast<unsigned char>(s[k]));
            out += hex;
        }
        return out;
    };
    return ::testing::AssertionFailure()
           << "first difference at byte " << i << " (sizes " << actual.size() << " and "
           << expected.size() << ")\n  actual:   " << around(actual)
           << "\n  expected: " << around(expected);
}

// A stimulus record; `index` is the impulse code or text index.
inline Stimulus stimulus(const std::string& name, StimulusKind kind = StimulusKind::Tone,
                         int index = 0) {
    Stimulus s;
    s.name = name;
    s.kind = kind;
    s.codeOrTextIndex = index;
    return s;
}

} // namespace vokarin::test
