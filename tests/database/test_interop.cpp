// Other programs read what we write with the same values: our tables in
// dbview, LibreOffice Calc and python3-dbf, our RTF in LibreOffice Writer and
// unrtf.
#include "database/report_table.h"
#include "database/rtf_writer.h"
#include "database/store_run.h"
#include "run_fixture.h"

#include <gtest/gtest.h>

using namespace vokarin;
using vokarin::test::readFile;
using vokarin::test::runCommand;
using vokarin::test::shellQuote;
using vokarin::test::TempDir;

namespace {

// The name goes into the shell command unquoted, so pass plain program names. Both output streams
// are discarded and only the exit status counts: command -v returns 0 when the shell finds the
// program. The tests use this to skip, not fail, where a program is not installed.
bool have(const std::string& program) {
    return runCommand("command -v " + program + " >/dev/null 2>&1") == 0;
}

// Keeps empty parts, which stand for empty fields: "a||b" split at '|' gives "a", "" and "b". The
// result has at least one part, even for an empty text.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    // The rest after the last separator. Output ending in a line break therefore yields an empty
    // last line, which the callers skip.
    parts.push_back(text.substr(start));
    return parts;
}

// Strips blanks, tabs and carriage returns at both ends; the carriage return matters for CRLF
// output that was split at '\n'. A text of nothing but these characters makes both searches return
// npos, hence the separate empty result.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Fields 2..136 of each record as we decode them (Windows-1251).
using Rows = std::vector<std::vector<std::string>>;

// A run table on disk together with its values as our own decoder returns them; the tests compare
// the other programs' output with rows. dir must stay declared before path, because members are
// initialised in declaration order and path is built from dir.
struct Fixture {
    TempDir dir;
    std::string path = dir.file("runs.dbf");
    Rows rows;

    // Writes two records, then decodes both back into rows. The check is an EXPECT because gtest's
    // fatal ASSERT macros return from the function and cannot be used in a constructor. base is
    // local, so it no longer exists when another program reads the file.
    Fixture() {
        ScoreRecord go{.name = "Go",
                       .targets = 40,
                       .omissions = 3,
                       .errors = 1,
                       .rt1 = 412.4,
                       .rt1Variance = 2500,
                       .rt2 = 640,
                       .rt2Variance = 100};
        ScoreRecord nogo{.name = utf8ToCp1251("Стоп"), .targets = 0, .errors = 2};
        CRunBase base("");
        EXPECT_TRUE(base.CreateRunTable(path));
        // This record carries the awkward values: Cyrillic text for the code page, and a comma and
        // quotes in the notes for the CSV export.
        base.AppendRun(makeRunRecord(test::makeHeader({.testName = utf8ToCp1251("Внимание"),
                                                       .subject = utf8ToCp1251("Иванов Пётр"),
                                                       .notes = "first, \"quoted\""}),
                                     {go, nogo}));
        base.AppendRun(makeRunRecord(test::makeHeader({.subject = "Smith", .sex = "F"}), {go}));
        // Record numbers start at 1, not 0.
        for (int32_t n = 1; n <= base.RecordCount(); ++n) {
            base.DecodeRecord(n);
            std::vector<std::string> texts = test::recordTexts(base.Record());
            // Drops the first text, the ISDELETE field, so entry f of a row belongs to
            // runFields()[f + 1]. Each reader below has to drop its first field as well.
            rows.emplace_back(texts.begin() + 1, texts.end());
        }
    }
};

// Compares rows read by another program with ours, field by field.
void expectSameRows(const Rows& theirs, const Rows& ours, bool trimmedByThem) {
    // The sizes are asserted before anything is indexed. A failing ASSERT leaves only this helper;
    // the calling test goes on.
    ASSERT_EQ(theirs.size(), ours.size());
    for (size_t r = 0; r < ours.size(); ++r) {
        ASSERT_EQ(theirs[r].size(), ours[r].size()) << "record " << r + 1;
        for (size_t f = 0; f < ours[r].size(); ++f) {
            // Our decoded numbers keep their leading blanks, as in "  40", so a reader that trims
            // both ends can only be matched against trimmed values.
            std::string expected = trimmedByThem ? trim(ours[r][f]) : ours[r][f];
            EXPECT_EQ(theirs[r][f], expected)
                << "record " << r + 1 << " field " << runFields()[f + 1].definition.name;
        }
    }
}

// A private LibreOffice profile, so that parallel tests do not share one.
std::string soffice(const TempDir& dir) {
    // The result ends in a blank so that callers can append further options directly. The profile
    // lies in the test's own temporary folder.
    return "soffice -env:UserInstallation=file://" + dir.path() + "/lo-profile --headless ";
}

} // namespace

// The output is compared without any conversion, so dbview has to pass the Windows-1251 bytes
// through unchanged. It trims the values, hence the true in the comparison.
TEST(Interop, DbviewReadsOurValues) {
    if (!have("dbview"))
        GTEST_SKIP() << "dbview is not installed";
    Fixture f;
    std::string out;
    ASSERT_EQ(runCommand("dbview -b -t -d '|' " + shellQuote(f.path), &out), 0);
    Rows theirs;
    for (const std::string& line : split(out, '\n')) {
        if (line.empty())
            continue;
        std::vector<std::string> fields = split(line, '|');
        fields.erase(fields.begin()); // ISDELETE
        // Forces 135 fields: a part left after the last field is cut off, and missing fields
        // become empty. The field count check in expectSameRows therefore cannot fail here; a
        // missing field shows up only where our value is not empty.
        fields.resize(kRunFieldCount - 1);
        theirs.push_back(fields);
    }
    expectSameRows(theirs, f.rows, true);
}

namespace {

// One CSV record per line (our values hold no line breaks), quotes doubled.
std::vector<std::string> parseCsvLine(const std::string& line) {
    // Starts with one empty field, and each comma outside quotes adds another, so n commas give n
    // + 1 fields. For example, "first, ""quoted""",F becomes the two fields first, "quoted" and F.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // A doubled quote inside a quoted field stands for one quote. This case must be tested
            // before the closing quote; otherwise the first of the pair would end the field and
            // the next comma would split it.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += line[++i];
            else if (c == '"')
                quoted = false;
            else
                fields.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

Rows toUtf8(const Rows& rows) {
    // Works on a copy, so the fixture's rows stay in Windows-1251.
    Rows out = rows;
    for (auto& row : out)
        for (auto& v : row)
            v = cp1251ToUtf8(v);
    return out;
}

} // namespace

TEST(Interop, LibreOfficeCalcReadsOurValues) {
    if (!have("soffice"))
        GTEST_SKIP() << "LibreOffice is not installed";
    Fixture f;
    // dBase import in Windows-1251 (34), CSV export in UTF-8 (76).
    std::string command = soffice(f.dir) + "--infilter=dBase:34 --convert-to " +
                          shellQuote("csv:Text - txt - csv (StarCalc):44,34,76") + " --outdir " +
                          shellQuote(f.dir.path()) + " " + shellQuote(f.path) + " >/dev/null 2>&1";
    // The exit status is checked first, so a failed conversion is reported here and not as a
    // missing or empty CSV file below.
    ASSERT_EQ(runCommand(command), 0);
    std::vector<std::string> lines = split(readFile(f.dir.file("runs.csv")), '\n');
    // The header line and the two records.
    ASSERT_GE(lines.size(), 3u);
    // Calc writes each column's name, type and width into the header. The first 32 characters
    // cover exactly the two quoted names and their commas: 16 + 1 + 14 + 1.
    EXPECT_EQ(lines[0].substr(0, 32), "\"ISDELETE,N,1,0\",\"INVNAME,C,63\",");
    Rows theirs;
    // Starts at 1 to leave out the header line.
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        std::vector<std::string> fields = parseCsvLine(lines[i]);
        fields.erase(fields.begin());
        theirs.push_back(fields);
    }
    // The export keeps leading blanks, so the values are compared untrimmed.
    expectSameRows(theirs, toUtf8(f.rows), false);
}

TEST(Interop, Python3DbfReadsOurValues) {
    // A Python module is not a command that have() could find, so a trial import decides whether
    // the test can run.
    if (runCommand("/usr/bin/python3 -c 'import dbf' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-dbf is not installed";
    Fixture f;
    // The script prints one line per record, without the first field and with '|' between the
    // values. Only trailing blanks are stripped, since our decoded values keep their leading ones.
    // No value may contain '|', or the split below would shift the fields.
    std::string script = "import dbf, sys\n"
                         "t = dbf.Table(sys.argv[1], codepage='cp1251')\n"
                         "t.open(dbf.READ_ONLY)\n"
                         "for r in t:\n"
                         "    print('|'.join(v.rstrip() for v in list(r)[1:]))\n";
    std::string scriptPath = f.dir.write("read.py", script);
    std::string out;
    ASSERT_EQ(
        runCommand("/usr/bin/python3 " + shellQuote(scriptPath) + " " + shellQuote(f.path), &out),
        0);
    Rows theirs;
    for (const std::string& line : split(out, '\n'))
        if (!line.empty())
            theirs.push_back(split(line, '|'));
    expectSameRows(theirs, toUtf8(f.rows), false);
}

namespace {

// The report's score table of record 1, written to `rtf`; returns the cell
// texts row by row, as the writer was given them.
std::vector<std::string> writeScoreReport(const Fixture& f, const std::string& rtf) {
    // Opens the fixture's file anew, so the report is built from what is on disk. DecodeRecord
    // fills base.Record(), from which makeScoreTable takes its cells, so it has to come first.
    CRunBase base("");
    EXPECT_TRUE(base.OpenRunTable(f.path));
    base.DecodeRecord(1);
    ReportTable table = makeScoreTable(base.Record());
    CRtfWriter w;
    EXPECT_TRUE(w.WriteDocument(rtf, table));
    std::vector<std::string> cells;
    for (int r = 0; r < table.Rows(); ++r)
        for (int c = 0; c < table.Columns(); ++c)
            cells.push_back(table.Cell(r, c));
    return cells;
}

} // namespace

TEST(Interop, LibreOfficeWriterShowsTheCellsInOrder) {
    if (!have("soffice"))
        GTEST_SKIP() << "LibreOffice is not installed";
    Fixture f;
    std::string rtf = f.dir.file("TMP.RTF");
    std::vector<std::string> cells = writeScoreReport(f, rtf);
    std::string command = soffice(f.dir) + "--convert-to txt:Text --outdir " +
                          shellQuote(f.dir.path()) + " " + shellQuote(rtf) + " >/dev/null 2>&1";
    ASSERT_EQ(runCommand(command), 0);
    std::string text = readFile(f.dir.file("TMP.txt"));
    // A UTF-8 byte order mark would otherwise stick to the first cell's text and make it differ.
    if (text.rfind("\xef\xbb\xbf", 0) == 0)
        text.erase(0, 3);
    // Writer exports runs of blanks as six-per-em spaces.
    for (size_t at; (at = text.find("\xe2\x80\x86")) != std::string::npos;)
        text.replace(at, 3, " ");
    // Writer puts each cell on a line of its own. Blank lines are dropped here and empty cells
    // from the expected list, so the two lists line up only through the cells that hold text.
    std::vector<std::string> shown;
    for (const std::string& line : split(text, '\n'))
        if (!trim(line).empty())
            shown.push_back(trim(line));
    std::vector<std::string> expected;
    for (const std::string& c : cells)
        if (!trim(c).empty())
            expected.push_back(cp1251ToUtf8(trim(c)));
    EXPECT_EQ(shown, expected);
}

TEST(Interop, UnrtfShowsTheCellsInOrder) {
    if (!have("unrtf"))
        GTEST_SKIP() << "unrtf is not installed";
    Fixture f;
    std::string rtf = f.dir.file("TMP.RTF");
    std::vector<std::string> cells = writeScoreReport(f, rtf);
    std::string out;
    ASSERT_EQ(runCommand("unrtf --text " + shellQuote(rtf) + " 2>/dev/null", &out), 0);
    // unrtf does not take the font table's entries (each begins after a
    // blank), so it cannot map the Cyrillic cells and drops them; the Latin
    // and numeric cells must come in order.
    std::vector<std::string> words;
    for (const std::string& line : split(out, '\n')) {
        if (line.rfind("###", 0) == 0 || line.find("---") == 0)
            continue;
        // Tabs and blanks both separate, so the output becomes a flat list of words that no longer
        // depends on how unrtf lays out the table.
        for (const std::string& part : split(line, '\t'))
            for (const std::string& word : split(trim(part), ' '))
                if (!word.empty() && word != "###" && word.find("invalid") == std::string::npos)
                    words.push_back(word);
    }
    // Only cells made wholly of ASCII are expected. Each is looked up as one word, so a Latin cell
    // with a blank inside could not be found.
    std::vector<std::string> expected;
    for (const std::string& c : cells) {
        std::string t = trim(c);
        bool latin = !t.empty();
        // The bytes must be read as unsigned: where char is signed, Cyrillic bytes are negative
        // and would pass as less than 0x80.
        for (unsigned char ch : t)
            latin = latin && ch < 0x80;
        if (latin)
            expected.push_back(t);
    }
    // Every expected word appears, in order.
    size_t at = 0;
    // The search only moves forward and steps over other words, so it proves order, not that
    // nothing else was printed.
    for (const std::string& e : expected) {
        while (at < words.size() && words[at] != e)
            ++at;
        ASSERT_LT(at, words.size()) << "cell \"" << e << "\" missing or out of order";
        // Moves past the match, so that two equal cells, such as two zeros, need two words in the
        // output.
        ++at;
    }
    // Guards against an expected list too short to prove anything. The "Go" row gives 8 such cells
    // and the row with the Cyrillic name 7 numeric ones.
    EXPECT_GE(expected.size(), 14u);
}
