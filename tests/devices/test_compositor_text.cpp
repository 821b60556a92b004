/*
 * Follows a text stimulus from its record to pixels. layoutTextItem turns the item's percentages
 * and lines into boxes, chooseFontFile and Font find and open a real font for the record, and
 * prepareTextVisual draws the result on the hidden page. The layout tests pass in a line height
 * and need no font, so they expect exact boxes. The drawing tests depend on the shapes of the
 * glyphs, so they check only where ink lies or that there is some, ink being any pixel that
 * differs from the border colour.
 */
#include "devices/display_memory.h"
#include "devices/display_stimulus.h"
#include "devices/font.h"
#include "devices/font_cache.h"
#include "devices/text_layout.h"
#include "protocol/protocol_edit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vokarin {
namespace {

constexpr Colour kBorder{192, 192, 192};

// The model's default font (Times New Roman) at another height.
TextFont timesNewRoman(int height = -64) {
    TextFont font = defaultTextFont();
    font.height = height;
    return font;
}

// Gives an item that covers the whole page and centres its text both ways. All else stays zero, so
// it uses font 0 and starts at the top left; tests change only what they examine.
TextItem textItem(std::initializer_list<const char*> lines) {
    TextItem item{};
    std::strcpy(item.name, "Text1");
    int i = 0;
    for (const char* line : lines) {
        std::strcpy(item.lines[i++], line);
    }
    item.width = 100;
    item.height = 100;
    item.hAlign = 2;
    item.vAlign = 2;
    return item;
}

TEST(TextLayout, LinesAreTheOnesBeforeTheFirstEmptyLine) {
    // The empty second line ends the text, although six more lines follow it.
    TextItem item = textItem({"one", "", "three", "four", "five", "six", "seven", "eight"});
    item.vAlign = 0;
    const auto lines = layoutTextItem(item, 20, 640, 480);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].box, (Rect{0, 0, 640, 20}));
    // An empty first line leaves nothing to lay out.
    EXPECT_TRUE(layoutTextItem(textItem({"", "second"}), 20, 640, 480).empty());
    EXPECT_EQ(
        layoutTextItem(textItem({"1", "2", "3", "4", "5", "6", "7", "8"}), 20, 640, 480).size(),
        8u);
}

TEST(TextLayout, AreaAndVerticalAlignment) {
    struct Case {
        const char* name;
        // The area is given in percent of the page, while the expected boxes are in pixels. vAlign
        // is 0 for top, 1 for bottom and 2 for centre.
        int left, top, width, height, vAlign;
        Rect first, last;
    };
    // Three lines of h = 30 on 640 × 480.
    const Case cases[] = {
        // area 64, 48, 320 × 240: bottom 288
        {"top", 10, 10, 50, 50, 0, {64, 48, 320, 30}, {64, 108, 320, 30}},
        {"bottom at area bottom - n h", 10, 10, 50, 50, 1, {64, 198, 320, 30}, {64, 258, 320, 30}},
        {"centre", 10, 10, 50, 50, 2, {64, 123, 320, 30}, {64, 183, 320, 30}},
        // area 0, 0, 640 × 72 (15 %): the third box ends at the area bottom,
        // the second one is cut to it
        {"boxes end at the area bottom", 0, 0, 100, 15, 0, {0, 0, 640, 30}, {0, 60, 640, 12}},
        // centred in an area lower than the text: starts above it, the
        // division truncating toward zero ((24 - 90) / 2 = -33); the boxes
        // below the area bottom come out empty
        {"centre of a low area", 0, 0, 100, 5, 2, {0, -33, 640, 30}, {0, 27, 640, -3}},
        // percent of odd sizes, multiply then divide: 640 × 33 / 100 = 211
        {"integer percent", 33, 33, 33, 33, 0, {211, 158, 211, 30}, {211, 218, 211, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextItem item = textItem({"a", "b", "c"});
        item.left = c.left;
        item.top = c.top;
        item.width = c.width;
        item.height = c.height;
        item.vAlign = c.vAlign;
        const auto lines = layoutTextItem(item, 30, 640, 480);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines.front().box, c.first);
        EXPECT_EQ(lines.back().box, c.last);
    }
}

TEST(Fonts, WindowsFacesResolveToTheirMetricTwins) {
    struct Case {
        const char* face;
        int weight;
        uint8_t italic;
        const char* file;
    };
    const Case cases[] = {
        {"Times New Roman", 400, 0, "LiberationSerif-Regular.ttf"},
        {"Times New Roman", 700, 0, "LiberationSerif-Bold.ttf"},
        {"Times New Roman", 400, 1, "LiberationSerif-Italic.ttf"},
        {"Arial", 700, 1, "LiberationSans-BoldItalic.ttf"},
        {"Courier New", 400, 0, "LiberationMono-Regular.ttf"},
    };
    for (const Case& c : cases) {
        TextFont record = timesNewRoman();
        std::strcpy(record.faceName, c.face);
        record.weight = c.weight;
        record.italic = c.italic;
        const auto choice = chooseFontFile(record);
        ASSERT_TRUE(choice) << c.face;
        // Only the file name is compared, since the folder depends on where the system keeps its
        // fonts.
        EXPECT_EQ(choice->file.filename(), c.file) << c.face << " " << c.weight;
        // Bold and italic come from font files of their own, so neither style may be imitated on
        // top.
        EXPECT_FALSE(choice->addBold);
        EXPECT_FALSE(choice->addItalic);
    }
}

TEST(Fonts, HeightIsCharacterHeightWhenNegativeAndCellHeightWhenPositive) {
    // A negative height sets the size of the characters, and the cell comes out larger: 64 * 1.15
    // is about 74, within the limits below. A positive height is that of the cell itself, give or
    // take a pixel of rounding.
    const auto byCharacter = Font::open(timesNewRoman(-64));
    const auto byCell = Font::open(timesNewRoman(64));
    ASSERT_TRUE(byCharacter && byCell);
    // Liberation Serif's cell is about 1.15 em.
    EXPECT_GT(byCharacter->height(), 68);
    EXPECT_LT(byCharacter->height(), 80);
    EXPECT_NEAR(byCell->height(), 64, 1);
}

// Rows of the page that hold a pixel other than the border colour.
std::pair<int, int> inkRows(const Bitmap& page) {
    // Both stay -1 on a page without ink, which the tests use to detect that nothing was drawn.
    int first = -1;
    int last = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixel(x, y) != kBorder.pixel()) {
                first = first < 0 ? y : first;
                last = y;
                // One pixel is enough to count the row.
                break;
            }
        }
    }
    return {first, last};
}

class TextStimulus : public ::testing::Test {
  protected:
    void SetUp() override {
        display.Open();
        ASSERT_EQ(display.SetMode(640, 480, 32), SetModeResult::Ok);
        ASSERT_NE(fonts.font(0), nullptr);
        // Measured from the opened font, so the expected positions follow its real height.
        cell = fonts.font(0)->height();
    }
    MemoryDisplay display;
    // A single entry, so 0 is the only valid font index in these tests.
    FontCache fonts{{timesNewRoman()}};
    int cell = 0;
};

TEST_F(TextStimulus, SecondLineEmptyDrawsOnlyTheFirstAtTheAreaBottom) {
    // X and g together reach above and below the baseline, so the ink shows most of the cell's
    // height.
    TextItem item = textItem({"Xg", "", "third", "fourth"});
    item.colour = 0x000000FF; // red, as 0x00BBGGRR
    item.vAlign = 1;
    item.top = 50;
    item.height = 50; // area 240..480
    ASSERT_EQ(prepareTextVisual(display, item, &fonts, kBorder), 0);
    const auto [first, last] = inkRows(display.hiddenPage());
    ASSERT_GE(first, 0) << "nothing drawn";
    // Only one line may count for the alignment. If the lines after the empty one counted too, the
    // first would start higher than one cell above the bottom.
    EXPECT_GE(first, 480 - cell);
    EXPECT_LE(last, 479);
    bool red = false;
    for (int y = first; y <= last && !red; ++y) {
        for (int x = 0; x < 640 && !red; ++x) {
            // One pixel in pure red is enough; the edges of a glyph need not have the full colour.
            red = display.hiddenPage().pixel(x, y) == Colour{255, 0, 0}.pixel();
        }
    }
    EXPECT_TRUE(red);
}

TEST_F(TextStimulus, HorizontalAlignmentWithinTheArea) {
    struct Case {
        int hAlign;
        int minX, maxX; // where the ink may lie
    };
    // Area 20 %..70 % of 640: 128..448; "I" is narrow.
    const Case cases[] = {{0, 128, 160}, {1, 416, 447}, {2, 270, 306}};
    for (const Case& c : cases) {
        TextItem item = textItem({"I"});
        item.left = 20;
        item.width = 50;
        item.hAlign = c.hAlign;
        // Each call must repaint the page, or the ink of the previous alignment would widen the
        // range found.
        ASSERT_EQ(prepareTextVisual(display, item, &fonts, kBorder), 0);
        // On a blank page these start values would pass both range checks; the final comparison,
        // 640 against -1, is what fails then.
        int minX = 640;
        int maxX = -1;
        const Bitmap& page = display.hiddenPage();
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (page.pixel(x, y) != kBorder.pixel()) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
            }
        }
        EXPECT_GE(minX, c.minX) << "align " << c.hAlign;
        EXPECT_LE(maxX, c.maxX) << "align " << c.hAlign;
        EXPECT_LE(minX, maxX);
    }
}

TEST_F(TextStimulus, LongLinesAreCutToTheArea) {
    TextItem item = textItem({"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"});
    item.left = 25;
    item.width = 50; // 160..480
    // A centred line that is too long could spill over on either side, so the columns next to both
    // edges are checked.
    item.hAlign = 2;
    ASSERT_EQ(prepareTextVisual(display, item, &fonts, kBorder), 0);
    const Bitmap& page = display.hiddenPage();
    for (int y = 0; y < 480; ++y) {
        ASSERT_EQ(page.pixel(159, y), kBorder.pixel());
        ASSERT_EQ(page.pixel(480, y), kBorder.pixel());
    }
    // Without this a blank page would pass.
    EXPECT_NE(inkRows(page).first, -1);
}

TEST_F(TextStimulus, CyrillicTextInTheSystemCodePageIsDrawn) {
    // "Тест" in Windows-1251.
    ASSERT_EQ(prepareTextVisual(display, textItem({"\xD2\xE5\xF1\xF2"}), &fonts, kBorder), 0);
    // Shows that these bytes give ink, not which glyphs were chosen.
    EXPECT_NE(inkRows(display.hiddenPage()).first, -1);
}

TEST_F(TextStimulus, WithoutItsFontNothingIsDrawn) {
    // White differs from the border colour, so even a mere background fill would be noticed.
    display.FillHidden(Rect{0, 0, 640, 480}, kWhite);
    TextItem item = textItem({"text"});
    // The cache has one font: index 1 is past its end, -1 before its start, and the last call has
    // no cache at all. Each returns 0, so a missing font is no error and the page keeps its
    // content.
    item.font = 1;
    EXPECT_EQ(prepareTextVisual(display, item, &fonts, kBorder), 0);
    item.font = -1;
    EXPECT_EQ(prepareTextVisual(display, item, &fonts, kBorder), 0);
    item.font = 0;
    EXPECT_EQ(prepareTextVisual(display, item, nullptr, kBorder), 0);
    EXPECT_EQ(display.hiddenPage().pixel(0, 0), kWhite.pixel());
    EXPECT_EQ(display.hiddenPage().pixel(320, 240), kWhite.pixel());
}

TEST(TextStimulusStyles, UnderlineAndStrikeOutAddInk) {
    MemoryDisplay display;
    display.Open();
    ASSERT_EQ(display.SetMode(640, 480, 32), SetModeResult::Ok);
    // Builds a new font cache for each style, which is why this test does not use the fixture with
    // its fixed font.
    const auto inkCount = [&](uint8_t underline, uint8_t strikeOut) {
        TextFont record = timesNewRoman();
        record.underline = underline;
        record.strikeOut = strikeOut;
        FontCache fonts{{record}};
        // The blanks between the letters give both lines room to add pixels that the glyphs do not
        // already cover.
        EXPECT_EQ(prepareTextVisual(display, textItem({"o o o"}), &fonts, kBorder), 0);
        int count = 0;
        for (int i = 0; i < 640 * 480; ++i) {
            count += display.hiddenPage().data()[i] != kBorder.pixel();
        }
        return count;
    };
    const int plain = inkCount(0, 0);
    EXPECT_GT(inkCount(1, 0), plain);
    EXPECT_GT(inkCount(0, 1), plain);
}

} // namespace
} // namespace vokarin
