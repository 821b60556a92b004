// Storing a finished run: a run that its database does not take is appended
// to the recovery table in the user's data folder, and nothing is shown.
#include "database/store_run.h"
#include "platform/string_table.h"
#include "run_fixture.h"
#include "support/fault_injection.h"
#include "support/scoped_data_folder.h"

#include <gtest/gtest.h>

namespace vokarin::test {
namespace {

// The scores add up: 3 correct and 1 omission make the 4 targets. The tests build this record anew
// to compare it with what was stored, so it has to come out the same on each call.
RunRecord scoredRecord() {
    ScoreRecord go;
    go.name = "Go";
    go.targets = 4;
    go.correct = 3;
    go.omissions = 1;
    go.rt1 = 350;
    return makeRunRecord(makeHeader({}), {go});
}

// Reads record `n` back through a newly opened base, so the texts come from the file on disk and
// not from the object that wrote it. Records count from 1.
std::vector<std::string> storedTexts(const std::string& table, int32_t n) {
    CRunBase base("");
    EXPECT_TRUE(base.OpenRunTable(table));
    base.DecodeRecord(n);
    return recordTexts(base.Record());
}

// Returns -1 for a table that does not open, which keeps a missing file apart from an empty table
// with 0 records.
int32_t recordCount(const std::string& table) {
    CRunBase base("");
    if (!base.OpenRunTable(table))
        return -1;
    return base.RecordCount();
}

class StoreRun : public ::testing::Test {
  protected:
    TempDir home;
    ScopedDataFolder data;
    RecordingMessageSink sink;
    // The three paths are built from `home` and `data`, so they must stay declared below them:
    // members are initialised in the order of declaration.
    std::string settings = home.file("VKRBASE.CFG");
    std::string database = home.file("VKRBASE.DBF");
    std::string recovery = data.folder() + "RECOVERY.DBF";
};

TEST_F(StoreRun, ARunTheDatabaseTakesIsStoredThere) {
    createRunTable(database);
    const StoredRun s = storeRun(settings, scoredRecord());
    EXPECT_TRUE(s.stored());
    EXPECT_EQ(s.record, 1);
    EXPECT_EQ(s.databasePath, database);
    EXPECT_TRUE(s.failure.empty());
    EXPECT_FALSE(File::exists(recovery)) << "the data folder is left alone";
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(StoreRun, ARunTheDatabaseRefusesGoesToTheRecoveryTable) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string databasePath; // as the settings file names it
        std::string failureNames; // in the failure text
    } cases[] = {
        {"no database", [] {}, database, database},
        {"a settings file of garbage", [&] { writeFile(settings, std::string(722, 'x')); },
         settings, utf8ToCp1251("Файл " + settings + " не содержит пути к таблице базы данных.")},
        {"not a run table", [&] { writeFile(database, "\x03" + std::string(99, '\x5a')); },
         database, loadString(UnexpectedFileFormatPrompt)},
        {"a table without the run fields",
         [&] {
             // Creates a table through the same class but with a single NAME field, so the refusal
             // has to come from the check of the fields.
             CRunBase other("");
             const DbfFieldDefinition field{"NAME", 'C', 10, 0};
             other.Create(database, &field, 1);
             other.Close();
         },
         database, loadString(UnexpectedFileFormatPrompt)},
    };
    // Counts across the cases: the recovery table is kept between them, so the four runs become
    // its records 1 to 4.
    int32_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with neither file, so nothing that an earlier case prepared can decide
        // the outcome.
        File::removeIfExists(settings);
        File::removeIfExists(database);
        c.prepare();
        const StoredRun s = storeRun(settings, scoredRecord());
        EXPECT_FALSE(s.stored());
        // With garbage settings no table path can be read, and the settings file itself is
        // reported in its place.
        EXPECT_EQ(s.databasePath, c.databasePath);
        EXPECT_NE(s.failure.find(c.failureNames), std::string::npos) << cp1251ToUtf8(s.failure);
        ASSERT_TRUE(s.recovered()) << cp1251ToUtf8(s.recoveryFailure);
        EXPECT_EQ(s.recoveryPath, recovery);
        EXPECT_EQ(s.recoveryRecord, ++expected) << "appended behind the runs kept before";
        EXPECT_EQ(storedTexts(recovery, s.recoveryRecord), recordTexts(scoredRecord()));
    }
    EXPECT_TRUE(sink.messages.empty()) << "the caller tells the operator, in one message";
}

TEST_F(StoreRun, AFailedAppendLeavesTheDatabaseAsItWasAndKeepsTheRun) {
    createRunTable(database);
    StoredRun s;
    {
        // The record's write fails; the recovery table's writes go through.
        InjectedFault full(FaultCall::Write, 1, ENOSPC);
        // Assigned inside the block so that the injected fault is gone before the tables are
        // opened and counted below.
        s = storeRun(settings, scoredRecord());
    }
    EXPECT_FALSE(s.stored());
    EXPECT_NE(s.failure.find(database), std::string::npos);
    // The table still opens and its count is still 0, so the failed append left no half-counted
    // record.
    EXPECT_EQ(recordCount(database), 0);
    ASSERT_TRUE(s.recovered());
    EXPECT_EQ(recordCount(recovery), 1);
}

TEST_F(StoreRun, WhenTheRecoveryTableCannotBeMadeEitherBothCausesAreKept) {
    // The folder would lie below a regular file, so it cannot be created, whatever rights the user
    // has. No database was made either, so both ways of storing fail.
    ScopedDataFolder unusable(home.write("a-file", "x") + "/runs");
    const StoredRun s = storeRun(settings, scoredRecord());
    EXPECT_FALSE(s.stored());
    EXPECT_FALSE(s.recovered());
    EXPECT_FALSE(s.failure.empty());
    EXPECT_NE(s.recoveryFailure.find("a-file"), std::string::npos)
        << cp1251ToUtf8(s.recoveryFailure);
}

} // namespace
} // namespace vokarin::test
