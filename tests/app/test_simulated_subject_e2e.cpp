// `vokarin run TEST --simulate` on the demo installation: the real program
// with SDL's dummy video and audio drivers, a simulated subject in place of
// the keyboard and mouse. Its scores follow from the protocol and the seed.
#include "support/demo_installation.h"
#include "support/temp_dir.h"

#include "platform/cp1251.h"
#include "platform/file.h"
#include "platform/settings_store.h"
#include "protocol/protocol_reader.h"
#include "protocol/task_list.h"
#include "sync/sync_port.h"
#include "sync/sync_port_settings.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace vokarin::test {
namespace {

namespace fs = std::filesystem;

const std::string kBin = VOKARIN_BIN_DIR;
const std::string kVokarin = kBin + "/vokarin";

struct Score {
    std::string name;
    int targets = 0, correct = 0, omissions = 0, errors = 0;
    double rt1 = 0;
};

// The `score` lines of the output.
std::vector<Score> scoresOf(const std::string& out) {
    std::vector<Score> scores;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("score ", 0) != 0)
            continue;
        std::istringstream words(line.substr(6));
        Score s;
        std::string key;
        words >> s.name >> key >> s.targets >> key >> s.correct >> key >> s.omissions >> key >>
            s.errors >> key >> s.rt1;
        scores.push_back(s);
    }
    return scores;
}

class SimulatedSubject : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!File::exists(kVokarin))
            GTEST_SKIP() << "vokarin is built only with the Qt user interface";
        copyDemoInstallation(home);
        SyncPortSettings link; // no codes: no recording program to send them to
        link.codeMode = static_cast<int32_t>(SyncCodeMode::NoCodes);
        ASSERT_TRUE(
            SettingsStore(settings.path()).write(kSyncSettingsKey, "Vokarin", link.toBytes()));
    }
    // Runs test `test` with the options; its exit code and output. A run that
    // ended on its own timing check (an event more than 5 ms late on a busy
    // machine) is run again: that is the run telling the truth, not a fault
    // of the subject.
    int run(int test, const std::string& options, std::string& out) {
        constexpr int kTimingError = 11, kAttempts = 3;
        int code = 0;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            code = runCommand(commandLine("", test, options), &out);
            if (code != kTimingError)
                break;
        }
        return code;
    }
    // Runs test `test` once, started through `prefix`; what it printed.
    std::string runAs(const std::string& prefix, int test, const std::string& options) {
        std::string out;
        runCommand(commandLine(prefix, test, options), &out);
        return out;
    }
    std::string commandLine(const std::string& prefix, int test, const std::string& options) {
        return "VOKARIN_CONFIG_DIR=" + shellQuote(settings.path()) +
               " VOKARIN_DATA_DIR=" + shellQuote(data.path()) +
               " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + prefix + shellQuote(kVokarin) +
               " run " + std::to_string(test) + " --home " + shellQuote(home.path()) +
               " --simulate " + options + " 2>&1";
    }
    Protocol protocolOf(int test) {
        TestList tests;
        EXPECT_TRUE(tests.read(home.file("VOKARIN.CFG")));
        const size_t index = static_cast<size_t>(test - 1);
        Protocol p;
        EXPECT_TRUE(readProtocol(p, tests.entry(index).name,
                                 tests.protocolPath(home.path() + "/", index),
                                 tests.entry(index).folder));
        return p;
    }
    TempDir home, settings, data;
};

// Each demo test answered perfectly and not at all.
class SimulatedDemo : public SimulatedSubject,
                      public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(SimulatedDemo, ScoresFollowTheAccuracy) {
    const auto [test, perfect] = GetParam();
    const Protocol protocol = protocolOf(test);
    std::string out;
    ASSERT_EQ(run(test, perfect ? "--accuracy 1 --rt-mean 300 --rt-sd 0" : "--accuracy 0", out), 0)
        << out;
    const std::vector<Score> scores = scoresOf(out);
    ASSERT_EQ(scores.size(), protocol.rules.size()) << out;
    for (size_t i = 0; i < scores.size(); ++i) {
        const Score& s = scores[i];
        const ResponseRule& rule = protocol.rules[i];
        SCOPED_TRACE(s.name);
        EXPECT_GT(s.targets, 0);
        const bool press = rule.firstResponse == ResponseType::Press;
        if (perfect) {
            EXPECT_EQ(s.correct, s.targets);
            EXPECT_EQ(s.omissions + s.errors, 0);
            if (press) {
                EXPECT_LE(std::abs(s.rt1 - 300), 1.0) << "the mean latency ± the clock's ms";
            }
        } else {
            EXPECT_EQ(s.correct, 0);
            // A key to press is left alone; a key not to press is pressed.
            EXPECT_EQ(press ? s.omissions : s.errors, s.targets);
        }
    }
    EXPECT_NE(out.find("Не записан"), std::string::npos) << "nothing stored without --store";
    EXPECT_FALSE(fs::exists(home.file("VKRBASE.runs")));
}

INSTANTIATE_TEST_SUITE_P(DemoTests, SimulatedDemo,
                         ::testing::Combine(::testing::Values(1, 2, 3), ::testing::Bool()));

TEST_F(SimulatedSubject, TheSameSeedGivesTheSameScoresAndStoreKeepsTheRun) {
    const std::string options = "--accuracy 0.6 --rt-mean 350 --rt-sd 120 --seed 7";
    std::string first, second;
    ASSERT_EQ(run(3, options, first), 0) << first;
    ASSERT_EQ(runCommand(shellQuote(VOKARIN_TOOL_PATH) + " db-create " +
                         shellQuote(home.file("VKRBASE.DBF"))),
              0);
    ASSERT_EQ(run(3, options + " --store", second), 0) << second;
    const std::vector<Score> a = scoresOf(first), b = scoresOf(second);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].correct, b[i].correct);
        EXPECT_EQ(a[i].omissions, b[i].omissions);
        EXPECT_EQ(a[i].errors, b[i].errors);
        EXPECT_NEAR(a[i].rt1, b[i].rt1, 1.0);
    }
    EXPECT_LT(a[0].correct, a[0].targets) << "an accuracy of 0.6 misses some";
    EXPECT_NE(second.find("Записан как запись 1 в " + home.file("VKRBASE.DBF")), std::string::npos)
        << second;
    EXPECT_NE(second.find("Журнал событий: " + home.file("VKRBASE.runs/")), std::string::npos);
}

// The visual demo test moved to Cyrillic names: its folder, its protocol and
// its target picture, on disk either in UTF-8 or under the Windows-1251 bytes
// an older version or a copy from Windows left. Either way it runs, and what
// the run writes is named in UTF-8.
TEST_F(SimulatedSubject, ATestWithCyrillicNamesRunsAndItsLogIsNamedInUtf8) {
    for (const bool utf8OnDisk : {true, false}) {
        SCOPED_TRACE(utf8OnDisk ? "UTF-8 on disk" : "Windows-1251 on disk");
        TempDir run;
        for (const fs::directory_entry& e : fs::directory_iterator(home.path()))
            fs::copy(e.path(), run.path() / e.path().filename(), fs::copy_options::recursive);
        const auto onDisk = [&](const char* utf8) {
            return utf8OnDisk ? std::string(utf8) : utf8ToCp1251(utf8);
        };
        const std::string folder = run.file(onDisk("Зрительный_тест")) + "/";
        fs::rename(run.file("VISODD"), folder);
        fs::rename(folder + "CIRCLE.BMP", folder + onDisk("звезда_цель.bmp"));
        fs::rename(folder + "VISODD.PTL", folder + onDisk("Тест_1.PTL"));
        std::string protocol = readFile(folder + "VISODD.PRO");
        protocol.replace(protocol.find("CIRCLE.BMP"), 10, utf8ToCp1251("звезда_цель.bmp"));
        // Its first four trials (the fourth a target) are enough.
        size_t fifth = protocol.find("\r\n", protocol.find("PsyTest"));
        for (int line = 0; line < 4; ++line)
            fifth = protocol.find("\r\n", fifth + 2);
        protocol.erase(fifth + 2, protocol.find("EndTest") - fifth - 2);
        fs::remove(folder + "VISODD.PRO");
        writeFile(folder + onDisk("Тест_1.PRO"), protocol);
        std::string list = readFile(run.file("VOKARIN.CFG"));
        list.replace(0, list.find('\r'), utf8ToCp1251("\"Тест 1\" Тест_1.PRO Зрительный_тест"));
        writeFile(run.file("VOKARIN.CFG"), list);
        ASSERT_EQ(runCommand(shellQuote(VOKARIN_TOOL_PATH) + " db-create " +
                             shellQuote(run.file("VKRBASE.DBF"))),
                  0);

        std::string out;
        int code = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            code = runCommand("VOKARIN_CONFIG_DIR=" + shellQuote(settings.path()) +
                                  " VOKARIN_DATA_DIR=" + shellQuote(data.path()) +
                                  " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                  shellQuote(kVokarin) + " run 1 --home " + shellQuote(run.path()) +
                                  " --simulate --accuracy 1 --rt-mean 300 --rt-sd 0 --store 2>&1",
                              &out);
            if (code != 11) // a timing check on a busy machine: run again
                break;
        }
        ASSERT_EQ(code, 0) << out;
        EXPECT_EQ(out.rfind("result 0\nТест: Тест 1.", 0), 0u) << out;
        const std::vector<Score> scores = scoresOf(out);
        ASSERT_FALSE(scores.empty()) << out;
        EXPECT_GT(scores[0].targets, 0);
        EXPECT_EQ(scores[0].correct, scores[0].targets) << "the target picture was shown";

        // The kept log, as `ls` shows it: UTF-8 bytes.
        std::string listing;
        ASSERT_EQ(runCommand("ls -1 " + shellQuote(run.file("VKRBASE.runs")), &listing), 0);
        EXPECT_TRUE(isValidUtf8(listing)) << listing;
        EXPECT_NE(listing.find("_Тест_1_1.tsv"), std::string::npos) << listing;

        // Without its picture the run names the file as the terminal shows it.
        fs::remove(folder + onDisk("звезда_цель.bmp"));
        ASSERT_EQ(runCommand("VOKARIN_CONFIG_DIR=" + shellQuote(settings.path()) +
                                 " VOKARIN_DATA_DIR=" + shellQuote(data.path()) +
                                 " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                 shellQuote(kVokarin) + " run 1 --home " + shellQuote(run.path()) +
                                 " --simulate 2>&1",
                             &out),
                  9)
            << out;
        EXPECT_NE(out.find("Не могу прочитать файл " + run.file("Зрительный_тест/звезда_цель.bmp")),
                  std::string::npos)
            << out;
    }
}

// The scheduling line of the log the run kept, and the status line: a
// normal user without the right to real-time scheduling (RLIMIT_RTPRIO 0,
// no system bus for rtkit) still runs the test, and is told that its timing
// was not protected; root's run had SCHED_FIFO and its memory locked.
TEST_F(SimulatedSubject, TheRunSaysWhetherItsTimingWasProtected) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run once with and once without real-time scheduling";
    // A short test of two pictures, no rules: its log is kept, nothing stored.
    writeFile(home.file("VOKARIN.CFG"), "\"Short\" SHORT.PRO SHORT\r\n");
    fs::create_directories(home.path() + "/SHORT");
    fs::copy_file(kBin + "/VISODD/SQUARE.BMP", home.file("SHORT/SQUARE.BMP"));
    writeFile(home.file("SHORT/SHORT.PRO"), "TaskName \"Short\"\r\nStimuliList\r\n"
                                            "  Image Square SQUARE.BMP\r\nEndStimuli\r\n"
                                            "Trial T 300\r\n  Square 50 100\r\nEndTrial\r\n"
                                            "PsyTest 640x480xTrueColor Center 0\r\n"
                                            "  T 100 1\r\n  T 100 1\r\nEndTest\r\n");
    const std::string unprivileged =
        "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent prlimit --rtprio=0:0 -- setpriv "
        "--reuid=65534 --regid=65534 --clear-groups --inh-caps=-all ";
    struct Case {
        const char* who;
        std::string prefix; // how the program is started
        char language;      // the stored language index: 0 built-in Russian, 1 English
        const char* logLine;
        const char* told; // the status line, nullptr for none
        const char* kept; // the status line that names the log
    } cases[] = {
        {"root", "", 0, "# scheduling fifo 10 mlock yes\r\n", nullptr, "Журнал событий: "},
        {"a normal user", unprivileged, 0, "# scheduling normal nice 0: ",
         "Хронометраж не защищён: normal nice 0: ", "Журнал событий: "},
        {"a normal user, in English", unprivileged, 1,
         "# scheduling normal nice 0: ", "Timing not protected: normal nice 0: ", "Event log: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        settings.write("Path/VokarinLanguage", std::string(1, c.language) + std::string(3, '\0'));
        for (const TempDir* dir : {&home, &settings, &data})
            ASSERT_EQ(runCommand("chown -R " + std::string(c.told ? "65534:65534" : "0:0") + " " +
                                 shellQuote(dir->path())),
                      0);
        const std::string out = runAs(c.prefix, 1, "--store");
        if (c.told) {
            EXPECT_NE(out.find(c.told), std::string::npos) << out;
        } else {
            EXPECT_EQ(out.find(": normal nice "), std::string::npos) << out;
        }
        const size_t at = out.find(c.kept);
        ASSERT_NE(at, std::string::npos) << out;
        const size_t from = at + std::strlen(c.kept);
        const std::string log = readFile(out.substr(from, out.find('\n', from) - from));
        EXPECT_NE(log.find(c.logLine), std::string::npos) << log.substr(0, 400);
    }
}

TEST_F(SimulatedSubject, BadSimulationOptionsAreWrongUsage) {
    for (const char* options :
         {"--accuracy 1.5", "--accuracy x", "--rt-mean 0", "--rt-sd -1", "--seed"}) {
        SCOPED_TRACE(options);
        std::string out;
        EXPECT_EQ(run(1, options, out), 64) << out;
    }
    std::string out;
    EXPECT_EQ(runCommand(shellQuote(kVokarin) + " run 1 --home " + shellQuote(home.path()) +
                             " --seed 3 2>&1",
                         &out),
              64)
        << "simulation options without --simulate";
}

} // namespace
} // namespace vokarin::test
