// Moving the runs kept in the recovery table into a run table with their
// logs, as `vokarin-tool db-recover` and the menu do: a move failed or killed
// at any write and started again leaves every run in the table once, with
// its log once, named after its record.
#include "database/run_fixture.h"
#include "database/store_run.h"
#include "runner/run_log.h"
#include "session/recovered_run_logs.h"
#include "session/run_log_writer.h"
#include "support/fault_injection.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace vokarin::test {
namespace {

const std::vector<HeaderTexts> kKept = {
    {.time = "09:00:00", .subject = "Kept1"},
    {.time = "09:10:00", .subject = "Kept2"},
    {.time = "09:20:00", .subject = "NoLog"},
    {.time = "09:30:00", .subject = "Kept3"},
};

// A recovery table holding kKept with their logs (but NoLog's), and a run
// table holding one run in a folder of its own.
struct KeptRuns {
    KeptRuns() {
        std::filesystem::create_directory(dir.file("data"));
        createRunTable(recovery, kKept);
        createRunTable(table, {{.subject = "Stored"}});
        for (int32_t n = 1; n <= static_cast<int32_t>(kKept.size()); ++n) {
            if (kKept[n - 1].subject == "NoLog")
                continue;
            RunLogHeader header;
            header.test = kKept[n - 1].testName;
            header.started = kKept[n - 1].date + " " + kKept[n - 1].time;
            header.record = n;
            header.table = recovery;
            const EventRecord shown{0, 100 * n, 1, 0, 1}; // its time names the run
            writeFile(recoveryRunLogPath(recovery, n),
                      runLogText(header, std::span(&shown, 1), TimingVerdict{}, ""));
        }
    }

    // Every run of kKept once in the table, each with one log naming its
    // record, nothing left in the recovery table or beside it.
    void expectEveryRunMovedOnce() {
        std::map<std::string, int32_t> records; // subject -> record
        CRunBase base("");
        ASSERT_TRUE(base.OpenRunTable(table, DbfAccess::ReadShared));
        for (int32_t n = 1; n <= base.RecordCount(); ++n) {
            base.DecodeRecord(n);
            const std::string subject = base.Record().header.subjectName;
            EXPECT_TRUE(records.emplace(subject, n).second) << subject << " twice";
        }
        base.Close();
        EXPECT_EQ(records.size(), kKept.size() + 1);

        std::map<int32_t, int> logs; // record -> logs naming it
        for (const auto& entry : std::filesystem::directory_iterator(runLogFolder(table))) {
            RunLog log;
            EventLogFileError error;
            ASSERT_TRUE(ReadRunLog(entry.path().string(), log, error)) << error.message;
            EXPECT_EQ(log.header.table, table);
            EXPECT_EQ(entry.path().filename().string(),
                      runLogFileName(makeHeader(kKept[log.records.at(0).time / 100 - 1]),
                                     log.header.record));
            ++logs[log.header.record];
        }
        for (const HeaderTexts& run : kKept)
            EXPECT_EQ(logs[records[run.subject]], run.subject == "NoLog" ? 0 : 1) << run.subject;

        CRunBase kept("");
        ASSERT_TRUE(kept.OpenRunTable(recovery, DbfAccess::ReadShared));
        for (int32_t n = 1; n <= kept.RecordCount(); ++n) {
            kept.ReadRecord(n);
            EXPECT_EQ(kept.DeletionMark(), kDbfDeletedMark) << "recovery record " << n;
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with("RECOVERY-"))
                << entry.path() << " left behind";
    }

    TempDir dir;
    RecordingMessageSink sink;
    std::string recovery = dir.file("RECOVERY.DBF");
    std::string table = dir.file("data/VKRBASE.DBF");
};

TEST(RecoveredRunLogs, EachRunMovesWithItsLogRenamedAfterItsNewRecord) {
    KeptRuns kept;
    const std::string& recovery = kept.recovery;
    const std::string& table = kept.table;
    const RecoveredRuns runs = moveRecoveredRunsWithLogs(recovery, table);
    EXPECT_TRUE(runs.ok);
    EXPECT_EQ(runs.moved, 4);
    kept.expectEveryRunMovedOnce();
    EXPECT_TRUE(kept.sink.messages.empty());
    EXPECT_TRUE(File::exists(runLogFolder(table) +
                             runLogFileName(makeHeader(kKept[0]), 2))); // after "Stored"

    EXPECT_EQ(moveRecoveredRunsWithLogs(recovery, table).moved, 0) << "moving again moves none";
    kept.expectEveryRunMovedOnce();
}

TEST(RecoveredRunLogs, AMoveFailedAtAnyWriteAndStartedAgainMovesEachRunOnce) {
    for (bool sticky : {false, true}) {
        for (int failAt = 1;; ++failAt) {
            SCOPED_TRACE((sticky ? "every write from " : "write ") + std::to_string(failAt));
            KeptRuns fresh;
            bool fired = false;
            {
                InjectedFault full(FaultCall::Write, failAt, ENOSPC, sticky);
                moveRecoveredRunsWithLogs(fresh.recovery, fresh.table);
                fired = full.fired();
            }
            EXPECT_TRUE(moveRecoveredRunsWithLogs(fresh.recovery, fresh.table).ok);
            fresh.expectEveryRunMovedOnce();
            if (!fired || ::testing::Test::HasFailure())
                break;
        }
    }
}

// The child's write calls, counted; the Nth ends the process on the spot.
int gWritesLeft = 0;
ssize_t writeUntilKilled(int fd, const void* buffer, size_t count) {
    if (--gWritesLeft == 0)
        ::_exit(9);
    return realFileSystemCalls().write(fd, buffer, count);
}

TEST(RecoveredRunLogs, AMoveKilledAtAnyWriteAndStartedAgainMovesEachRunOnce) {
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE("killed at write " + std::to_string(killAt));
        KeptRuns fresh;
        const pid_t child = ::fork();
        if (child == 0) {
            gWritesLeft = killAt;
            fileSystemCalls().write = writeUntilKilled;
            moveRecoveredRunsWithLogs(fresh.recovery, fresh.table);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_TRUE(moveRecoveredRunsWithLogs(fresh.recovery, fresh.table).ok);
        fresh.expectEveryRunMovedOnce();
        if (WEXITSTATUS(status) == 0 || ::testing::Test::HasFailure())
            break;
    }
}

} // namespace
} // namespace vokarin::test
