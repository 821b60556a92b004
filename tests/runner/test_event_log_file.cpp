/*
 * Round-trips event records through a tab-separated text log, and pins how the parser reports
 * malformed input. Records go out with WriteEventLogFile, come back with ReadEventLogFile and are
 * compared byte for byte, while parseEventLogText takes literal text directly. Bad content gives
 * false plus a line number and message; a file that can't be opened or replaced throws
 * FileException. The last test covers the in-memory EventLog and its fixed capacity.
 */
#include "platform/file.h"
#include "runner/event_log_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <sys/stat.h>

using namespace vokarin;
using vokarin::test::TempDir;

namespace {

// The sizes are compared first because memcmp reads a.size() records from both vectors. Comparing
// bytes relies on the records being packed, with no padding between fields.
bool sameRecords(const std::vector<EventRecord>& a, const std::vector<EventRecord>& b) {
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(EventRecord)) == 0;
}

} // namespace

TEST(EventLogFile, WritesAndReadsBackEveryValue) {
    std::vector<EventRecord> records = {
        {0, 500, 3, 0, 0},
        {1, 812, 0x39, 0, 0},
        {1, std::numeric_limits<int32_t>::min(), -32768, 32767, -1},
        {-7, std::numeric_limits<int32_t>::max(), 257, -32768, 32767},
    };
    TempDir dir;
    std::string path = dir.file("run.tsv");
    WriteEventLogFile(path, records);
    std::string text = test::readFile(path);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "# kind\ttime\tcode\tentry\ttrial\r\n");
    // The leading line end ties the first record to the start of its own line. Code 0x39 must come
    // out in decimal, as 57.
    EXPECT_NE(text.find("\r\n0\t500\t3\t0\t0\r\n1\t812\t57\t0\t0\r\n"), std::string::npos);
    EXPECT_FALSE(File::exists(path + ".partial"));

    std::vector<EventRecord> read;
    EventLogFileError error;
    ASSERT_TRUE(ReadEventLogFile(path, read, error)) << error.message;
    EXPECT_TRUE(sameRecords(read, records));

    // This overwrites the existing log, and `read` still holds the four earlier records, so an
    // empty result also shows that reading replaces the vector's contents.
    WriteEventLogFile(path, {});
    ASSERT_TRUE(ReadEventLogFile(path, read, error));
    EXPECT_TRUE(read.empty()) << "a log without records is a comment line only";
}

TEST(EventLogFile, CommentsBlankLinesAndEitherLineEnd) {
    std::vector<EventRecord> records;
    EventLogFileError error;
    // The tabs in the second comment must not make it a short record, a lone CR LF counts as
    // blank, and the last record has no line end at all.
    ASSERT_TRUE(parseEventLogText("# a comment\n\n0\t1\t2\t3\t4\r\n#\t1\t2\n\r\n1\t-5\t6\t0\t4",
                                  records, error))
        << error.message;
    EXPECT_TRUE(sameRecords(records, {{0, 1, 2, 3, 4}, {1, -5, 6, 0, 4}}));
}

// Each message is matched as a fragment, so only some cases pin the "line N:" prefix. A trailing
// tab opens a sixth, empty field, and spaces or a plus sign are refused rather than skipped.
TEST(EventLogFile, BadLinesNameTheirLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        long line; // 0-based, comments and blank lines counted
        const char* message;
    } cases[] = {
        {"0\t1\t2\t3", 0,
         "line 0: expected 5 tab-separated integers (kind, time, code, entry, "
         "trial), found 4 fields"},
        {"# c\n\n0\t1\t2\t3\t4\t5", 2, "found 6 fields"},
        {"0\t1\t2\t3\t4\t", 0, "found 6 fields"},
        {"0 1 2 3 4", 0, "found 1 fields"},
        {"0\tx\t2\t3\t4", 0, "line 0: time is not an integer: \"x\""},
        {"0\t1\t\t3\t4", 0, "code is not an integer: \"\""},
        {"0\t 1\t2\t3\t4", 0, "time is not an integer: \" 1\""},
        {"0\t1\t2\t3\t4 ", 0, "trial is not an integer: \"4 \""},
        {"+1\t1\t2\t3\t4", 0, "kind is not an integer: \"+1\""},
        {"0\t1.5\t2\t3\t4", 0, "time is not an integer: \"1.5\""},
        {"0\t1\t2\t3\t4\n40000\t1\t2\t3\t4", 1,
         "line 1: kind \"40000\" is out of range -32768..32767"},
        {"0\t2147483648\t2\t3\t4", 0, "time \"2147483648\" is out of range"},
        {"0\t99999999999999999999999\t2\t3\t4", 0, "out of range -2147483648..2147483647"},
        {"0\t1\t2\t-32769\t4", 0, "entry \"-32769\" is out of range"},
    };
    for (const Case& c : cases) {
        std::vector<EventRecord> records;
        EventLogFileError error;
        EXPECT_FALSE(parseEventLogText(c.text, records, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.message), std::string::npos)
            << c.text << " gave: " << error.message;
    }
}

TEST(EventLogFile, ReadsLongLinesFromFilesInPieces) {
    TempDir dir;
    std::string longComment = "#" + std::string(200000, 'c') + "\n";
    std::string path = dir.write("ok.tsv", longComment + "0\t1\t2\t3\t4\n");
    std::vector<EventRecord> records;
    EventLogFileError error;
    ASSERT_TRUE(ReadEventLogFile(path, records, error)) << error.message;
    EXPECT_EQ(records.size(), 1u);

    path =
        dir.write("long.tsv", "0\t1\t2\t3\t4\n" + std::string(200000, '7') + "\n0\t1\t2\t3\t4\n");
    EXPECT_FALSE(ReadEventLogFile(path, records, error));
    EXPECT_EQ(error.message, "line 1: longer than 4096 characters");
    EXPECT_EQ(records.size(), 1u) << "the records before the bad line";

    EXPECT_THROW(ReadEventLogFile(dir.file("missing.tsv"), records, error), FileException);
}

TEST(EventLogFile, AFailedWriteLeavesNoTemporaryFile) {
    TempDir dir;
    std::vector<EventRecord> records = {{1, 2, 3, 4, 5}};
    EXPECT_THROW(WriteEventLogFile(dir.file("no/such/folder/run.tsv"), records), FileException);
    // A folder in the log's place is not replaced.
    std::string folder = dir.file("folder");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    // With a file inside, the folder can't be removed as an empty one could, so the write has to
    // fail.
    test::writeFile(dir.file("folder/x"), "");
    EXPECT_THROW(WriteEventLogFile(folder, records), FileException);
    EXPECT_FALSE(File::exists(folder + ".partial"));
}

// Ten commands give room for 240 records, 24 for each. The time of each record is its index, so a
// last time of 239 shows that the extra record was refused and overwrote nothing.
TEST(EventLog, TenCommandsHoldTwoHundredFortyRecords) {
    EventLog log;
    log.allocate(10);
    int kept = 0;
    for (int i = 0; i < 241; ++i)
        kept += log.append({1, i, 0x39, 0, 0});
    EXPECT_EQ(kept, 240);
    int32_t last = log.records().back().time; // a packed field: copied, not bound
    EXPECT_EQ(last, 239) << "the 241st is dropped";
}
