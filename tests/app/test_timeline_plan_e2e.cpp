// The plan the editor's timeline draws is what a run performs: each trial of
// `vokarin run --simulate`, read back from its event log's timing comments,
// has the planned events in the planned order at the planned times (relative
// to the trial's start). The link is a pty named as COM1, so that every code
// mode has somewhere to send its codes.
#include "support/demo_installation.h"
#include "support/temp_dir.h"
#include "sync/pty_pair.h"

#include "platform/file.h"
#include "platform/settings_store.h"
#include "protocol/protocol_reader.h"
#include "protocol/protocol_writer.h"
#include "protocol/task_list.h"
#include "runner/run_log.h"
#include "runner/timing_plan.h"
#include "sync/sync_port.h"
#include "sync/sync_port_settings.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace vokarin::test {
namespace {

namespace fs = std::filesystem;

const std::string kBin = VOKARIN_BIN_DIR;
const std::string kVokarin = kBin + "/vokarin";

struct LinkCase {
    int32_t codeMode = 0;
    int32_t visual = 0;
    int32_t auditory = 0;
};

class TimelinePlanAgainstRun : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!File::exists(kVokarin))
            GTEST_SKIP() << "vokarin is built only with the Qt user interface";
        ASSERT_TRUE(pty.ok());
        copyDemoInstallation(home);
        pty.nameAsComPort(home, 1);
    }

    ScheduleSettings useLink(const LinkCase& c) {
        SyncPortSettings link;
        link.transport = static_cast<uint16_t>(SyncTransport::Com);
        link.comPort = 0;
        link.codeMode = c.codeMode;
        link.visualCorrection = c.visual;
        link.auditoryCorrection = c.auditory;
        EXPECT_TRUE(
            SettingsStore(settings.path()).write(kSyncSettingsKey, "Vokarin", link.toBytes()));
        // The dummy video driver reports no refresh rate: 10 ms frames.
        return scheduleSettingsFor(link, true, 0, false);
    }

    Protocol protocolOf(int test) {
        TestList tests;
        EXPECT_TRUE(tests.read(home.file("VOKARIN.CFG")));
        const TestEntry& entry = tests.entry(static_cast<size_t>(test - 1));
        Protocol p;
        EXPECT_TRUE(readProtocol(p, entry.name, protocolPathOf(test), entry.folder));
        return p;
    }
    std::string protocolPathOf(int test) {
        TestList tests;
        EXPECT_TRUE(tests.read(home.file("VOKARIN.CFG")));
        return tests.protocolPath(home.path() + "/", static_cast<size_t>(test - 1));
    }

    // Runs test `test` and reads back its event log. A run ended by its own
    // timing check (an event late on a busy machine) is run again: the due
    // times compared here do not depend on it, but the log is only whole
    // for a run that went to its end.
    RunLog run(int test) {
        const std::string logPath = home.file("run.tsv");
        std::string out;
        int code = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            code = runCommand("VOKARIN_CONFIG_DIR=" + shellQuote(settings.path()) +
                                  " VOKARIN_DATA_DIR=" + shellQuote(data.path()) +
                                  " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                  shellQuote(kVokarin) + " run " + std::to_string(test) +
                                  " --home " + shellQuote(home.path()) +
                                  " --simulate --event-log " + shellQuote(logPath) + " 2>&1",
                              &out);
            pty.read(4096, 0); // the codes sent, so that the line never fills
            if (code != 11)
                break;
        }
        EXPECT_EQ(code, 0) << out;
        RunLog log;
        EventLogFileError error;
        EXPECT_TRUE(ReadRunLog(logPath, log, error)) << error.message;
        return log;
    }

    // Every trial the run performed against the plan of its trial command.
    void expectRunFollowsPlan(const Protocol& p, const ScheduleSettings& settings,
                              const RunLog& log) {
        std::vector<const Command*> trialCommands;
        for (const Command& c : p.commands)
            if (c.type == CommandType::Trial)
                trialCommands.push_back(&c);
        // The performed events of each trial, in the order performed.
        std::map<int32_t, std::vector<LoggedTiming>> byTrial;
        for (const LoggedTiming& t : log.timings)
            byTrial[t.trial].push_back(t);
        ASSERT_EQ(byTrial.size(), trialCommands.size());
        size_t number = 0;
        for (const auto& [counter, performed] : byTrial) {
            const Command& command = *trialCommands[number++];
            SCOPED_TRACE("trial command " + std::to_string(number));
            const TrialPlan plan =
                planTrial(p, static_cast<size_t>(command.reference), command.label, settings);
            ASSERT_EQ(performed.size(), plan.events.size());
            const int64_t startUs = performed[0].dueUs - int64_t{plan.events[0].event.time} * 1000;
            for (size_t i = 0; i < performed.size(); ++i) {
                SCOPED_TRACE("event " + std::to_string(i));
                const TrialEvent& planned = plan.events[i].event;
                EXPECT_EQ(performed[i].kind, planned.kind);
                EXPECT_EQ(performed[i].entry, planned.entry);
                EXPECT_EQ(performed[i].dueUs - startUs, int64_t{planned.time} * 1000);
            }
        }
    }

    TempDir home, settings, data;
    PtyPair pty;
};

// Each demo test, its sequence cut to the first line of each trial (the
// commands between them kept), without codes and with codes at every entry.
TEST_F(TimelinePlanAgainstRun, EveryDemoTrialRunsAsPlanned) {
    for (const int test : {1, 2, 3}) {
        for (const LinkCase link : {LinkCase{0, 0, 0}, LinkCase{3, 12, 4}}) {
            SCOPED_TRACE("demo test " + std::to_string(test) + ", code mode " +
                         std::to_string(link.codeMode));
            Protocol p = protocolOf(test);
            std::set<int32_t> seen;
            std::vector<Command> cut;
            for (const Command& c : p.commands)
                if (c.type != CommandType::Trial || seen.insert(c.reference).second)
                    cut.push_back(c);
            ASSERT_EQ(seen.size(), p.trials.size()) << "every trial is in the sequence";
            p.commands = cut;
            ASSERT_TRUE(writeProtocol(p, protocolPathOf(test)));
            const ScheduleSettings settings = useLink(link);
            expectRunFollowsPlan(p, settings, run(test));
        }
    }
}

// Small protocols: overlapping pictures (the plan finds the second one too
// soon, and the run performs what it planned all the same), a sound beside
// pictures, on each code mode with the corrections off and on.
TEST_F(TimelinePlanAgainstRun, SmallProtocolsRunAsPlanned) {
    fs::create_directories(home.path() + "/PLAN");
    fs::copy_file(kBin + "/VISODD/SQUARE.BMP", home.file("PLAN/A.BMP"));
    fs::copy_file(kBin + "/VISODD/CIRCLE.BMP", home.file("PLAN/B.BMP"));
    fs::copy_file(kBin + "/AUDODD/STD.WAV", home.file("PLAN/S.WAV"));
    writeFile(home.file("VOKARIN.CFG"), "\"Plan\" PLAN.PRO PLAN\r\n");
    struct Case {
        const char* what;
        const char* trials;   // the trial blocks
        const char* sequence; // the sequence lines
    };
    const Case protocols[] = {
        {"overlapping pictures", "Trial Over 600\r\n  A 100 200\r\n  B 150 100\r\nEndTrial\r\n",
         "  Over 200 4\r\n  Over 200 5\r\n"},
        {"pictures and a sound listed out of order",
         "Trial Mixed 700\r\n  B 300 100\r\n  S 120 0\r\n  A 40 150\r\nEndTrial\r\n"
         "Trial One 400\r\n  A 60 100\r\nEndTrial\r\n",
         "  Mixed 150 7\r\n  Wait 100\r\n  One 150 2\r\n"},
    };
    const LinkCase links[] = {{0, 0, 0},  {1, 0, 0}, {1, 20, 6}, {2, 0, 0},
                              {2, -5, 3}, {3, 0, 0}, {3, 25, -4}};
    for (const Case& c : protocols) {
        writeFile(home.file("PLAN/PLAN.PRO"),
                  std::string("TaskName \"Plan\"\r\nStimuliList\r\n  Image A A.BMP\r\n"
                              "  Image B B.BMP\r\n  Sound S S.WAV\r\nEndStimuli\r\n") +
                      c.trials + "PsyTest 640x480xTrueColor Center 0\r\n" + c.sequence +
                      "EndTest\r\n");
        const Protocol p = protocolOf(1);
        for (const LinkCase& link : links) {
            SCOPED_TRACE(std::string(c.what) + ", code mode " + std::to_string(link.codeMode) +
                         ", visual " + std::to_string(link.visual));
            const ScheduleSettings settings = useLink(link);
            expectRunFollowsPlan(p, settings, run(1));
        }
    }
}

} // namespace
} // namespace vokarin::test
