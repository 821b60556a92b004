// vokarin-tool render, run as a program on protocols made here; its BMP is
// read back by our loader and checked by ImageMagick.
#include "devices/image_file.h"
#include "protocol/protocol.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vokarin {
namespace {

using test::shellQuote;

// The background colour of the pages rendered here. The tests find a picture's edges by looking
// for the last pixel that has this colour and the first that has not.
constexpr uint32_t kDarkGreen = 0xFF008000; // palette 2
constexpr uint32_t kWhitePixel = 0xFFFFFFFF;

// The caller supplies only the PsyTest line, which sets the display mode and placement. Besides
// the picture and the text that can be drawn, the list holds a picture with no file, a text with
// no font and a sound, one for each way of failing.
std::string protocolText(const std::string& psyTest) {
    return "TaskName \"Render\"\r\n"
           "StimuliList\r\n"
           "Image Pic PICS\\Small.JPG\r\n"
           "Image Missing nothing.bmp\r\n"
           "Text Words 0\r\n"
           "Text NoFont 1\r\n"
           "Sound Snd a.wav\r\n"
           "EndStimuli\r\n"
           "Trial T1 100\r\nPic 1 50\r\nEndTrial\r\n" +
           psyTest + "\r\nT1 100 1\r\nEndTest\r\n";
}

// Fonts: one (Times New Roman -40). Items: 0 "Hello" in font 0, 1 in font 7.
std::string ptlBytes() {
    // The structs are appended byte for byte, so their memory layout has to be the file's layout.
    // Empty braces zero the fields and name bytes not set below.
    TextFont font{};
    font.height = -40;
    font.weight = 400;
    std::strcpy(font.faceName, "Times New Roman");
    TextItem items[2]{};
    for (int i = 0; i < 2; ++i) {
        std::strcpy(items[i].name, i == 0 ? "Words" : "NoFont");
        std::strcpy(items[i].lines[0], "Hello");
        items[i].width = 100;
        items[i].height = 100;
        items[i].hAlign = 2;
        items[i].vAlign = 2;
        // Font 7 does not exist, since the file holds font 0 alone. Drawing item 1 must therefore
        // fail.
        items[i].font = i == 0 ? 0 : 7;
    }
    // The 32 header bytes come first, then the font, then the items. Bytes 2 and 4 match the one
    // font and two items that follow.
    std::string bytes(32, '\0');
    bytes[2] = 1;
    bytes[4] = 2;
    bytes.append(reinterpret_cast<const char*>(&font), sizeof font);
    bytes.append(reinterpret_cast<const char*>(items), sizeof items);
    return bytes;
}

class RenderTool : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder and file are lower case, while the protocol says PICS\Small.JPG, so rendering
        // Pic also tests a lookup that ignores case and accepts a backslash.
        std::filesystem::create_directories(dir.file("pics"));
        ASSERT_EQ(test::runCommand("convert -size 320x200 xc:'rgb(10,20,250)' " +
                                   shellQuote(dir.file("pics/small.jpg"))),
                  0);
        dir.write("TEST.PRO", protocolText("PsyTest 640x480xHiColor Center 2"));
        dir.write("TEST.PTL", ptlBytes());
    }

    // The exit code; `error` gets what it printed on stderr (nothing is
    // printed on stdout).
    int render(const std::string& arguments, std::string* error = nullptr) {
        // The arguments reach the shell as they are, so one string can carry several; callers must
        // quote paths themselves, as outPath does.
        const test::CommandOutput run =
            test::runCapturing(std::string(VOKARIN_TOOL_PATH) + " render " +
                               shellQuote(dir.file("TEST.PRO")) + " " + arguments);
        EXPECT_EQ(run.out, "") << arguments;
        if (error)
            *error = run.err;
        return run.status;
    }

    std::optional<Bitmap> out() const { return loadImageFile(dir.file("out.bmp")); }

    // Must stay declared before outPath, whose initialiser calls dir.file().
    test::TempDir dir;
    const std::string outPath = shellQuote(dir.file("out.bmp"));
};

// A 320 × 200 picture centred on 640 × 480 starts at (640 - 320) / 2 = 160 and (480 - 200) / 2 =
// 140, and ends at 479, 339. The pixels checked lie on both sides of its left and right edges. The
// stimulus is asked for as "pic" though the protocol says "Pic".
TEST_F(RenderTool, ImageStimulusInTheProtocolsModeAndPlacement) {
    ASSERT_EQ(render("pic " + outPath), 0);
    const auto page = out();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->width(), 640);
    EXPECT_EQ(page->height(), 480);
    EXPECT_EQ(page->pixel(159, 140), kDarkGreen);
    EXPECT_NE(page->pixel(160, 140), kDarkGreen);
    EXPECT_NE(page->pixel(479, 339), kDarkGreen);
    EXPECT_EQ(page->pixel(480, 339), kDarkGreen);
    std::string identify;
    ASSERT_EQ(test::runCommand("identify -format '%m %w %h %z' " + outPath, &identify), 0);
    EXPECT_EQ(identify, "BMP3 640 480 8");
}

TEST_F(RenderTool, ModeOptionAndMarker) {
    // 1024 × 768; marker bottom right, 10 %, white in phase 1 of type 0.
    ASSERT_EQ(render("Pic " + outPath + " --mode 9 --marker 6,4,0,1"), 0);
    auto page = out();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->width(), 1024);
    // A tenth of the height is 76.8, and the marker is 77 pixels each way: columns 947 to 1023,
    // rows 691 to 767.
    EXPECT_EQ(page->pixel(947, 691), kWhitePixel);
    EXPECT_EQ(page->pixel(1023, 767), kWhitePixel);
    EXPECT_EQ(page->pixel(946, 767), kDarkGreen);
    EXPECT_EQ(page->pixel(351, 283), kDarkGreen); // picture from 352, 284
    EXPECT_NE(page->pixel(352, 284), kDarkGreen);
}

TEST_F(RenderTool, TextStimulusWithItsFont) {
    ASSERT_EQ(render("Words " + outPath), 0);
    const auto page = out();
    ASSERT_TRUE(page);
    // Glyph shapes depend on the installed font, so the test counts pixels that differ from the
    // background instead of comparing exact ones. The pixel near the top edge must stay
    // background, which text placed at the top could cover.
    int ink = 0;
    for (int i = 0; i < 640 * 480; ++i) {
        ink += page->data()[i] != kDarkGreen;
    }
    EXPECT_GT(ink, 100);
    EXPECT_EQ(page->pixel(320, 10), kDarkGreen);
}

TEST_F(RenderTool, StimuliThatCannotBeDrawnFail) {
    const std::pair<const char*, const char*> cases[] = {
        {"Missing", "cannot load picture nothing.bmp"},
        {"NoFont", "no font 7 for text item 1"},
        {"Snd", "not a picture or text stimulus"},
        {"Nobody", "no stimulus Nobody"},
    };
    // Exit code 1 means the command was understood but could not be carried out. The message must
    // be the whole of stderr, and no output file may be left.
    for (const auto& [stimulus, message] : cases) {
        std::string output;
        EXPECT_EQ(render(std::string(stimulus) + " " + outPath, &output), 1) << stimulus;
        EXPECT_EQ(output, std::string(message) + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.bmp")));
    }
}

TEST_F(RenderTool, ProtocolThatDoesNotReadFailsWithTheReadersMessage) {
    // Replaces the protocol SetUp wrote, so the reader fails before the stimulus is looked up.
    dir.write("TEST.PRO", "StimuliList\r\nBogus X\r\nEndStimuli\r\n");
    std::string output;
    EXPECT_EQ(render("Pic " + outPath, &output), 1);
    EXPECT_NE(output.find("1"), std::string::npos) << output; // the line number
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.bmp")));
}

TEST_F(RenderTool, WrongUsage) {
    // Exit code 2 is kept for bad arguments: missing or extra words, an unknown option, a value
    // that is no number or out of range, or a marker without exactly four values. The protocol
    // itself is good here, so only the arguments can be at fault.
    for (const std::string& arguments : std::initializer_list<std::string>{
             "", "Pic", "Pic " + outPath + " extra", "Pic " + outPath + " --mode x",
             "Pic " + outPath + " --mode", "Pic " + outPath + " --marker 6,4,0",
             "Pic " + outPath + " --marker 9,0,0,0", "Pic " + outPath + " --marker 6,4,0,2",
             "Pic " + outPath + " --marker 6,4,6,0", "Pic " + outPath + " --marker 6,4,0,1,",
             "Pic " + outPath + " --colour 3", "Pic " + outPath + " --mode 31",
             "Pic " + outPath + " --mode 99", "Pic " + outPath + " --mode -1"}) {
        std::string error;
        EXPECT_EQ(render(arguments, &error), 2) << arguments;
        EXPECT_NE(error.find("usage: vokarin-tool render FILE.PRO"), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.bmp")));
    }
}

} // namespace
} // namespace vokarin
