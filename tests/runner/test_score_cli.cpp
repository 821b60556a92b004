// vokarin-tool events | score | tabulate, run as the real program.
#include "platform/cp1251.h"
#include "support/temp_dir.h"
#include "support/tool_command.h"

#include <gtest/gtest.h>

using namespace vokarin;
using vokarin::test::TempDir;

namespace {

// Two trials: an image and a tone (label 3), a sound and an impulse (label 5).
// Rule names are Windows-1251 in the file.
const std::string kProtocol = "TaskName \"Demo\"\r\n"
                              "StimuliList\r\n"
                              "  Image Pic1 pic.bmp\r\n"
                              "  Sound Snd1 snd.wav\r\n"
                              "  Tone Beep beep.wav\r\n"
                              "  Impulse Imp 0\r\n"
                              "EndStimuli\r\n"
                              "Trial T1 1000\r\n"
                              "  Pic1 100 200\r\n"
                              "  Beep 300 0\r\n"
                              "EndTrial\r\n"
                              "Trial T2 800\r\n"
                              "  Snd1 50 100\r\n"
                              "  Imp 60 20\r\n"
                              "EndTrial\r\n"
                              "PsyTest\r\n"
                              "  Wait 100\r\n"
                              "  T1 500 3\r\n"
                              "  T2 500 5\r\n"
                              "EndTest\r\n"
                              "ResponseProcessing\r\n"
                              "  \"" +
                              utf8ToCp1251("Реакция") +
                              "\" 1 100 1000 VK_SPACE Press None None 3\r\n"
                              "  \"Both\" 1 100 1500 VK_LEFT Press VK_RIGHT Press 5\r\n"
                              "EndProcessing\r\n";

// Both trials meet their rule. In trial 0 the first stimulus is at 1000 and key 57 at 1400; in
// trial 1 the first stimulus is at 3000 and keys 203 and 205 come at 3500 and 3800. The score and
// tabulate tests expect these differences (400, 500 and 800), so a change here must be carried
// into both. No line names a protocol, and the `score {log}` failure case depends on that.
const std::string kLog = "# kind\ttime\tcode\tentry\ttrial\n"
                         "0\t1000\t3\t0\t0\n"
                         "0\t1300\t3\t1\t0\n"
                         "1\t1400\t57\t0\t0\n"
                         "0\t3000\t5\t0\t1\n"
                         "0\t3300\t5\t1\t1\n"
                         "1\t3500\t203\t0\t1\n"
                         "1\t3800\t205\t0\t1\n";

// GoogleTest builds a new fixture object for each test, so the tests share no paths and don't
// depend on the order they run in.
class ScoringTool : public ::testing::Test {
  protected:
    void SetUp() override {
        protocol = dir.write("demo.pro", kProtocol);
        log = dir.write("run.tsv", kLog);
    }
    // Runs vokarin-tool with `args` (already quoted); stdout and stderr.
    int tool(const std::string& args, std::string* output = nullptr) {
        // Error text is joined to the output, so the failure cases can search one string for
        // messages, and the exact comparisons elsewhere also fail on an unexpected warning.
        return test::runTool(args, output, test::ToolErrors::InOutput);
    }
    // The arguments travel as one command line, so an unquoted path with a space in it would
    // arrive as two arguments.
    std::string q(const std::string& s) { return test::shellQuote(s); }

    TempDir dir;
    std::string protocol;
    std::string log;
};

} // namespace

// Commands are counted from 0 with the Wait included, so 1 is T1 and 2 is T2. The device options
// move the adjusted starts and the device events, while LogStimulus keeps the protocol's time. In
// the third case the sound at 50 moves to 45 with `--auditory 5` and the impulse at 60 moves to 70
// with `--signal -10`, ending at 70 + 20 = 90, yet they are logged at 50 and 60.
TEST_F(ScoringTool, EventsOfATrialCommand) {
    struct Case {
        std::string options;
        std::string json;
    } cases[] = {
        {"1 --code-mode 3 --visual 20 --frame 16",
         R"({"adjusted":[{"stimulus":0,"start":54,"duration":200},)"
         R"({"stimulus":2,"start":300,"duration":0}],"events":[)"
         R"({"kind":"PrepareVisual","time":0,"entry":0,"stimulus":0,"value":0},)"
         R"({"kind":"Flip","time":54,"entry":0,"stimulus":0,"value":0},)"
         R"({"kind":"LogStimulus","time":100,"entry":0,"stimulus":0,"value":3},)"
         R"({"kind":"SendCode","time":100,"entry":0,"stimulus":0,"value":3},)"
         R"({"kind":"Flip","time":254,"entry":0,"stimulus":0,"value":0},)"
         R"({"kind":"LogStimulus","time":300,"entry":1,"stimulus":0,"value":3},)"
         R"({"kind":"SendCode","time":300,"entry":1,"stimulus":0,"value":3}]})"},
        // Slave mode: the records, no codes.
        {"1 --no-display --slave",
         R"({"adjusted":[{"stimulus":0,"start":100,"duration":200},)"
         R"({"stimulus":2,"start":300,"duration":0}],"events":[)"
         R"({"kind":"PrepareVisual","time":0,"entry":0,"stimulus":0,"value":0},)"
         R"({"kind":"LogStimulus","time":100,"entry":0,"stimulus":0,"value":3},)"
         R"({"kind":"Flip","time":100,"entry":0,"stimulus":0,"value":0},)"
         R"({"kind":"LogStimulus","time":300,"entry":1,"stimulus":0,"value":3},)"
         R"({"kind":"Flip","time":300,"entry":0,"stimulus":0,"value":0}]})"},
        // The sound is in the trial's track: no StartSound.
        {"2 --slave --auditory 5 --signal -10",
         R"({"adjusted":[{"stimulus":1,"start":45,"duration":100},)"
         R"({"stimulus":3,"start":70,"duration":20}],"events":[)"
         R"({"kind":"LogStimulus","time":50,"entry":0,"stimulus":0,"value":5},)"
         R"({"kind":"LogStimulus","time":60,"entry":1,"stimulus":0,"value":5},)"
         R"({"kind":"ImpulseOn","time":70,"entry":1,"stimulus":3,"value":0},)"
         R"({"kind":"ImpulseOff","time":90,"entry":1,"stimulus":3,"value":0}]})"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(tool("events " + q(protocol) + " " + c.options, &out), 0) << c.options << out;
        // The whole text is compared, so the order of events with equal times is fixed too: in the
        // slave case LogStimulus comes before Flip at 100 and at 300.
        EXPECT_EQ(out, c.json + "\n") << c.options;
    }
}

// Exit code 2 goes with a usage message, when the arguments have the wrong number or form. Exit
// code 1 means the arguments were accepted but the work failed, as for command 0, which exists but
// is the Wait.
TEST_F(ScoringTool, WrongUsageAndFailures) {
    struct Case {
        std::string args;
        int exit;
        std::string output; // a part of what is printed
    } cases[] = {
        {"events", 2, "usage: vokarin-tool events FILE.PRO COMMAND"},
        {"events {pro} x", 2, "usage:"},
        {"events {pro} 1 --code-mode 4", 2, "usage:"},
        {"events {pro} 1 --visual", 2, "usage:"},
        {"events {pro} 1 --visual 1.5", 2, "usage:"},
        {"events {pro} 1 --fast", 2, "usage:"},
        {"events {pro} 0", 1, "command 0 is not a trial command"},
        {"events {pro} 9", 1, "command 9 is not a trial command"},
        {"events {missing}.pro 1", 1, ""},
        {"score", 2, "usage: vokarin-tool score [FILE.PRO] LOG.tsv"},
        {"score {pro} {log} {log}", 2, "usage: vokarin-tool score [FILE.PRO] LOG.tsv"},
        {"score {log}", 1, "run.tsv: names no protocol"}, // a bare event log
        {"score {pro} {missing}", 1, "missing.tsv"},
        {"score {pro} {bad}", 1, "bad.tsv: line 2: time is not an integer: \"soon\""},
        {"tabulate {pro} {log}", 2, "usage: vokarin-tool tabulate FILE.PRO LOG.tsv OUT.TXT"},
        {"tabulate {pro} {log} " + dir.file("no/such/out.txt"), 1, "out.txt"},
    };
    // A well-formed record stands before the broken one, so the reader has to accept one record
    // and then refuse the file.
    std::string bad = dir.write("bad.tsv", "# x\n0\t1\t2\t3\t4\n1\tsoon\t57\t0\t0\n");
    // Taken by value because the placeholders are replaced in `args` itself.
    for (Case c : cases) {
        // Replaces only the first occurrence and leaves `args` alone when the word is absent. In
        // `score {pro} {log} {log}` the second {log} stays as literal text, which is enough for a
        // case about the number of arguments.
        auto replace = [&](const std::string& word, const std::string& path) {
            size_t at = c.args.find(word);
            if (at != std::string::npos)
                c.args.replace(at, word.size(), q(path));
        };
        replace("{pro}", protocol);
        // No test writes this file. `{missing}.pro` turns into a name ending in missing.tsv.pro,
        // which does not exist either.
        replace("{missing}", dir.file("missing.tsv"));
        replace("{bad}", bad);
        replace("{log}", log);
        std::string out;
        EXPECT_EQ(tool(c.args, &out), c.exit) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.output), std::string::npos) << c.args << " printed:\n" << out;
    }
}

// Each rule counts one target, the trial with its own label (3 or 5). Reaction times run from the
// trial's first stimulus: 1400 - 1000 = 400, not 100 from the tone at 1300. The second key is also
// timed from the stimulus and not from the first key: 3800 - 3000 = 800. The rule name is
// Windows-1251 in the protocol and UTF-8 in the JSON.
TEST_F(ScoringTool, ScoresALogFile) {
    std::string out;
    ASSERT_EQ(tool("score " + q(protocol) + " " + q(log), &out), 0) << out;
    EXPECT_EQ(out, "[{\"name\":\"Реакция\",\"targets\":1,\"correct\":1,\"omissions\":0,"
                   "\"errors\":0,\"rt1\":400,\"rt1Variance\":0,\"rt2\":0,\"rt2Variance\":0},"
                   "{\"name\":\"Both\",\"targets\":1,\"correct\":1,\"omissions\":0,\"errors\":0,"
                   "\"rt1\":500,\"rt1Variance\":0,\"rt2\":800,\"rt2Variance\":0}]\n");
}

TEST_F(ScoringTool, TabulateAppendsTheSingleTrialFile) {
    std::string table = dir.file("single.txt");
    // One row per trial, with the label in the second field. Each rule has its own fields in both
    // rows, and they hold 0 where the other rule applies: 400 stands in the third field of the
    // first row, 500 and 800 in the fourth and sixth of the second.
    const std::string rows = "       0,       3,     400,       0,       0,       0,       1,"
                             "       0,       0,       0,\r\n"
                             "       0,       5,       0,     500,       0,     800,       0,"
                             "       1,       0,       1,\r\n";
    std::string out;
    ASSERT_EQ(tool("tabulate " + q(protocol) + " " + q(log) + " " + q(table), &out), 0) << out;
    // The same command again: the first run has to create the file, the second has to keep its
    // rows and add to them.
    ASSERT_EQ(tool("tabulate " + q(protocol) + " " + q(log) + " " + q(table), &out), 0) << out;
    EXPECT_EQ(out, "");
    // Equality with the rows twice over also shows that no heading is written, neither at creation
    // nor between the runs.
    EXPECT_EQ(test::readFile(table), rows + rows);
}
