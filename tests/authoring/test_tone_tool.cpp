/*
 * Runs the command-line tool's tone command as a separate process and judges it by exit status,
 * standard output and the WAV it leaves. A parameter record is written with writeToneParams and
 * handed over as a file, and the resulting sound is measured with soxi and sox, so both must be on
 * the path. The refusal cases expect status 1 for files that cannot be used and 2 for a bad
 * command line.
 */
#include "authoring/tone_params.h"
#include "platform/file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace vokarin {
namespace {

int runTool(const std::string& args, std::string* out = nullptr) {
    // The arguments reach a shell as they are, so callers quote their paths. Standard error is
    // dropped; out receives standard output.
    return test::runCommand(std::string(VOKARIN_TOOL_PATH) + " " + args + " 2>/dev/null", out);
}

TEST(ToneTool, WritesTheSynthesizedSoundAsAStereoWav) {
    test::TempDir dir;
    ToneParams p{};
    p.totalMs = 100;
    p.segments[0] = ToneSegment{100, 10, 10, kWaveSine, kWaveOff, 1000, 0, 0, 0};
    const std::string wpr = dir.file("beep.wpr");
    ASSERT_TRUE(writeToneParams(wpr, p));
    const std::string wav = dir.file("beep.wav");
    std::string out;
    ASSERT_EQ(runTool("tone " + test::shellQuote(wpr) + " " + test::shellQuote(wav), &out), 0);
    EXPECT_EQ(out, "{\"frames\": 4410}\n");
    const std::string q = test::shellQuote(wav);
    // echo joins the four answers with single spaces: channels, rate, bits and samples per
    // channel. 100 ms at 44100 Hz is 4410 samples.
    ASSERT_EQ(test::runCommand("echo $(soxi -c " + q + ") $(soxi -r " + q + ") $(soxi -b " + q +
                                   ") $(soxi -s " + q + ")",
                               &out),
              0);
    EXPECT_EQ(out, "2 44100 16 4410\n");
    // Peak of the left channel: 8191 of 32768 full scale; the right is silent.
    ASSERT_EQ(
        test::runCommand("sox " + q + " -n remix 1 stat 2>&1 | grep 'Maximum amplitude'", &out), 0);
    EXPECT_NEAR(std::stod(out.substr(out.find(':') + 1)), 8191.0 / 32768, 0.0005);
    ASSERT_EQ(
        test::runCommand("sox " + q + " -n remix 2 stat 2>&1 | grep 'Maximum amplitude'", &out), 0);
    EXPECT_EQ(std::stod(out.substr(out.find(':') + 1)), 0.0);
}

TEST(ToneTool, RefusesWhatItCannotUse) {
    test::TempDir dir;
    const std::string good = dir.file("good.wpr");
    ToneParams p{};
    ASSERT_TRUE(writeToneParams(good, p));
    // Files that are not one whole record.
    for (size_t size : {size_t{100}, sizeof p - 1, sizeof p + 1, 2 * sizeof p}) {
        SCOPED_TRACE(size);
        const std::string wpr = dir.write("other.wpr", std::string(size, '\0'));
        EXPECT_EQ(
            runTool("tone " + test::shellQuote(wpr) + " " + test::shellQuote(dir.file("a.wav"))),
            1);
        // A refused input must not leave an output file behind.
        EXPECT_FALSE(File::exists(dir.file("a.wav")));
    }
    EXPECT_EQ(runTool("tone " + test::shellQuote(good) + " " +
                      test::shellQuote(dir.file("no/dir/b.wav"))),
              1);
    EXPECT_EQ(runTool("tone " + test::shellQuote(good)), 2);
    EXPECT_EQ(runTool("tone " + test::shellQuote(good) + " x.wav --seed"), 2);
}

} // namespace
} // namespace vokarin
