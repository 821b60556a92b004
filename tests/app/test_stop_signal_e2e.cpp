// SIGTERM and SIGINT sent to `vokarin run` and `vokarin slave` on a private X
// server: the run ends as Escape ends it, through its own teardown, and the
// program exits with the result Escape would give. The synchronisation line
// is a pty named as COM1; it shows when the run has reached its trials.
#include "support/child_process.h"
#include "support/demo_installation.h"
#include "support/temp_dir.h"
#include "support/xvfb.h"
#include "sync/pty_pair.h"

#include "platform/file.h"
#include "platform/settings_store.h"
#include "support/wait.h"
#include "sync/sync_port.h"
#include "sync/sync_port_settings.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace vokarin::test {
namespace {

const std::string kBin = VOKARIN_BIN_DIR;
const std::string kVokarin = kBin + "/vokarin";
const std::string kTool = VOKARIN_TOOL_PATH;
constexpr auto kEndLimit = kPatience;
// The Go/No-Go demo: 24 trials, some 30 s.
constexpr int kDemoTest = 3;
constexpr size_t kDemoTrials = 24;

class StopSignal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!File::exists(kVokarin))
            GTEST_SKIP() << "vokarin is built only with the Qt user interface";
        x.emplace("1024x768x24");
        ASSERT_TRUE(x->running());
        ASSERT_TRUE(line.ok());
        ::fcntl(line.farEnd(), F_SETFD, FD_CLOEXEC);
        termios raw = line.terminalSettings(); // no echo before the program sets the line
        ::cfmakeraw(&raw);
        line.setTerminalSettings(raw);
        // The demo test with its pictures, an empty run table of its own.
        ASSERT_EQ(runCommand("cp -r " + shellQuote(kBin) + "/GONOGO " + shellQuote(kBin) +
                             "/VOKARIN.CFG " + shellQuote(kBin) + "/VOKARIN.BMP " +
                             shellQuote(kBin) + "/LOADING.BMP " + shellQuote(home.path())),
                  0);
        ASSERT_TRUE(createEmptyRunTable(home));
        line.nameAsComPort(home, 1);
        SyncPortSettings link; // COM1, a code at each trial's start
        link.codeMode = static_cast<int32_t>(SyncCodeMode::TrialStart);
        ASSERT_TRUE(
            SettingsStore(settings.path()).write(kSyncSettingsKey, "Vokarin", link.toBytes()));
    }

    // Up to n bytes from the line within `ms`.
    std::vector<uint8_t> receive(size_t n, int ms) const {
        return line.readThroughHangUps(n, std::chrono::milliseconds(ms));
    }

    std::unique_ptr<ChildProcess> start(std::vector<std::string> args) {
        args.insert(args.begin(), kVokarin);
        args.insert(args.end(), {"--home", home.path()});
        return std::make_unique<ChildProcess>(
            args,
            std::map<std::string, std::string>{{"VOKARIN_CONFIG_DIR", settings.path()},
                                               {"SDL_AUDIODRIVER", "dummy"},
                                               {"SDL_VIDEODRIVER", ""}},
            home.file("stdout.txt"), home.file("stderr.txt"));
    }

    std::string firstLineOut() const {
        const std::string out = readFile(home.file("stdout.txt"));
        return out.substr(0, out.find('\n'));
    }

    // The live records of the run table, which must read.
    size_t storedRuns() const {
        std::string csv;
        EXPECT_EQ(runCommand(shellQuote(kTool) + " db-list " +
                                 shellQuote(home.file("VKRBASE.DBF")) + " --csv",
                             &csv),
                  0)
            << csv;
        const size_t lines = static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n'));
        return lines > 0 ? lines - 1 : 0; // the first line names the fields
    }

    // Every file in the logs folder beside the run table, in name order.
    std::vector<std::string> keptLogs() const {
        std::vector<std::string> files;
        if (std::filesystem::exists(home.file("VKRBASE.runs")))
            for (const auto& e : std::filesystem::directory_iterator(home.file("VKRBASE.runs")))
                files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }

    std::optional<Xvfb> x;
    TempDir home, settings;
    PtyPair line;
};

const char* signalName(int number) {
    return number == SIGTERM ? "SIGTERM" : "SIGINT";
}

// A signal in the third trial stops the run with result 1; the partial
// run is stored, whole, only when the command line keeps incomplete runs.
TEST_F(StopSignal, EndsARunAsEscapeDoes) {
    struct Case {
        int signal;
        std::vector<std::string> args;
        size_t records;
    };
    const Case cases[] = {{SIGTERM, {}, 0}, {SIGINT, {"--keep-incomplete"}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(signalName(c.signal));
        std::vector<std::string> args = {"run", std::to_string(kDemoTest)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto vokarin = start(args);
        ASSERT_TRUE(vokarin->started());
        // The third trial's code: the run is under way and has logged trials.
        ASSERT_EQ(receive(3, kPatienceMs).size(), 3u) << readFile(home.file("stderr.txt"));
        ASSERT_TRUE(vokarin->signal(c.signal));
        const std::optional<int> exit = vokarin->waitFor(kEndLimit);
        ASSERT_EQ(exit, 1) << readFile(home.file("stdout.txt"))
                           << readFile(home.file("stderr.txt"));
        EXPECT_EQ(firstLineOut(), "result 1");
        EXPECT_LT(receive(kDemoTrials, 100).size(), kDemoTrials - 3);
        EXPECT_EQ(storedRuns(), c.records) << readFile(home.file("stdout.txt"));
        // The stopped run keeps its log, whole, beside the table.
        ASSERT_FALSE(keptLogs().empty());
        EXPECT_TRUE(keptLogs().back().ends_with(c.records ? "_1.tsv" : "_unstored.tsv"))
            << keptLogs().back();
    }
    EXPECT_EQ(keptLogs().size(), 2u);
}

// A run killed outright leaves no log at all, and no piece of one: logs are
// written after the run, beside their name, and renamed in.
TEST_F(StopSignal, AKilledRunLeavesNoHalfWrittenLog) {
    auto vokarin = start({"run", std::to_string(kDemoTest)});
    ASSERT_TRUE(vokarin->started());
    ASSERT_EQ(receive(3, kPatienceMs).size(), 3u) << readFile(home.file("stderr.txt"));
    ASSERT_TRUE(vokarin->signal(SIGKILL));
    vokarin->waitFor(kEndLimit);
    EXPECT_TRUE(keptLogs().empty());
    EXPECT_EQ(storedRuns(), 0u);
}

// Slave mode: a signal while idle ends it with 0, as Escape does; a signal
// while a test waits for its trial stops the test (the start screen's 132
// follows) and then ends slave mode with the test's 1.
TEST_F(StopSignal, EndsSlaveModeAsEscapeDoes) {
    struct Case {
        const char* name;
        int signal;
        uint8_t request; // what the recording program asks before the signal
        int result;
        std::vector<uint8_t> afterSignal; // what the line gets after the signal
    };
    const Case cases[] = {
        {"idle", SIGTERM, 129, 0, {}},
        {"waiting for a trial", SIGINT, kDemoTest, 1, {132}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto vokarin = start({"slave"});
        ASSERT_TRUE(vokarin->started());
        // The line opens with slave mode: 129 is answered with 132 from then
        // on (the answers to the 129s of the wait are dropped).
        std::vector<uint8_t> answer;
        waitFor([&] {
            line.write({129});
            answer = receive(1, 100);
            return !answer.empty();
        });
        ASSERT_EQ(answer, std::vector<uint8_t>{132}) << readFile(home.file("stderr.txt"));
        receive(150, 300);
        ASSERT_TRUE(line.write({c.request}));
        ASSERT_EQ(receive(1, kPatienceMs), std::vector<uint8_t>{132});
        ASSERT_TRUE(vokarin->signal(c.signal));
        const std::optional<int> exit = vokarin->waitFor(kEndLimit);
        ASSERT_EQ(exit, c.result) << readFile(home.file("stdout.txt"))
                                  << readFile(home.file("stderr.txt"));
        EXPECT_EQ(firstLineOut(), "result " + std::to_string(c.result));
        EXPECT_EQ(receive(8, 100), c.afterSignal);
        EXPECT_EQ(storedRuns(), 0u); // slave-mode runs are never stored
    }
}

} // namespace
} // namespace vokarin::test
