/*
 * Runs the command-line tool as a separate process on run tables and checks its exit codes, its
 * output and the files it leaves. The tables are mostly written through `CRunBase` first and
 * closed, then handed to the tool by path, so the two sides share nothing but the file. Exit code
 * 0 means success, 1 a failure with the files or records, and 2 a wrong command line. Later tests
 * damage the table, take away write access, lock it from outside, or make it large enough to show
 * how much memory a listing needs.
 */
#include "database/store_run.h"
#include "lock_holder.h"
#include "run_fixture.h"
#include "support/tool_command.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vokarin;
using vokarin::test::readFile;
using vokarin::test::runCommand;
using vokarin::test::runTool;
using vokarin::test::shellQuote;
using vokarin::test::TempDir;

namespace {

// The tool with its stderr kept in `errors`.
int toolWithErrors(const std::string& args, std::string* out, std::string* errors) {
    // The scratch folder lives only as long as this call, so the errors are read into the caller's
    // string before returning.
    TempDir scratch;
    std::string file = scratch.file("stderr");
    int code =
        runCommand(shellQuote(VOKARIN_TOOL_PATH) + " " + args + " 2>" + shellQuote(file), out);
    *errors = readFile(file);
    return code;
}

// Only text closed by a newline counts as a line: "a\nb" gives just "a". An output whose last line
// is not ended therefore shows up as a wrong count.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        result.push_back(text.substr(start, end - start));
    return result;
}

// Three runs; run 2 is deleted.
std::string writeThreeRuns(const TempDir& dir) {
    std::string path = dir.file("runs.dbf");
    // These scores give the figures expected in the listing: 2 omissions of 40 targets are 5.0
    // percent, and a variance of 400 is a deviation of 20.
    ScoreRecord go{.name = "Go", .targets = 40, .omissions = 2, .rt1 = 400, .rt1Variance = 400};
    CRunBase base("");
    EXPECT_TRUE(base.CreateRunTable(path));
    // The comma and quotes in these notes test the CSV quoting, and the tab in run 3 tests the
    // escaping of the plain listing. The subject is stored in code page 1251, while the tool
    // prints it as UTF-8.
    base.AppendRun(makeRunRecord(
        test::makeHeader({.subject = utf8ToCp1251("Иванов"), .notes = "one, \"two\""}), {go}));
    base.AppendRun(test::makeRecord({.subject = "Deleted"}));
    base.AppendRun(test::makeRecord({.subject = "Third", .notes = "tab\there"}));
    base.MarkDeleted(2);
    base.Close();
    return path;
}

} // namespace

TEST(ToolDatabase, DbCreateMakesAnEmptyRunTableAndKeepsExistingFiles) {
    TempDir dir;
    std::string path = dir.file("new.dbf");
    EXPECT_EQ(runTool("db-create " + shellQuote(path)), 0);
    // The 4385 header bytes that the damage test below also counts with, and one byte behind them.
    EXPECT_EQ(readFile(path).size(), 4386u);
    // Any existing file will do here, even one that is no table: the command must fail and leave
    // its content alone.
    test::writeFile(path, "precious");
    EXPECT_EQ(runTool("db-create " + shellQuote(path)), 1);
    EXPECT_EQ(readFile(path), "precious");
    EXPECT_EQ(runTool("db-create"), 2);
    EXPECT_EQ(runTool("db-create " + shellQuote(dir.file("no/folder/x.dbf"))), 1);
}

TEST(ToolDatabase, DbListPrintsLiveRecordsNewestFirst) {
    TempDir dir;
    std::string path = writeThreeRuns(dir);
    std::string out;
    ASSERT_EQ(runTool("db-list " + shellQuote(path) + " --csv", &out), 0);
    std::vector<std::string> csv = lines(out);
    // The header line and runs 3 and 1. The deleted run 2 is left out, but the others keep their
    // record numbers.
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_EQ(csv[0].substr(0, 33), "RECORD,INVNAME,INVDATE,INVTIME,PA");
    EXPECT_NE(csv[0].find(",SREACVA16"), std::string::npos);
    EXPECT_EQ(csv[1].substr(0, 2), "3,");
    // CSV separates by commas, so a tab passes through unchanged. The plain listing separates by
    // tabs and has to write it as a backslash and a t.
    EXPECT_NE(csv[1].find("tab\there"), std::string::npos);
    EXPECT_EQ(csv[2].rfind("1,Attention,15/12/2024,10:30:00,Иванов,01/02/1980,", 0), 0u);
    // A field with a comma or quotes is put in quotes, and each quote inside is doubled.
    EXPECT_NE(csv[2].find(",M,\"one, \"\"two\"\"\",Go,  40,    5.0,    0.0,    400,     20,"),
              std::string::npos);
    EXPECT_EQ(out.find("Deleted"), std::string::npos);

    ASSERT_EQ(runTool("db-list " + shellQuote(path), &out), 0);
    std::vector<std::string> plain = lines(out);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].substr(0, 12), "3\tAttention\t");
    EXPECT_NE(plain[0].find("\ttab\\there\t"), std::string::npos);
    // Commas and quotes mean nothing in the tab-separated form and stay as they are.
    EXPECT_NE(plain[1].find("\tone, \"two\"\tGo\t  40\t"), std::string::npos);

    EXPECT_EQ(runTool("db-list " + shellQuote(path) + " --tsv"), 2);
    EXPECT_EQ(runTool("db-list " + shellQuote(dir.file("none.dbf"))), 1);
}

TEST(ToolDatabase, DbReportWritesTheScoreTableOfOneRecord) {
    TempDir dir;
    std::string path = writeThreeRuns(dir);
    std::string rtf = dir.file("out.rtf");
    ASSERT_EQ(runTool("db-report " + shellQuote(path) + " 1 " + shellQuote(rtf)), 0);
    std::string text = readFile(rtf);
    EXPECT_EQ(text.substr(0, 19), "{\\rtf1\\ansi\\ansicpg");
    EXPECT_NE(text.find("{\\plain\\fs24\\ql\\f31 Go \\cell} "), std::string::npos);
    // Counts the row ends; each search starts one character behind the last hit, so the loop moves
    // on and ends at `npos`.
    size_t rows = 0;
    for (size_t at = text.find("{\\row}"); at != std::string::npos;
         at = text.find("{\\row}", at + 1))
        ++rows;
    EXPECT_EQ(rows, 2u) << "header and one condition";

    // A number outside records 1 to 3 is a failure with the table (1); text that is not wholly a
    // number, such as "1x" or the empty string, is a usage error (2).
    struct Case {
        std::string record;
        int exit;
    } cases[] = {{"0", 1}, {"4", 1}, {"x", 2}, {"1x", 2}, {"", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(runTool("db-report " + shellQuote(path) + " " + shellQuote(c.record) + " " +
                          shellQuote(dir.file("bad.rtf"))),
                  c.exit)
            << c.record;
    EXPECT_EQ(runTool("db-report " + shellQuote(path) + " 1 " + shellQuote(dir.file("no/x.rtf"))),
              1);
}

TEST(ToolDatabase, DbListOfADamagedTableListsWhatReadsAndFails) {
    TempDir dir;
    const std::string intact = readFile(writeThreeRuns(dir));
    std::string countBeyond = intact;
    // Byte 4 is the lowest byte of the record count in a dBASE header, so the table now claims 10
    // records and holds 3.
    countBeyond[4] = 10;
    struct Case {
        const char* what;
        std::string bytes;
        // Record numbers expected in the output, newest first. The cut in record 3 keeps 700 of
        // its 1548 bytes; record 2 is whole but deleted, so only 1 remains.
        std::vector<std::string> listed;
    } cases[] = {
        {"a count beyond the records", countBeyond, {"3", "1"}},
        {"cut in the middle of record 3", intact.substr(0, 4385 + 2 * 1548 + 700), {"1"}},
        {"cut in the middle of record 1", intact.substr(0, 4385 + 10), {}},
    };
    std::string path = dir.file("damaged.dbf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(path, c.bytes);
        std::string out, errors;
        // Both results are wanted together: the readable records on stdout, and exit code 1 so
        // that a script notices the damage.
        EXPECT_EQ(toolWithErrors("db-list " + shellQuote(path), &out, &errors), 1);
        std::vector<std::string> numbers;
        for (const std::string& line : lines(out))
            numbers.push_back(line.substr(0, line.find('\t')));
        EXPECT_EQ(numbers, c.listed);
        EXPECT_NE(errors.find("damaged.dbf is damaged: its header counts"), std::string::npos)
            << errors;
    }
}

TEST(ToolDatabase, ReadingCommandsNeedNoWriteAccess) {
    // Root may write anywhere: the commands then run as an unprivileged user.
    std::string as;
    if (::geteuid() == 0) {
        if (runCommand("command -v setpriv >/dev/null") != 0)
            GTEST_SKIP() << "setpriv is needed to drop root";
        as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    TempDir dir;
    // The report needs a folder of its own, since the one with the table is about to become
    // read-only.
    TempDir output;
    std::string path = writeThreeRuns(dir);
    const std::string before = readFile(path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // Without write permission on the folder the commands cannot create a helper file beside the
    // table either.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    // The user the tool may be switched to does not own this folder, so it is opened to everyone.
    ASSERT_EQ(::chmod(output.path().c_str(), 0777), 0);

    std::string out;
    const std::string tool = as + shellQuote(VOKARIN_TOOL_PATH);
    EXPECT_EQ(runCommand(tool + " db-list " + shellQuote(path), &out), 0);
    EXPECT_EQ(lines(out).size(), 2u);
    std::string rtf = output.file("report.rtf");
    EXPECT_EQ(runCommand(tool + " db-report " + shellQuote(path) + " 1 " + shellQuote(rtf)), 0);
    EXPECT_EQ(readFile(rtf).substr(0, 6), "{\\rtf1");

    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u) << "the permissions are left alone";
    EXPECT_EQ(readFile(path), before);
}

TEST(ToolDatabase, ReadingCommandsGiveWayToAnotherProgramsWriteLock) {
    TempDir dir;
    std::string path = writeThreeRuns(dir);
    std::string out, errors;
    {
        // Held only inside this block; the second half needs the write lock released before it can
        // take a read lock.
        test::LockHolder office(path, test::OtherLock::PosixWrite);
        ASSERT_TRUE(office.granted());
        EXPECT_EQ(toolWithErrors("db-list " + shellQuote(path), &out, &errors), 1);
        // Nothing may be listed before the lock is noticed.
        EXPECT_EQ(out, "");
        EXPECT_NE(errors.find(cp1251ToUtf8(
                      fileErrorText(FileException(FileCause::SharingViolation, 0, path)))),
                  std::string::npos)
            << errors;
    }
    // Read locks can be shared, so another reader does not stop the listing.
    test::LockHolder reader(path, test::OtherLock::PosixRead);
    ASSERT_TRUE(reader.granted());
    EXPECT_EQ(toolWithErrors("db-list " + shellQuote(path), &out, &errors), 0) << errors;
    EXPECT_EQ(lines(out).size(), 2u);
}

TEST(ToolDatabase, ListingALargeTableKeepsMemorySmall) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory is not the tool's";
#endif
    TempDir dir;
    std::string path = dir.file("big.dbf");
    // 40000 records of 1548 bytes are about 62 MB, more than the limit checked below, so a tool
    // that loaded the whole table would fail.
    test::writeLargeRunTable(path, 40000);
    for (const char* format : {"--csv", ""}) {
        // Forked directly instead of through `runCommand`, because `wait4` reports the peak memory
        // of exactly this child.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The listing is thrown away. On failure the child leaves by `_exit`, so it does not
            // run the test program's exit handlers.
            if (!std::freopen("/dev/null", "w", stdout))
                ::_exit(126);
            // The empty string stands for the plain listing and must not be passed on, as it would
            // reach the tool as an extra argument.
            if (*format)
                ::execl(VOKARIN_TOOL_PATH, "vokarin-tool", "db-list", path.c_str(), format,
                        static_cast<char*>(nullptr));
            else
                ::execl(VOKARIN_TOOL_PATH, "vokarin-tool", "db-list", path.c_str(),
                        static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_LT(usage.ru_maxrss, 50 * 1024) << "peak resident kilobytes";
    }
}
