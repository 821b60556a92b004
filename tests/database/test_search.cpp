/*
 * Checks how runs are searched: texts become numeric keys, a condition is compiled into a filter,
 * and the filter picks record numbers that can then be sorted by a column. The key checks come
 * first because the later expectations rest on them: a text of the wrong length has key 0, which
 * as a bound means no bound and as a record's value sorts lowest. Cases on single records need no
 * file, while listing and sorting run on tables written to a temporary folder. There the condition
 * stays with the open base until another is compiled, and lists hold record numbers counted from
 * 1, not the records.
 */
#include "database/record_sort.h"
#include "database/search_condition.h"
#include "run_fixture.h"
#include "support/cp1251_text.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace vokarin;
using vokarin::test::cp;
using vokarin::test::HeaderTexts;
using vokarin::test::TempDir;

namespace {

// Parts left out stay empty and so restrict nothing. The cases use designated initializers, which
// must follow the declaration order here, so moving a member breaks them.
struct ConditionTexts {
    std::string test, dateFrom, dateTo, timeFrom, timeTo, subject, bornFrom, bornTo, sex;
};

SearchCondition makeCondition(const ConditionTexts& t) {
    SearchCondition c{};
    test::putText(c.testName, t.test);
    test::putText(c.dateFrom, t.dateFrom);
    test::putText(c.dateTo, t.dateTo);
    test::putText(c.timeFrom, t.timeFrom);
    test::putText(c.timeTo, t.timeTo);
    test::putText(c.subjectName, t.subject);
    test::putText(c.birthFrom, t.bornFrom);
    test::putText(c.birthTo, t.bornTo);
    test::putText(c.sex, t.sex);
    return c;
}

// Compiles the condition afresh for each call, so no case depends on the one before it. Parts the
// run does not name come from the fixture's defaults.
bool matches(const ConditionTexts& condition, const HeaderTexts& run) {
    RunRecord r = test::makeRecord(run);
    return SearchFilter::Compile(makeCondition(condition)).Matches(r);
}

} // namespace

// A date needs exactly 10 characters and a time exactly 8; otherwise the key is 0. The parts are
// put together as text, year first for dates, and read up to the first character that is no digit:
// "1a/12/2024" becomes "2024121a" and gives 2024121. Midnight also gives 0, so it can't be told
// from a text that is no time.
TEST(Search, DateAndTimeKeys) {
    struct Case {
        const char* text;
        int32_t date, time;
    } cases[] = {
        {"15/12/2024", 20241215, 0}, {"15.12.2024", 20241215, 0}, {"15-12-2024", 20241215, 0},
        {"1.12.2024", 0, 0},         {"01/12/2024 ", 0, 0},       {"", 0, 0},
        {"1a/12/2024", 2024121, 0},  {"xx/12/2024", 202412, 0},   {"10:30:05", 0, 103005},
        {"00:00:00", 0, 0},          {"8:00:00", 0, 0},           {"1O:30:05", 0, 1},
    };
    // Each text goes through both functions, which also shows that a date has no time key and a
    // time no date key.
    for (const Case& c : cases) {
        EXPECT_EQ(dateKey(c.text), c.date) << c.text;
        EXPECT_EQ(timeKey(c.text), c.time) << c.text;
    }
}

// Typed text has three outcomes: a normalized text, an empty text for blank input, which is
// accepted, and nothing for a refusal. Day and month may have one digit, but the year needs four
// and the day must exist: 29.02 passes for 2024 and not for 2023.
TEST(Search, DatesAndTimesAreTakenAsPeopleTypeThemOrRefused) {
    struct Case {
        const char* typed;
        std::optional<std::string> date; // as stored; nothing: refused
    } dates[] = {
        {"4.1.2027", "04/01/2027"},
        {"04.01.2027", "04/01/2027"},
        {"04/01/2027", "04/01/2027"},
        {"4-1-2027", "04/01/2027"},
        {" 4.1.2027 ", "04/01/2027"},
        {"29.02.2024", "29/02/2024"},
        {"", ""},
        {"   ", ""},
        {"29.02.2023", std::nullopt},
        {"31.04.2027", std::nullopt},
        {"4.13.2027", std::nullopt},
        {"0.1.2027", std::nullopt},
        {"4.1.27", std::nullopt},
        {"4.1.20270", std::nullopt},
        {"04012027", std::nullopt},
        {"4..1.2027", std::nullopt},
        {"4.1.2027x", std::nullopt},
        {"вчера", std::nullopt},
        {"4,1,2027", std::nullopt},
        {"100.1.2027", std::nullopt},
    };
    for (const Case& c : dates) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(typedDate(c.typed), c.date);
        // "4.1.2027" as typed has 8 characters and would have key 0, dropping the bound silently.
        // The stored "04/01/2027" has 10, so it does restrict the search. A blank entry is left
        // out, as its key is rightly 0.
        if (c.date && !c.date->empty()) {
            EXPECT_NE(dateKey(*c.date), 0) << "the stored date is a bound";
        }
    }
    // Reuses the date struct, so `date` holds the stored time here. Missing seconds become 00;
    // only the hour may have a single digit, and only colons separate.
    const Case times[] = {
        {"8:30", "08:30:00"},     {"08:30:05", "08:30:05"},
        {"23:59:59", "23:59:59"}, {"", ""},
        {"24:00", std::nullopt},  {"8:60", std::nullopt},
        {"8.30", std::nullopt},   {"8:3", std::nullopt},
        {"8:30:5", std::nullopt}, {"08:30:00:00", std::nullopt},
    };
    for (const Case& c : times) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(typedTime(c.typed), c.date);
    }
}

TEST(Search, UnterminatedFieldsAreReadWithinTheirOwnBytes) {
    // On the heap, so that a read past the end is caught by AddressSanitizer.
    auto condition = std::make_unique<SearchCondition>();
    // Leaves no zero byte anywhere in the struct, so a read that relies on a terminator would run
    // from one field into the next. Compile must come before terminateTexts below, or this case is
    // no longer tested.
    std::memset(condition.get(), '1', sizeof(SearchCondition));
    SearchFilter f = SearchFilter::Compile(*condition);
    EXPECT_EQ(f.testName, std::string(63, '1'));
    EXPECT_EQ(f.subjectName, std::string(63, '1'));
    EXPECT_EQ(f.sex, "1");
    EXPECT_EQ(f.dateFrom, 0) << "12 digits are not a date";
    EXPECT_EQ(f.timeTo, 0);
    EXPECT_EQ(f.birthTo, 0);

    // Ends each text at its last byte; only after this is strlen on the fields allowed.
    terminateTexts(*condition);
    EXPECT_EQ(std::strlen(condition->dateFrom), sizeof condition->dateFrom - 1);
    EXPECT_EQ(std::strlen(condition->sex), 1u);
    EXPECT_EQ(condition->unused[0], '1') << "only the texts are touched";
}

TEST(Search, ConditionsSelectRuns) {
    // Both bounds are inclusive: keys 20241201 to 20241231, so 30/11/2024 with 20241130 falls
    // below. A run date of 9 characters has key 0, which fails this lower bound but passes a
    // condition with only an upper one.
    const ConditionTexts december{.dateFrom = "01/12/2024", .dateTo = "31/12/2024"};
    // A window within any day, not tied to a date: 80000 to 120000, so 12:00:01 with 120001 is
    // just outside.
    const ConditionTexts morning{.timeFrom = "08:00:00", .timeTo = "12:00:00"};
    struct Case {
        const char* what;
        ConditionTexts condition;
        // The two "all parts" cases leave this empty and rely on the default run, whose date must
        // lie from 1 to 15 December 2024. The last one fails on its date alone, since its test and
        // subject texts already matched in the case before.
        HeaderTexts run;
        bool listed;
    } cases[] = {
        {"no condition", {}, {}, true},
        {"December, slashes", december, {.date = "15/12/2024"}, true},
        {"December, dots", december, {.date = "31.12.2024"}, true},
        {"December, first day", december, {.date = "01-12-2024"}, true},
        {"November", december, {.date = "30/11/2024"}, false},
        {"January", december, {.date = "01/01/2025"}, false},
        {"date of 9 characters", december, {.date = "1/12/2024"}, false},
        {"only an upper bound", {.dateTo = "31/12/2024"}, {.date = "1/12/2024"}, true},
        {"a bound of 9 characters is no bound",
         {.dateFrom = "1.12.2024"},
         {.date = "01/01/1999"},
         true},
        {"morning on another date", morning, {.date = "03/03/2003", .time = "08:00:00"}, true},
        {"noon", morning, {.time = "12:00:00"}, true},
        {"afternoon", morning, {.time = "12:00:01"}, false},
        {"a midnight bound is no bound", {.timeFrom = "00:00:00"}, {.time = "bad"}, true},
        {"birth dates",
         {.bornFrom = "01/01/1970", .bornTo = "31/12/1979"},
         {.born = "05/06/1975"},
         true},
        {"born later",
         {.bornFrom = "01/01/1970", .bornTo = "31/12/1979"},
         {.born = "05/06/1985"},
         false},
        {"test text in lower case", {.test = "tent"}, {.testName = "AtTentION"}, true},
        {"test text with trailing blanks", {.test = "tent   "}, {.testName = "attention"}, true},
        {"test text not contained", {.test = "memory"}, {.testName = "Attention"}, false},
        {"Cyrillic subject in lower case",
         {.subject = cp("иванов")},
         {.subject = cp("ИВАНОВ Пётр")},
         true},
        {"Cyrillic subject, other name",
         {.subject = cp("петров")},
         {.subject = cp("ИВАНОВ")},
         false},
        {"Latin m finds M", {.sex = "m"}, {.sex = "M"}, true},
        {"Latin m misses F", {.sex = "m"}, {.sex = "F"}, false},
        {"Cyrillic Em is not Latin M", {.sex = cp("М")}, {.sex = "M"}, false},
        {"all parts",
         {.test = "att", .dateFrom = "01/12/2024", .subject = "iv", .sex = "M"},
         {},
         true},
        {"all parts, one fails",
         {.test = "att", .dateFrom = "16/12/2024", .subject = "iv"},
         {},
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matches(c.condition, c.run), c.listed) << c.what;
}

TEST(Search, CollectListsLiveMatchingRecordsNewestFirst) {
    TempDir dir;
    std::string path = dir.file("r.dbf");
    test::createRunTable(path, {{.subject = "A"},
                                {.subject = "B", .sex = "F"},
                                {.subject = "C"},
                                {.subject = "D", .sex = "F"},
                                {.subject = "E"}});
    CRunBase base("");
    ASSERT_TRUE(base.OpenRunTable(path));
    // Deleting only marks records 2 and 3. The count stays 5 and the other records keep their
    // numbers, which the lists below depend on.
    base.Selection() = {2, 3};
    ASSERT_TRUE(base.DeleteSelected());
    EXPECT_EQ(base.RecordCount(), 5);

    std::vector<int32_t> numbers;
    // No condition has been compiled yet, so all live records match.
    EXPECT_EQ(base.Collect(numbers, kMaxListedRecords), 3);
    EXPECT_EQ(numbers, (std::vector<int32_t>{5, 4, 1}));
    EXPECT_EQ(base.CurrentRecord(), 0);

    // B and D both match "f", but B is record 2 and deleted, leaving 4.
    base.CompileCondition(makeCondition({.sex = "f"}));
    numbers.clear();
    EXPECT_EQ(base.Collect(numbers, kMaxListedRecords), 1);
    EXPECT_EQ(numbers, std::vector<int32_t>{4}) << "deleted records are never listed";

    numbers.clear();
    // An empty condition replaces the previous one, which would otherwise still apply.
    base.CompileCondition(SearchCondition{});
    // The limit cuts off the oldest end: record 1 matches too but is not listed.
    EXPECT_EQ(base.Collect(numbers, 2), 2);
    EXPECT_EQ(numbers, (std::vector<int32_t>{5, 4}));
}

TEST(Search, ATableOf40000RecordsListsTheNewest32768) {
    TempDir dir;
    std::string path = dir.file("big.dbf");
    test::writeLargeRunTable(path, 40000);
    CRunBase base("");
    ASSERT_TRUE(base.OpenRunTable(path));
    std::vector<int32_t> numbers;
    // The list is full before the table is exhausted: record 3591 is live and still left out.
    EXPECT_EQ(base.Collect(numbers, kMaxListedRecords), kMaxListedRecords);
    EXPECT_EQ(numbers.front(), 39999) << "record 40000 is deleted";
    // 40000 - 3592 + 1 = 36409 records, of them 4000 - 359 deleted: 32768.
    EXPECT_EQ(numbers.back(), 3592);
    // Strictly falling numbers also rule out duplicates.
    for (size_t i = 1; i < numbers.size(); ++i)
        ASSERT_LT(numbers[i], numbers[i - 1]);
}

TEST(Search, ACollectOnATableCutShortListsTheRecordsThatRead) {
    TempDir dir;
    std::string path = dir.file("r.dbf");
    test::createRunTable(path, {{}, {}, {}});
    std::string f = test::readFile(path);
    // Leaves 6033 bytes: record 1 whole and only the first 100 bytes of record 2.
    f.resize(4385 + 1548 + 100); // records 2 and 3 are cut away
    test::writeFile(path, f);
    // Must exist before the table is opened and read, so that the file error lands here.
    test::RecordingMessageSink sink;
    CRunBase base("");
    ASSERT_TRUE(base.OpenRunTable(path));
    EXPECT_EQ(base.ReadableRecordCount(), 1);
    std::vector<int32_t> numbers;
    EXPECT_EQ(base.Collect(numbers, kMaxListedRecords), 1);
    EXPECT_EQ(numbers, std::vector<int32_t>{1});
    // Tells the caller that the list is incomplete, although Collect itself returned normally.
    EXPECT_TRUE(base.ScanDamaged());
    ASSERT_EQ(sink.fileErrors.size(), 1u);
    EXPECT_EQ(sink.fileErrors[0].cause(), FileCause::EndOfFile);

    // The same base is opened again on a sound table to show that the damage mark doesn't carry
    // over. The sink does keep its errors, so the count at the end is still 1.
    base.Close();
    test::createRunTable(path, {{}});
    ASSERT_TRUE(base.OpenRunTable(path));
    numbers.clear();
    EXPECT_EQ(base.Collect(numbers, kMaxListedRecords), 1);
    EXPECT_FALSE(base.ScanDamaged());
    EXPECT_EQ(sink.fileErrors.size(), 1u);
}

TEST(Search, SortingByAColumnOrdersAsThePairwiseRuleWould) {
    TempDir dir;
    std::string path = dir.file("r.dbf");
    test::createRunTable(path, {
                                   {.date = "02/01/2025", .time = "09:00:00", .subject = "bob"},
                                   {.date = "31/12/2024", .time = "9:00", .subject = "Alice"},
                                   {.date = "1/1/2025", .time = "23:59:59", .subject = "alice"},
                                   {.date = "15/06/2024", .time = "00:00:01", .subject = cp("Яна")},
                                   {.date = "15/06/2024", .time = "10:00:00", .subject = "Zoe"},
                               });
    CRunBase base("");
    ASSERT_TRUE(base.OpenRunTable(path));
    struct Case {
        RecordColumn column;
        std::vector<int32_t> order;
    } cases[] = {
        // Latin letters without case, equal keys keep their order, Cyrillic
        // after Latin by code.
        {RecordColumn::Subject, {3, 2, 1, 5, 4}},
        // A date of other length has key 0 and sorts first.
        {RecordColumn::Date, {3, 5, 4, 2, 1}},
        {RecordColumn::Time, {2, 4, 1, 5, 3}},
    };
    for (const Case& c : cases) {
        // Starts afresh for each column, because equal keys keep the order they come in. By date,
        // records 5 and 4 share 20240615 and stay 5, 4, while record 3 ("1/1/2025", 8 characters)
        // has key 0 and leads.
        std::vector<int32_t> numbers = {5, 4, 3, 2, 1};
        std::vector<int32_t> expected = c.order;
        // Listed newest first; sorting again gives the same order.
        for (int click = 0; click < 2; ++click) {
            // A second click on the same column does not reverse the order.
            ASSERT_TRUE(sortRecords(base, numbers, c.column));
            EXPECT_EQ(numbers, expected) << static_cast<int>(c.column) << " click " << click;
        }
    }
}

// Unlike the search filter, which finds "ИВАНОВ" by "иванов", this ordering folds Latin letters
// only. A text that is the start of another sorts before it.
TEST(Search, LatinCaseIsIgnoredButCyrillicCaseIsNot) {
    EXPECT_EQ(compareLatinNoCase("ABC", "abc"), 0);
    EXPECT_LT(compareLatinNoCase("ab", "abc"), 0);
    EXPECT_GT(compareLatinNoCase("b", "A"), 0);
    EXPECT_NE(compareLatinNoCase(cp("Я"), cp("я")), 0);
    // Holds only if bytes compare as unsigned: Cyrillic codes in CP1251 lie above 127 and would be
    // negative as signed char, sorting before Latin.
    EXPECT_LT(compareLatinNoCase("z", cp("а")), 0);
}
