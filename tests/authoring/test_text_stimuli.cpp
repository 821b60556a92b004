/*
 * Checks the quoted-text file format and the editable copy of a protocol's text items. The file
 * tests parse single lines, then write rows and read them back, holding the limits of eight texts
 * a row and 63 bytes a text. The copy tests build a Protocol, edit a TextStimuliCopy made from it,
 * and call apply, the step that carries the edits back into the Protocol.
 */
#include "authoring/text_stimuli_copy.h"
#include "authoring/text_stimuli_file.h"
#include "protocol/protocol_edit.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace vokarin {
namespace {

// Fills the lines from the front and leaves the rest empty, so texts({"a"}) equals a parsed row
// with one text. Nothing checks the count: give at most eight.
TextLines texts(std::initializer_list<const char*> given) {
    TextLines out;
    size_t k = 0;
    for (const char* text : given)
        out[k++] = text;
    return out;
}

TEST(TextStimuliFile, ParsesLines) {
    // One byte over the 63 that are kept. The surplus is dropped up to the closing quote, so the
    // text after it still parses as the second one.
    const std::string long64(64, 'x');
    const std::string long300(300, 'y');
    struct Case {
        std::string line;
        TextLines expected;
    } cases[] = {
        {"\"one\",,,\"two\"\r\n", texts({"one", "two"})},
        {"\"a\" \t\"b\", \";c\" \"d\"", texts({"a", "b"})}, // ';' right after the quote
        {"\"a\" \" ;c\"", texts({"a", " ;c"})},             // not right after: a text
        {"\"a\" b \"c\"", texts({"a"})},                    // no opening quote
        {"\"a\" \"unclosed", texts({"a"})},
        {"\"\" \"second\"", texts({"", "second"})},
        {"\"" + long64 + "\" \"z\"", texts({std::string(63, 'x').c_str(), "z"})},
        {"\"" + long300 + "\" \"after\"", texts({std::string(63, 'y').c_str(), "after"})},
        {"\"1\"\"2\"\"3\"\"4\"\"5\"\"6\"\"7\"\"8\"\"9\"",
         texts({"1", "2", "3", "4", "5", "6", "7", "8"})},
        {"", texts({})},
        {"; a comment", texts({})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseTextLine(c.line), c.expected) << c.line;
}

TEST(TextStimuliFile, WritesEightQuotedTextsAndReadsThemBack) {
    test::TempDir dir;
    const std::string path = dir.file("out.txt");
    // The row without texts must survive too: it is written as eight empty pairs of quotes and
    // comes back as a row, not as nothing.
    const std::vector<TextLines> rows = {texts({"Привет", "two"}), texts({})};
    // Windows-1251 bytes pass through unchanged.
    TextLines cp1251 = texts({"\xcf\xf0\xe8"});
    std::vector<TextLines> all = rows;
    all.push_back(cp1251);
    writeTextStimuliFile(path, all);
    const std::string written = test::readFile(path);
    EXPECT_EQ(written.substr(0, written.find('\n') + 1),
              "\"Привет\" \"two\" \"\" \"\" \"\" \"\" \"\" \"\"\r\n");
    const std::optional<TextFileContent> back = readTextStimuliFile(path);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->error);
    EXPECT_EQ(back->rows, all);
    // The partial file is gone after a successful save.
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
    // A missing file gives an empty optional, which is distinct from the error flag inside a
    // returned content.
    EXPECT_FALSE(readTextStimuliFile(dir.file("missing.txt")));
}

TEST(TextStimuliFile, LongLinesAreReadInPieces) {
    test::TempDir dir;
    // 2046 characters: a text that ends exactly at the piece's end, then more.
    std::string first = "\"" + std::string(2044, 'a') + "\"";
    // The quotes and 2044 letters make 2046 characters, so the rest of the same physical line is
    // read as a row of its own: two lines in the file give three rows.
    const std::string path = dir.write("long.txt", first + "\"next\"\r\n\"second\"\r\n");
    const std::optional<TextFileContent> content = readTextStimuliFile(path);
    ASSERT_TRUE(content);
    ASSERT_EQ(content->rows.size(), 3u);
    EXPECT_EQ(content->rows[0][0], std::string(63, 'a'));
    EXPECT_EQ(content->rows[1][0], "next");
    EXPECT_EQ(content->rows[2][0], "second");
}

TEST(TextStimuliFile, AFailedSaveKeepsTheOldFile) {
    test::TempDir dir;
    const std::string path = dir.write("keep.txt", "old");
    // A non-empty directory where the partial file belongs can neither be opened for writing nor
    // be taken away by a plain remove, so the save has to fail before it reaches the old file.
    std::filesystem::create_directories(path + ".partial/x");
    EXPECT_THROW(writeTextStimuliFile(path, {texts({"new"})}), FileException);
    EXPECT_EQ(test::readFile(path), "old");
}

Protocol protocolWithTexts(int count) {
    Protocol p;
    p.fonts.push_back(defaultTextFont());
    for (int i = 1; i <= count; ++i)
        p.textItems.push_back(defaultTextItem("Text" + std::to_string(i)));
    return p;
}

// Starts from the default font, so that fonts made here differ from each other in height alone.
TextFont arial(int height) {
    TextFont font = defaultTextFont();
    std::strcpy(font.faceName, "Arial");
    font.height = height;
    return font;
}

TEST(TextStimuliCopy, NewItemsAreBracketedUntilApplied) {
    Protocol p = protocolWithTexts(1);
    TextStimuliCopy copy(p);
    const int added = copy.appendItem(texts({"hello"}));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(copy.shownName(0), "Text1");
    EXPECT_EQ(copy.shownName(1), "<Text2>");
    EXPECT_EQ(p.textItems.size(), 1u); // the protocol waits for the apply
    copy.apply(p);
    ASSERT_EQ(p.textItems.size(), 2u);
    EXPECT_STREQ(p.textItems[1].lines[0], "hello");
    EXPECT_EQ(copy.shownName(1), "Text2");
}

TEST(TextStimuliCopy, FirstItemBringsTheDefaultFont) {
    Protocol p;
    TextStimuliCopy copy(p);
    const int index = copy.appendItem();
    // The protocol had no fonts, and the new item refers to font 0, so that font has to come with
    // it.
    ASSERT_EQ(copy.fonts().size(), 1u);
    const TextFont expected = defaultTextFont();
    EXPECT_EQ(std::memcmp(&copy.fonts()[0], &expected, sizeof expected), 0);
    const TextItem& item = copy.items()[static_cast<size_t>(index)];
    EXPECT_EQ(textItemName(item), "Text1");
    EXPECT_EQ(placementOf(item), TextPlacement{});
    EXPECT_EQ(item.colour, 0u);
    EXPECT_EQ(item.font, 0);
    // Typed lines obey the same 63-byte limit as lines read from a file: 80 letters go in, 63
    // stay.
    copy.setLine(index, 2, std::string(80, 'q'));
    EXPECT_EQ(copy.lines(index)[2], std::string(63, 'q'));
}

// A text typed after an empty line would never be shown: the apply moves it
// up. An item nobody typed in keeps its lines, gaps and all, byte for byte.
TEST(TextStimuliCopy, ApplyClosesTheGapsOfTypedItemsOnly) {
    Protocol p = protocolWithTexts(2);
    std::strcpy(p.textItems[1].lines[0], "kept");
    std::strcpy(p.textItems[1].lines[2], "after a gap");
    // Taken before the copy exists. The memcmp below then also covers what string comparisons
    // miss, such as bytes after a terminator.
    const TextItem untouched = p.textItems[1];
    TextStimuliCopy copy(p);
    copy.setLine(0, 0, "one");
    copy.setLine(0, 3, "four");
    copy.setLine(0, 5, "six");
    copy.apply(p);
    const TextLines expected = {"one", "four", "six", "", "", "", "", ""};
    EXPECT_EQ(copy.lines(0), expected);
    EXPECT_STREQ(p.textItems[0].lines[1], "four");
    EXPECT_STREQ(p.textItems[0].lines[2], "six");
    EXPECT_STREQ(p.textItems[0].lines[5], "");
    EXPECT_EQ(std::memcmp(&p.textItems[1], &untouched, sizeof untouched), 0);
    // Emptied between two texts: the later one moves up.
    copy.setLine(0, 1, "");
    copy.apply(p);
    EXPECT_EQ(copy.lines(0), (TextLines{"one", "six", "", "", "", "", "", ""}));
}

TEST(TextStimuliCopy, FontsAreSharedAndCompacted) {
    Protocol p = protocolWithTexts(3);
    TextStimuliCopy copy(p);
    // Two rows to the same new font: one font more, used by both.
    EXPECT_EQ(copy.setFont({0, 1}, arial(-20), 0x0000FF), 1);
    // Colour belongs to the item, not to the font: another colour with the same Arial finds the
    // existing font 1 instead of adding a third.
    EXPECT_EQ(copy.setFont({2}, arial(-20), 0x00FF00), 1);
    EXPECT_EQ(copy.fonts().size(), 2u);
    // Font 0 is used by nobody now: it goes and Arial becomes 0.
    copy.apply(p);
    ASSERT_EQ(p.fonts.size(), 1u);
    EXPECT_STREQ(p.fonts[0].faceName, "Arial");
    for (const TextItem& item : p.textItems)
        EXPECT_EQ(item.font, 0);
    EXPECT_EQ(p.textItems[0].colour, 0x0000FFu);
    EXPECT_EQ(p.textItems[2].colour, 0x00FF00u);
}

TEST(TextStimuliCopy, CompactionKeepsOrderAndUnknownIndexes) {
    std::vector<TextFont> fonts = {arial(-1), arial(-2), arial(-3), arial(-4)};
    std::vector<TextItem> items(4, defaultTextItem("T"));
    items[0].font = 3;
    items[1].font = 1;
    items[2].font = 3;
    items[3].font = 9; // names no font
    // Only fonts 1 and 3 are in use. They keep their order and become 0 and 1, so items that named
    // 3 now name 1, and the item that named 1 names 0. The index 9 is left as it was.
    compactFonts(fonts, items);
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].height, -2);
    EXPECT_EQ(fonts[1].height, -4);
    EXPECT_EQ(items[0].font, 1);
    EXPECT_EQ(items[1].font, 0);
    EXPECT_EQ(items[2].font, 1);
    EXPECT_EQ(items[3].font, 9);
}

TEST(TextStimuliCopy, PlacementAndItsLists) {
    Protocol p = protocolWithTexts(2);
    TextStimuliCopy copy(p);
    const TextPlacement placement{50, 10, 100, 25, 0, 1};
    copy.setPlacement({1}, placement);
    EXPECT_EQ(placementOf(copy.items()[1]), placement);
    EXPECT_EQ(placementOf(copy.items()[0]), TextPlacement{});
    // The list runs in steps of 5 from `first` and has 20 entries, so the index is (value - first)
    // / 5: 95 from 0 gives 19, and so does 100 from 5. A value that is not in the list, such as 7,
    // -5 or 100 from 0, selects entry 0.
    struct Case {
        int value, first, index;
    } cases[] = {{0, 0, 0}, {95, 0, 19},  {50, 0, 10}, {7, 0, 0}, {100, 0, 0},
                 {5, 5, 0}, {100, 5, 19}, {0, 5, 0},   {-5, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(placementListIndex(c.value, c.first), c.index) << c.value << " " << c.first;
}

TEST(TextStimuliCopy, ClearingStartsTheListOver) {
    Protocol p;
    TextStimuliCopy copy(p);
    copy.appendItem(); // the automatic first row
    copy.clearItems();
    for (int i = 0; i < 3; ++i)
        copy.appendItem(texts({"line"}));
    // Numbering goes by the rows now present, so the cleared row does not push the new names on to
    // Text2. The brackets show that nothing has been applied yet.
    EXPECT_EQ(copy.shownName(0), "<Text1>");
    EXPECT_EQ(copy.shownName(2), "<Text3>");
}

} // namespace
} // namespace vokarin
