/*
 * Checks the plain-text report of a run, built from two patterns the caller supplies, one for the
 * person and one for the test, followed by the notes and a closing empty line. The tests make a
 * record with the fixture, pass it to makeReportText and compare the whole text, so a lost blank
 * or line end shows up. Records and reports hold Windows-1251 bytes while the literals here are
 * UTF-8, so one side is converted before the two are compared. The last test covers makeRunReport,
 * which pairs the same text with the score table.
 */
#include "database/report_text.h"
#include "run_fixture.h"
#include "support/cp1251_text.h"

#include <gtest/gtest.h>

using namespace vokarin;
using vokarin::test::cp;

namespace {

struct TextCase {
    const char* what;
    // Fields a case leaves out keep the fixture's defaults, which is why a birth date, a sex and a
    // test date appear in texts whose case does not set them.
    test::HeaderTexts header;
    const char* expected; // UTF-8
};

// The subject's name decides for the birth date and sex too: with an empty name both lines go,
// although those fields are filled.
TEST(ReportText, PartsAppearOnlyWhenTheirFirstFieldIsNotEmpty) {
    const TextCase cases[] = {
        {"every part",
         {.testName = "GoNoGo", .subject = "Ivanov", .notes = "tired"},
         "Имя: Ivanov\nДата рождения: 01/02/1980 Пол: \"M\"\n"
         "Тест: GoNoGo\nДата: 15/12/2024 Время: 10:30:00\ntired\n\n"},
        {"no subject and no notes: the test lines and one empty line",
         {.testName = "GoNoGo", .subject = ""},
         "Тест: GoNoGo\nДата: 15/12/2024 Время: 10:30:00\n\n"},
        {"no test name",
         {.testName = "", .subject = "Ivanov"},
         "Имя: Ivanov\nДата рождения: 01/02/1980 Пол: \"M\"\n\n"},
        {"nothing at all", {.testName = "", .subject = ""}, "\n"},
        {"trailing blanks removed, inner ones kept",
         {.testName = "Go  No   ", .subject = "Ivan  Ivanov  ", .sex = "", .notes = "a b  "},
         "Имя: Ivan  Ivanov\nДата рождения: 01/02/1980 Пол: \"\"\n"
         "Тест: Go  No\nДата: 15/12/2024 Время: 10:30:00\na b\n\n"},
        {"a field holding %s is not a pattern",
         {.testName = "T", .subject = "%s%s", .notes = "100%s"},
         "Имя: %s%s\nДата рождения: 01/02/1980 Пол: \"M\"\n"
         "Тест: T\nДата: 15/12/2024 Время: 10:30:00\n100%s\n\n"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cp1251ToUtf8(makeReportText(test::makeRecord(c.header), builtInReportPatterns())),
                  c.expected);
    }
}

TEST(ReportText, AStoppedRunSaysSoAfterItsTestLines) {
    const RunRecord r = test::makeRecord({.testName = "GoNoGo", .subject = "", .notes = "tired"});
    EXPECT_EQ(cp1251ToUtf8(makeReportText(r, builtInReportPatterns(), true)),
              "Тест: GoNoGo\nДата: 15/12/2024 Время: 10:30:00\nТест был прерван до конца.\n"
              "tired\n\n");
    // makeRunReport has to hand the stopped flag on, otherwise a stopped run would read as a
    // complete one.
    EXPECT_EQ(makeRunReport(r, builtInReportPatterns(), true).text,
              makeReportText(r, builtInReportPatterns(), true));
}

TEST(ReportText, CyrillicFieldsStayWindows1251AndPatternsComeFromTheCaller) {
    RunRecord r = test::makeRecord({.testName = cp("Внимание"),
                                    .subject = cp("Петров"),
                                    .sex = "F",
                                    .notes = cp("примечание")});
    EXPECT_EQ(makeReportText(r, builtInReportPatterns()),
              cp("Имя: Петров\nДата рождения: 01/02/1980 Пол: \"F\"\n"
                 "Тест: Внимание\nДата: 15/12/2024 Время: 10:30:00\nпримечание\n\n"));
    // The first pattern takes name, birth date and sex, the second test name, date and time, in
    // that order. The notes belong to neither pattern and follow unchanged.
    ReportTextPatterns english{"Name: %s\nBorn: %s Sex: \"%s\"\n", "Test: %s\nOn %s at %s\n"};
    EXPECT_EQ(makeReportText(r, english),
              cp("Name: Петров\nBorn: 01/02/1980 Sex: \"F\"\nTest: Внимание\n"
                 "On 15/12/2024 at 10:30:00\nпримечание\n\n"));
}

TEST(ReportText, RunReportCarriesTheScoreTableOfNamedConditions) {
    RunRecord r = test::makeRecord({});
    test::putText(r.conditions[0].name, "Go");
    // Block 1 stays unnamed, so block 2 moves up to table row 2, behind the header row and Go.
    test::putText(r.conditions[2].name, "NoGo");
    test::putText(r.conditions[2].rt1, "  412");
    RunReport report = makeRunReport(r, builtInReportPatterns());
    ASSERT_EQ(report.table.Rows(), 3);
    EXPECT_EQ(report.table.Cell(1, 0), "Go");
    EXPECT_EQ(report.table.Cell(2, 0), "NoGo");
    EXPECT_EQ(report.table.Cell(2, 4), "  412");
    EXPECT_EQ(report.text, makeReportText(r, builtInReportPatterns()));
}

} // namespace
