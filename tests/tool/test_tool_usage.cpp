// vokarin-tool's conventions: help on stdout with exit 0; every wrong usage
// names what was wrong and the command's synopsis on stderr, exits 2 and
// prints nothing on stdout.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace vokarin::test {
namespace {

// The arguments go to the shell unquoted, so it splits them at spaces: "events a x" reaches the
// tool as three arguments, and "" as none. Only the tool's own path is quoted. An argument that
// itself holds a space or a shell character would need shellQuote first.
CommandOutput tool(const std::string& args) {
    return runCapturing(shellQuote(VOKARIN_TOOL_PATH) + " " + args);
}

// No row creates the files it names, so "a" and "b" stand for paths that are only counted or
// parsed. Each row must therefore fail on its arguments, before a missing file could become the
// complaint. Where a command has several rules, it has several rows: score is tried with too few
// arguments and with too many.
TEST(ToolUsage, WrongUsageNamesTheProblemAndTheSynopsisOnStderr) {
    // Both texts are looked for anywhere in stderr, so a row may give just the part that matters.
    // "timing: --trials must be from 1 to" leaves the upper limit open, and "usage: vokarin-tool
    // write" matches however the options after it are listed.
    struct Case {
        const char* args;
        const char* problem;  // what was wrong, after "vokarin-tool[ COMMAND]: "
        const char* synopsis; // the first synopsis line printed
    } cases[] = {
        {"", "vokarin-tool: no command given", "usage: vokarin-tool COMMAND ARGS..."},
        {"frobnicate", "vokarin-tool: unknown command 'frobnicate'",
         "usage: vokarin-tool COMMAND ARGS..."},
        {"help frobnicate", "vokarin-tool: no command 'frobnicate'",
         "usage: vokarin-tool COMMAND ARGS..."},
        {"check", "check: expects FILE.PRO", "usage: vokarin-tool check FILE.PRO"},
        {"check a b", "check: unknown option 'b'", "usage: vokarin-tool check FILE.PRO"},
        {"check a --visual", "check: --visual needs a value", "usage: vokarin-tool check FILE.PRO"},
        {"dump", "dump: expects FILE.PRO", "usage: vokarin-tool dump FILE.PRO"},
        {"write a", "write: expects IN.PRO OUT.PRO", "usage: vokarin-tool write IN.PRO"},
        {"write a b --fix", "write: unexpected argument '--fix'", "usage: vokarin-tool write"},
        {"events a", "events: expects FILE.PRO COMMAND", "usage: vokarin-tool events"},
        {"events a x", "events: COMMAND must be a whole number, not 'x'",
         "usage: vokarin-tool events"},
        {"events a 0 --frame", "events: --frame needs a value", "usage: vokarin-tool events"},
        {"events a 0 --code-mode 4", "events: --code-mode must be 0, 1, 2 or 3, not 4",
         "usage: vokarin-tool events"},
        {"events a 0 --colour 1", "events: unknown option '--colour'",
         "usage: vokarin-tool events"},
        {"score", "score: LOG.tsv is missing", "usage: vokarin-tool score [FILE.PRO] LOG.tsv"},
        {"score a b c", "score: too many arguments", "usage: vokarin-tool score"},
        {"tabulate a b", "tabulate: expects FILE.PRO LOG.tsv OUT.TXT",
         "usage: vokarin-tool tabulate"},
        {"render a b", "render: expects FILE.PRO STIMULUS OUT.bmp", "usage: vokarin-tool render"},
        {"render a b c --mode 99", "render: --mode must be from 0 to 30",
         "usage: vokarin-tool render"},
        {"render a b c --marker 1,2", "render: --marker takes POS,SIZE,TYPE,PHASE",
         "usage: vokarin-tool render"},
        {"wav-info", "wav-info: expects FILE.WAV", "usage: vokarin-tool wav-info FILE.WAV"},
        {"tone a", "tone: expects IN.WPR OUT.WAV", "usage: vokarin-tool tone"},
        {"tone a b --seed", "tone: --seed needs a value", "usage: vokarin-tool tone"},
        {"tone a b --seed x", "tone: --seed must be a whole number, not 'x'",
         "usage: vokarin-tool tone"},
        {"timing --trials abc", "timing: --trials must be a whole number, not 'abc'",
         "usage: vokarin-tool timing"},
        {"timing --trials 0", "timing: --trials must be from 1 to", "usage: vokarin-tool timing"},
        {"timing --trials 5 --trials 6", "timing: --trials is given twice",
         "usage: vokarin-tool timing"},
        {"timing --pictures", "timing: --pictures needs a value", "usage: vokarin-tool timing"},
        {"db-create", "db-create: expects FILE.DBF", "usage: vokarin-tool db-create"},
        {"db-list a --tsv", "db-list: unexpected argument '--tsv'", "usage: vokarin-tool db-list"},
        {"db-report a b c", "db-report: RECORD must be a whole number, not 'b'",
         "usage: vokarin-tool db-report"},
        {"db-report a 1", "db-report: expects FILE.DBF RECORD OUT.RTF",
         "usage: vokarin-tool db-report"},
        {"db-recover", "db-recover: expects FILE.DBF", "usage: vokarin-tool db-recover FILE.DBF"},
        {"db-recover a b", "db-recover: unexpected argument 'b'",
         "usage: vokarin-tool db-recover FILE.DBF"},
        {"wav-info a b", "wav-info: unexpected argument 'b'", "usage: vokarin-tool wav-info"},
    };
    for (const Case& c : cases) {
        // The checks below do not stop the loop, so a failure needs the row's arguments beside it
        // to be traced.
        SCOPED_TRACE(c.args);
        const CommandOutput run = tool(c.args);
        EXPECT_EQ(run.status, 2);
        // Output that is piped or redirected must stay empty on a wrong usage, so that a message
        // is not taken for data.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.synopsis), std::string::npos) << run.err;
    }
}

// Asks for help in its different forms: alone, as a word before a command and as an option after
// one. No row gives the command the files it requires, so help has to win over the check for
// missing arguments that the test above expects to exit with 2.
TEST(ToolUsage, HelpPrintsTheSynopsisOnStdout) {
    // A synopsis that ends in "\n" pins the end of its line too, so an option added to check or
    // timing fails here until the row is updated. Without it, as for render, more options may
    // follow. The plain "help" has two rows because each looks for one line of the same list.
    struct Case {
        const char* args;
        const char* synopsis;
    } cases[] = {
        {"--help", "usage: vokarin-tool COMMAND ARGS..."},
        {"-h", "usage: vokarin-tool COMMAND ARGS..."},
        {"help", "  vokarin-tool wav-info FILE.WAV\n"},
        {"help render", "usage: vokarin-tool render FILE.PRO STIMULUS OUT.bmp [--mode N]"},
        {"check --help", "usage: vokarin-tool check FILE.PRO [--code-mode M] [--visual MS] "
                         "[--auditory MS] [--signal MS] [--frame MS] [--no-display] [--slave]\n"},
        {"timing -h", "usage: vokarin-tool timing [--trials N] [--pictures N] [--load K]\n"},
        {"help", "  vokarin-tool db-recover FILE.DBF\n"},
        {"db-recover --help", "usage: vokarin-tool db-recover FILE.DBF\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CommandOutput run = tool(c.args);
        EXPECT_EQ(run.status, 0);
        // A search and not a comparison, because help may print more than the synopsis.
        EXPECT_NE(run.out.find(c.synopsis), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

} // namespace
} // namespace vokarin::test
