// The browser's rows: collected record numbers and their cell texts read on
// demand, one decode a row, and the texts of the record decoded last when a
// record no longer reads.
#include "database/record_rows.h"

#include "lock_holder.h"
#include "run_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace vokarin {
namespace {

using test::TempDir;

TEST(RecordRows, CellsComeFromTheRowsRecordNewestFirst) {
    TempDir dir;
    const std::string path = dir.file("r.dbf");
    test::createRunTable(path, {{.subject = "Old", .sex = "F"},
                                {.testName = "Memory", .subject = "New", .born = "03/04/1990"}});
    CRunBase base("");
    ASSERT_TRUE(base.OpenRunTable(path));
    RecordRows rows(base);
    ASSERT_TRUE(rows.Fill());
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.Number(0), 2);
    EXPECT_EQ(rows.RowOf(1), 1);
    EXPECT_EQ(rows.RowOf(7), -1);
    const struct {
        int row;
        RecordColumn column;
        std::string text;
    } cells[] = {
        {0, RecordColumn::Subject, "New"},          {0, RecordColumn::Date, "15/12/2024"},
        {0, RecordColumn::Time, "10:30:00"},        {0, RecordColumn::TestName, "Memory"},
        {0, RecordColumn::BirthDate, "03/04/1990"}, {0, RecordColumn::Sex, "M"},
        {1, RecordColumn::Subject, "Old"},          {1, RecordColumn::Sex, "F"},
        {0, RecordColumn::Subject, "New"},
    };
    for (const auto& cell : cells)
        EXPECT_EQ(rows.CellText(cell.row, cell.column), cell.text)
            << "row " << cell.row << " column " << static_cast<int>(cell.column);
}

TEST(RecordRows, ARecordThatNoLongerReadsShowsTheTextsDecodedLastAfterOneMessage) {
    TempDir dir;
    const std::string path = dir.file("r.dbf");
    test::createRunTable(path, {{.subject = "First"}, {.subject = "Second"}});
    CRunBase base("");
    ASSERT_TRUE(base.OpenRunTable(path));
    RecordRows rows(base);
    ASSERT_TRUE(rows.Fill());
    EXPECT_EQ(std::string(rows.CellText(1, RecordColumn::Subject)), "First");
    // The file loses record 2 while it is listed.
    ASSERT_EQ(::truncate(path.c_str(), 4385 + 1548), 0);
    test::RecordingMessageSink sink;
    EXPECT_EQ(std::string(rows.CellText(0, RecordColumn::Subject)), "First");
    EXPECT_EQ(std::string(rows.CellText(0, RecordColumn::Date)), "15/12/2024");
    EXPECT_EQ(sink.fileErrors.size(), 1u) << "one message for the row, not one a cell";
}

// The browser's table is closed between reads: rows read while another
// station writes, and a table another program keeps is reported once, not
// waited for again row by row.
TEST(RecordRows, RowsOfAClosedTableAreReadEachOnItsOwn) {
    TempDir dir;
    const std::string path = dir.file("VKRBASE.DBF");
    test::createRunTable(path, {{.subject = "First"}, {.subject = "Second"}, {.subject = "Third"}});
    test::RecordingMessageSink sink;
    CRunBase base(dir.file("VKRBASE.CFG"));
    ASSERT_TRUE(base.OpenBase());
    base.Close();
    RecordRows rows(base);
    ASSERT_TRUE(rows.Fill());
    ASSERT_EQ(rows.Count(), 3);
    EXPECT_FALSE(base.IsOpen()) << "closed again after the fill";
    EXPECT_STREQ(rows.CellText(0, RecordColumn::Subject), "Third");
    EXPECT_FALSE(base.IsOpen());
    EXPECT_FALSE(rows.TableChanged());
    {
        CRunBase station("");
        ASSERT_TRUE(station.OpenRunTable(path));
        station.AppendRun(test::makeRecord({.subject = "Fourth"}));
        station.Close();
    }
    EXPECT_TRUE(rows.TableChanged());
    {
        test::LockHolder office(path, test::OtherLock::FlockExclusive);
        ASSERT_TRUE(office.granted());
        EXPECT_STREQ(rows.CellText(1, RecordColumn::Subject), "Third") << "the texts read last";
        EXPECT_STREQ(rows.CellText(2, RecordColumn::Subject), "Third");
        EXPECT_EQ(sink.fileErrors.size(), 1u);
    }
    ASSERT_TRUE(rows.Fill());
    EXPECT_EQ(rows.Count(), 4);
    EXPECT_STREQ(rows.CellText(2, RecordColumn::Subject), "Second");
}

TEST(RecordRows, AFillListsTheNewest32768OfALargeTable) {
    TempDir dir;
    const std::string path = dir.file("big.dbf");
    test::writeLargeRunTable(path, 40000);
    CRunBase base("");
    ASSERT_TRUE(base.OpenRunTable(path));
    RecordRows rows(base);
    ASSERT_TRUE(rows.Fill());
    EXPECT_EQ(rows.Count(), kMaxListedRecords);
    EXPECT_EQ(std::string(rows.CellText(0, RecordColumn::Subject)), "S39999");
}

TEST(RecordRows, SortingOrdersTheRowsAndTheirTexts) {
    TempDir dir;
    const std::string path = dir.file("r.dbf");
    test::createRunTable(path, {{.subject = "b"}, {.subject = "C"}, {.subject = "a"}});
    CRunBase base("");
    ASSERT_TRUE(base.OpenRunTable(path));
    RecordRows rows(base);
    ASSERT_TRUE(rows.Fill());
    EXPECT_EQ(std::string(rows.CellText(0, RecordColumn::Subject)), "a");
    ASSERT_TRUE(rows.Sort(RecordColumn::Subject));
    std::vector<std::string> subjects;
    for (int row = 0; row < rows.Count(); ++row)
        subjects.emplace_back(rows.CellText(row, RecordColumn::Subject));
    EXPECT_EQ(subjects, (std::vector<std::string>{"a", "b", "C"}));
}

} // namespace
} // namespace vokarin
