/*
 * Runs the command-line tool as a separate process and compares its whole standard output and its
 * exit code for WAV files made in a temporary folder.
 */
#include "test_wav_fixtures.h"

#include <gtest/gtest.h>

namespace vokarin {
namespace {

// Standard error is discarded, so the returned text is standard output alone.
std::string tool(const std::string& args, int* exitCode) {
    std::string out;
    *exitCode =
        test::runCommand(std::string(VOKARIN_TOOL_PATH) + " " + args + " 2>/dev/null", &out);
    return out;
}

TEST(WavInfoTool, PrintsFormatDataSizeAndLength) {
    test::TempDir dir;
    const std::string wav = test::sineWav(dir, "tone.wav", "-r 22050 -b 8 -c 1", 0.25);
    int rc = -1;
    // A quarter second at 22050 one-byte frames a second is 5512.5, cut to 5512 data bytes. Those
    // last 249.98 ms, so the 250 depends on rounding.
    EXPECT_EQ(tool("wav-info " + test::shellQuote(wav), &rc),
              "{\"format\": 1, \"channels\": 1, \"rate\": 22050, \"bits\": 8, \"blockAlign\": 1, "
              "\"bytesPerSecond\": 22050, \"dataBytes\": 5512, \"lengthMs\": 250}\n");
    EXPECT_EQ(rc, 0);
}

TEST(WavInfoTool, FileThatDoesNotReadGivesItsCode) {
    test::TempDir dir;
    struct Case {
        std::string path;
        const char* output;
    };
    // The explicit lengths keep the zero bytes inside the literals. The third file is 24 + 12 = 36
    // bytes and ends right after its 16-byte fmt chunk.
    const Case cases[] = {
        {dir.write("avi.wav", std::string("RIFF\x04\0\0\0AVI ", 12)), "{\"code\": \"0xE101\"}\n"},
        {dir.file("missing.wav"), "{\"code\": \"0xE100\"}\n"},
        {dir.write("nodata.wav", std::string("RIFF\x1c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0", 24) +
                                     std::string(12, '\0')),
         "{\"code\": \"0x109\"}\n"},
    };
    for (const Case& c : cases) {
        int rc = -1;
        EXPECT_EQ(tool("wav-info " + test::shellQuote(c.path), &rc), c.output);
        EXPECT_EQ(rc, 1);
    }
    int rc = -1;
    tool("wav-info", &rc);
    EXPECT_EQ(rc, 2);
}

} // namespace
} // namespace vokarin
