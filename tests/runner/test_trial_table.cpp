/*
 * Checks how a log of stimuli and responses becomes one row per trial, and how such rows become
 * lines of a text file. The first group of tests passes a log and a list of rules to
 * TabulateTrials and checks the number of rows and their values. The second sets up rows directly
 * and compares the bytes that WriteSingleTrialFile leaves on disk. Where a write must fail, a
 * RecordingMessageSink has to exist before the call, because its constructor registers it and the
 * reported errors are counted there.
 */
#include "platform/file.h"
#include "runner/scoring_fixtures.h"
#include "runner/single_trial_file.h"
#include "runner/trial_table.h"
#include "support/fault_injection.h"
#include "support/recording_sink.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace vokarin;
using namespace vokarin::test;
using T = ResponseType;

namespace {

// The row's values 2 and 3 and the four slots of rule `r`.
struct RuleSlots {
    // A latency is the time from the rule's target to the last matching response, a count the
    // number of those responses; both are 0 when none came.
    int label, valid, firstLatency, firstCount, secondLatency, secondCount;
    bool operator==(const RuleSlots&) const = default;
};
// gtest finds this through the argument's namespace, so it must stay beside RuleSlots; without it
// a failed comparison prints raw bytes.
std::ostream& operator<<(std::ostream& out, const RuleSlots& s) {
    return out << "{label " << s.label << " valid " << s.valid << " first " << s.firstLatency << "x"
               << s.firstCount << " second " << s.secondLatency << "x" << s.secondCount << "}";
}
// Label and validity belong to the whole row and come out the same for each `r`. The other four
// are picked `r` places into blocks that hold one value per rule; `r` is not checked.
RuleSlots slots(const TrialRow& row, size_t r) {
    const auto& v = row.values;
    return {v[TrialRow::kLabel],
            v[TrialRow::kValid],
            v[TrialRow::kFirstLatency + r],
            v[TrialRow::kFirstCount + r],
            v[TrialRow::kSecondLatency + r],
            v[TrialRow::kSecondCount + r]};
}

// The first rule waits for Space after label 3 and has no second response, so its second slots
// stay 0. The second rule waits for Left and Right after label 5. Their order here is the `r`
// given to slots().
const std::vector<ResponseRule> kTwoRules = {
    makeRule("first", T::Press, kVkSpace, T::None, 0, 100, 1000, {3}, 1),
    makeRule("second", T::Press, kVkLeft, T::Press, kVkRight, 100, 1000, {5}, 2),
};

} // namespace

TEST(TabulateTrials, OneRowPerTrialWithTheLastResponsesAfterEachTarget) {
    LogBuilder log;
    // Trial 0, label 3: rule 0's target answered once after 420 ms.
    log.stimulus(1000, 3, 0, 0).stimulus(1100, 3, 1, 0).response(1420, kSpace, 0);
    // Trial 1, label 5: rule 1's target (entry 1); left twice, right once.
    log.stimulus(3000, 5, 0, 1).stimulus(3100, 5, 1, 1);
    // Left comes 200 and 500 ms after the target at 3100, Right 300 ms after it. The later Left
    // replaces the latency and raises the count, which gives 500x2 and 300x1.
    log.response(3300, kLeft, 1).response(3400, kRight, 1).response(3600, kLeft, 1);
    // Trial 2, label 3: Space, then a key of neither rule.
    log.stimulus(5000, 3, 0, 2).response(5250, kSpace, 2).response(5300, kMouseLeftCode, 2);
    // Trial 3, label 9: no target; a press between trials is in trial 4.
    log.stimulus(7000, 9, 0, 3).response(7900, kSpace, 4);

    std::vector<TrialRow> rows = TabulateTrials(log.records, kTwoRules);
    // Stops the test on a wrong count, since the loop below indexes the five entries of `want` by
    // row.
    ASSERT_EQ(rows.size(), 5u);
    // The stray mouse press in trial 2 clears the validity seen through both rules, but the 250 ms
    // of Space stay. Trials 3 and 4 have no target, so their label is 0 while they still count as
    // valid.
    struct Want {
        RuleSlots rule0, rule1;
    } want[] = {
        {{3, 1, 420, 1, 0, 0}, {3, 1, 0, 0, 0, 0}}, {{5, 1, 0, 0, 0, 0}, {5, 1, 500, 2, 300, 1}},
        {{3, 0, 250, 1, 0, 0}, {3, 0, 0, 0, 0, 0}}, {{0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}},
        {{0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}},
    };
    for (size_t a = 0; a < rows.size(); ++a) {
        EXPECT_EQ(slots(rows[a], 0), want[a].rule0) << "trial " << a;
        EXPECT_EQ(slots(rows[a], 1), want[a].rule1) << "trial " << a;
        EXPECT_EQ(rows[a].values[0], 0);
        EXPECT_EQ(rows[a].values[1], 0);
    }
}

TEST(TabulateTrials, WhereTheTableEnds) {
    // Rows run from trial 0 up to the first gap in the trial numbers, the last field of a record:
    // trials 0, 1 and 3 give two rows, and a log that starts at trial 1 gives none. Without a rule
    // that has a first response there are no rows, whatever the log holds.
    struct Case {
        const char* what;
        std::vector<EventRecord> log;
        std::vector<ResponseRule> rules;
        size_t rows;
    } cases[] = {
        {"stops at the first trial without records",
         {{0, 100, 3, 0, 0}, {0, 200, 3, 0, 1}, {0, 400, 3, 0, 3}},
         kTwoRules,
         2},
        {"one record", {{1, 100, kSpace, 0, 0}}, kTwoRules, 1},
        {"no trial 0", {{0, 200, 3, 0, 1}, {0, 300, 3, 0, 2}}, kTwoRules, 0},
        {"negative counters are no trial", {{0, 100, 3, 0, -1}, {0, 200, 3, 0, 0}}, kTwoRules, 1},
        {"no rules", {{0, 100, 3, 0, 0}}, {}, 0},
        {"no scored rule", {{0, 100, 3, 0, 0}}, {makeRule("x", T::None, kVkSpace, T::None, 0)}, 0},
        {"no records", {}, kTwoRules, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabulateTrials(c.log, c.rules).size(), c.rows) << c.what;
}

TEST(TabulateTrials, EscapeInTheSecondTrialLeavesTheTrialsSeen) {
    LogBuilder log;
    log.stimulus(500, 3, 0, 0).response(900, kSpace, 0);
    log.stimulus(2000, 3, 0, 1); // stopped here; a key in the run's last second:
    // This press alone, carrying trial number 2, makes the third row. Trial 1 has a target and no
    // answer, which leaves it valid with zero slots.
    log.response(2600, kLeft, 2);
    std::vector<TrialRow> rows = TabulateTrials(log.records, kTwoRules);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(slots(rows[1], 0), (RuleSlots{3, 1, 0, 0, 0, 0}));
}

TEST(TabulateTrials, HostileLogs) {
    ResponseRule rule = makeRule("A", T::Press, kVkSpace, T::None, 0, 100, 1000, {3, -1});
    // Differences are kept modulo 65536: 70000 becomes 4464, and 999 - 1000 = -1 becomes 65535.
    // Neither clears the validity. Label -1 is stored the same way, as 65535. With two targets,
    // Left at 1100 makes the trial invalid for good, while the latency counts from the second
    // target: 2300 - 2000 = 300.
    struct Case {
        const char* what;
        std::vector<EventRecord> log;
        RuleSlots want;
    } cases[] = {
        {"latencies are cut to 16 bits",
         {{0, 0, 3, 0, 0}, {1, 70000, kSpace, 0, 0}},
         {3, 1, 70000 & 0xFFFF, 1, 0, 0}},
        {"a response before its target",
         {{0, 1000, 3, 0, 0}, {1, 999, kSpace, 0, 0}},
         {3, 1, 0xFFFF, 1, 0, 0}},
        {"a negative label", {{0, 1000, -1, 0, 0}}, {0xFFFF, 1, 0, 0, 0, 0}},
        {"records of a trial wherever they are",
         {{0, 1000, 3, 0, 0}, {1, 1100, kSpace, 0, 1}, {1, 1200, kSpace, 0, 0}},
         {3, 1, 200, 1, 0, 0}},
        {"two targets in one trial: the last one's slots, any one's validity",
         {{0, 1000, 3, 0, 0}, {1, 1100, kLeft, 0, 0}, {0, 2000, 3, 0, 0}, {1, 2300, kSpace, 0, 0}},
         {3, 0, 300, 1, 0, 0}},
        {"unknown kinds count for no key",
         {{0, 1000, 3, 0, 0}, {7, 1100, kLeft, 0, 0}},
         {3, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<TrialRow> rows = TabulateTrials(c.log, std::span(&rule, 1));
        // Must be an ASSERT, because rows[0] is read next.
        ASSERT_FALSE(rows.empty()) << c.what;
        EXPECT_EQ(slots(rows[0], 0), c.want) << c.what;
    }
}

TEST(TabulateTrials, RulesAfterTheSixteenthTakeNoPart) {
    std::vector<ResponseRule> rules;
    for (int i = 0; i < 16; ++i)
        rules.push_back(makeRule("R", T::Press, kVkSpace, T::None, 0, 100, 1000, {3}, 8));
    // Only this rule wants label 4. If it took part, the row would have label 4, and Left, which
    // is not its key, would make the trial invalid.
    rules.push_back(makeRule("R17", T::Press, kVkSpace, T::None, 0, 100, 1000, {4}, 1));
    LogBuilder log;
    log.stimulus(1000, 4, 0, 0).response(1500, kLeft, 0);
    std::vector<TrialRow> rows = TabulateTrials(log.records, rules);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].values[TrialRow::kLabel], 0) << "the 17th rule's target is not seen";
    EXPECT_EQ(rows[0].values[TrialRow::kValid], 1);
    // Asking for 17 rules still gives 16: 2 + 4 * 16 = 66 fields of 9 characters (8 wide and a
    // comma) and one character of line end, 595 in all.
    EXPECT_EQ(singleTrialLine(rows[0], 17).size(), (2 + 4 * 16) * 9 + 1);
}

TEST(SingleTrialFile, LinesOfFieldsAppendedWithWindowsLineEnds) {
    TrialRow row;
    row.values[TrialRow::kLabel] = 3;
    row.values[TrialRow::kValid] = 1;
    row.values[TrialRow::kFirstLatency] = 420;
    row.values[TrialRow::kFirstCount] = 1;
    TrialRow invalid = row;
    invalid.values[TrialRow::kValid] = 0;
    invalid.values[TrialRow::kSecondLatency + 1] = 65535;
    // After the leading 0 and the label come the first latencies of both rules, their second
    // latencies, the first counts and the second counts.
    const std::string line1 = "       0,       3,     420,       0,       0,       0,       1,"
                              "       0,       0,       0,\r\n";
    // Validity has no column of its own: an invalid trial is written with label 0 in place of 3,
    // and its latencies and counts are kept.
    const std::string line2 = "       0,       0,     420,       0,       0,   65535,       1,"
                              "       0,       0,       0,\r\n";

    TempDir dir;
    std::string path = dir.file("single.txt");
    std::vector<TrialRow> rows = {row, invalid};
    ASSERT_TRUE(WriteSingleTrialFile(path, rows, 2));
    EXPECT_EQ(readFile(path), line1 + line2);
    ASSERT_TRUE(WriteSingleTrialFile(path, std::span(rows).first(1), 2));
    EXPECT_EQ(readFile(path), line1 + line2 + line1) << "a second run appends";

    // A file cut in the middle of a line gets a line end before new lines.
    writeFile(path, "       0,");
    ASSERT_TRUE(WriteSingleTrialFile(path, std::span(rows).first(1), 2));
    EXPECT_EQ(readFile(path), "       0,\r\n" + line1);

    ASSERT_TRUE(WriteSingleTrialFile(dir.file("none.txt"), {}, 2));
    EXPECT_EQ(readFile(dir.file("none.txt")), "") << "created, empty";
}

TEST(SingleTrialFile, AFileThatCannotBeOpenedIsReportedAndLeftAlone) {
    RecordingMessageSink sink;
    TempDir dir;
    std::vector<TrialRow> rows(1);
    // TempDir::file only joins the names, so the folders do not exist and the file cannot be
    // created.
    std::string missing = dir.file("missing/folder/single.txt");
    EXPECT_FALSE(WriteSingleTrialFile(missing, rows, 1));
    ASSERT_EQ(sink.fileErrors.size(), 1u);
    EXPECT_EQ(sink.fileErrors[0].fileName(), missing);

    std::string readOnly = dir.write("ro.txt", "kept\r\n");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    // Root may write to a file whatever its mode, so the refusal can be tested only as another
    // user. The sink still holds the first error, hence 2.
    if (::geteuid() != 0) {
        EXPECT_FALSE(WriteSingleTrialFile(readOnly, rows, 1));
        EXPECT_EQ(sink.fileErrors.size(), 2u);
        EXPECT_EQ(readFile(readOnly), "kept\r\n");
    }
}

TEST(SingleTrialFile, AFailedWriteLeavesNothingHalfWritten) {
    struct Case {
        const char* what;
        std::optional<std::string> before; // nothing: no file yet
        test::FaultCall call;
    } cases[] = {
        {"a new file on a full disk", std::nullopt, test::FaultCall::Write},
        {"an earlier run's file on a full disk", "       0,       3,\r\n", test::FaultCall::Write},
        {"a new file whose sync fails", std::nullopt, test::FaultCall::Sync},
        {"an earlier file cut mid-line, sync fails", "       0,", test::FaultCall::Sync},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMessageSink sink;
        TempDir dir;
        const std::string path = dir.file("single.txt");
        if (c.before)
            writeFile(path, *c.before);
        std::vector<TrialRow> rows(3);
        {
            // Fails each call of this kind from the first one on, so that trying again does not
            // help. The real calls are back at the end of the block, before the results are
            // checked.
            test::InjectedFault fault(c.call, 1, ENOSPC, true);
            EXPECT_FALSE(WriteSingleTrialFile(path, rows, 1));
        }
        EXPECT_EQ(sink.fileErrors.size(), 1u);
        // In the sync cases the writes themselves succeed, so the added bytes have to be taken
        // back: the earlier file ends mid-line again, and a new file is gone.
        if (c.before)
            EXPECT_EQ(readFile(path), *c.before);
        else
            EXPECT_FALSE(File::exists(path));
    }
}
