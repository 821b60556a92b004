// REPORT.DOC written by a real headless LibreOffice and read back by another.
#include "database/office_helper_process.h"
#include "database/report_document.h"
#include "database/rtf_writer.h"
#include "office_document.h"
#include "platform/string_table.h"
#include "run_fixture.h"
#include "support/cp1251_text.h"
#include "support/wait.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <thread>

using namespace vokarin;
using test::ReportHome;
using vokarin::test::cp;

namespace {

// A run of `subject` with two named conditions around an unnamed one.
RunReport reportOf(const std::string& subjectUtf8) {
    RunRecord r = test::makeRecord(
        {.testName = cp("Внимание"), .subject = cp(subjectUtf8.c_str()), .notes = cp("бодр")});
    test::putText(r.conditions[0].name, cp("Цель"));
    test::putText(r.conditions[0].targets, "  40");
    test::putText(r.conditions[0].rt1, "    412");
    test::putText(r.conditions[0].rt1Deviation, "     35");
    test::putText(r.conditions[3].name, "NoGo");
    test::putText(r.conditions[3].errors, "    2.5");
    return makeRunReport(r, builtInReportPatterns());
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

size_t indexOf(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
}

void expectNothingLeft(const ReportHome& h) {
    EXPECT_TRUE(h.leftInTmp().empty()) << h.leftInTmp()[0];
    EXPECT_TRUE(test::processesMentioning(h.tmp.path()).empty())
        << test::processesMentioning(h.tmp.path())[0];
    EXPECT_FALSE(std::filesystem::exists(h.report() + ".partial"));
}

// A report with the environment the program would pass: this process's,
// whose TMPDIR is the fixture's private folder.
ReportDocumentResult appendAsProgram(const ReportHome& h, const std::vector<RunReport>& reports,
                                     ReportDocumentOptions options = {}) {
    options.environment = ReportEnvironment::fromEnvironment();
    return appendReportsToDocument(h.home.path(), reports, options);
}

TEST(ReportDocument, FirstReportMakesReportDocFromTheTemplateWithTextAndTable) {
    ReportHome h;
    std::string title = test::readFile(h.home.file("TITLE.DOC"));
    RunReport report = reportOf("Петров");
    std::vector<std::pair<int, int>> steps;
    ReportDocumentResult result = appendAsProgram(
        h, {report}, {.progress = [&](int done, int all) { steps.emplace_back(done, all); }});
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(result.documentPath, h.report());
    // The office started, the report appended, the document stored.
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(test::readFile(h.home.file("TITLE.DOC")), title);
    EXPECT_TRUE(test::readFile(h.report()).starts_with("\xD0\xCF\x11\xE0")); // a Word 97 file
    expectNothingLeft(h);

    std::vector<std::string> text = test::paragraphs(test::convertDocument(h.report(), "txt:Text"));
    EXPECT_EQ(text.at(0), "Vokarin");
    size_t name = indexOf(text, "Имя: Петров");
    ASSERT_LT(name, text.size());
    EXPECT_EQ(text.at(name + 1), "Дата рождения: 01/02/1980 Пол: \"M\"");
    EXPECT_EQ(text.at(name + 2), "Тест: Внимание");
    EXPECT_EQ(text.at(name + 3), "Дата: 15/12/2024 Время: 10:30:00");
    EXPECT_EQ(text.at(name + 4), "бодр");
    EXPECT_EQ(text.at(name + 5), "");

    std::vector<test::OdfTable> tables = test::odfTables(test::convertDocument(h.report(), "fodt"));
    ASSERT_EQ(tables.size(), 1u);
    const test::OdfTable& t = tables[0];
    ASSERT_EQ(t.rows.size(), 3u);
    for (const auto& row : t.rows)
        EXPECT_EQ(row.size(), 8u);
    EXPECT_EQ(t.rows[0][0], "Условие");
    EXPECT_EQ(t.rows[0][7], "СтО(ВР2)");
    EXPECT_EQ(t.rows[1][0], "Цель");
    EXPECT_EQ(test::trimmed(t.rows[1][1]), "40");
    EXPECT_EQ(test::trimmed(t.rows[1][4]), "412");
    EXPECT_EQ(test::trimmed(t.rows[1][6]), "35");
    EXPECT_EQ(t.rows[2][0], "NoGo");
    EXPECT_EQ(test::trimmed(t.rows[2][3]), "2.5");

    // Column widths in proportion to the RTF's cell edges.
    std::vector<int> edges = CRtfWriter::CellEdges({20, 12, 14, 16, 10, 10, 12, 12});
    ASSERT_EQ(t.columnWidths.size(), 8u);
    double total = 0;
    for (double w : t.columnWidths)
        total += w;
    for (size_t c = 0; c < 8; ++c) {
        double twips = edges[c] - (c ? edges[c - 1] : 0);
        EXPECT_NEAR(t.columnWidths[c] / total, twips / edges.back(), 0.005) << "column " << c;
    }
}

// Later reports follow the earlier ones, and REPORT.DOC stays shared with
// the other operators as it was.
TEST(ReportDocument, LaterReportsFollowTheEarlierOnesInOrder) {
    ReportHome h;
    ASSERT_TRUE(appendAsProgram(h, {reportOf("Первый")}).ok());
    const gid_t group = ::geteuid() == 0 ? 4245 : ::getegid();
    ASSERT_EQ(::chown(h.report().c_str(), static_cast<uid_t>(-1), group), 0);
    ASSERT_EQ(::chmod(h.report().c_str(), 0664), 0);
    ReportDocumentResult second = appendAsProgram(h, {reportOf("Второй"), reportOf("Третий")});
    ASSERT_TRUE(second.ok()) << second.message;
    expectNothingLeft(h);
    struct stat st {};
    ASSERT_EQ(::stat(h.report().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(st.st_gid, group);

    std::vector<std::string> text = test::paragraphs(test::convertDocument(h.report(), "txt:Text"));
    size_t first = indexOf(text, "Имя: Первый");
    size_t middle = indexOf(text, "Имя: Второй");
    size_t last = indexOf(text, "Имя: Третий");
    EXPECT_LT(first, middle);
    EXPECT_LT(middle, last);
    EXPECT_LT(last, text.size());
    EXPECT_EQ(test::odfTables(test::convertDocument(h.report(), "fodt")).size(), 3u);
}

// Reports appended in one call make the same document as the same reports
// appended one call each: every text in its place, every table after its
// own text.
TEST(ReportDocument, OneCallForSeveralReportsEqualsOneCallEach) {
    RunReport other = reportOf("Второй");
    other.table.Cell(1, 0) = cp("Другая");
    const std::vector<RunReport> reports = {reportOf("Первый"), other, reportOf("Третий")};
    ReportHome together, apart;
    ASSERT_TRUE(appendReportsToDocument(together.home.path(), reports).ok());
    for (const RunReport& report : reports)
        ASSERT_TRUE(appendReportsToDocument(apart.home.path(), {report}).ok());

    EXPECT_EQ(test::convertDocument(together.report(), "txt:Text"),
              test::convertDocument(apart.report(), "txt:Text"));
    std::vector<test::OdfTable> a =
        test::odfTables(test::convertDocument(together.report(), "fodt"));
    std::vector<test::OdfTable> b = test::odfTables(test::convertDocument(apart.report(), "fodt"));
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("table " + std::to_string(k + 1));
        EXPECT_EQ(a[k].rows, b[k].rows);
        EXPECT_EQ(a[k].columnWidths, b[k].columnWidths);
    }
    EXPECT_EQ(a[1].rows.at(1).at(0), "Другая");
}

TEST(ReportDocument, TwoReportsAtOnceAreBothKept) {
    ReportHome h;
    ReportDocumentResult a, b;
    std::thread other([&] { a = appendAsProgram(h, {reportOf("Левый")}); });
    b = appendAsProgram(h, {reportOf("Правый")});
    other.join();
    ASSERT_TRUE(a.ok()) << a.message;
    ASSERT_TRUE(b.ok()) << b.message;
    std::vector<std::string> text = test::paragraphs(test::convertDocument(h.report(), "txt:Text"));
    EXPECT_TRUE(contains(text, "Имя: Левый"));
    EXPECT_TRUE(contains(text, "Имя: Правый"));
    expectNothingLeft(h);
}

struct RefusalCase {
    const char* what;
    void (*prepare)(const ReportHome&);
    const char* messagePart;
};

TEST(ReportDocument, RefusalsLeaveTheDocumentAsItWas) {
    const RefusalCase cases[] = {
        {"REPORT.DOC open in a word processor",
         [](const ReportHome& h) {
             test::writeFile(h.report(), test::readFile(h.home.file("TITLE.DOC")));
             test::writeFile(h.home.file(".~lock.REPORT.DOC#"), "someone,host,...");
         },
         "открыт в текстовом редакторе"},
        {"REPORT.DOC open in Word",
         [](const ReportHome& h) {
             test::writeFile(h.report(), test::readFile(h.home.file("TITLE.DOC")));
             test::writeFile(h.home.file("~$PORT.DOC"), "owner");
         },
         "открыт в текстовом редакторе"},
        {"TITLE.DOC missing",
         [](const ReportHome& h) { std::filesystem::remove(h.home.file("TITLE.DOC")); },
         "нет TITLE.DOC"},
        {"TITLE.DOC only plain text",
         [](const ReportHome& h) { test::writeFile(h.home.file("TITLE.DOC"), "just a line\n"); },
         "только как простой текст"},
        {"REPORT.DOC read-only",
         [](const ReportHome& h) {
             test::writeFile(h.report(), test::readFile(h.home.file("TITLE.DOC")));
             std::filesystem::permissions(h.report(), std::filesystem::perms::owner_read);
         },
         "Не удалось записать в"},
        {"the folder cannot take the new document",
         [](const ReportHome& h) {
             std::filesystem::create_directory(h.report() + ".partial");
             std::filesystem::create_directory(h.report() + ".partial/keep");
         },
         "Не удалось записать в"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        ReportHome h;
        c.prepare(h);
        bool existed = std::filesystem::exists(h.report());
        std::string before = test::readFile(h.report());
        ReportDocumentResult result = appendAsProgram(h, {reportOf("Петров")});
        EXPECT_EQ(result.outcome, ReportOutcome::Failed);
        EXPECT_NE(result.message.find(c.messagePart), std::string::npos) << result.message;
        EXPECT_EQ(std::filesystem::exists(h.report()), existed);
        EXPECT_TRUE(test::readFile(h.report()) == before);
        EXPECT_TRUE(h.leftInTmp().empty());
        EXPECT_TRUE(test::processesMentioning(h.tmp.path()).empty());
    }
}

TEST(ReportDocument, MissingOfficeOrBridgeSaysWhatToInstall) {
    struct Case {
        const char* what;
        ReportDocumentOptions options;
    };
    const Case cases[] = {
        {"no office program", {.officeProgram = "/nonexistent/soffice"}},
        {"no office on PATH", {.officeProgram = "vokarin-no-such-office"}},
        {"no Python", {.python = "/nonexistent/python3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportHome h;
        ReportDocumentResult result = appendAsProgram(h, {reportOf("Петров")}, c.options);
        EXPECT_EQ(result.outcome, ReportOutcome::OfficeMissing);
        EXPECT_NE(result.message.find("libreoffice-writer-nogui"), std::string::npos);
        EXPECT_NE(result.message.find("python3-uno"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(h.report()));
    }
}

TEST(ReportDocument, MessagesFollowTheChosenLanguage) {
    ReportHome h;
    std::filesystem::remove(h.home.file("TITLE.DOC"));
    setTextTranslation([](std::string_view builtin) {
        return builtin == "В %1 нет TITLE.DOC: REPORT.DOC не может быть создан."
                   ? std::string("TITLE.DOC is missing in %1.")
                   : std::string(builtin);
    });
    ReportDocumentResult result = appendAsProgram(h, {reportOf("Петров")});
    setTextTranslation({});
    EXPECT_EQ(result.message.rfind("TITLE.DOC is missing in ", 0), 0u) << result.message;
}

TEST(ReportDocument, VokarinSofficeNamesTheOfficeProgram) {
    ReportHome h;
    ::setenv("VOKARIN_SOFFICE", "/nonexistent/office", 1);
    ReportDocumentResult result = appendAsProgram(h, {reportOf("Петров")});
    ::unsetenv("VOKARIN_SOFFICE");
    EXPECT_EQ(result.outcome, ReportOutcome::OfficeMissing);
    EXPECT_NE(result.message.find("/nonexistent/office"), std::string::npos);
}

// What the programs pass down: the variables when set (TMPDIR and
// VOKARIN_SOFFICE only when not empty), the defaults otherwise.
TEST(ReportDocument, TheProgramsEnvironmentIsReadWithItsDefaults) {
    const char* names[] = {"TMPDIR", "VOKARIN_SOFFICE", "PATH"};
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names)
        saved.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name))
                                          : std::nullopt);
    struct Case {
        const char* what;
        std::array<const char*, 3> values; // nullptr: unset
        ReportEnvironment expected;
    } cases[] = {
        {"unset", {nullptr, nullptr, nullptr}, {"/tmp", "soffice", "/usr/bin:/bin"}},
        {"empty", {"", "", ""}, {"/tmp", "soffice", ""}},
        {"set", {"/var/jobs", "/opt/office", "/a:/b"}, {"/var/jobs", "/opt/office", "/a:/b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t i = 0; i < std::size(names); ++i)
            c.values[i] ? ::setenv(names[i], c.values[i], 1) : ::unsetenv(names[i]);
        const ReportEnvironment read = ReportEnvironment::fromEnvironment();
        EXPECT_EQ(read.tempFolder, c.expected.tempFolder);
        EXPECT_EQ(read.officeProgram, c.expected.officeProgram);
        EXPECT_EQ(read.searchPath, c.expected.searchPath);
    }
    for (size_t i = 0; i < std::size(names); ++i)
        saved[i] ? ::setenv(names[i], saved[i]->c_str(), 1) : ::unsetenv(names[i]);
}

TEST(ReportDocument, TheOfficeIsLookedForOnTheSearchPathPassed) {
    test::TempDir dir;
    const std::string office = standInOffice(dir, "exit 0");
    EXPECT_EQ(findProgram("office.sh", dir.path()), office);
    EXPECT_EQ(findProgram("office.sh", "/nonexistent:" + dir.path()), office);
    EXPECT_EQ(findProgram("office.sh", "/nonexistent"), "");
    EXPECT_EQ(findProgram(office, ""), office) << "a path is taken as it is";
}

TEST(ReportDocument, APartialDocumentLeftByAKilledReportIsRemoved) {
    ReportHome h;
    const std::string partial = h.report() + ".partial";
    test::writeFile(partial, "half a document");
    removeStaleReportPartial(h.home.path());
    EXPECT_FALSE(std::filesystem::exists(partial)) << "at the menu's start";

    test::writeFile(partial, "half a document");
    const std::string office = standInOffice(h.tmp, "exit 1");
    ReportDocumentResult result =
        appendAsProgram(h, {reportOf("Петров")}, {.officeProgram = office});
    EXPECT_EQ(result.outcome, ReportOutcome::Failed);
    std::filesystem::remove(office);
    expectNothingLeft(h); // the next report's
}

TEST(ReportDocument, ACancelledJobEndsTheOfficeAndKeepsTheDocument) {
    ReportHome h;
    const std::string office = standInOffice(h.tmp, test::kSilentOffice);
    std::vector<std::pair<int, int>> steps;
    const auto start = std::chrono::steady_clock::now();
    ReportDocumentResult result = appendAsProgram(
        h, {reportOf("Петров")},
        {.officeProgram = office,
         .cancelled =
             [&] { return std::chrono::steady_clock::now() - start > std::chrono::seconds(1); },
         .progress = [&](int done, int all) { steps.emplace_back(done, all); }});
    EXPECT_EQ(result.outcome, ReportOutcome::Cancelled);
    EXPECT_NE(result.message.find("Отчет отменен"), std::string::npos) << result.message;
    EXPECT_TRUE(steps.empty()) << "the stand-in office never answered";
    EXPECT_FALSE(std::filesystem::exists(h.report()));
    std::filesystem::remove(office);
    expectNothingLeft(h);
}

TEST(ReportDocument, AnOfficeThatNeverAnswersIsKilledWithItsHelper) {
    ReportHome h;
    std::string office = standInOffice(h.tmp, test::kSilentOffice);
    ReportDocumentResult result =
        appendAsProgram(h, {reportOf("Петров")}, {.timeoutSeconds = 2, .officeProgram = office});
    EXPECT_EQ(result.outcome, ReportOutcome::TimedOut);
    EXPECT_NE(result.message.find("за 2 с"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(h.report()));
    EXPECT_TRUE(test::processesMentioning(h.tmp.path()).empty());
    std::filesystem::remove(office);
    expectNothingLeft(h);
}

TEST(ReportDocument, TheRealOfficeStoppedMidwayIsKilledAndTheDocumentKept) {
    ReportHome h;
    ReportDocumentResult first = appendAsProgram(h, {reportOf("Первый")});
    ASSERT_TRUE(first.ok()) << first.message;
    std::string before = test::readFile(h.report());
    // Stops the office that serves the job once it runs, well before two
    // hundred reports are in: the one running a moment after an office first
    // appears (a new profile's first office may restart itself).
    std::thread stopper([&] {
        auto offices = [&] {
            std::vector<pid_t> found;
            for (const std::string& p : test::processesMentioning(h.tmp.path()))
                if (p.find("soffice.bin") != std::string::npos &&
                    p.find("--accept") != std::string::npos)
                    found.push_back(std::stoi(p));
            return found;
        };
        test::waitFor([&] {
            if (offices().empty())
                return false;
            // Stays: the office is stopped midway through its work, on purpose.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            bool stopped = false;
            for (pid_t office : offices())
                stopped = ::kill(office, SIGSTOP) == 0 || stopped;
            return stopped;
        });
    });
    std::vector<RunReport> many(200, reportOf("Второй"));
    ReportDocumentResult result = appendAsProgram(h, many, {.timeoutSeconds = 3});
    stopper.join();
    EXPECT_EQ(result.outcome, ReportOutcome::TimedOut) << result.message;
    EXPECT_TRUE(test::readFile(h.report()) == before);
    expectNothingLeft(h);
}

} // namespace
