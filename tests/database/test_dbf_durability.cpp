// Appends must never lose a record whose append returned, whatever stops the
// writer: SIGKILL at any moment, a failing system call, a full disk.
#include "run_fixture.h"
#include "support/fault_injection.h"
#include "support/file_size_limit.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vokarin;
using vokarin::test::RecordingMessageSink;
using vokarin::test::TempDir;

namespace {

// The number alone determines the record, so a table can be checked by building each record again.
// Run 27 has the subject S27, notes of 200 letters b followed by 27, and 27 in the condition at
// index 15.
RunRecord numberedRun(int n) {
    test::HeaderTexts t;
    t.subject = "S" + std::to_string(n);
    t.notes = std::string(200, static_cast<char>('a' + n % 26)) + std::to_string(n);
    RunRecord r = test::makeRecord(t);
    std::snprintf(r.conditions[15].rt2Deviation, 10, "%d", n);
    return r;
}

// Opens the table and checks that it holds exactly records 1..count, each as
// numberedRun made it. Returns the count.
int32_t checkNumberedTable(const std::string& path) {
    CRunBase base("");
    EXPECT_TRUE(base.OpenRunTable(path));
    // The -1 is below any count of returned appends, so the callers' comparisons fail too.
    if (!base.IsOpen())
        return -1;
    for (int32_t n = 1; n <= base.RecordCount(); ++n) {
        base.DecodeRecord(n);
        EXPECT_EQ(test::recordTexts(base.Record()), test::recordTexts(numberedRun(n)))
            << "record " << n;
        // HasFailure covers the whole running test, so one bad record, or an earlier failure, ends
        // the scan instead of flooding the output.
        if (::testing::Test::HasFailure())
            break;
    }
    return base.RecordCount();
}

} // namespace

TEST(DbfDurability, AWriterKilledAtAnyMomentLosesNoReturnedAppend) {
    TempDir dir;
    std::string path = dir.file("run.dbf");
    test::createRunTable(path);
    std::mt19937 random(20241215);
    int32_t total = 0;
    for (int round = 0; round < 16 && !HasFailure(); ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            CRunBase base("");
            if (!base.OpenRunTable(path))
                ::_exit(2);
            // Numbering goes on from what the table holds, including an append whose number never
            // reached the parent in the round before.
            for (int32_t n = base.RecordCount() + 1; n < 1000000; ++n) {
                if (base.AppendRun(numberedRun(n)) != n)
                    ::_exit(3);
                // Sent only after AppendRun has returned, so a number in the pipe is proof of a
                // returned append. The pipe keeps it even when the writer is killed, and so small
                // a write arrives whole.
                if (::write(pipeFds[1], &n, sizeof n) != sizeof n)
                    ::_exit(4);
            }
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        // Let the writer make some appends, then kill it at a random moment
        // of the next ones.
        int32_t returned = total, n;
        int32_t target = total + std::uniform_int_distribution<int>(1, 300)(random);
        // The parent has closed its copy of the write end, so this read meets end of file if the
        // writer dies early.
        while (returned < target && ::read(pipeFds[0], &n, sizeof n) == sizeof n)
            returned = n;
        ::usleep(std::uniform_int_distribution<int>(0, 2000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        // Collects the numbers sent between reaching the target and the kill; without them the
        // lower bound below would be too weak.
        while (::read(pipeFds[0], &n, sizeof n) == sizeof n)
            returned = n;
        ::close(pipeFds[0]);

        total = checkNumberedTable(path);
        EXPECT_GE(total, returned) << "round " << round;
        // One record more is allowed: killed after storing record 121 but before sending its
        // number, the writer leaves 121 records against 120 returned.
        EXPECT_LE(total, returned + 1) << "round " << round;
    }
    EXPECT_GT(total, 1000) << "too few appends to mean anything";
    RecordProperty("appends", total);
}

namespace {

struct ScenarioResult {
    bool created = false;
    int32_t returned = 0;               // appends that returned
    std::optional<FileCause> exception; // what an append or read threw
};

// Creates a run table, appends two runs, closes, reopens, appends a third,
// reads one back: stops at the first failure as the program would.
ScenarioResult runScenario(const std::string& path) {
    ScenarioResult result;
    CRunBase base("");
    if (!base.CreateRunTable(path))
        return result;
    result.created = true;
    try {
        // The result is assigned only when AppendRun does not throw, so after a failure returned
        // keeps the last number that came back.
        for (int n = 1; n <= 2; ++n)
            result.returned = base.AppendRun(numberedRun(n));
        base.Close();
        if (!base.OpenRunTable(path))
            return result;
        result.returned = base.AppendRun(numberedRun(3));
        base.DecodeRecord(1);
        base.Close();
    } catch (const FileException& e) {
        result.exception = e.cause();
        base.Abort();
    }
    return result;
}

void checkAfterScenario(const std::string& path, const ScenarioResult& r, const std::string& what) {
    SCOPED_TRACE(what);
    if (!r.created) {
        // A table that was not made is not left behind half written.
        EXPECT_FALSE(File::exists(path));
        return;
    }
    // Exact, unlike the kill test: an append that threw must leave no record behind. If the second
    // append throws, one record has to remain.
    EXPECT_EQ(checkNumberedTable(path), r.returned);
}

} // namespace

TEST(DbfDurability, EveryFailingSystemCallLeavesATableThatReads) {
    struct Kind {
        test::FaultCall call;
        int error;
        FileCause cause;
        const char* name;
    } kinds[] = {
        {test::FaultCall::Write, ENOSPC, FileCause::DiskFull, "write"},
        {test::FaultCall::Seek, EINVAL, FileCause::BadSeek, "seek"},
        {test::FaultCall::Sync, EIO, FileCause::HardIO, "fsync"},
        {test::FaultCall::Read, EIO, FileCause::HardIO, "read"},
    };
    TempDir dir;
    for (const Kind& kind : kinds) {
        for (bool sticky : {false, true}) {
            // Walks the fault through the scenario one call at a time until it no longer fires. If
            // the scenario made 7 writes, failAt 1 to 7 would hit and 8 would not, and that last
            // run must complete all three appends.
            for (int failAt = 1;; ++failAt) {
                std::string path = dir.file("t.dbf");
                File::removeIfExists(path);
                RecordingMessageSink sink;
                ScenarioResult r;
                bool fired;
                {
                    // The fault has to end with this block, as the check below opens and reads the
                    // table itself; fired is read while the fault still exists.
                    test::InjectedFault fault(kind.call, failAt, kind.error, sticky);
                    r = runScenario(path);
                    fired = fault.fired();
                }
                std::string what = std::string(kind.name) + (sticky ? " from call " : " call ") +
                                   std::to_string(failAt);
                for (const FileException& e : sink.fileErrors)
                    EXPECT_EQ(e.cause(), kind.cause) << what;
                if (r.exception) {
                    EXPECT_EQ(*r.exception, kind.cause) << what;
                }
                checkAfterScenario(path, r, what);
                if (!fired) {
                    EXPECT_EQ(r.returned, 3) << what;
                    break;
                }
                ASSERT_LT(failAt, 1000) << what;
            }
        }
    }
}

TEST(DbfDurability, AFullDiskAtAnySizeLeavesATableThatReads) {
    TempDir dir;
    // Size of an empty table, 4385 bytes of header and an end-of-file byte, and of one record.
    const rlim_t empty = 4386, record = 1548;
    std::vector<rlim_t> limits = {0, 100, empty - 1, empty, empty + 1};
    // Limits around each record's edges: n = 2 with 700 gives 4386 + 1548 + 700 = 6634, room for
    // one record and part of the second.
    for (int n = 1; n <= 3; ++n)
        for (rlim_t delta : {rlim_t(0), rlim_t(1), rlim_t(700), record - 1, record})
            limits.push_back(empty + (n - 1) * record + delta);
    for (rlim_t limit : limits) {
        std::string path = dir.file("t.dbf");
        File::removeIfExists(path);
        RecordingMessageSink sink;
        ScenarioResult r;
        {
            test::FileSizeLimit fsize(limit);
            r = runScenario(path);
        }
        for (const FileException& e : sink.fileErrors)
            EXPECT_EQ(e.cause(), FileCause::DiskFull) << limit;
        if (r.exception) {
            EXPECT_EQ(*r.exception, FileCause::DiskFull) << limit;
        }
        checkAfterScenario(path, r, "limit " + std::to_string(limit));
        // Only the largest limit, 4386 + 3 * 1548 = 9030, gets here.
        if (limit >= empty + 3 * record) {
            EXPECT_EQ(r.returned, 3);
        }
    }
}
