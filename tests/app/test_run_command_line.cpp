// `vokarin run` and `vokarin slave` as lab scripts call them: what they print
// and the exit code, for the paths that need no screen.
#include "support/temp_dir.h"

#include "database/run_base.h"
#include "platform/cp1251.h"
#include "platform/file.h"
#include "protocol/protocol_writer.h"
#include "runner/runner_fixture.h"
#include "runner/scoring_fixtures.h"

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

// A program folder with one scored test: a picture in each of two trials
// labelled 7, answered with Space within 100..600 ms.
void installScoredTest(const TempDir& home) {
    Protocol p = pictureTest(2);
    p.rules = {
        makeRule("Target", ResponseType::Press, kVkSpace, ResponseType::None, 0, 100, 600, {7})};
    p.workingFolder = "T1";
    home.write("T1/pic.bmp", bmpBytes(640, 480));
    home.write("VOKARIN.CFG", "\"Picture\" TEST.PRO T1\r\n");
    ASSERT_TRUE(writeProtocol(p, home.file("T1/TEST.PRO")));
}

// `vokarin run ARGS` on SDL's dummy screen and sound, the user's data folder
// in `data`; stderr into `errors`.
int runVokarin(const TempDir& home, const TempDir& data, const std::string& args, std::string& out,
               std::string& errors) {
    const std::string errorFile = home.file("stderr.txt");
    const int status = runCommand(
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VOKARIN_DATA_DIR=" + shellQuote(data.path()) +
            " " + shellQuote(kVokarin) + " run " + args + " --home " + shellQuote(home.path()) +
            " 2>" + shellQuote(errorFile),
        &out);
    errors = readFile(errorFile);
    return status;
}

TEST(RunCommandLine, ACompletedRunThatIsNotStoredExits74AndSaysWhereItWent) {
    if (!File::exists(kVokarin))
        GTEST_SKIP() << "vokarin is built only with the Qt user interface";
    TempDir home;
    TempDir data;
    installScoredTest(home);
    const std::string garbage(259, 'x'); // the path a settings file of garbage names
    home.write("VKRBASE.CFG", std::string(722, 'x'));
    std::string out;
    std::string errors;
    EXPECT_EQ(runVokarin(home, data, "1 --subject Petrov", out, errors), 74);
    EXPECT_EQ(out.rfind("result 0\nТест: Picture. Испытуемый: Petrov\nТест выполнен до конца.\n"
                        "Не записан в " +
                            garbage + "\n",
                        0),
              0u)
        << out;
    const std::string recovery = data.path() + "/RECOVERY.DBF";
    EXPECT_NE(out.find("Сохранён как запись 1 в " + recovery), std::string::npos) << out;
    EXPECT_NE(
        errors.find("Результаты теста не записаны в базу данных " + garbage + ":\nФайл " + garbage),
        std::string::npos)
        << errors;
    EXPECT_NE(errors.find("vokarin-tool db-recover"), std::string::npos) << errors;
    EXPECT_TRUE(File::exists(data.path() + "/RECOVERY-1.TSV"));

    // Kept as the menu would store it: without --sex, the start dialog's "M".
    CRunBase base("");
    ASSERT_TRUE(base.OpenRunTable(recovery));
    base.DecodeRecord(1);
    EXPECT_STREQ(base.Record().header.subjectName, "Petrov");
    EXPECT_STREQ(base.Record().header.sex, "M");
    EXPECT_STREQ(base.Record().conditions[0].name, "Target");
}

TEST(RunCommandLine, AStoredRunExits0AndNamesItsRecord) {
    if (!File::exists(kVokarin))
        GTEST_SKIP() << "vokarin is built only with the Qt user interface";
    TempDir home;
    TempDir data;
    installScoredTest(home);
    CRunBase base("");
    ASSERT_TRUE(base.CreateRunTable(home.file("VKRBASE.DBF")));
    base.Close();
    std::string out;
    std::string errors;
    EXPECT_EQ(runVokarin(home, data, "1 --sex F", out, errors), 0) << errors;
    EXPECT_NE(out.find("Записан как запись 1 в " + home.file("VKRBASE.DBF") + "\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Target: верно 0 из 2, среднее время реакции 0 мс\n"), std::string::npos)
        << out;
    EXPECT_FALSE(File::exists(data.path() + "/RECOVERY.DBF"));
}

TEST(RunCommandLine, ANumberWithoutATestIsNamedAsTyped) {
    if (!File::exists(kVokarin))
        GTEST_SKIP() << "vokarin is built only with the Qt user interface";
    TempDir home;
    TempDir data;
    installScoredTest(home);
    const std::string log = home.file("run.tsv");
    std::string out;
    std::string errors;
    EXPECT_EQ(runVokarin(home, data, "9 --event-log " + shellQuote(log), out, errors), 2);
    EXPECT_NE(out.find("Протокола предъявления с указанным номером не существует 9\n"),
              std::string::npos)
        << out;
    EXPECT_TRUE(File::exists(log)) << "written for every result";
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
