/*
 * Runs the command-line tool's wav-info as a separate process and compares its whole output and
 * exit code with fixed text. Files that can be described go through tool(), which returns stdout
 * only. Files that do not read go through runCapturing, because there stdout has to stay empty
 * while stderr carries the error. Each test writes its files into a TempDir of its own.
 */
#include "test_wav_fixtures.h"

#include <gtest/gtest.h>

namespace vokarin {
namespace {

// Stderr is dropped here, so a stray warning cannot upset the comparison; the exit code comes back
// through the pointer.
std::string tool(const std::string& args, int* exitCode) {
    std::string out;
    *exitCode =
        test::runCommand(std::string(VOKARIN_TOOL_PATH) + " " + args + " 2>/dev/null", &out);
    return out;
}

TEST(WavInfoTool, PrintsFormatDataSizeAndLength) {
    test::TempDir dir;
    // A quarter second at 22050 Hz is 5512.5 one-byte frames, of which the file holds 5512. That
    // is 249.98 ms, so the expected 250 also shows that the length is rounded and not cut.
    const std::string wav = test::sineWav(dir, "tone.wav", "-r 22050 -b 8 -c 1", 0.25);
    int rc = -1;
    EXPECT_EQ(
        tool("wav-info " + test::shellQuote(wav), &rc),
        "{\"format\": 1, \"channels\": 1, \"rate\": 22050, \"bits\": 8, \"blockAlign\": 1, "
        "\"bytesPerSecond\": 22050, \"dataBytes\": 5512, \"lengthMs\": 250, \"loads\": true}\n");
    EXPECT_EQ(rc, 0);
}

TEST(WavInfoTool, AFormatTheSoundDeviceDoesNotLoadIsDescribedAndMarked) {
    test::TempDir dir;
    // 441 frames of 3 bytes make the 1323 data bytes. Format 65534 is the extensible WAV format,
    // which sox writes for 24 bits. The exit code is still 0, since the file could be described.
    const std::string wav = test::sineWav(dir, "deep.wav", "-r 44100 -b 24 -c 1", 0.01);
    int rc = -1;
    EXPECT_EQ(
        tool("wav-info " + test::shellQuote(wav), &rc),
        "{\"format\": 65534, \"channels\": 1, \"rate\": 44100, \"bits\": 24, \"blockAlign\": 3, "
        "\"bytesPerSecond\": 132300, \"dataBytes\": 1323, \"lengthMs\": 10, \"loads\": false, "
        "\"problem\": \"only sounds of 8 or 16 bits a sample load\"}\n");
    EXPECT_EQ(rc, 0);
}

// Errors go to stderr, the WAV code with its text; nothing on stdout.
TEST(WavInfoTool, FileThatDoesNotReadGivesItsCodeAndWhy) {
    test::TempDir dir;
    // The length is given because the literal holds NUL bytes, at which a plain C string would
    // end: 8 bytes of names, 4 of size and 16 of format.
    const std::string pcmFormat(
        "WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xAC\0\0\x88\x58\x01\0\x02\0\x10\0", 28);
    struct Case {
        std::string path;
        const char* error;
    };
    const Case cases[] = {
        {dir.write("avi.wav", std::string("RIFF\x04\0\0\0AVI ", 12)),
         "{\"code\": \"0xE101\", \"error\": \"not a WAVE file\"}\n"},
        {dir.file("missing.wav"),
         "{\"code\": \"0xE100\", \"error\": \"the file cannot be opened\"}\n"},
        {dir.write("nodata.wav", std::string("RIFF\x1c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0", 24) +
                                     std::string(12, '\0')),
         "{\"code\": \"0x109\", \"error\": \"no \\\"data\\\" chunk\"}\n"},
        // 1 kB of samples under a data chunk that claims 4 GB.
        {dir.write("claims.wav", std::string("RIFF\x00\x04\0\0", 8) + pcmFormat +
                                     std::string("data\xF0\xFF\xFF\xFF", 8) +
                                     std::string(1000, '\0')),
         "{\"code\": \"0xE103\", \"error\": \"the data chunk claims more bytes than the file "
         "holds\"}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Both streams are captured apart, which tool() cannot do.
        const test::CommandOutput run = test::runCapturing(std::string(VOKARIN_TOOL_PATH) +
                                                           " wav-info " + test::shellQuote(c.path));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.error);
    }
}

} // namespace
} // namespace vokarin
