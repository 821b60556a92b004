/*
 * Checks reading, loading and writing of WAV files and the length calculation. Most input files
 * are made by sox from raw samples, then patched, extended or cut at fixed byte offsets to get
 * layouts sox does not write; written files are checked by soxi or byte by byte, so both tools
 * must be installed. The low-level read path runs OpenWaveRead, FindWaveData, ReadWaveData,
 * CloseWaveRead, with the RiffChunk carrying the bytes left between reads. The streaming write
 * path runs CreateWaveFile, StartWaveData, WriteWaveData, CloseWaveFile, and closing fills in the
 * final sizes. loadSoundFile goes further and yields a 16-bit stereo buffer with silence appended.
 */
#include "devices/sound_device_load.h"
#include "devices/wav_file.h"
#include "test_wav_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace vokarin {
namespace {

using test::TempDir;

// raw holds the sample bytes that sox wraps into a WAV file, and rawFormat tells sox how to read
// them. rate repeats the -r value as a number, so the two must be changed together. frames lists
// the samples after conversion to 16-bit stereo, without the appended silence.
struct LoadCase {
    const char* name;
    std::string raw;
    const char* rawFormat;
    uint32_t rate;
    std::vector<std::pair<int, int>> frames; // expected leading frames (left, right)
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class WavLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(WavLoad, ConvertsToStereo16AndAppends40msSilence) {
    const LoadCase& c = GetParam();
    TempDir dir;
    const std::string wav = test::wavFromRaw(dir, std::string(c.name) + ".wav", c.raw, c.rawFormat);
    SoundHandle sound = loadSoundFile(wav);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format(), WaveFormat::pcm(2, c.rate, 16));
    EXPECT_EQ(sound->position(), 0u);
    // 20 ms is rounded down to whole frames before doubling: 44100 Hz gives 882 * 2 = 1764 frames,
    // 22050 Hz gives 441 * 2 = 882. The order matters at other rates: 11025 Hz gives 220 * 2 =
    // 440, not the 441 of a direct 40 ms calculation.
    const size_t silence = 2 * (20 * c.rate / 1000);
    // A stereo 16-bit frame takes 4 bytes, so mono8 needs (3 + 1764) * 4 = 7068. It is an ASSERT
    // because the loops below index the buffer by these counts.
    ASSERT_EQ(sound->size(), (c.frames.size() + silence) * 4);
    for (size_t i = 0; i < c.frames.size(); ++i) {
        EXPECT_EQ(test::frameSample(*sound, i, 0), c.frames[i].first) << "frame " << i;
        EXPECT_EQ(test::frameSample(*sound, i, 1), c.frames[i].second) << "frame " << i;
    }
    // The OR of the two samples is 0 just when both are 0. ASSERT stops at the first bad frame
    // instead of reporting up to 1764 of them.
    for (size_t i = c.frames.size(); i < c.frames.size() + silence; ++i)
        ASSERT_EQ(test::frameSample(*sound, i, 0) | test::frameSample(*sound, i, 1), 0)
            << "frame " << i;
}

// Unsigned 8-bit samples become (b - 128) * 256, so 0xff gives 127 * 256 = 32512 and 0x00 gives
// -32768; mono samples go to both channels, and the rate is kept. Byte strings containing zeros
// need the explicit length, or they would end at the first zero. The case names become test names,
// so they must be plain letters and digits.
INSTANTIATE_TEST_SUITE_P(SoxFiles, WavLoad,
                         ::testing::Values(LoadCase{"mono8",
                                                    std::string("\x80\x00\xff", 3),
                                                    "-e unsigned -b 8 -c 1 -r 44100",
                                                    44100,
                                                    {{0, 0}, {-32768, -32768}, {32512, 32512}}},
                                           LoadCase{"stereo8",
                                                    std::string("\x00\xff\x80\x81", 4),
                                                    "-e unsigned -b 8 -c 2 -r 44100",
                                                    44100,
                                                    {{-32768, 32512}, {0, 256}}},
                                           LoadCase{"mono16",
                                                    test::le16({1000, -2000, 32767}),
                                                    "-e signed -b 16 -c 1 -r 44100",
                                                    44100,
                                                    {{1000, 1000}, {-2000, -2000}, {32767, 32767}}},
                                           LoadCase{"stereo16",
                                                    test::le16({1, -2, 3, -32768}),
                                                    "-e signed -b 16 -c 2 -r 44100",
                                                    44100,
                                                    {{1, -2}, {3, -32768}}},
                                           LoadCase{"mono16at22050",
                                                    test::le16({5, 6}),
                                                    "-e signed -b 16 -c 1 -r 22050",
                                                    22050,
                                                    {{5, 5}, {6, 6}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavRead, EightBitSilenceLoadsAsDigitalSilence) {
    TempDir dir;
    // 0x80 is the midpoint of unsigned 8-bit audio and must become exactly 0. A midpoint off by
    // one would leave a constant offset in all 441 samples, which the byte comparison below
    // catches.
    const std::string wav = test::wavFromRaw(dir, "silence.wav", std::string(441, '\x80'),
                                             "-e unsigned -b 8 -c 1 -r 44100");
    SoundHandle sound = loadSoundFile(wav);
    ASSERT_TRUE(sound);
    EXPECT_EQ(std::vector<uint8_t>(sound->data(), sound->data() + sound->size()),
              std::vector<uint8_t>(sound->size(), 0));
}

TEST(WavRead, ReadsEditedLayouts) {
    TempDir dir;
    const std::string plain = test::readFile(
        test::wavFromRaw(dir, "plain.wav", test::le16({7, -7}), "-e signed -b 16 -c 1 -r 44100"));
    // The size field 0x0a counts the 10 bytes "INFOabcdef", making 18 with the 8-byte chunk
    // header.
    const std::string list = std::string("LIST\x0a\0\0\0INFOabcdef", 18);
    // The size field says 3, but the chunk takes 4 bytes after its header. A reader that skipped
    // just 3 would look for the next header one byte too early and miss "data".
    const std::string odd = std::string("junk\x03\0\0\0xyz\0", 12); // odd size, pad byte
    for (const std::string& bytes : {test::withFmt18(plain), test::withChunkBeforeData(plain, list),
                                     test::withChunkBeforeData(plain, odd)}) {
        const std::string path = dir.write("edited.wav", bytes);
        WaveReadFile wave;
        ASSERT_EQ(OpenWaveRead(path, wave), WavCode::Ok);
        EXPECT_EQ(wave.format, WaveFormat::pcm(1, 44100, 16));
        RiffChunk data;
        ASSERT_EQ(FindWaveData(wave, data), WavCode::Ok);
        EXPECT_EQ(data.size, 4u);
        uint8_t samples[4];
        uint32_t copied = 0;
        ASSERT_EQ(ReadWaveData(wave, 4, samples, data, copied), WavCode::Ok);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(samples), 4), test::le16({7, -7}));
        CloseWaveRead(wave);
        CloseWaveRead(wave); // harmless when already closed
    }
}

TEST(WavRead, ReadWaveDataStopsAtTheChunkEnd) {
    TempDir dir;
    WaveReadFile wave;
    ASSERT_EQ(OpenWaveRead(
                  test::wavFromRaw(dir, "s.wav", "abcdef", "-e unsigned -b 8 -c 1 -r 8000"), wave),
              WavCode::Ok);
    RiffChunk data;
    ASSERT_EQ(FindWaveData(wave, data), WavCode::Ok);
    uint8_t buffer[64];
    uint32_t copied = 0;
    // ReadWaveData lowers data.size by what it copied, so the chunk serves as the read position: 6
    // bytes minus 4 leaves 2.
    ASSERT_EQ(ReadWaveData(wave, 4, buffer, data, copied), WavCode::Ok);
    EXPECT_EQ(copied, 4u);
    EXPECT_EQ(data.size, 2u);
    ASSERT_EQ(ReadWaveData(wave, 64, buffer, data, copied), WavCode::Ok);
    EXPECT_EQ(copied, 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 2), "ef");
    // Reading at the end of the chunk is Ok with 0 bytes copied, unlike a file that ends before
    // its chunk does, which gives DataEnded.
    ASSERT_EQ(ReadWaveData(wave, 64, buffer, data, copied), WavCode::Ok);
    EXPECT_EQ(copied, 0u);
}

// Opening needs just a readable header, so 24-bit, float, four-channel and 32-bit files pass it;
// the refusal comes from loadSoundFile.
TEST(WavRead, OtherFormatsOpenButDoNotLoad) {
    TempDir dir;
    for (const char* format : {"-r 44100 -b 24 -c 1", "-r 44100 -e floating-point -b 32 -c 1",
                               "-r 44100 -b 16 -c 4", "-r 44100 -b 32 -c 2"}) {
        const std::string wav = test::sineWav(dir, "other.wav", format, 0.01);
        WaveReadFile wave;
        EXPECT_EQ(OpenWaveRead(wav, wave), WavCode::Ok) << format;
        CloseWaveRead(wave);
        EXPECT_FALSE(loadSoundFile(wav)) << format;
    }
}

// Builds the 12-byte RIFF header. size is what the header claims, the file length minus 8, and is
// not checked against the content; the "0000" holds its place until putLe32 overwrites it.
std::string riffHeader(const char* form, uint32_t size) {
    std::string bytes = "RIFF0000";
    bytes += form;
    test::putLe32(bytes, 4, size);
    return bytes;
}

TEST(WavRead, RefusesWhatIsNotAWaveFile) {
    struct Case {
        const char* name;
        std::string bytes;
        WavCode code;
    };
    std::string shortFmt =
        riffHeader("WAVE", 24) + std::string("fmt \x0c\0\0\0", 8) + std::string(12, '\1');
    std::string pcm = riffHeader("WAVE", 28) + std::string("fmt \x10\0\0\0\x01\0\x01\0", 12) +
                      std::string(8, '\0');
    // A format chunk that is complete but too short is told apart from one the file cuts off.
    // shortFmt declares and holds 12 bytes and gives NotWave; fmtCutShort declares 16, but its 30
    // bytes leave 10 after the 20 bytes of headers, and it gives BadFormat.
    const Case cases[] = {
        {"empty", "", WavCode::NotWave},
        {"avi", riffHeader("AVI ", 4), WavCode::NotWave},
        {"rifx", "RIFX\x04\0\0\0WAVE", WavCode::NotWave},
        {"noFmt", riffHeader("WAVE", 16) + std::string("data\x04\0\0\0abcd", 12), WavCode::NotWave},
        {"fmtShorterThan16", shortFmt, WavCode::NotWave},
        {"fmtCutShort", pcm.substr(0, 30), WavCode::BadFormat},
        {"extraSizeMissing",
         riffHeader("WAVE", 24) + std::string("fmt \x10\0\0\0\x03\0\x01\0", 12) +
             std::string(8, '\0'),
         WavCode::BadFormat},
        {"extraBytesMissing",
         riffHeader("WAVE", 34) + std::string("fmt \x16\0\0\0\x03\0\x01\0", 12) +
             std::string(12, '\0') + std::string("\x20\0", 2),
         WavCode::NotWave},
    };
    TempDir dir;
    for (const Case& c : cases) {
        WaveReadFile wave;
        EXPECT_EQ(OpenWaveRead(dir.write(std::string(c.name) + ".wav", c.bytes), wave), c.code)
            << c.name;
        // A failed open must leave the file closed, so callers need not call CloseWaveRead after
        // an error.
        EXPECT_FALSE(wave.file.isOpen()) << c.name;
    }
    WaveReadFile wave;
    EXPECT_EQ(OpenWaveRead(dir.file("missing.wav"), wave), WavCode::CannotOpen);
}

TEST(WavRead, EveryTruncationGivesItsCodeAndLoadsNothing) {
    TempDir dir;
    const std::string whole = test::readFile(test::wavFromRaw(
        dir, "whole.wav", test::le16({1, 2, 3, 4, 5, 6}), "-e signed -b 16 -c 2 -r 44100"));
    // 44 bytes of headers and 12 of samples. The cut limits below depend on this exact layout, so
    // a sox that wrote extra chunks would be noticed here first.
    ASSERT_EQ(whole.size(), 56u);
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const std::string path = dir.write("cut.wav", whole.substr(0, cut));
        WaveReadFile wave;
        RiffChunk data;
        WavCode code = OpenWaveRead(path, wave);
        if (code == WavCode::Ok)
            code = FindWaveData(wave, data);
        if (code == WavCode::Ok) {
            uint8_t buffer[12];
            // Starts at a value other than 0, so the check below proves that ReadWaveData sets it
            // even when it fails.
            uint32_t copied = 7;
            code = ReadWaveData(wave, 12, buffer, data, copied);
            EXPECT_EQ(copied, 0u);
        }
        // The limits follow the layout: the RIFF and "fmt " headers end at 20, the format at 36
        // and the "data" header at 44. A cut at 40, for example, leaves a whole format but half a
        // "data" header, which counts as no chunk found.
        const WavCode expected = cut < 20   ? WavCode::NotWave
                                 : cut < 36 ? WavCode::BadFormat
                                 : cut < 44 ? WavCode::ChunkNotFound
                                            : WavCode::DataEnded;
        EXPECT_EQ(code, expected) << "cut at " << cut;
        EXPECT_FALSE(loadSoundFile(path)) << "cut at " << cut;
    }
    EXPECT_TRUE(loadSoundFile(dir.write("whole.wav", whole)));
}

TEST(WavRead, DataChunkClaimingMoreThanTheFileDoesNotLoad) {
    TempDir dir;
    std::string bytes = test::readFile(
        test::wavFromRaw(dir, "w.wav", test::le16({1, 2}), "-e signed -b 16 -c 1 -r 44100"));
    // Offset 40 is the data size in a plain 44-byte header. The claim is so near the 32-bit limit
    // that adding 16 would wrap it to 0, while the file holds just 4 sample bytes.
    test::putLe32(bytes, 40, 0xFFFFFFF0u);
    EXPECT_FALSE(loadSoundFile(dir.write("big.wav", bytes)));
}

// Found by fuzzing: an empty data chunk copied from no buffer at all.
TEST(WavRead, EmptyDataChunkLoadsAsTheTrailingSilenceOnly) {
    TempDir dir;
    std::string bytes = test::readFile(
        test::wavFromRaw(dir, "w.wav", test::le16({1, 2}), "-e signed -b 16 -c 2 -r 44100"));
    test::putLe32(bytes, 40, 0);
    // The samples are cut off to match the zero data size, and the RIFF size becomes 44 - 8 = 36,
    // so the file is consistent and simply has no sound.
    bytes.resize(44);
    test::putLe32(bytes, 4, 36);
    SoundHandle sound = loadSoundFile(dir.write("empty.wav", bytes));
    ASSERT_TRUE(sound);
    // 40 ms at 44100 frames of 4 bytes is 7056 bytes, the same 1764 frames as in the load cases.
    EXPECT_EQ(sound->size(), 44100u * 4 * 40 / 1000);
}

TEST(WavWrite, FilesReadBackBySoxWithTheirFormat) {
    struct Case {
        WaveFormat format;
        const char* soxi; // channels rate bits
    };
    const Case cases[] = {
        {WaveFormat::pcm(2, 44100, 16), "2 44100 16"},
        {WaveFormat::pcm(1, 22050, 8), "1 22050 8"},
        {WaveFormat::pcm(1, 8000, 16), "1 8000 16"},
    };
    TempDir dir;
    const std::string samples(400, '\x10');
    for (const Case& c : cases) {
        const std::string path = dir.file("written.wav");
        ASSERT_EQ(writeWaveFile(path, c.format, reinterpret_cast<const uint8_t*>(samples.data()),
                                samples.size()),
                  WavCode::Ok);
        std::string out;
        const std::string q = test::shellQuote(path);
        // The unquoted substitutions drop the line ends of the three answers, and echo joins them
        // with single blanks, so one string comparison covers channels, rate and bits.
        ASSERT_EQ(test::runCommand(
                      "echo $(soxi -c " + q + ") $(soxi -r " + q + ") $(soxi -b " + q + ")", &out),
                  0);
        EXPECT_EQ(out, std::string(c.soxi) + "\n");
        ASSERT_EQ(test::runCommand("soxi -s " + q, &out), 0);
        // The same 400 bytes make 100, 400 or 200 sample frames, since the block sizes of the
        // three formats are 4, 1 and 2.
        EXPECT_EQ(std::stoul(out), samples.size() / c.format.blockAlign);
    }
}

TEST(WavWrite, LayoutHasFactZeroAndPadsAnOddDataChunk) {
    TempDir dir;
    const std::string path = dir.file("odd.wav");
    const uint8_t three[3] = {1, 2, 3};
    ASSERT_EQ(writeWaveFile(path, WaveFormat::pcm(1, 44100, 8), three, 3), WavCode::Ok);
    const std::string bytes = test::readFile(path);
    // The parts are 12 + 24 + 24 = 60 bytes, so the RIFF size is 52. It counts the pad byte after
    // the three samples, while the data size stays 3. The bytes 44 ac are 44100, used for both the
    // rate and the bytes per second.
    const std::string expected =
        riffHeader("WAVE", 52) +
        std::string("fmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x44\xac\0\0\x01\0\x08\0", 24) +
        std::string("fact\x04\0\0\0\0\0\0\0data\x03\0\0\0\x01\x02\x03\0", 24);
    EXPECT_EQ(bytes, expected);
}

TEST(WavWrite, FactHoldsUnknownCountUntilClosedAndTheGivenCountAfter) {
    TempDir dir;
    const std::string path = dir.file("fact.wav");
    WaveWriteFile wave;
    ASSERT_EQ(CreateWaveFile(path, WaveFormat::pcm(2, 44100, 16), wave), WavCode::Ok);
    ASSERT_EQ(StartWaveData(wave), WavCode::Ok);
    std::vector<uint8_t> big(200000, 0x55); // more than the write buffer
    EXPECT_EQ(WriteWaveData(wave, static_cast<uint32_t>(big.size()), big.data()), big.size());
    // Read while the file is still open. Offset 44 is the fact value: 12 bytes of RIFF header, 24
    // of format chunk and 8 of fact header. Writing more than the buffer holds makes sure the
    // headers have reached the disk by now.
    EXPECT_EQ(test::getLe32(test::readFile(path), 44), 0xFFFFFFFFu);
    ASSERT_EQ(CloseWaveFile(wave, 50000), WavCode::Ok);
    const std::string bytes = test::readFile(path);
    // The headers take 56 bytes, with the data size at 52. Closing must patch three places: the
    // fact count, the data size and the RIFF size, here 200056 - 8 = 200048.
    ASSERT_EQ(bytes.size(), 56 + big.size());
    EXPECT_EQ(test::getLe32(bytes, 44), 50000u);
    EXPECT_EQ(test::getLe32(bytes, 52), big.size());
    EXPECT_EQ(test::getLe32(bytes, 4), bytes.size() - 8);
}

TEST(WavWrite, NonPcmFormatStoresItsExtraBytes) {
    TempDir dir;
    WaveFormat format = WaveFormat::pcm(1, 8000, 4);
    format.formatTag = 2;
    format.extra = {9, 8, 7};
    const std::string path = dir.file("extra.wav");
    ASSERT_EQ(writeWaveFile(path, format, nullptr, 0), WavCode::Ok);
    const std::string bytes = test::readFile(path);
    EXPECT_EQ(test::getLe32(bytes, 16), 21u); // 18 + 3
    // The extra size follows the 16 basic format bytes, at 20 + 16 = 36. The chunk size 21 is odd,
    // so a pad byte follows that the size does not count; FindWaveData below succeeds just if the
    // reader skips it too.
    EXPECT_EQ(bytes.substr(36, 6),
              std::string("\x03\0\x09\x08\x07\0", 6)); // extra size, extra, pad
    WaveReadFile wave;
    ASSERT_EQ(OpenWaveRead(path, wave), WavCode::Ok);
    EXPECT_EQ(wave.format, format);
    RiffChunk data;
    EXPECT_EQ(FindWaveData(wave, data), WavCode::Ok);
}

TEST(WavWrite, UncreatableFileGivesItsCodeAndLeavesNothing) {
    TempDir dir;
    const std::string path = dir.file("no/such/folder/x.wav");
    // The parent folders do not exist, and the writer must report that instead of creating them.
    EXPECT_EQ(writeWaveFile(path, WaveFormat::pcm(2, 44100, 16), nullptr, 0),
              WavCode::CannotCreate);
    EXPECT_FALSE(File::exists(path));
}

TEST(WavLength, StimulusPageFormula) {
    struct Case {
        uint32_t bytes;
        WaveFormat format;
        uint32_t ms;
    };
    // The length is the sample bytes over the bytes per second: 17640 / (44100 * 4) is 0.1 s, or
    // 100 ms. Channels, rate and bits would each be a zero divisor when 0, so those rows must
    // return 0 before any division.
    const Case cases[] = {
        {17640, WaveFormat::pcm(2, 44100, 16), 100},
        {1000, WaveFormat::pcm(1, 22050, 8), 45}, // 45.35 ms
        {1013, WaveFormat::pcm(1, 22050, 8), 46}, // 45.94 rounds up
        {23, WaveFormat::pcm(2, 44100, 16), 0},   // 1 ms -> 0.5 -> 1 -> 0 after / 2
        {44100, WaveFormat::pcm(1, 44100, 16), 500},
        {1000, WaveFormat::pcm(0, 44100, 16), 0}, // damaged formats give 0, not a fault
        {1000, WaveFormat::pcm(2, 0, 16), 0},
        {1000, WaveFormat::pcm(2, 44100, 0), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(waveLengthMs(c.bytes, c.format), c.ms)
            << c.bytes << " bytes, " << c.format.channels << " ch";
}

} // namespace
} // namespace vokarin
