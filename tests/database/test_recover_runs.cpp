// `vokarin-tool db-recover`: the runs kept in the recovery table move into a
// run table, each once, and none is lost when the move fails.
#include "database/recover_runs.h"
#include "database/store_run.h"
#include "platform/user_data_folder.h"
#include "run_fixture.h"
#include "support/fault_injection.h"
#include "support/scoped_data_folder.h"
#include "support/tool_command.h"

#include <gtest/gtest.h>

namespace vokarin::test {
namespace {

// The subjects of the live records of a run table, oldest first.
std::vector<std::string> liveSubjects(const std::string& path) {
    std::vector<std::string> subjects;
    CRunBase base("");
    if (!base.OpenRunTable(path))
        return {"(does not open)"};
    for (int32_t n = 1; n <= base.RecordCount(); ++n) {
        base.DecodeRecord(n);
        if (base.DeletionMark() == kDbfLiveMark)
            subjects.emplace_back(base.Record().header.subjectName);
    }
    return subjects;
}

void appendRuns(const std::string& path, std::initializer_list<const char*> subjects) {
    CRunBase base("");
    ASSERT_TRUE(File::exists(path) ? base.OpenRunTable(path) : base.CreateRunTable(path));
    for (const char* s : subjects)
        base.AppendRun(makeRecord({.subject = s}));
    base.Close();
}

class RecoverRuns : public ::testing::Test {
  protected:
    RecoverRuns() {
        EXPECT_TRUE(makeUserDataFolder());
        appendRuns(recovery, {"Kept1", "Moved", "Kept2"});
        CRunBase base("");
        EXPECT_TRUE(base.OpenRunTable(recovery));
        base.MarkDeleted(2); // an earlier recovery moved this one
        base.Close();
        appendRuns(table, {"Stored"});
    }
    int tool(const std::string& args, std::string* out = nullptr) {
        return runTool("db-recover " + args, out);
    }

    TempDir dir;
    ScopedDataFolder data;
    std::string recovery = recoveryTablePath(data.folder());
    std::string table = dir.file("VKRBASE.DBF");
};

TEST_F(RecoverRuns, LiveRunsAreAppendedThenRemovedFromTheRecoveryTable) {
    std::string out;
    EXPECT_EQ(tool(shellQuote(table), &out), 0);
    EXPECT_EQ(out, "recovered 2\n");
    EXPECT_EQ(liveSubjects(table), (std::vector<std::string>{"Stored", "Kept1", "Kept2"}));
    EXPECT_TRUE(liveSubjects(recovery).empty());

    EXPECT_EQ(tool(shellQuote(table), &out), 0) << "moving again moves nothing";
    EXPECT_EQ(out, "recovered 0\n");
    EXPECT_EQ(liveSubjects(table).size(), 3u);

    File::remove(recovery);
    EXPECT_EQ(tool(shellQuote(table), &out), 0) << "no recovery table, no runs";
    EXPECT_EQ(out, "recovered 0\n");
}

TEST_F(RecoverRuns, ATableThatDoesNotTakeThemLeavesThemWhereTheyAre) {
    const std::string notRuns = dir.write("notes.dbf", std::string(100, 'x'));
    const std::string before = readFile(recovery);
    struct Case {
        const char* what;
        std::string args;
        int exit;
    } cases[] = {
        {"a missing table", shellQuote(dir.file("missing.dbf")), 1},
        {"not a run table", shellQuote(notRuns), 1},
        {"no table named", "", 2},
        {"two tables", shellQuote(table) + " " + shellQuote(table), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        EXPECT_EQ(tool(c.args, &out), c.exit);
        EXPECT_EQ(out, "") << "nothing on stdout";
        EXPECT_EQ(readFile(recovery), before);
    }
    EXPECT_EQ(liveSubjects(table), std::vector<std::string>{"Stored"});
}

TEST_F(RecoverRuns, AMoveStoppedByAFailureAndStartedAgainMovesEachRunOnce) {
    RecordingMessageSink sink;
    RecoveredRuns runs;
    {
        // The first run reaches the table; marking it moved fails.
        InjectedFault full(FaultCall::Write, 3, ENOSPC, true);
        runs = moveRecoveredRuns(recovery, table);
    }
    EXPECT_FALSE(runs.ok);
    EXPECT_EQ(runs.moved, 0);
    EXPECT_EQ(sink.fileErrors.size(), 1u);
    EXPECT_EQ(liveSubjects(recovery), (std::vector<std::string>{"Kept1", "Kept2"}));
    EXPECT_EQ(liveSubjects(table), (std::vector<std::string>{"Stored", "Kept1"}));

    runs = moveRecoveredRuns(recovery, table);
    EXPECT_TRUE(runs.ok);
    EXPECT_EQ(runs.moved, 2);
    EXPECT_EQ(runs.found, 1) << "the run already in the table";
    EXPECT_EQ(liveSubjects(table), (std::vector<std::string>{"Stored", "Kept1", "Kept2"}));
    EXPECT_TRUE(liveSubjects(recovery).empty());
}

TEST_F(RecoverRuns, TwoEqualRunsKeptAreBothMoved) {
    appendRuns(recovery, {"Kept1"}); // the same run twice
    appendRuns(table, {"Kept1"});    // one of them is in the table already
    const RecoveredRuns runs = moveRecoveredRuns(recovery, table);
    EXPECT_TRUE(runs.ok);
    EXPECT_EQ(runs.moved, 3);
    EXPECT_EQ(runs.found, 1);
    EXPECT_EQ(liveSubjects(table), (std::vector<std::string>{"Stored", "Kept1", "Kept2", "Kept1"}));
}

} // namespace
} // namespace vokarin::test
