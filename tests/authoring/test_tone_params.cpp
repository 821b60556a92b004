/*
 * Pins the on-disk layout of a tone record by writing one, comparing raw bytes at fixed offsets
 * and reading it back. The file is the struct's memory image, so a changed field order, width or
 * padding shows up here.
 */
#include "authoring/tone_params.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vokarin {
namespace {

TEST(ToneParamsFile, RecordIsTheFileByteForByte) {
    test::TempDir dir;
    ToneParams p{};
    std::strcpy(p.name, "Sound3");
    std::strcpy(p.fileName, "beep.wav");
    p.reserved1 = -7;
    p.reserved2 = 0x01020304;
    p.totalMs = 150;
    p.segments[0] = ToneSegment{100, 10, 20, 1, 2, 1000, -3, 0, 6};
    p.segments[7] = ToneSegment{50, 0, 0, 5, 4, 1, 2, 3, 4};
    const std::string path = dir.file("beep.wpr");
    ASSERT_TRUE(writeToneParams(path, p));
    const std::string bytes = test::readFile(path);
    ASSERT_EQ(bytes.size(), 452u);
    EXPECT_EQ(bytes.substr(0, 7), std::string("Sound3\0", 7));
    EXPECT_EQ(bytes.substr(32, 9), std::string("beep.wav\0", 9));
    // Bytes 292 to 307 hold -7, 0x01020304 and 150 as little-endian 32-bit values, then four zero
    // bytes.
    EXPECT_EQ(bytes.substr(292, 16),
              std::string("\xf9\xff\xff\xff\x04\x03\x02\x01\x96\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(bytes.substr(308, 18),
              std::string("\x64\0\x0a\0\x14\0\x01\0\x02\0\xe8\x03\xfd\xff\0\0\x06\0", 18));
    // Segments take 18 bytes each from offset 308, so the eighth starts at 308 + 7 x 18 = 434.
    EXPECT_EQ(bytes.substr(434, 2), std::string("\x32\0", 2)); // last segment's duration

    ToneParams read{};
    ASSERT_TRUE(readToneParams(path, read));
    EXPECT_EQ(std::memcmp(&read, &p, sizeof p), 0);
}

TEST(ToneParamsFile, ShortOrMissingFileDoesNotRead) {
    test::TempDir dir;
    ToneParams p{};
    p.totalMs = 99;
    // One byte less than the 452-byte record is enough to refuse the file.
    EXPECT_FALSE(readToneParams(dir.write("short.wpr", std::string(451, '\0')), p));
    EXPECT_FALSE(readToneParams(dir.file("missing.wpr"), p));
    EXPECT_EQ(p.totalMs, 99); // left as it was
    EXPECT_FALSE(writeToneParams(dir.file("no/folder/x.wpr"), p));
}

} // namespace
} // namespace vokarin
