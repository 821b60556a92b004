// vokarin-tool report on a real LibreOffice and on stand-in offices.
#include "database/store_run.h"
#include "office_document.h"
#include "run_fixture.h"
#include "support/wait.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace vokarin;
using test::ReportHome;
using test::runCommand;
using test::shellQuote;
using test::waitFor;

namespace {

// Runs the tool with `environment` before it; stderr into `errors`.
int tool(const ReportHome& h, const std::string& args, std::string* out = nullptr,
         std::string* errors = nullptr, const std::string& environment = "") {
    // The file lies in the folder whose leftovers the tests check, so it is removed again before
    // returning; otherwise `leftInTmp` would report it.
    std::string file = h.tmp.file("stderr");
    // The environment goes in front as a shell assignment such as NAME=value, so it holds for this
    // one command only.
    int code = runCommand(environment + " " + shellQuote(VOKARIN_TOOL_PATH) + " report " + args +
                              " 2>" + shellQuote(file),
                          out);
    if (errors)
        *errors = test::readFile(file);
    std::filesystem::remove(file);
    return code;
}

// Runs 1 "Первый", 2 "Второй", 3 "Третий".
std::string writeRuns(const ReportHome& h) {
    // The order of the loop gives the record numbers, which the tests rely on when they ask for 3
    // and 1.
    std::string path = h.home.file("runs.dbf");
    ScoreRecord go{.name = "Go", .targets = 40, .omissions = 2, .rt1 = 400, .rt1Variance = 400};
    CRunBase base("");
    EXPECT_TRUE(base.CreateRunTable(path));
    for (const char* subject : {"Первый", "Второй", "Третий"})
        base.AppendRun(makeRunRecord(test::makeHeader({.subject = utf8ToCp1251(subject)}), {go}));
    base.Close();
    return path;
}

TEST(ToolReport, AppendsTheRecordsInTheOrderGivenAndPrintsTheDocument) {
    ReportHome h;
    std::string runs = writeRuns(h);
    std::string out, errors;
    ASSERT_EQ(tool(h, shellQuote(runs) + " 3 1 --home " + shellQuote(h.home.path()), &out, &errors),
              0)
        << errors;
    EXPECT_EQ(out, h.report() + "\n");
    std::vector<std::string> text = test::paragraphs(test::convertDocument(h.report(), "txt:Text"));
    auto at = [&](const char* line) { return std::find(text.begin(), text.end(), line); };
    // A missing line is found at `end()`, behind all others, so this comparison would also hold if
    // "Первый" were absent. The next check rules that out.
    EXPECT_LT(at("Имя: Третий"), at("Имя: Первый"));
    EXPECT_NE(at("Имя: Первый"), text.end());
    EXPECT_EQ(at("Имя: Второй"), text.end());
    std::vector<test::OdfTable> tables = test::odfTables(test::convertDocument(h.report(), "fodt"));
    // One table for each record asked for. The second belongs to run 1 and has a header row and a
    // row for its one condition.
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[1].rows.size(), 2u);
    EXPECT_EQ(tables[1].rows[1][0], "Go");
    EXPECT_TRUE(h.leftInTmp().empty());
}

TEST(ToolReport, ExitCodesForUsageBadRecordsAndAMissingOffice) {
    struct Case {
        const char* what;
        std::string args;
        std::string environment;
        // 2 for a wrong command line, 1 for a table or record that cannot be read, 3 for an office
        // that is not there.
        int code;
        const char* errorPart;
    };
    ReportHome h;
    std::string runs = shellQuote(writeRuns(h));
    std::string home = " --home " + shellQuote(h.home.path());
    const Case cases[] = {
        {"no arguments", "", "", 2, "usage"},
        {"no record", runs + home, "", 2, "usage"},
        {"record not a number", runs + " x" + home, "", 2, "usage"},
        {"record 0", runs + " 0" + home, "", 2, "usage"},
        {"timeout without seconds", runs + " 1" + home + " --timeout", "", 2, "usage"},
        {"timeout 0", runs + " 1 --timeout 0" + home, "", 2, "usage"},
        {"unknown option", runs + " 1 --fast" + home, "", 2, "usage"},
        {"record beyond the table", runs + " 1 4" + home, "", 1, "no record 4"},
        {"no table", shellQuote(h.home.file("none.dbf")) + " 1" + home, "", 1, ""},
        {"office missing", runs + " 1" + home, "VOKARIN_SOFFICE=/nonexistent/soffice", 3,
         "libreoffice-writer-nogui"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string errors;
        EXPECT_EQ(tool(h, c.args, nullptr, &errors, c.environment), c.code);
        // The empty part of the "no table" case is found in any text, so that case checks only the
        // exit code.
        EXPECT_NE(errors.find(c.errorPart), std::string::npos) << errors;
        // Holds for "1 4" as well: record 1 exists, yet no document is made when a later record is
        // missing.
        EXPECT_FALSE(std::filesystem::exists(h.report()));
    }
}

TEST(ToolReport, NoAnswerInTimeExitsFour) {
    ReportHome h;
    std::string runs = shellQuote(writeRuns(h));
    // This office gives no answer, so only the timeout of one second can end the wait.
    std::string office = standInOffice(h.tmp, test::kSilentOffice);
    std::string errors;
    EXPECT_EQ(tool(h, runs + " 1 --timeout 1 --home " + shellQuote(h.home.path()), nullptr, &errors,
                   "VOKARIN_SOFFICE=" + shellQuote(office)),
              4);
    // The message has to name the time that was waited, here 1 second.
    EXPECT_NE(errors.find("за 1 с"), std::string::npos) << errors;
    EXPECT_TRUE(test::processesMentioning(h.tmp.path()).empty());
}

// However the tool ends while the office works, the helper and the office
// end with it and the job folder (the subject's data) is gone.
TEST(ToolReport, HelperOfficeAndJobFolderEndWithTheTool) {
    struct Case {
        int signal;
        // SIGKILL cannot be caught, so the tool has no chance to tidy up itself and the cleaning
        // must happen outside its process. After the other two signals it exits by itself with 1.
        int exit; // -1: killed by the signal
    } cases[] = {{SIGKILL, -1}, {SIGTERM, 1}, {SIGINT, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        ReportHome h;
        std::string runs = writeRuns(h);
        std::string office = standInOffice(h.tmp, test::kSilentOffice);
        // Forked without a shell between, so that `pid` is the tool itself and the signal reaches
        // it.
        pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("VOKARIN_SOFFICE", office.c_str(), 1);
            ::execl(VOKARIN_TOOL_PATH, VOKARIN_TOOL_PATH, "report", runs.c_str(), "1", "--home",
                    h.home.path().c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        auto officeRuns = [&] {
            for (const std::string& p : test::processesMentioning(h.tmp.path()))
                if (p.find("time.sleep") != std::string::npos)
                    return true;
            return false;
        };
        ASSERT_TRUE(waitFor(officeRuns));
        ::kill(pid, c.signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exit);
        // The other processes may end a little after the tool, so this waits for them instead of
        // checking once.
        EXPECT_TRUE(waitFor([&] { return test::processesMentioning(h.tmp.path()).empty(); }));
        std::filesystem::remove(office);
        EXPECT_TRUE(waitFor([&] { return h.leftInTmp().empty(); }));
        EXPECT_FALSE(std::filesystem::exists(h.report()));
    }
}

} // namespace
