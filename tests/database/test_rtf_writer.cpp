#include "database/report_table.h"
#include "database/rtf_writer.h"
#include "database/store_run.h"
#include "platform/cp1251.h"
#include "platform/string_table.h"
#include "run_fixture.h"
#include "support/fault_injection.h"
#include "support/first_difference.h"

#include <gtest/gtest.h>

using namespace vokarin;
using vokarin::test::firstDifference;
using vokarin::test::readFile;
using vokarin::test::TempDir;

namespace {

// The file is read while the writer still exists, so WriteDocument must have finished it on return
// and not leave that to the destructor. EXPECT is used because ASSERT cannot stand in a function
// that returns a value.
std::string writeReport(const std::string& path, const ReportTable& table) {
    CRtfWriter w;
    EXPECT_TRUE(w.WriteDocument(path, table));
    return readFile(path);
}

size_t countOf(const std::string& text, const std::string& piece) {
    size_t n = 0;
    // The search resumes one byte after each hit, so overlapping pieces count separately: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

// Where two texts first differ, for a readable failure.
std::string differenceText(const std::string& a, const std::string& b) {
    const size_t i = firstDifference(a, b);
    // At most 40 bytes of each text are shown. substr accepts an index equal to the length and
    // gives an empty text, but throws for a larger one, so the index must lie within both texts.
    return "first difference at byte " + std::to_string(i) + ": got \"" + a.substr(i, 40) +
           "\", expected \"" + b.substr(i, 40) + "\"";
}

} // namespace

TEST(RtfWriter, WritesTheDocumentByteForByte) {
    TempDir dir;
    ReportTable t;
    t.SetSize(2, 2);
    t.Cell(0, 0) = "A";
    t.Cell(0, 1) = "B";
    t.Cell(1, 0) = "x";
    // Each width is enlarged by 2 before the line is shared out: 1 and 3 count as 3 and 5, so the
    // first edge is 9600 x 3 / 8 = 3600 and the second 9600.
    t.Width(0) = 1;
    t.Width(1) = 3;
    std::string cellDefinition = "\\clvertalc\\clbrdrl\\brdrs\\brdrw10 \\clbrdrr\\brdrs\\brdrw10 "
                                 "\\clbrdrt\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 "
                                 "\\clcbpat0\\cltxlrtb \\cellx";
    // The definition is repeated in full for each table row, with the right edge of each cell
    // following \cellx.
    std::string row =
        "\\trowd\r\n\\trrh298\r\n\\trleft0\r\n"
        "\\trbrdrl\\brdrs\\brdrw10 \\trbrdrr\\brdrs\\brdrw10 \\trbrdrt\\brdrs\\brdrw10 "
        "\\trbrdrb\\brdrs\\brdrw10 \\trbrdrh\\brdrs\\brdrw10 \\trbrdrv\\brdrs\\brdrw10 \r\n" +
        cellDefinition + "3600\r\n" + cellDefinition +
        "9600\r\n"
        "\\pard \\nowidctlpar\\widctlpar\\intbl\\adjustright\r\n";
    std::string rowEnd = "\\pard\\nowidctlpar\\widctlpar\\intbl\\adjustright{\\row}";
    // The first column is set left (\ql) and the second centred (\qc), in the header row too. Cell
    // (1, 1) was not filled and still gets its group: the first blank ends the control word \f31,
    // the second is the one written before \cell.
    std::string expected =
        "{\\rtf1\\ansi\\ansicpg1251\\uc1\\deff0\\deflang1033\\deflangfe1049\r\n\r\n"
        " {\\fonttbl\r\n"
        " {\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}\r\n"
        " {\\f30\\froman\\fcharset238\\fprq2 Times New Roman CE;}\r\n"
        " {\\f31\\froman\\fcharset204\\fprq2 Times New Roman Cyr;}\r\n"
        "}\r\n\r\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;"
        "\\red0\\green255\\blue0;\\red255\\green0\\blue255;\\red255\\green0\\blue0;"
        "\\red255\\green255\\blue0;\\red255\\green255\\blue255;\\red0\\green0\\blue128;"
        "\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
        "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;"
        "\\red192\\green192\\blue192;\\red243\\green243\\blue243;\\red230\\green230\\blue230;"
        "\\red224\\green224\\blue224;\\red217\\green217\\blue217;\\red204\\green204\\blue204;"
        "\\red179\\green179\\blue179;\\red166\\green166\\blue166;\\red160\\green160\\blue160;"
        "\\red153\\green153\\blue153;\\red140\\green140\\blue140;\\red234\\green234\\blue234;"
        "\\red221\\green221\\blue221;\\red178\\green178\\blue178;\\red150\\green150\\blue150;"
        "\\red119\\green119\\blue119; }\r\n"
        "\\margr2160\\pard\\plain\\outlinelevel0\\adjustright\r\n\r\n"
        "\\plain\\fs24\\ql\\f31 \r\n" +
        row +
        "{\\plain\\fs24\\ql\\f31 A \\cell} \r\n"
        "{\\plain\\fs24\\qc\\f31 B \\cell} \r\n" +
        rowEnd + row +
        "{\\plain\\fs24\\ql\\f31 x \\cell} \r\n"
        "{\\plain\\fs24\\qc\\f31  \\cell} \r\n" +
        rowEnd +
        "\\pard\\qc\\nowidctlpar\\widctlpar\\adjustright{\\plain \\pard \\lang1033}"
        "{\\par}\r\n}\r\n\r\n";
    std::string got = writeReport(dir.file("TMP.RTF"), t);
    // The streamed text is evaluated when the comparison fails, so the difference is not searched
    // for in a passing run.
    EXPECT_EQ(got, expected) << differenceText(got, expected);
}

// Several tables in one file: each in a group of its own (so the blank that
// opens every later group has the file's default font, as the blank before
// the font table has for the first), with the text settings a document of
// one table begins with, and a marked paragraph between each two.
TEST(RtfWriter, SeveralTablesAreGroupsWithAMarkedParagraphBetweenEachTwo) {
    TempDir dir;
    std::vector<ReportTable> tables(3);
    for (size_t k = 0; k < tables.size(); ++k) {
        tables[k].SetSize(1, 1);
        tables[k].Cell(0, 0) = "T" + std::to_string(k + 1);
    }
    CRtfWriter w;
    const std::string path = dir.file("all.rtf");
    ASSERT_TRUE(w.WriteDocument(path, {&tables[0], &tables[1], &tables[2]}));
    const std::string rtf = readFile(path);

    const std::string one = writeReport(dir.file("one.rtf"), tables[0]);
    // The 10 is the length of "\margr2160", so the header taken from the one-table document
    // includes that word. What follows it there is repeated inside each table's group here.
    const std::string fileHeader = one.substr(0, one.find("\\margr2160") + 10);
    const std::string textSettings =
        "\\pard\\plain\\outlinelevel0\\adjustright\r\n\r\n\\plain\\fs24\\ql\\f31 \r\n";
    EXPECT_TRUE(rtf.starts_with(fileHeader + "{" + textSettings + "\\trowd"))
        << firstDifference(rtf, fileHeader + "{" + textSettings);
    // The second and third groups open with a blank, the first without one, hence two hits for
    // three tables.
    EXPECT_EQ(countOf(rtf, "{ " + textSettings + "\\trowd"), 2u);

    // The marks in order between the tables, none before the first.
    std::vector<size_t> at;
    // Each search starts at the beginning of the file and gives the first hit, so rising positions
    // prove the order T1, mark 2, T2, mark 3, T3. The blank after each T is the one the writer
    // puts before \cell.
    for (const std::string& piece :
         {std::string("T1 "), "{\\*\\bkmkstart " + CRtfWriter::TableMark(2) + "}",
          std::string("T2 "), "{\\*\\bkmkstart " + CRtfWriter::TableMark(3) + "}",
          std::string("T3 ")})
        at.push_back(rtf.find(piece));
    for (size_t k = 0; k < at.size(); ++k) {
        ASSERT_NE(at[k], std::string::npos) << k;
        if (k) {
            EXPECT_LT(at[k - 1], at[k]) << k;
        }
    }
    EXPECT_EQ(countOf(rtf, "bkmkstart"), 2u);
    EXPECT_EQ(countOf(rtf, "bkmkend"), 2u);

    // Groups close where they open: the file's own closes last, at the end.
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        // The character after a backslash is skipped, so an escaped brace does not count as a
        // group. For a control word this drops one letter, which does no harm.
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        // Depth may reach 0 just once, with nothing but line ends after it. An earlier close would
        // leave the following tables outside the document.
        ASSERT_TRUE(depth > 0 || rtf.find_first_not_of("\r\n", i + 1) == std::string::npos)
            << "the file's group closes at byte " << i;
    }
    EXPECT_EQ(depth, 0);
}

TEST(RtfWriter, CellEdgesShareTheWidthInProportion) {
    struct Case {
        std::vector<int> widths;
        std::vector<int> edges;
    } cases[] = {
        {{20, 12, 14, 16, 10, 10, 12, 12}, {1731, 2833, 4092, 5508, 6452, 7397, 8498, 9600}},
        {{7}, {9600}},
        {{500}, {9600}},
        {{0, 0}, {4800, 9600}},
        {{1, 3}, {3600, 9600}},
        {{1, 251}, {113, 9600}}, // 9600 x 3 / 256 = 112.5: halves away from zero
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRtfWriter::CellEdges(c.widths), c.edges) << c.widths.size();
}

TEST(RtfWriter, OneRowDefinitionAndOneRowEndPerRow) {
    TempDir dir;
    ReportTable t;
    t.SetSize(4, 3);
    std::string rtf = writeReport(dir.file("t.rtf"), t);
    EXPECT_EQ(countOf(rtf, "\\trowd"), 4u);
    EXPECT_EQ(countOf(rtf, "{\\row}"), 4u);
    EXPECT_EQ(countOf(rtf, "\\f31  \\cell} "), 12u) << "empty cells: two blanks";
    // The last edge is 9600 whatever the widths are, so it occurs once in each row.
    EXPECT_EQ(countOf(rtf, "\\cellx9600"), 4u);
}

TEST(RtfWriter, CellTextsKeepTheirBytesExceptRtfSpecials) {
    TempDir dir;
    ReportTable t;
    t.SetSize(1, 3);
    t.Cell(0, 0) = utf8ToCp1251("Условие");
    t.Cell(0, 1) = "a\\b{c}";
    t.Cell(0, 2) = "100%";
    std::string rtf = writeReport(dir.file("t.rtf"), t);
    // The Cyrillic bytes go into the file as they are, not as \' escapes; font f31 is declared
    // with charset 204, the Cyrillic one. Backslash and braces would be read as RTF syntax and
    // therefore get a backslash in front.
    EXPECT_NE(rtf.find("\\ql\\f31 \xd3\xf1\xeb\xee\xe2\xe8\xe5 \\cell}"), std::string::npos);
    EXPECT_NE(rtf.find("\\qc\\f31 a\\\\b\\{c\\} \\cell}"), std::string::npos);
    EXPECT_NE(rtf.find("\\qc\\f31 100% \\cell}"), std::string::npos);
}

TEST(RtfWriter, OpenFailsWithoutAMessageWhereItCannotWrite) {
    TempDir dir;
    CRtfWriter w;
    EXPECT_FALSE(w.Open(dir.file("no/such/folder/TMP.RTF")));
    EXPECT_FALSE(w.IsOpen());
    ASSERT_TRUE(w.Open(dir.file("TMP.RTF")));
    CRtfWriter second;
    // The first writer is still open here and holds the file; closing it earlier would take away
    // the reason for the refusal.
    EXPECT_FALSE(second.Open(dir.file("TMP.RTF"))) << "in use";
}

TEST(RtfWriter, AFailedWriteLeavesNoHalfDocument) {
    TempDir dir;
    const ReportTable table = makeScoreTable(test::makeRecord({}));
    for (bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier report" : "a new report");
        const std::string path = dir.file(earlier ? "old.rtf" : "new.rtf");
        if (earlier)
            test::writeFile(path, "{\\rtf1 earlier}");
        // Declared outside the block, so that IsOpen can be asked after the exception: the writer
        // must have closed its file while the error passed through, not in its destructor.
        CRtfWriter w;
        {
            // Writes fail as on a full disk (ENOSPC). The fault ends with the block, before the
            // results are looked at.
            test::InjectedFault full(test::FaultCall::Write, 1, ENOSPC, true);
            EXPECT_THROW(w.WriteDocument(path, table), FileException);
        }
        // A new path must stay absent and an earlier report must stay in place with its old bytes,
        // which rules out writing straight into the target file.
        EXPECT_EQ(File::exists(path), earlier);
        if (earlier) {
            EXPECT_EQ(readFile(path), "{\\rtf1 earlier}");
        }
        EXPECT_FALSE(File::exists(path + ".partial"));
        EXPECT_FALSE(w.IsOpen());
    }
}

TEST(ReportTable, SizeAndCellsAreChecked) {
    ReportTable t;
    t.SetSize(2, 3);
    t.Cell(1, 2) = "last";
    EXPECT_EQ(t.Cell(1, 2), "last");
    t.SetSize(2, 3);
    EXPECT_EQ(t.Cell(1, 2), "") << "setting the size discards the cells";
    // For 2 rows and 3 columns the first row and column past the end are refused, and so are
    // negative ones. A table may have up to 32 columns.
    for (auto [row, column] : {std::pair{2, 0}, {0, 3}, {-1, 0}, {0, -1}})
        EXPECT_THROW(t.Cell(row, column), std::invalid_argument) << row << "," << column;
    EXPECT_THROW(t.Width(3), std::invalid_argument);
    EXPECT_THROW(t.SetSize(1, 33), std::invalid_argument);
    EXPECT_NO_THROW(t.SetSize(1, 32));
}

TEST(ReportTable, ScoreTableHasAHeaderRowAndOneRowPerNamedCondition) {
    ScoreRecord go{.name = "Go",
                   .targets = 40,
                   .omissions = 2,
                   .errors = 1,
                   .rt1 = 400,
                   .rt1Variance = 400,
                   .rt2 = 600,
                   .rt2Variance = 900};
    ScoreRecord nogo{.name = "NoGo", .targets = 10};
    // The two scores fill blocks 0 and 1. Block 1 then loses its name and block 5 gets one, so the
    // rows must come from names and not from position or from the numbers in a block.
    RunRecord r = makeRunRecord(test::makeHeader({}), {go, nogo});
    r.conditions[1].name[0] = 0; // an unnamed block is left out
    std::strcpy(r.conditions[5].name, "Late");
    ReportTable t = makeScoreTable(r);
    ASSERT_EQ(t.Rows(), 3);
    ASSERT_EQ(t.Columns(), 8);
    std::vector<int> widths;
    for (int c = 0; c < 8; ++c)
        widths.push_back(t.Width(c));
    EXPECT_EQ(widths, (std::vector<int>{20, 12, 14, 16, 10, 10, 12, 12}));
    EXPECT_EQ(t.Cell(0, 0), utf8ToCp1251("Условие"));
    EXPECT_EQ(t.Cell(0, 7), utf8ToCp1251("СтО(ВР2)"));
    std::vector<std::string> row1;
    for (int c = 0; c < 8; ++c)
        row1.push_back(t.Cell(1, c));
    // Means before deviations.
    EXPECT_EQ(row1, (std::vector<std::string>{"Go", "  40", "    5.0", "    2.5", "    400",
                                              "    600", "     20", "     30"}));
    EXPECT_EQ(t.Cell(2, 0), "Late");
    EXPECT_EQ(t.title, "");
}
