// `vokarin run` and `vokarin slave` as lab scripts call them: what they print
// and the exit code, for the paths that need no screen.
#include "support/temp_dir.h"

#include "platform/file.h"

#include <gtest/gtest.h>

namespace vokarin::test {
namespace {

const std::string kVokarin = std::string(VOKARIN_BIN_DIR) + "/vokarin";

TEST(RunCommandLine, ResultCodeIsTheExitCodeAndTheMessageIsPrinted) {
    if (!File::exists(kVokarin))
        GTEST_SKIP() << "vokarin is built only with the Qt user interface";
    TempDir home; // no VOKARIN.CFG: set-up fails with 4 before any device
    std::string out;
    const int status =
        runCommand(shellQuote(kVokarin) + " run 1 --home " + shellQuote(home.path()), &out);
    EXPECT_EQ(status, 4);
    EXPECT_EQ(out, "result 4\nНе могу прочитать список протоколов предъявления\n");
}

// The run's messages follow the language chosen for the menu.
TEST(RunCommandLine, MessagesAreInTheChosenLanguage) {
    if (!File::exists(kVokarin))
        GTEST_SKIP() << "vokarin is built only with the Qt user interface";
    TempDir home; // no VOKARIN.CFG: set-up fails with 4 before any device
    home.write("LANGUAGE.CFG", "\"Russian\" builtin ru\r\n\"English\" vokarin_en.qm en\r\n");
    home.write("vokarin_en.qm", readFile(std::string(VOKARIN_BIN_DIR) + "/vokarin_en.qm"));
    const struct {
        const char* index; // the stored language index, 4 bytes little-endian
        const char* message;
    } cases[] = {
        {"\x01", "Cannot read the list of test protocols"},
        {"\x00", "Не могу прочитать список протоколов предъявления"},
        {nullptr, "Не могу прочитать список протоколов предъявления"}, // none chosen: built-in
    };
    for (const auto& c : cases) {
        TempDir config;
        if (c.index)
            config.write("Path/VokarinLanguage", std::string(c.index, 1) + std::string(3, '\0'));
        const CommandOutput run =
            runCapturing("VOKARIN_CONFIG_DIR=" + shellQuote(config.path()) + " " +
                         shellQuote(kVokarin) + " run 1 --home " + shellQuote(home.path()));
        EXPECT_EQ(run.status, 4);
        EXPECT_EQ(run.out, std::string("result 4\n") + c.message + "\n");
    }
}

TEST(RunCommandLine, WrongUsageNamesTheProblemAndTheSynopsisOnStderrAndExits64) {
    if (!File::exists(kVokarin))
        GTEST_SKIP() << "vokarin is built only with the Qt user interface";
    TempDir home;
    struct Case {
        const char* args;
        const char* problem;
        const char* synopsis;
    } cases[] = {
        {"run", "vokarin: the test number TEST is missing", "usage: vokarin run TEST"},
        {"run x", "vokarin: TEST must be a whole number, not 'x'", "usage: vokarin run TEST"},
        {"run 1 --sex X", "vokarin: --sex takes M or F, not 'X'", "usage: vokarin run TEST"},
        {"run 1 --subject", "vokarin: --subject needs a value", "usage: vokarin run TEST"},
        {"run 1 --colour blue", "vokarin: unknown option '--colour'", "usage: vokarin run TEST"},
        {"slave 1", "vokarin: unexpected argument '1'", "usage: vokarin slave"},
        {"frobnicate", "vokarin: unknown command 'frobnicate'", "usage: vokarin [--home DIR]"},
        {"help frobnicate", "vokarin: no command 'frobnicate'", "usage: vokarin [--home DIR]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CommandOutput run = runCapturing(shellQuote(kVokarin) + " " + c.args + " --home " +
                                               shellQuote(home.path()));
        EXPECT_EQ(run.status, 64);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.synopsis), std::string::npos) << run.err;
    }
}

TEST(RunCommandLine, HelpPrintsTheSynopsisOnStdout) {
    if (!File::exists(kVokarin))
        GTEST_SKIP() << "vokarin is built only with the Qt user interface";
    struct Case {
        const char* args;
        const char* synopsis;
    } cases[] = {
        {"--help", "usage: vokarin [--home DIR]\n"},
        {"-h", "       vokarin slave [--home DIR]\n"},
        {"help", "       vokarin help [run|slave]\n"},
        {"help run", "usage: vokarin run TEST [--home DIR] [--subject NAME]"},
        {"run --help", "TEST is the test's number in VOKARIN.CFG, counted from 1.\n"},
        {"help slave", "usage: vokarin slave [--home DIR]\n"},
        {"slave --help", "usage: vokarin slave [--home DIR]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Help needs no program folder.
        const CommandOutput run =
            runCapturing(shellQuote(kVokarin) + " " + c.args + " --home /nonexistent");
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find(c.synopsis), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

} // namespace
} // namespace vokarin::test
