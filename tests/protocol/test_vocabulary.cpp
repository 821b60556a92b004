/*
 * Pins the fixed tables that translate protocol keywords to numbers and back, along with the video
 * mode labels, key codes and border colours. The expected values are literal table positions and
 * codes, so reordering or inserting entries breaks these tests even when each keyword is still
 * found. Lookups from words report a miss as -1, while lookups from numbers mostly fall back to
 * entry 0.
 */
#include "platform/string_table.h"
#include "protocol/vocabulary.h"

#include <gtest/gtest.h>

using namespace vokarin;

TEST(Vocabulary, LookupsIgnoreCaseAndGiveTheFirstMatchOrMinusOne) {
    struct Case {
        // The finders share one signature, so a single loop can run them all. Most return a table
        // index, but findKeyCode returns the code itself: "None" gives 0, which is a hit and must
        // not be taken for a miss. Video modes 0 and 2 share the keyword 640x480xHiColor, and the
        // lookup gives 0.
        int (*find)(std::string_view);
        const char* word;
        int expected;
    } cases[] = {
        {findStimulusKind, "tone", 0},
        {findStimulusKind, "GREENLEDS", 5},
        {findStimulusKind, "Text", 11},
        {findStimulusKind, "Picture", -1},
        {findVideoMode, "640x480xHiColor", 0},
        {findVideoMode, "640X480XHICOLOR", 0},
        {findVideoMode, "1366x768xTrueColor", 21},
        {findVideoMode, "1920x1080xtruecolor", 30},
        {findVideoMode, "Default", -1},
        {findPlacement, "center", 1},
        {findPlacement, "FitToPage", 2},
        {findPlacement, "Centre", -1},
        {findResponseType, "SKIP", 2},
        {findResponseType, "Tone", -1},
        {findCommandKeyword, "showpicture", 1},
        {findCommandKeyword, "SetBackground", 2},
        {findCommandKeyword, "wait", 3},
        {findCommandKeyword, "Pause", 4},
        {findCommandKeyword, "TR1", -1},
        {findSectionKeyword, "responseprocessing", 6},
        {findSectionKeyword, "TaskName", 8},
        {findSectionKeyword, "End", -1},
        {findKeyCode, "vk_space", 0x20},
        {findKeyCode, "VK_DIVIDE", 0x6F},
        {findKeyCode, "Mouse_Right", 0x101},
        {findKeyCode, "None", 0},
        {findKeyCode, "VK_RETURN", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.find(c.word), c.expected) << c.word;
}

// Entry 30 is the last valid mode, so 31 and -1 both give the 640 x 480, 16 bit geometry of entry
// 0.
TEST(Vocabulary, VideoModeGeometryFallsBackToEntryZero) {
    struct Case {
        int mode, width, height, bits;
    } cases[] = {
        {0, 640, 480, 16},   {2, 640, 480, 16},    {1, 640, 480, 8},   {13, 1600, 1280, 8},
        {21, 1366, 768, 24}, {30, 1920, 1080, 24}, {31, 640, 480, 16}, {-1, 640, 480, 16},
    };
    for (const Case& c : cases) {
        VideoModeGeometry g = videoModeGeometry(c.mode);
        EXPECT_EQ(g.width, c.width) << c.mode;
        EXPECT_EQ(g.height, c.height) << c.mode;
        EXPECT_EQ(g.bitsPerPixel, c.bits) << c.mode;
    }
}

TEST(Vocabulary, VideoModeLabelsComeFromTheStringTableInIndexOrder) {
    EXPECT_EQ(loadString(kVideoModes[0].labelId), "Default");
    EXPECT_EQ(loadString(kVideoModes[2].labelId), "640 x 480 - High Color (16 bit)");
    EXPECT_EQ(loadString(kVideoModes[18].labelId), "1280 x 768 - True Color (24 bit)");
    EXPECT_EQ(loadString(kVideoModes[19].labelId), "1366 x 768 - 256 Colors");
    EXPECT_EQ(loadString(kVideoModes[22].labelId), "1440 x 900 - 256 Colors");
    for (const VideoModeInfo& m : kVideoModes) {
        std::string label = loadString(m.labelId);
        ASSERT_FALSE(label.empty()) << m.keyword;
        if (m.labelId != 124) { // each label names its own geometry
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: the result is 0 when the label begins with, say, "1366 x 768", and npos
            // otherwise.
            EXPECT_EQ(label.rfind(std::to_string(m.width) + " x " + std::to_string(m.height), 0),
                      0u)
                << m.keyword;
        }
    }
}

TEST(Vocabulary, KeyCodesMapToDirectInputCodes) {
    struct Case {
        int32_t virtualKey;
        int index;
        int32_t directInput;
    } cases[] = {{0x20, 1, 0x39},  {0x25, 2, 0xCB},    {0x60, 6, 0x52}, {0x6A, 18, 0x37},
                 {0x6E, 16, 0x53}, {0x101, 22, 0x101}, {0x0D, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(keyIndexOfCode(c.virtualKey), c.index) << c.virtualKey;
        // An unknown code such as 0x0D yields index -1, which must not be used to subscript the
        // table.
        if (c.index >= 0) {
            EXPECT_EQ(kKeyNameTable[c.index].directInputCode, c.directInput) << c.virtualKey;
        }
    }
}

// The casts build enum values outside the declared range on purpose. Trial is different: it is a
// valid command type without a keyword, so callers get a null pointer and must check for it.
TEST(Vocabulary, KeywordsOfOutOfRangeValuesAreThoseOfValueZero) {
    EXPECT_STREQ(videoModeKeyword(2), "640x480xHiColor");
    EXPECT_STREQ(videoModeKeyword(99), "640x480xHiColor");
    EXPECT_STREQ(placementKeyword(static_cast<ImagePlacement>(7)), "LeftTop");
    EXPECT_STREQ(stimulusKindKeyword(StimulusKind::AllLEDS), "AllLEDS");
    EXPECT_STREQ(responseTypeKeyword(static_cast<ResponseType>(-1)), "None");
    EXPECT_EQ(commandKeyword(CommandType::Trial), nullptr);
    EXPECT_EQ(kBorderPalette[7].red, 192);
    EXPECT_EQ(kBorderPalette[15].blue, 255);
}
