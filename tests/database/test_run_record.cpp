/*
 * Pins the byte layout of the run header: overlong texts go in through runHeader, and the result
 * is read back as raw bytes at fixed offsets.
 */
#include "database/run_record.h"

#include <gtest/gtest.h>

#include <string>

namespace vokarin {
namespace {

TEST(RunRecord, RunHeaderHoldsEachFieldCutToItsTableField) {
    // With 70, 100 and 300 characters, three texts exceed the 63, 63 and 255 that may remain, so
    // both the cut and the closing zero show.
    RunHeaderFields fields{std::string(70, 'T'),  "07/03/2024", "09:05:02",
                           std::string(100, 's'), "02/02/1990", "F",
                           std::string(300, 'n')};
    RunHeader header = runHeader(fields);
    const char* bytes = reinterpret_cast<const char*>(&header);
    auto field = [&](size_t offset, size_t size) { return std::string(bytes + offset, size); };
    EXPECT_EQ(field(0, 2), std::string(2, '\0'));
    EXPECT_EQ(field(2, 64), std::string(63, 'T') + '\0');
    EXPECT_EQ(field(66, 12), "07/03/2024" + std::string(2, '\0'));
    EXPECT_EQ(field(78, 10), "09:05:02" + std::string(2, '\0'));
    EXPECT_EQ(field(88, 128), std::string(63, 's') + std::string(65, '\0')); // the field holds 63
    EXPECT_EQ(field(216, 16), "02/02/1990" + std::string(6, '\0'));
    EXPECT_EQ(field(232, 2), std::string("F\0", 2));
    EXPECT_EQ(field(234, 256), std::string(255, 'n') + '\0');
}

} // namespace
} // namespace vokarin
