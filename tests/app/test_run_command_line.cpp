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

#include <filesystem>

namespace vokarin::test {
namespace {

const std::string kVokarin = std::string(VOKARIN_BIN_DIR) + "/vokarin";

TEST(RunCommandLine, ResultCodeIsTheExitCodeAndTheMessageIsPrinted) {
    if (!File::exists(kVokarin))
        GTEST_SKIP() << "vokarin is built only with the Qt user interface";
    TempDir home; // no VOKARIN.CFG: set-up fails with 4 before any device
    std::string out;
    // The command is one string that a shell takes apart, so the paths go through shellQuote; a
    // temporary folder with a space in its name would otherwise become two arguments.
    const int status =
        runCommand(shellQuote(kVokarin) + " run 1 --home " + shellQuote(home.path()), &out);
    EXPECT_EQ(status, 4);
    // The whole output is compared, so one more or one less line fails here. The message comes
    // twice by design: inside the status lines after the result code, and alone as the last line.
    // The dashes stand where no test and no subject name is known.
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
    // Two trials, so a run to the end has two targets for the rule; the stored-run test relies on
    // that count.
    Protocol p = pictureTest(2);
    p.rules = {
        makeRule("Target", ResponseType::Press, kVkSpace, ResponseType::None, 0, 100, 600, {7})};
    // T1 has to agree in three places: here, in the VOKARIN.CFG line and in the folder the files
    // are written to.
    p.workingFolder = "T1";
    // Goes before writeProtocol, because writing the picture also creates T1.
    home.write("T1/pic.bmp", bmpBytes(640, 480));
    home.write("VOKARIN.CFG", "\"Picture\" TEST.PRO T1\r\n");
    // ASSERT_TRUE returns from this helper alone, which is why the helper must stay void; the
    // calling test goes on after a failure here.
    ASSERT_TRUE(writeProtocol(p, home.file("T1/TEST.PRO")));
}

// `vokarin run ARGS` on SDL's dummy screen and sound, the user's data folder
// in `data`; stderr into `errors`.
int runVokarin(const TempDir& home, const TempDir& data, const std::string& args, std::string& out,
               std::string& errors) {
    // runCommand hands back stdout, so stderr takes the way round through a file in the program
    // folder and is read once the command has ended.
    const std::string errorFile = home.file("stderr.txt");
    // The assignments before the program name hold for this one command and leave the test
    // process's environment alone. `args` is inserted unquoted so that the shell splits it into
    // words; a caller that passes a path in it must quote the path itself. --home is added here
    // and does not belong in `args`.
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
    // A settings file of garbage is named, not its bytes.
    const std::string garbage = home.write("VKRBASE.CFG", std::string(722, 'x'));
    std::string out;
    std::string errors;
    // The exit code parts from the printed result here: the run itself ended with result 0, and 74
    // tells the script that it did not reach the database.
    EXPECT_EQ(runVokarin(home, data, "1 --subject Petrov", out, errors), 74);
    // rfind with position 0 can match at the start of the text and nowhere else, so this checks a
    // prefix. What follows it is looked at by the searches below.
    EXPECT_EQ(out.rfind("result 0\nТест: Picture. Испытуемый: Petrov\nТест выполнен до конца.\n"
                        "Коды синхронизации не посылались: так заданы параметры синхронизации.\n"
                        "Не записан в " +
                            garbage + "\n",
                        0),
              0u)
        << out;
    // The recovery table goes to the user's data folder, not to the program folder. That folder is
    // fresh, so the run becomes record 1, and its log RECOVERY-1.TSV carries the same number.
    const std::string recovery = data.path() + "/RECOVERY.DBF";
    EXPECT_NE(out.find("Сохранён как запись 1 в " + recovery), std::string::npos) << out;
    EXPECT_NE(errors.find("Результаты теста не записаны в базу данных " + garbage + ":\nФайл " +
                          garbage + " не содержит пути к таблице базы данных."),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("vokarin-tool db-recover"), std::string::npos) << errors;
    EXPECT_TRUE(File::exists(data.path() + "/RECOVERY-1.TSV"));

    // Kept as the menu would store it: without --sex, the start dialog's "M".
    CRunBase base("");
    ASSERT_TRUE(base.OpenRunTable(recovery));
    base.DecodeRecord(1);
    // The name comes from --subject, and the condition's name from the rule in the protocol, so
    // the recovered record holds the scores as well as the header.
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
    // The table is made and closed before the program starts, so this process does not hold it
    // open while the other one appends its record.
    ASSERT_TRUE(base.CreateRunTable(home.file("VKRBASE.DBF")));
    base.Close();
    std::string out;
    std::string errors;
    EXPECT_EQ(runVokarin(home, data, "1 --sex F", out, errors), 0) << errors;
    EXPECT_NE(out.find("Записан как запись 1 в " + home.file("VKRBASE.DBF") + "\n"),
              std::string::npos)
        << out;
    // Nobody presses a key on the dummy screen, so both trials count as targets and none as
    // correct: 0 of 2. The mean of no reaction times is printed as 0.
    EXPECT_NE(out.find("Target: верно 0 из 2, среднее время реакции 0 мс\n"), std::string::npos)
        << out;
    EXPECT_FALSE(File::exists(data.path() + "/RECOVERY.DBF"));
}

// A full disk while the log is written: the run is stored, and the status
// line and stderr say that its log is lost. The file size limit (as `ulimit
// -f` sets it) lets the table grow by one record but holds no log: sixteen
// trials of eight tones (log records only, no device to be late) make the
// log larger than the table.
TEST(RunCommandLine, AStoredRunWhoseLogIsLostSaysSo) {
    if (!File::exists(kVokarin))
        GTEST_SKIP() << "vokarin is built only with the Qt user interface";
    TempDir home;
    TempDir data;
    Protocol p;
    p.name = "Tones";
    p.stimuli = {stimulus("Beep", StimulusKind::Tone, "beep.wav")};
    p.trials = {trial("T", 50, {})};
    // slotCount serves as index and counter at once, so the slots fill from 0 without a gap. The
    // times step by 5 from 10: 10, 15, 20 and so on, up to 45 for the eighth tone.
    for (int32_t i = 0; i < kMaxTrialSlots; ++i)
        p.trials[0].slots[static_cast<size_t>(p.trials[0].slotCount++)] = {0, 10 + 5 * i, 0};
    // The protocol has one trial, and the sixteen commands repeat it; the log grows with the
    // commands while the table still gains one record per run.
    for (int i = 0; i < 16; ++i)
        p.commands.push_back(trialCommand(0, 7, 100));
    p.rules = {
        makeRule("Target", ResponseType::Press, kVkSpace, ResponseType::None, 0, 100, 600, {7})};
    p.workingFolder = "T1";
    home.write("VOKARIN.CFG", "\"Tones\" TEST.PRO T1\r\n");
    // Nothing else is put into T1 in this test, so the folder has to be made before the protocol
    // is written there.
    std::filesystem::create_directory(home.file("T1"));
    ASSERT_TRUE(writeProtocol(p, home.file("T1/TEST.PRO")));
    CRunBase base("");
    ASSERT_TRUE(base.CreateRunTable(home.file("VKRBASE.DBF")));
    base.Close();
    std::string out, errors;
    // A first run without a limit serves as the measure: it leaves a table with one record and a
    // complete log, and the limit for the second run is worked out from their sizes.
    ASSERT_EQ(runVokarin(home, data, "1", out, errors), 0) << out << errors;
    const std::string table = readFile(home.file("VKRBASE.DBF"));
    // Bytes 10 and 11 of a DBF header hold the record length, low byte first: 0x2C 0x01 gives 0x2C
    // + 0x100 = 300. The casts to uint8_t matter because char may be signed, and a byte from 0x80
    // up would then turn negative and spoil the sum.
    const size_t recordLength = static_cast<uint8_t>(table[10]) | static_cast<uint8_t>(table[11])
                                                                      << 8;
    std::vector<std::filesystem::path> logs;
    for (const auto& e : std::filesystem::directory_iterator(home.file("VKRBASE.runs")))
        logs.push_back(e.path());
    ASSERT_EQ(logs.size(), 1u);
    // Room for the present table and one more record, rounded up to whole blocks. With a table of
    // 1000 bytes and records of 300, (1300 + 511) / 512 gives 3 blocks, or 1536 bytes.
    const size_t blocks = (table.size() + recordLength + 511) / 512; // ulimit -f counts 512 bytes
    // Rounding up could leave room for a small log, and the second run would then prove nothing,
    // so the test stops here if the first log fits the limit.
    ASSERT_LT(blocks * 512, std::filesystem::file_size(logs[0])) << "the log must not fit";

    const std::string errorFile = home.file("stderr.txt");
    // ulimit acts on the shell that runCommand starts and on the program under it, not on the test
    // process. With && the program is not started if the limit cannot be set.
    const int status =
        runCommand("ulimit -f " + std::to_string(blocks) +
                       " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VOKARIN_DATA_DIR=" +
                       shellQuote(data.path()) + " " + shellQuote(kVokarin) + " run 1 --home " +
                       shellQuote(home.path()) + " 2>" + shellQuote(errorFile),
                   &out);
    errors = readFile(errorFile);
    EXPECT_EQ(status, 0) << errors;
    // Record 2, because the measuring run above took record 1.
    EXPECT_NE(out.find("Записан как запись 2 в " + home.file("VKRBASE.DBF") + "\n"),
              std::string::npos)
        << out;
    // Ends with the folder, since the log's own file name is not fixed by this test.
    const std::string lost = "Журнал событий не записан: Файл " + home.file("VKRBASE.runs/");
    EXPECT_NE(out.find(lost), std::string::npos) << out;
    EXPECT_NE(out.find("диск переполнен"), std::string::npos) << out;
    EXPECT_NE(errors.find(lost), std::string::npos) << errors;
    // The colon right after the words belongs to the line that names a written log; the message
    // about the lost log has other words there and does not match.
    EXPECT_EQ(out.find("Журнал событий: "), std::string::npos) << out;
    // Counts whatever is in the folder besides the first run's log, so a half-written file under
    // any name is found too.
    size_t kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(home.file("VKRBASE.runs")))
        kept += e.path() == logs[0] ? 0 : 1;
    EXPECT_EQ(kept, 0u) << "no part of the lost log is left";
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
    // VOKARIN.CFG lists one test, so 9 is past its end. The message must repeat 9 and not an index
    // counted from 0.
    EXPECT_EQ(runVokarin(home, data, "9 --event-log " + shellQuote(log), out, errors), 2);
    EXPECT_NE(out.find("Протокола предъявления с указанным номером не существует 9\n"),
              std::string::npos)
        << out;
    EXPECT_TRUE(File::exists(log)) << "written for every result";
}

// The run's messages follow the language chosen for the menu.
TEST(RunCommandLine, MessagesAreInTheChosenLanguage) {
    if (!File::exists(kVokarin))
        GTEST_SKIP() << "vokarin is built only with the Qt user interface";
    TempDir home; // no VOKARIN.CFG: set-up fails with 4 before any device
    // The stored index counts these rows from 0: 0 is the built-in Russian, 1 the English
    // translation file, which must therefore lie in the program folder.
    home.write("LANGUAGE.CFG", "\"Russian\" builtin ru\r\n\"English\" vokarin_en.qm en\r\n");
    home.write("vokarin_en.qm", readFile(std::string(VOKARIN_BIN_DIR) + "/vokarin_en.qm"));
    const char* const kRussianLines =
        "Тест: —. Испытуемый: —\n"
        "Тест не выполнен (результат 4): Не могу прочитать список протоколов предъявления\n"
        "Не записан\n"
        "Не могу прочитать список протоколов предъявления\n";
    const struct {
        const char* index; // the stored language index, 4 bytes little-endian
        const char* lines; // the status lines and the message, after "result 4"
                           // (the message alone for slave mode)
    } cases[] = {
        {"\x01", "Test: —. Subject: —\n"
                 "The test did not run (result 4): Cannot read the list of test protocols\n"
                 "Not stored\n"
                 "Cannot read the list of test protocols\n"},
        {"\x00", kRussianLines},
        {nullptr, kRussianLines}, // none chosen: built-in
    };
    for (const auto& c : cases) {
        // A fresh folder for each case, so the case without an index does not find the one stored
        // before it.
        TempDir config;
        // The length 1 is given outright because the index byte may be NUL, at which a plain C
        // string would end. "\x01" becomes the bytes 01 00 00 00; a null pointer writes no setting
        // at all.
        if (c.index)
            config.write("Path/VokarinLanguage", std::string(c.index, 1) + std::string(3, '\0'));
        const CommandOutput run =
            runCapturing("VOKARIN_CONFIG_DIR=" + shellQuote(config.path()) + " " +
                         shellQuote(kVokarin) + " run 1 --home " + shellQuote(home.path()));
        EXPECT_EQ(run.status, 4);
        EXPECT_EQ(run.out, std::string("result 4\n") + c.lines);

        // Slave mode prints the result and the message alone.
        const std::string lines = c.lines;
        // Takes the last line with its newline. The search starts at size - 2 to step over the
        // final newline: in "a\nb\n" it starts at 2, finds the newline at 1, and substr(2) gives
        // "b\n".
        const std::string message = lines.substr(lines.rfind('\n', lines.size() - 2) + 1);
        const CommandOutput slave =
            runCapturing("VOKARIN_CONFIG_DIR=" + shellQuote(config.path()) + " " +
                         shellQuote(kVokarin) + " slave --home " + shellQuote(home.path()));
        EXPECT_EQ(slave.status, 4);
        EXPECT_EQ(slave.out, "result 4\n" + message);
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
        {"tests 1", "vokarin: tests takes no arguments but --home DIR", "usage: vokarin tests"},
        {"frobnicate", "vokarin: unknown command 'frobnicate'", "usage: vokarin [--home DIR]"},
        {"help frobnicate", "vokarin: no command 'frobnicate'", "usage: vokarin [--home DIR]"},
        {"edit", "vokarin: wrong arguments to edit", "usage: vokarin edit FILE.PRO"},
        {"edit A.PRO B.PRO", "vokarin: wrong arguments to edit", "usage: vokarin edit FILE.PRO"},
        {"edit-sound", "vokarin: wrong arguments to edit-sound", "vokarin edit-sound FILE.WPR"},
        {"edit-sound A.WPR B.WPR", "vokarin: wrong arguments to edit-sound",
         "vokarin edit-sound FILE.WPR"},
        {"edit-texts A.PRO --old", "vokarin: wrong arguments to edit-texts",
         "vokarin edit-texts FILE.PRO [--new]"},
    };
    // --home follows the arguments in each command, so "run 1 --subject" also shows that a
    // following option is not taken as the subject's name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // A wrong usage is told without a screen: no display, no Qt platform.
        const CommandOutput run = runCapturing(
            "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + shellQuote(kVokarin) + " " +
            c.args + " --home " + shellQuote(home.path()));
        EXPECT_EQ(run.status, 64);
        // Stdout stays empty so that a script reading results from it never meets a usage text.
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
        // Searched for anywhere in the output. The rows that start with seven spaces match a later
        // line of the synopsis, indented by the width of "usage: ".
        const char* synopsis;
    } cases[] = {
        {"--help", "usage: vokarin [--home DIR]\n"},
        {"-h", "       vokarin slave [--home DIR]\n"},
        {"help", "       vokarin help [run|slave|tests|edit|edit-sound|edit-texts|browse]\n"},
        {"help tests", "usage: vokarin tests [--home DIR]\n"},
        {"tests --help", "prints \"selected N\""},
        {"help run", "usage: vokarin run TEST [--home DIR] [--subject NAME]"},
        {"run --help", "TEST is the test's number in VOKARIN.CFG, counted from 1.\n"},
        {"help slave", "usage: vokarin slave [--home DIR]\n"},
        {"slave --help", "usage: vokarin slave [--home DIR]\n"},
        {"help edit", "usage: vokarin edit FILE.PRO [--home DIR]\n"},
        {"edit --help", "       vokarin edit --new [--home DIR]\n"},
        {"help edit-sound", "usage: vokarin edit-sound FILE.WPR [--home DIR]\n"},
        {"edit-texts --help", "       vokarin edit-texts FILE.PRO [--new] [--home DIR]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Help needs no program folder.
        const CommandOutput run =
            runCapturing(shellQuote(kVokarin) + " " + c.args + " --home /nonexistent");
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find(c.synopsis), std::string::npos) << run.out;
        // The reverse of wrong usage: help that was asked for is a result, so it goes to stdout
        // with status 0 and stderr stays empty.
        EXPECT_EQ(run.err, "");
    }
}

} // namespace
} // namespace vokarin::test
