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
    EXPECT_EQ(out, "result 4\n"
                   "Тест: —. Испытуемый: —\n"
                   "Тест не выполнен (результат 4): Не могу прочитать список протоколов "
                   "предъявления\n"
                   "Не записан\n"
                   "Не могу прочитать список протоколов предъявления\n");
}

TEST(RunCommandLine, WrongUsageExits64) {
    if (!File::exists(kVokarin))
        GTEST_SKIP() << "vokarin is built only with the Qt user interface";
    TempDir home;
    for (const char* args : {"run", "run x", "run 1 --sex X", "run 1 --subject", "slave 1"}) {
        SCOPED_TRACE(args);
        std::string out;
        const int status = runCommand(shellQuote(kVokarin) + " " + args + " --home " +
                                          shellQuote(home.path()) + " 2>/dev/null",
                                      &out);
        EXPECT_EQ(status, 64);
        EXPECT_TRUE(out.empty()) << out;
    }
}

} // namespace
} // namespace vokarin::test
