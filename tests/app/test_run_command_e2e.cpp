// `vokarin run` end to end on the demo installation: the real program on a
// private X server, a subject played by xdotool pressing real keys and
// buttons, the run stored in the table and read back by vokarin-tool.
//
// The subject follows the run as the recording program would: the run sends
// each trial's label over the synchronisation line (a pty named as COM1)
// when the trial starts, and the subject answers exactly the trials that ask
// for an answer. So every rule must come out with all targets correct, and
// the stored record must say so and agree with the written event log scored
// again.
#include "support/child_process.h"
#include "support/demo_installation.h"
#include "support/temp_dir.h"
#include "support/xvfb.h"
#include "sync/pty_pair.h"

#include "devices/com_port_names.h"
#include "devices/key_codes.h"
#include "platform/cp1251.h"
#include "platform/file.h"
#include "platform/settings_store.h"
#include "protocol/protocol_reader.h"
#include "protocol/task_list.h"
#include "runner/event_log_file.h"
#include "runner/run_result.h"
#include "sync/sync_port.h"
#include "sync/sync_port_settings.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

namespace vokarin::test {
namespace {

namespace fs = std::filesystem;

const std::string kBin = VOKARIN_BIN_DIR;
const std::string kVokarin = kBin + "/vokarin";
const std::string kTool = VOKARIN_TOOL_PATH;

// How long after a trial's start the subject answers: well inside the demo
// rules' window of 100..1000 ms after the stimulus at 100 ms.
constexpr auto kAnswerDelay = std::chrono::milliseconds(450);
// A run of 24 trials takes about 30 s.
constexpr auto kRunLimit = std::chrono::seconds(120);

// The demo installation with a run table of its own (never the build's) and
// the synchronisation line on `line` as COM1, one code at each trial start.
void installDemo(const TempDir& home, const TempDir& settings, const PtyPair& line) {
    copyDemoInstallation(home, {kComPortsFileName});
    ASSERT_TRUE(createEmptyRunTable(home));
    line.nameAsComPort(home, 1);
    SyncPortSettings link; // COM1
    link.codeMode = static_cast<int32_t>(SyncCodeMode::TrialStart);
    ASSERT_TRUE(SettingsStore(settings.path()).write(kSyncSettingsKey, "Vokarin", link.toBytes()));
}

struct DemoTest {
    TestEntry entry;
    Protocol protocol;
};

DemoTest readDemoTest(const std::string& home, int test) {
    DemoTest demo;
    TestList tests;
    EXPECT_TRUE(tests.read(home + "/VOKARIN.CFG"));
    const size_t index = static_cast<size_t>(test - 1);
    if (index >= tests.count()) {
        ADD_FAILURE() << "no test " << test;
        return demo;
    }
    demo.entry = tests.entry(index);
    EXPECT_TRUE(readProtocol(demo.protocol, demo.entry.name, tests.protocolPath(home + "/", index),
                             demo.entry.folder))
        << cp1251ToUtf8(protocolErrorMessage(demo.protocol));
    return demo;
}

// The subject: reads the trial labels from the far end of the line and
// answers with `action` (xdotool arguments) in trials of `answered`; after
// `escapeAfter` trials (0: never) presses Escape.
class Subject {
  public:
    Subject(const PtyPair& line, int answered, std::string action, size_t escapeAfter)
        : line_(line), answered_(answered), action_(std::move(action)), escapeAfter_(escapeAfter),
          thread_([this] { follow(); }) {}
    ~Subject() { stop(); }

    void stop() {
        stopping_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    // Valid after stop().
    const std::vector<int>& labels() const { return labels_; }
    int answers() const { return answers_; }
    const std::vector<std::string>& failures() const { return failures_; }

  private:
    void follow() {
        while (!stopping_) {
            const std::vector<uint8_t> next =
                line_.readThroughHangUps(1, std::chrono::milliseconds(100));
            if (next.empty())
                continue;
            const uint8_t byte = next.front();
            labels_.push_back(byte);
            if (byte == answered_) {
                // Stays: the subject answers late on purpose.
                std::this_thread::sleep_for(kAnswerDelay);
                send(action_);
                ++answers_;
            }
            if (labels_.size() == escapeAfter_) {
                // Stays: the operator stops the run a moment after the code, on purpose.
                std::this_thread::sleep_for(kAnswerDelay);
                send("key Escape");
            }
        }
    }
    void send(const std::string& action) {
        if (runCommand("xdotool " + action) != 0)
            failures_.push_back("xdotool " + action);
    }

    const PtyPair& line_;
    const int answered_;
    const std::string action_;
    const size_t escapeAfter_;
    std::atomic<bool> stopping_ = false;
    std::vector<int> labels_;
    int answers_ = 0;
    std::vector<std::string> failures_;
    std::thread thread_;
};

struct RunOutput {
    std::optional<int> exitCode;
    std::string out, err;
    std::vector<int> labels; // received over the line, in order
    int answers = 0;         // responses the subject gave
};

// `vokarin run TEST --home HOME ...` on the X server, with the subject at
// the keyboard and mouse.
RunOutput runOnce(const TempDir& home, const TempDir& settings, const PtyPair& line, int test,
                  int answered, const std::string& action, size_t escapeAfter,
                  const std::vector<std::string>& extraArgs) {
    std::vector<std::string> argv = {kVokarin,       "run",         std::to_string(test),
                                     "--home",       home.path(),   "--subject",
                                     "Test Subject", "--event-log", home.file("log.tsv")};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    Subject subject(line, answered, action, escapeAfter);
    ChildProcess vokarin(argv,
                         {{"VOKARIN_CONFIG_DIR", settings.path()},
                          {"SDL_AUDIODRIVER", "dummy"},
                          {"SDL_VIDEODRIVER", ""}}, // the X server, not SDL's dummy
                         home.file("stdout.txt"), home.file("stderr.txt"));
    EXPECT_TRUE(vokarin.started());
    RunOutput run;
    run.exitCode = vokarin.waitFor(kRunLimit);
    subject.stop();
    for (const std::string& failure : subject.failures())
        ADD_FAILURE() << failure << " failed";
    run.out = readFile(home.file("stdout.txt"));
    run.err = readFile(home.file("stderr.txt"));
    run.labels = subject.labels();
    run.answers = subject.answers();
    return run;
}

// As runOnce, run again when the run ended on its own timing check (an event
// more than 5 ms late): on a busy shared machine that is the run telling the
// truth, not a fault of what is tested here. Such a run stores nothing.
RunOutput runWithSubject(const TempDir& home, const TempDir& settings, const PtyPair& line,
                         int test, int answered, const std::string& action, size_t escapeAfter,
                         const std::vector<std::string>& extraArgs = {}) {
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        RunOutput run =
            runOnce(home, settings, line, test, answered, action, escapeAfter, extraArgs);
        if (run.exitCode != static_cast<int>(RunResult::TimingError) || attempt == kAttempts)
            return run;
        std::printf("run %d missed its timing, run again:\n%s", attempt, run.out.c_str());
    }
}

std::vector<EventRecord> readLog(const std::string& path) {
    std::vector<EventRecord> records;
    EventLogFileError error;
    EXPECT_TRUE(ReadEventLogFile(path, records, error)) << error.message;
    return records;
}

// The event log's comments on the display: how it paced its swaps and
// period_us P, and every shown_us a flip reported.
struct SwapComments {
    std::string pacing; // "refresh-locked" or "paced"; empty without the line
    int64_t periodUs = 0;
    std::vector<int64_t> shownUs;
};

SwapComments readSwapComments(const std::string& path) {
    SwapComments comments;
    std::stringstream lines(readFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        char pacing[32] = "";
        long long period = 0;
        if (std::sscanf(line.c_str(), "# swaps %31s period_us %lld", pacing, &period) == 2) {
            comments.pacing = pacing;
            comments.periodUs = period;
        }
        const size_t shown = line.find(" shown_us ");
        if (line.rfind("# o", 0) == 0 && shown != std::string::npos && line[shown + 10] != '-')
            comments.shownUs.push_back(std::stoll(line.substr(shown + 10)));
    }
    return comments;
}

// One object of `vokarin-tool score`: its fields as text.
using Fields = std::map<std::string, std::string>;

std::vector<Fields> scoreAgain(const std::string& protocolPath, const std::string& logPath) {
    std::string json;
    EXPECT_EQ(runCommand(shellQuote(kTool) + " score " + shellQuote(protocolPath) + " " +
                             shellQuote(logPath),
                         &json),
              0);
    std::vector<Fields> objects;
    size_t at = 0;
    while ((at = json.find('{', at)) != std::string::npos) {
        const size_t end = json.find('}', at);
        Fields fields;
        std::string body = json.substr(at + 1, end - at - 1);
        std::stringstream pieces(body);
        std::string piece;
        while (std::getline(pieces, piece, ',')) {
            const size_t colon = piece.find(':');
            std::string key = piece.substr(0, colon), value = piece.substr(colon + 1);
            auto unquote = [](std::string s) {
                return s.size() >= 2 && s.front() == '"' ? s.substr(1, s.size() - 2) : s;
            };
            fields[unquote(key)] = unquote(value);
        }
        objects.push_back(fields);
        at = end;
    }
    return objects;
}

// The live records of `vokarin-tool db-list --csv`, by field name (blanks
// around values dropped).
std::vector<Fields> storedRuns(const std::string& table) {
    std::string csv;
    EXPECT_EQ(runCommand(shellQuote(kTool) + " db-list " + shellQuote(table) + " --csv", &csv), 0);
    auto split = [](const std::string& line) {
        std::vector<std::string> cells;
        std::stringstream in(line);
        std::string cell;
        while (std::getline(in, cell, ',')) {
            const size_t first = cell.find_first_not_of(' ');
            cells.push_back(first == std::string::npos ? "" : cell.substr(first));
        }
        return cells;
    };
    std::stringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    const std::vector<std::string> names = split(line);
    std::vector<Fields> records;
    while (std::getline(lines, line)) {
        const std::vector<std::string> cells = split(line);
        Fields record;
        for (size_t i = 0; i < names.size() && i < cells.size(); ++i)
            record[names[i]] = cells[i];
        records.push_back(record);
    }
    return records;
}

std::string rounded(const std::string& number, bool squareRoot = false) {
    double value = std::stod(number);
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", squareRoot ? std::sqrt(std::max(0.0, value)) : value);
    return text;
}

std::string percent(const std::string& part, const std::string& whole) {
    const int n = std::stoi(whole);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", n > 0 ? 100.0 * std::stoi(part) / n : 0.0);
    return text;
}

// The stored record holds the scores of the log read back: per rule the
// name, the number of targets, omissions and errors in percent of the
// targets, the mean latency and its standard deviation.
void expectRecordHoldsScores(const Fields& record, const std::vector<Fields>& scores,
                             const DemoTest& demo) {
    EXPECT_EQ(record.at("PATNAME"), "Test Subject");
    EXPECT_EQ(record.at("INVNAME"), cp1251ToUtf8(demo.entry.name));
    for (size_t i = 0; i < scores.size(); ++i) {
        SCOPED_TRACE("rule " + std::to_string(i + 1));
        const Fields& s = scores[i];
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(record.at("RESNAME" + n), s.at("name"));
        EXPECT_EQ(record.at("TOTALTR" + n), s.at("targets"));
        EXPECT_EQ(record.at("OMISSIO" + n), percent(s.at("omissions"), s.at("targets")));
        EXPECT_EQ(record.at("COMMISS" + n), percent(s.at("errors"), s.at("targets")));
        EXPECT_EQ(record.at("FREACTI" + n), rounded(s.at("rt1")));
        EXPECT_EQ(record.at("FREACVA" + n), rounded(s.at("rt1Variance"), true));
    }
}

bool inList(const ResponseRule& rule, int label) {
    for (int i = 0; i < rule.labelCount; ++i)
        if (rule.labels[static_cast<size_t>(i)] == label)
            return true;
    return false;
}

std::vector<int> trialLabels(const Protocol& protocol) {
    std::vector<int> labels;
    for (const Command& c : protocol.commands)
        if (c.type == CommandType::Trial)
            labels.push_back(c.label);
    return labels;
}

// The label of the trial each record belongs to (by the stimulus record of
// its trial counter).
std::map<int, int> labelsByTrial(const std::vector<EventRecord>& log) {
    std::map<int, int> labels;
    for (const EventRecord& r : log)
        if (r.kind == static_cast<int16_t>(EventKind::Stimulus))
            labels[r.trial] = r.code;
    return labels;
}

struct DemoCase {
    int test;           // 1-based in the demo's test list
    const char* action; // xdotool arguments of one answer
    int answered;       // the label of the trials to answer
};

std::ostream& operator<<(std::ostream& os, const DemoCase& c) {
    return os << "test " << c.test;
}

// A demo installation of its own, its synchronisation line and an X server.
class DemoRun : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!File::exists(kVokarin))
            GTEST_SKIP() << "vokarin is built only with the Qt user interface "
                            "(VOKARIN_WITH_QT=OFF builds no such program)";
        x.emplace("1024x768x24");
        ASSERT_TRUE(x->running());
        ASSERT_TRUE(line.ok());
        ::fcntl(line.farEnd(), F_SETFD, FD_CLOEXEC); // the run opens only its own side
        ASSERT_NO_FATAL_FAILURE(installDemo(home, settings, line));
    }

    std::optional<Xvfb> x; // started once the program is known to be there
    TempDir home, settings;
    PtyPair line;
};

class RunCommandE2e : public DemoRun, public ::testing::WithParamInterface<DemoCase> {};
using EscapeDuringRun = DemoRun;

// A whole demo test answered perfectly: result 0, one stored record that
// agrees with the written log, every trial's code on the line in order, and
// exactly one response of the rule's key in each answered trial.
TEST_P(RunCommandE2e, AnsweredDemoTestIsStoredWithItsScores) {
    const DemoCase c = GetParam();
    const DemoTest demo = readDemoTest(home.path(), c.test);
    const RunOutput run = runWithSubject(home, settings, line, c.test, c.answered, c.action, 0);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // The result, then the status lines: test, subject, result, record.
    EXPECT_EQ(
        run.out.rfind("result 0\nТест: " + cp1251ToUtf8(demo.entry.name) + ". Испытуемый: ", 0), 0u)
        << run.out;
    EXPECT_NE(run.out.find("Записан как запись 1 в " + home.file("VKRBASE.DBF") + "\n"),
              std::string::npos)
        << run.out;

    const std::vector<int> labels = trialLabels(demo.protocol);
    EXPECT_EQ(run.labels, labels);

    const std::vector<EventRecord> log = readLog(home.file("log.tsv"));
    // On this X server the pages reach the screen at least one refresh
    // period apart, whichever way the swaps were paced.
    SwapComments swaps = readSwapComments(home.file("log.tsv"));
    EXPECT_TRUE(swaps.pacing == "paced" || swaps.pacing == "refresh-locked") << swaps.pacing;
    EXPECT_GT(swaps.periodUs, 0);
    // Trials that show a picture or a text (a background set before the
    // trials is not one).
    bool visual = false;
    for (const Trial& trial : demo.protocol.trials)
        for (int i = 0; i < trial.slotCount; ++i) {
            const StimulusKind kind =
                demo.protocol.stimuli.at(trial.slots[static_cast<size_t>(i)].stimulus).kind;
            visual = visual || kind == StimulusKind::Image || kind == StimulusKind::Text;
        }
    if (visual) {
        EXPECT_GE(swaps.shownUs.size(), 2 * labels.size()) << "an onset and an offset a trial";
    }
    std::sort(swaps.shownUs.begin(), swaps.shownUs.end());
    for (size_t i = 1; i < swaps.shownUs.size(); ++i)
        EXPECT_GE(swaps.shownUs[i] - swaps.shownUs[i - 1], swaps.periodUs) << "flip " << i;

    std::map<int, int> trialLabel = labelsByTrial(log);
    EXPECT_EQ(trialLabel.size(), labels.size());
    const ResponseRule& pressRule = demo.protocol.rules.at(0);
    ASSERT_EQ(pressRule.firstResponse, ResponseType::Press);
    std::map<int, int> responsesPerTrial;
    for (const EventRecord& r : log) {
        if (r.kind != static_cast<int16_t>(EventKind::Response))
            continue;
        EXPECT_EQ(r.code, inputCodeForVirtualKey(pressRule.firstKey)) << "at " << r.time;
        EXPECT_EQ(trialLabel[r.trial], c.answered) << "response in trial " << r.trial;
        ++responsesPerTrial[r.trial];
    }
    EXPECT_EQ(static_cast<int>(responsesPerTrial.size()), run.answers);
    for (const auto& [trial, count] : responsesPerTrial)
        EXPECT_EQ(count, 1) << "trial " << trial;

    const std::string protocolPath =
        home.path() + "/" + demo.entry.folder + "/" + demo.entry.protocolFile;
    const std::vector<Fields> scores = scoreAgain(protocolPath, home.file("log.tsv"));
    ASSERT_EQ(scores.size(), demo.protocol.rules.size());
    for (size_t i = 0; i < scores.size(); ++i) {
        const ResponseRule& rule = demo.protocol.rules[i];
        SCOPED_TRACE(cp1251ToUtf8(rule.name));
        const auto targets = std::count_if(labels.begin(), labels.end(),
                                           [&](int label) { return inList(rule, label); });
        EXPECT_EQ(scores[i].at("targets"), std::to_string(targets));
        EXPECT_EQ(scores[i].at("correct"), std::to_string(targets));
        EXPECT_EQ(scores[i].at("omissions"), "0");
        EXPECT_EQ(scores[i].at("errors"), "0");
    }

    const std::vector<Fields> stored = storedRuns(home.file("VKRBASE.DBF"));
    ASSERT_EQ(stored.size(), 1u);
    expectRecordHoldsScores(stored[0], scores, demo);

    // The log kept beside the table for record 1 is the one asked for.
    std::vector<std::string> kept;
    for (const fs::directory_entry& e : fs::directory_iterator(home.file("VKRBASE.runs")))
        kept.push_back(e.path().string());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].ends_with("_1.tsv")) << kept[0];
    EXPECT_EQ(readFile(kept[0]), readFile(home.file("log.tsv")));
}

INSTANTIATE_TEST_SUITE_P(
    DemoTests, RunCommandE2e,
    ::testing::Values(DemoCase{1, "key space", 2}, // visual oddball
                                                   // The input reads the button state, as a
                                                   // subject's click of some 100 ms shows it; a
                                                   // bare `click 1` goes down and up at once.
                      DemoCase{2, "mousedown 1 sleep 0.1 mouseup 1", 2},
                      DemoCase{3, "key space", 1})); // Go/No-Go

// Escape after the third trial stops the run with result 1; the partial run
// is stored only when the command line keeps incomplete runs, and then holds
// the scores of what was logged.
TEST_F(EscapeDuringRun, StopsTheRunAndItIsKeptOnlyWhenAsked) {
    struct Case {
        std::vector<std::string> args;
        size_t records;
    };
    const Case cases[] = {{{}, 0}, {{"--keep-incomplete"}, 1}};
    const DemoTest demo = readDemoTest(home.path(), 3);
    const std::string protocolPath =
        home.path() + "/" + demo.entry.folder + "/" + demo.entry.protocolFile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records ? "kept" : "not kept");
        const RunOutput run = runWithSubject(home, settings, line, 3, 1, "key space", 3, c.args);
        ASSERT_EQ(run.exitCode, 1) << run.out << run.err;
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "result 1");
        EXPECT_LT(run.labels.size(), trialLabels(demo.protocol).size());

        const std::vector<Fields> stored = storedRuns(home.file("VKRBASE.DBF"));
        ASSERT_EQ(stored.size(), c.records);
        if (c.records)
            expectRecordHoldsScores(stored[0], scoreAgain(protocolPath, home.file("log.tsv")),
                                    demo);
    }
}

} // namespace
} // namespace vokarin::test
