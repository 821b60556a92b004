// Run logs are kept, copied and mailed, so timing-report (with and without
// its picture), bids and score take any log: the ones that once crashed or
// hung them, and the ones that made them print overflowed figures, end with
// exit 1 and the line at fault; a log at the limits is still computed.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

using vokarin::test::CommandOutput;
using vokarin::test::TempDir;

namespace {

// Feeds hand-written run logs to the built vokarin-tool and checks how it ends. The fixture writes
// each log into a temporary folder, and commandsOn turns its path into four command lines that
// tool runs one after another. The first test wants exit 1, an empty stdout and the fault named on
// stderr; the second wants exit 0 and then compares exact figures, one of them in a file an
// earlier command left behind. The title's two lines count towards the line numbers that the
// errors quote.
const std::string kTitle = "# vokarin run log\r\n# test Hostile\r\n";

// n flips `gapUs` apart, shown a little after they were done.
std::string flipsApart(int n, long long gapUs) {
    // Due, flip and shown times are equal, so no flip is late and the gap between flips is the one
    // extreme thing in the log. The first flip sits at 0 and passes; the second, at one whole gap,
    // is the first that can be refused.
    std::string log = kTitle;
    for (int i = 0; i < n; ++i) {
        const std::string t = std::to_string(gapUs * i);
        log += "# onset trial " + std::to_string(i) + " entry 0 due_us " + t + " flip_us " + t +
               " shown_us " + t + "\r\n";
    }
    return log;
}

class HostileRunLogs : public ::testing::Test {
  protected:
    CommandOutput tool(const std::string& args) {
        return vokarin::test::runCapturing(std::string(VOKARIN_TOOL_PATH) + " " + args);
    }
    std::string q(const std::string& s) { return vokarin::test::shellQuote(s); }
    // Every command that reads a run log, on `log`.
    std::vector<std::string> commandsOn(const std::string& log) {
        // timing-report appears twice because drawing the picture is a separate path over the same
        // figures. score gets no protocol here, so it depends on the one the log names.
        return {"timing-report " + q(log), "timing-report " + q(log) + " --png " + q(png),
                "bids " + q(log) + " --subject 1 --task t --out " + q(dir.file("bids")),
                "score " + q(log)};
    }
    // Must stay declared above png: members are initialised in declaration order, and png's
    // initialiser calls dir.file.
    TempDir dir;
    std::string png = dir.file("plot.png");
};

TEST_F(HostileRunLogs, AreRefusedWithTheLineAtFault) {
    struct Case {
        const char* what;
        std::string log;
        const char* error; // what stderr says
    } cases[] = {
        {"huge flip-to-shown times (the histogram wrote before its bins)",
         kTitle + "# refresh_hz 60\r\n"
                  "# onset trial 0 entry 0 due_us 0 flip_us 4611686018427387904 shown_us 1\r\n"
                  "# offset trial 0 entry 0 due_us 1 flip_us 2 shown_us 9223372036854775807\r\n"
                  "0\t1000\t3\t0\t0\r\n",
         "line 3: flip_us 4611686018427387904 is beyond a day of the run"},
        {"flips 10^15 µs apart (the refresh search ran for hours)",
         flipsApart(12, 1000000000000000LL), "line 3: due_us 1000000000000000 is beyond a day"},
        {"lateness beyond int64 (printed as 9223372036854775803)",
         kTitle + "# event SendCode trial 0 entry 0 due_us -9223372036854775808 "
                  "done_us 9223372036854775807\r\n",
         "line 2: due_us -9223372036854775808 is beyond a day"},
        {"a code that puts onsets beyond int64",
         kTitle + "0\t1000\t3\t0\t0\r\n"
                  "# event SendCode trial 0 entry 0 due_us 0 done_us -9223372036854775000\r\n",
         "line 3: done_us -9223372036854775000 is beyond a day"},
        {"a record beyond a day", kTitle + "1\t2147483647\t57\t0\t0\r\n",
         "line 2: time 2147483647 ms is beyond a day"},
        {"a swap period beyond a day", kTitle + "# swaps paced period_us 100000000000\r\n",
         "line 2: period_us 100000000000 is beyond a day"},
        {"an empty log", "", "holds no records and no event timings"},
        {"a log of its header only",
         kTitle + "# protocol /x/T.PRO\r\n# refresh_hz 60\r\n# verdict events 0\r\n"
                  "# kind\ttime\tcode\tentry\ttrial\r\n",
         "the log holds no records and no event timings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string log = dir.write("hostile.tsv", c.log);
        for (const std::string& command : commandsOn(log)) {
            SCOPED_TRACE(command);
            const CommandOutput r = tool(command);
            EXPECT_EQ(r.status, 1);
            // Nothing of a report may reach stdout before the log is refused, or a caller reading
            // stdout would take half a result.
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        }
    }
}

// At the limits: times a day from the run clock's zero either way, flips a
// day apart, a shown time never reported; every figure stays in range.
TEST_F(HostileRunLogs, ALogAtTheLimitsIsComputed) {
    // Written first because its path goes into the log. The log itself holds no trial or stimulus
    // names, so the T1 and beep.wav expected from bids below come from here.
    const std::string protocol =
        dir.write("T.PRO", "TaskName \"T\"\r\nStimuliList\r\n  Tone Beep beep.wav\r\nEndStimuli\r\n"
                           "Trial T1 1000\r\n  Beep 100 0\r\nEndTrial\r\n"
                           "PsyTest\r\n  T1 500 3\r\nEndTest\r\n");
    // A day is 86400000 ms in the records and 86400000000 µs in the timings, so each of these
    // values sits exactly on the limit and must still pass.
    const std::string log = dir.write(
        "limits.tsv",
        kTitle + "# protocol " + protocol +
            "\r\n# refresh_hz 2147483647\r\n# swaps paced period_us 86400000000\r\n"
            "0\t-86400000\t3\t0\t0\r\n1\t86400000\t259\t0\t0\r\n"
            "# onset trial 0 entry 0 due_us -86400000000 flip_us 86400000000 shown_us "
            "86400000000\r\n"
            "# offset trial 0 entry 0 due_us 86400000000 flip_us -86400000000 shown_us -\r\n"
            "# event SendCode trial 0 entry 0 due_us 86400000000 done_us -86400000000\r\n"
            "# event StartCode trial 0 entry 0 due_us 0 done_us 86400000000\r\n");
    for (const std::string& command : commandsOn(log)) {
        SCOPED_TRACE(command);
        const CommandOutput r = tool(command);
        EXPECT_EQ(r.status, 0) << r.err;
    }
    const CommandOutput report = tool("timing-report " + q(log));
    // The onset is due at minus one day and done at plus one day, so it is two days late:
    // 86400000000 + 86400000000 = 172800000000 µs, far beyond 32 bits.
    EXPECT_NE(report.out.find("lateness_max_us 172800000000\n"), std::string::npos) << report.out;
    // The four latenesses in days, sorted, are -2, -2, 1 and 2. The median is the second of the
    // four, not a mean of the middle two, hence minus two days.
    EXPECT_NE(report.out.find("lateness_p50_us -172800000000\n"), std::string::npos) << report.out;
    // The period comes from the swaps line; the huge refresh_hz does not affect it.
    EXPECT_NE(report.out.find("refresh_us 86400000000\n"), std::string::npos) << report.out;
    // Left by the bids command in the loop above. Onsets count from the first record, so -86400000
    // ms becomes 0 and 86400000 ms becomes 172800 s.
    EXPECT_EQ(vokarin::test::readFile(dir.file("bids/sub-1_task-t_events.tsv")),
              "onset\tduration\ttrial_type\tvalue\tstim_file\tresponse_time\tresponse_code\n"
              "0.000000\tn/a\tT1\t3\tbeep.wav\tn/a\tn/a\n"
              "172800.000000\tn/a\tresponse\tn/a\tn/a\t172800.000000\t259\n");
}

} // namespace
