/*
 * Checks how the .PTL path is derived from the protocol path and how the reader treats complete,
 * short, missing and unreadable files. The helpers assemble file images in memory as a 32-byte
 * header, then fonts, then text items. The reader fills the fonts and items of a Protocol and sets
 * its textsLoaded flag, which tells a file without records from one that could not be read.
 */
#include "protocol/protocol_edit.h"
#include "protocol/ptl_file.h"
#include "protocol_test_util.h"
#include "support/recording_sink.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace vokarin;
using vokarin::test::TempDir;

namespace {

// Copies the counts in the byte order of the machine, which has to be little-endian to match the
// format. They are signed, so a case can pass negative ones.
std::string header(int16_t fonts, int16_t items) {
    std::string h(32, '\0');
    std::memcpy(&h[2], &fonts, 2);
    std::memcpy(&h[4], &items, 2);
    return h;
}

// A record in the file is the memory image of its struct, so T must be trivially copyable.
template <typename T> std::string bytesOf(const T& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

TextFont font(int weight) {
    TextFont f = defaultTextFont();
    f.weight = weight;
    return f;
}

} // namespace

TEST(PtlFile, PathReplacesTheExtensionOfTheFileName) {
    struct Case {
        const char* protocol;
        const char* ptl;
    } cases[] = {
        {"tests/attn/ATTN.PRO", "tests/attn/ATTN.PTL"},
        {"a.pro", "a.PTL"},
        {"NODOT", "NODOT.PTL"},
        {"v1.2/NODOT", "v1.2/NODOT.PTL"},
        {"dir.x\\name", "dir.x\\name.PTL"},
        {"t.old.pro", "t.old.PTL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ptlPathFor(c.protocol), c.ptl) << c.protocol;
}

TEST(PtlFile, ReadsFontsAndItemsAndSetsTheFlag) {
    TempDir dir;
    TextItem a = defaultTextItem("A"), b = defaultTextItem("B");
    std::string path = dir.write("T.PTL", header(2, 2) + bytesOf(font(400)) + bytesOf(font(700)) +
                                              bytesOf(a) + bytesOf(b));
    Protocol p;
    EXPECT_EQ(readPtlFile(p, path), PtlReadResult::Loaded);
    EXPECT_TRUE(p.textsLoaded);
    ASSERT_EQ(p.fonts.size(), 2u);
    EXPECT_EQ(p.fonts[1].weight, 700);
    ASSERT_EQ(p.textItems.size(), 2u);
    EXPECT_EQ(textItemName(p.textItems[1]), "B");
}

// A record counts only when it is complete: 300 of an item's 704 bytes, or 59 of a font's 60, are
// dropped. Fonts that end early leave no items either, and negative counts act as zero even with
// data behind the header. Each case still returns Loaded.
TEST(PtlFile, AShortFileKeepsTheWholeRecordsThatAreThere) {
    TempDir dir;
    TextItem a = defaultTextItem("A");
    struct Case {
        const char* what;
        std::string bytes;
        size_t fonts, items;
    } cases[] = {
        {"half an item missing",
         header(1, 3) + bytesOf(font(1)) + bytesOf(a) + bytesOf(a).substr(0, 300), 1, 1},
        {"fonts cut short", header(3, 1) + bytesOf(font(1)) + bytesOf(font(2)).substr(0, 59), 1, 0},
        {"header only", header(4, 4), 0, 0},
        {"negative counts", header(-1, -2) + bytesOf(font(1)), 0, 0},
    };
    for (const Case& c : cases) {
        Protocol p;
        EXPECT_EQ(readPtlFile(p, dir.write("S.PTL", c.bytes)), PtlReadResult::Loaded) << c.what;
        EXPECT_TRUE(p.textsLoaded) << c.what;
        EXPECT_EQ(p.fonts.size(), c.fonts) << c.what;
        EXPECT_EQ(p.textItems.size(), c.items) << c.what;
    }
}

TEST(PtlFile, AMissingFileLeavesNoTexts) {
    TempDir dir;
    Protocol p;
    // Filled in beforehand to show that the reader clears old texts even when there is no file to
    // open.
    p.fonts = {font(1)};
    p.textsLoaded = true;
    EXPECT_EQ(readPtlFile(p, dir.file("NONE.PTL")), PtlReadResult::Missing);
    EXPECT_TRUE(p.fonts.empty());
    EXPECT_FALSE(p.textsLoaded);
}

// The header is the one part that must be complete: 20 bytes instead of 32 is a file error,
// whereas missing records are not. The protocol keeps its Text stimulus although no text item is
// there for it.
TEST(PtlFile, AFileErrorIsShownAndTheTextsAreDiscarded) {
    TempDir dir;
    test::RecordingMessageSink sink;
    std::string pro = dir.write("T.PRO", "StimuliList\nText X 0\nEndStimuli\n");
    dir.write("T.PTL", std::string(20, '\0')); // shorter than the header
    Protocol p;
    EXPECT_TRUE(readProtocol(p, "T", pro, "T")) << "an unreadable .PTL does not fail the read";
    ASSERT_EQ(sink.fileErrors.size(), 1u);
    EXPECT_EQ(sink.fileErrors[0].cause(), FileCause::EndOfFile);
    EXPECT_FALSE(p.textsLoaded);
    EXPECT_TRUE(p.textItems.empty());
    EXPECT_EQ(p.stimuli.size(), 1u);
}
