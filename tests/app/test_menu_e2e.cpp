// The Qt main menu of `vokarin` under a private X server, driven with real X
// input (xdotool) as an operator and a subject would: the first start's
// language dialog, a test run from "Начать новый тест" with key presses and
// clicks during the run, the menu coming back with its default button, and
// a screenshot of the menu (ImageMagick).
#include "support/x_session.h"

#include "platform/file.h"
#include "runner/run_log.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vokarin::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kMenuTitle = "Vokarin";
constexpr const char* kStartDialogTitle = "Начать новый тест";
constexpr const char* kTestListTitle = "Список тестов";
constexpr const char* kLanguageDialogTitle = "Vokarin: Select Language / Выбор языка";
// Test 1 of the demo installation, as VOKARIN.CFG names it.
constexpr const char* kDemoTest1 = "Зрительный oddball (демо)";

// One start of the program on a copy of the demo installation, on a private
// X server.
class MenuEndToEnd : public ProgramOnX {
  protected:
    void SetUp() override {
        ProgramOnX::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The demo installation with a run table of its own.
        copyDemoInstallation(home_);
        createRunTable();
    }

    // The language index the settings store holds (4 little-endian bytes).
    std::string languageFile() const { return config_.file("Path/VokarinLanguage"); }
    std::unique_ptr<VokarinProcess> start(const std::string& command = {},
                                          rlim_t fileSizeLimit = RLIM_INFINITY) {
        std::vector<std::string> arguments;
        if (!command.empty())
            arguments.push_back(command);
        return ProgramOnX::start(arguments, fileSizeLimit);
    }

    // Waits for the menu (the only window called "Vokarin") and for it to
    // have the keyboard.
    std::string waitForMenu(VokarinProcess& vokarin) {
        const std::string menu = waitForWindow(kMenuTitle);
        EXPECT_FALSE(menu.empty()) << "no main menu\n" << vokarin.log();
        if (!menu.empty()) {
            EXPECT_TRUE(waitUntil(vokarin, kPatience, [&] { return focusedWindow() == menu; }))
                << "the menu does not have the keyboard\n"
                << vokarin.log();
        }
        return menu;
    }

    // `key` on the menu opens the start dialog, which Escape closes again,
    // giving the keyboard back to the menu.
    void expectKeyOpensStartDialog(VokarinProcess& vokarin, const std::string& menu,
                                   const std::string& key, const std::string& caption) {
        SCOPED_TRACE(key);
        xdotool("key " + key);
        const std::string dialog = waitForWindow(caption);
        ASSERT_FALSE(dialog.empty()) << "no start dialog \"" << caption << "\"\n" << vokarin.log();
        ASSERT_TRUE(waitUntil(vokarin, kPatience, [&] { return focusedWindow() == dialog; }));
        xdotool("key Escape");
        EXPECT_TRUE(waitUntil(vokarin, kPatience, [&] { return visibleWindows(caption).empty(); }))
            << vokarin.log();
        // With no window manager nobody hands the keyboard back: the operator
        // clicks into the menu.
        xdotool("windowfocus --sync " + menu);
    }

    // Escape closes the menu and the program exits with 0.
    void expectEscapeEnds(VokarinProcess& vokarin) {
        xdotool("key Escape");
        EXPECT_EQ(vokarin.waitExit(kPatience), std::optional<int>(0)) << vokarin.log();
    }
};

TEST_F(MenuEndToEnd, MenuShowsItsButtonsAndExitEndsTheProgram) {
    storeLanguage(0);
    std::unique_ptr<VokarinProcess> vokarin = start();
    const std::string menu = waitForMenu(*vokarin);
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(programWindows(), std::set<std::string>{menu}) << "only the menu is shown";

    const Geometry g = windowGeometry(menu);
    ASSERT_GT(g.width, 0);
    ASSERT_GT(g.height, 0);
    const std::string shot = logs_.file("menu.png");
    ASSERT_EQ(runCommand("import -window root " + shellQuote(shot)), 0);
    // The screenshot's part where the menu stands is drawn (text, frames), not
    // one or two flat colours.
    std::string colours;
    const std::string region = std::to_string(g.width) + "x" + std::to_string(g.height) + "+" +
                               std::to_string(g.x) + "+" + std::to_string(g.y);
    ASSERT_EQ(runCommand("identify -format %k " + shellQuote(shot + "[" + region + "]"), &colours),
              0);
    EXPECT_GT(std::atoi(colours.c_str()), 2) << "menu region " << region << " looks blank";

    // "Выйти" is the bottom button: a click in the menu's lowest row of buttons.
    xdotool("mousemove --sync " + std::to_string(g.x + g.width / 2) + " " +
            std::to_string(g.y + g.height - 20) + " click 1");
    EXPECT_EQ(vokarin->waitExit(kPatience), std::optional<int>(0)) << vokarin->log();
}

// The first start (no language stored): the language dialog comes before the
// menu, its selection is stored however it is closed, and the menu speaks the
// language chosen.
TEST_F(MenuEndToEnd, FirstStartAsksForTheLanguageBeforeTheMenu) {
    struct Case {
        const char* keys;
        std::string stored;
        const char* startDialogCaption;
    };
    const Case cases[] = {
        {"Escape", std::string("\0\0\0\0", 4), kStartDialogTitle},
        {"Down Return", std::string("\1\0\0\0", 4), "Start new test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        fs::remove(languageFile());
        std::unique_ptr<VokarinProcess> vokarin = start();
        const std::string dialog = waitForWindow(kLanguageDialogTitle);
        ASSERT_FALSE(dialog.empty()) << "no language dialog\n" << vokarin->log();
        EXPECT_TRUE(visibleWindows(kMenuTitle).empty()) << "the menu is shown before the choice";
        ASSERT_TRUE(waitUntil(*vokarin, kPatience, [&] { return focusedWindow() == dialog; }));
        xdotool(std::string("key ") + c.keys);

        const std::string menu = waitForMenu(*vokarin);
        ASSERT_FALSE(menu.empty());
        EXPECT_EQ(readFile(languageFile()), c.stored);
        expectKeyOpensStartDialog(*vokarin, menu, "Return", c.startDialogCaption);
        expectEscapeEnds(*vokarin);
    }
}

TEST_F(MenuEndToEnd, StartDialogCancelledRunsNothing) {
    storeLanguage(0);
    std::unique_ptr<VokarinProcess> vokarin = start();
    const std::string menu = waitForMenu(*vokarin);
    ASSERT_FALSE(menu.empty());
    expectKeyOpensStartDialog(*vokarin, menu, "Return", kStartDialogTitle);
    EXPECT_EQ(programWindows(), std::set<std::string>{menu});
    EXPECT_TRUE(storedRuns(home_.file("VKRBASE.DBF")).empty());
    expectEscapeEnds(*vokarin);
}

// The whole run flow: the start dialog, the test on the stimulus screen with
// the subject pressing Space (and clicking where the menu's "Выйти" stood),
// the run stored once, and the menu back with "Начать новый тест" as its
// default and focused button, none of the run's input having reached it.
TEST_F(MenuEndToEnd, RunFromTheMenuStoresItAndTheMenuComesBackUntouched) {
    storeLanguage(0);
    std::unique_ptr<VokarinProcess> vokarin = start();
    const std::string menu = waitForMenu(*vokarin);
    ASSERT_FALSE(menu.empty());
    const Geometry g = windowGeometry(menu);
    const std::string exitButton =
        std::to_string(g.x + g.width / 2) + " " + std::to_string(g.y + g.height - 20);

    xdotool("key Return");
    const std::string dialog = waitForWindow(kStartDialogTitle);
    ASSERT_FALSE(dialog.empty()) << vokarin->log();
    ASSERT_TRUE(waitUntil(*vokarin, kPatience, [&] { return focusedWindow() == dialog; }));
    xdotool("key Return"); // OK on test 1, the one selected

    // The stimulus screen is the program's other window.
    std::string screen;
    ASSERT_TRUE(waitUntil(*vokarin, kPatience,
                          [&] {
                              for (const std::string& id : programWindows())
                                  if (id != menu)
                                      screen = id;
                              return !screen.empty();
                          }))
        << "no stimulus screen\n"
        << vokarin->log();
    EXPECT_EQ(programWindows().count(menu), 0u) << "the menu stays shown during the run";

    // The test takes 24 trials of 1.25 s; the subject answers for the first
    // 20 s, well before the end, so that no key can fall after it.
    const auto answering = Clock::now() + seconds(20);
    for (int press = 0; Clock::now() < answering; ++press) {
        ASSERT_TRUE(programWindows().count(screen) == 1) << "the run ended early\n"
                                                         << vokarin->log();
        xdotool("key space");
        if (press % 4 == 3)
            xdotool("mousemove " + exitButton + " click 1");
        // Stays: the subject answers at a person's pace, on purpose.
        std::this_thread::sleep_for(milliseconds(700));
    }

    ASSERT_TRUE(waitUntil(*vokarin, kPatience,
                          [&] { return programWindows() == std::set<std::string>{menu}; }))
        << "the menu did not come back\n"
        << vokarin->log();
    ASSERT_TRUE(waitUntil(*vokarin, kPatience, [&] { return focusedWindow() == menu; }))
        << "the menu does not have the keyboard after the run\n"
        << vokarin->log();

    // Return presses the default button, space the focused one: both are
    // "Начать новый тест". Whatever the run's input might have set off is done
    // by the time the first dialog has come and gone.
    for (const char* key : {"Return", "space"})
        expectKeyOpensStartDialog(*vokarin, menu, key, kStartDialogTitle);
    EXPECT_EQ(programWindows(), std::set<std::string>{menu}) << "a dialog opened";

    const std::vector<std::string> runs = storedRuns(home_.file("VKRBASE.DBF"));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].rfind(std::string("1,") + kDemoTest1 + ",", 0), 0u) << runs[0];

    // Its log beside the table, named after record 1 and naming it back; each
    // trial's picture onset was shown when its stimulus was logged.
    std::vector<std::string> logs;
    for (const auto& e : std::filesystem::directory_iterator(home_.file("VKRBASE.runs")))
        logs.push_back(e.path().string());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_TRUE(logs[0].ends_with("_1.tsv")) << logs[0];
    RunLog log;
    EventLogFileError error;
    ASSERT_TRUE(ReadRunLog(logs[0], log, error)) << error.message;
    EXPECT_EQ(log.header.record, 1);
    EXPECT_EQ(log.header.table, home_.file("VKRBASE.DBF"));
    std::map<int, int32_t> stimulusMs; // trial -> its first stimulus record's time
    for (const EventRecord& r : log.records)
        if (r.kind == 0)
            stimulusMs.emplace(r.trial, r.time);
    int onsets = 0;
    for (const LoggedTiming& t : log.timings) {
        if (t.kind != TrialEventKind::Flip || !t.onset)
            continue;
        ++onsets;
        ASSERT_TRUE(stimulusMs.count(t.trial)) << "trial " << t.trial;
        EXPECT_GE(t.shownUs, t.doneUs) << "trial " << t.trial;
        EXPECT_LE(std::abs(t.shownUs / 1000 - stimulusMs[t.trial]), 20) << "trial " << t.trial;
    }
    EXPECT_EQ(onsets, static_cast<int>(stimulusMs.size()));
    expectEscapeEnds(*vokarin);
}

// A test stopped by the operator in the chosen language: the keep-incomplete
// question and, for a Yes with a database that is not a run table, the
// database's message are message boxes whose texts and Qt's buttons read
// in that language (the OCR reads only the language it is given).
TEST_F(MenuEndToEnd, MessagesAfterAStoppedRunAreInTheChosenLanguage) {
    struct Case {
        uint32_t language;
        const char* ocr;    // the language tesseract reads
        const char* answer; // the key that answers the question
        std::vector<std::string> questionHas;
        std::vector<std::string> databaseMessageHas; // empty: no such message
    };
    const Case cases[] = {
        {1, "eng", "Return", {"interrupted by the user", "Yes", "No"}, {"Unexpected file format"}},
        {0, "rus", "Escape", {"прерват пользователем", "Да", "Нет"}, {}},
    };
    // Not a dBase table: storing the run shows the format message.
    writeFile(home_.file("VKRBASE.DBF"), std::string(600, 'x'));
    fs::copy(kBinDir + "/vokarin_en.qm", home_.file("vokarin_en.qm"),
             fs::copy_options::overwrite_existing);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        storeLanguage(c.language);
        std::unique_ptr<VokarinProcess> vokarin = start();
        const std::string menu = waitForMenu(*vokarin);
        ASSERT_FALSE(menu.empty());
        xdotool("key Return");
        const std::string dialog =
            waitForWindow(c.language == 1 ? "Start new test" : kStartDialogTitle);
        ASSERT_FALSE(dialog.empty()) << vokarin->log();
        ASSERT_TRUE(waitUntil(*vokarin, kPatience, [&] { return focusedWindow() == dialog; }));
        xdotool("key Return");
        std::string screen;
        ASSERT_TRUE(waitUntil(*vokarin, kPatience, [&] {
            for (const std::string& id : programWindows())
                if (id != menu)
                    screen = id;
            return !screen.empty();
        })) << vokarin->log();
        // Into the first trials, then Escape stops the run.
        // Stays: the operator lets trials run a while on purpose (none shows outside the run).
        std::this_thread::sleep_for(seconds(3));
        xdotool("key space");
        // Stays: the operator stops the run a moment after the subject's answer, on purpose.
        std::this_thread::sleep_for(seconds(1));
        xdotool("key Escape");

        // The message boxes are captioned "Vokarin" like the menu.
        const auto nextBox = [&](const std::set<std::string>& seen) {
            std::string box;
            waitUntil(*vokarin, kPatience, [&] {
                for (const std::string& id : visibleWindows(kMenuTitle))
                    if (id != menu && !seen.count(id))
                        box = id;
                return !box.empty();
            });
            return box;
        };
        const std::string question = nextBox({});
        ASSERT_FALSE(question.empty()) << "no keep-incomplete question\n" << vokarin->log();
        const std::string asked = readWindow(question, c.ocr, logs_, "question");
        for (const std::string& text : c.questionHas)
            EXPECT_NE(asked.find(text), std::string::npos) << asked;
        xdotool("key " + std::string(c.answer));

        if (!c.databaseMessageHas.empty()) {
            const std::string message = nextBox({question});
            ASSERT_FALSE(message.empty()) << "no database message\n" << vokarin->log();
            const std::string shown = readWindow(message, c.ocr, logs_, "database");
            for (const std::string& text : c.databaseMessageHas)
                EXPECT_NE(shown.find(text), std::string::npos) << shown;
            xdotool("key Return");
        }
        ASSERT_TRUE(waitUntil(*vokarin, kPatience, [&] {
            return visibleWindows(kMenuTitle) == std::set<std::string>{menu};
        })) << vokarin->log();
        xdotool("windowfocus --sync " + menu);
        expectEscapeEnds(*vokarin);
    }
}

// "Показать список тестов" opens the test list dialog; a protocol imported
// through the real file dialog (its path typed) and Enter write VOKARIN.CFG
// with the new entry, and the menu is there again.
TEST_F(MenuEndToEnd, TestListImportThroughTheFileDialogIsWrittenOnEnter) {
    storeLanguage(0);
    TempDir source;
    source.write("TEST.PRO", "TaskName \"Imported\"\r\n"
                             "StimuliList\r\n"
                             "  Impulse Imp1 0\r\n"
                             "EndStimuli\r\n"
                             "Trial T1 1000\r\n"
                             "  Imp1 10 20\r\n"
                             "EndTrial\r\n"
                             "PsyTest 640x480xHiColor LeftTop 15\r\n"
                             "  T1 100 1\r\n"
                             "EndTest\r\n");
    const std::string before = readFile(home_.file("VOKARIN.CFG"));
    ASSERT_FALSE(before.empty());

    std::unique_ptr<VokarinProcess> vokarin = start();
    const std::string menu = waitForMenu(*vokarin);
    ASSERT_FALSE(menu.empty());
    // Tab goes from the first button over "Просмотреть базу данных" to
    // "Показать список тестов", and Space presses it.
    xdotool("key Tab Tab space");
    const std::string dialog = waitForWindow(kTestListTitle);
    ASSERT_FALSE(dialog.empty()) << "no test list dialog\n" << vokarin->log();
    ASSERT_TRUE(waitUntil(*vokarin, kPatience, [&] { return focusedWindow() == dialog; }));

    // From the list: "Новый", then "Добавить из...".
    xdotool("key --delay 200 Tab Tab space");
    std::string fileDialog;
    ASSERT_TRUE(waitUntil(*vokarin, kPatience,
                          [&] {
                              fileDialog = focusedWindow();
                              return !fileDialog.empty() && fileDialog != dialog &&
                                     fileDialog != menu;
                          }))
        << "no file dialog\n"
        << vokarin->log();
    xdotool("key ctrl+a");
    xdotool("type --delay 20 " + shellQuote(source.file("TEST.PRO")));
    xdotool("key Return");
    ASSERT_TRUE(waitUntil(*vokarin, kPatience, [&] {
        return programWindows().count(fileDialog) == 0;
    })) << vokarin->log();
    // With no window manager nobody hands the keyboard back to the dialog.
    xdotool("windowfocus --sync " + dialog);
    ASSERT_TRUE(waitUntil(*vokarin, kPatience, [&] { return focusedWindow() == dialog; }))
        << vokarin->log();
    EXPECT_EQ(readFile(home_.file("VOKARIN.CFG")), before) << "written only when it closes";

    xdotool("key Return");
    EXPECT_TRUE(waitUntil(*vokarin, kPatience, [&] {
        return visibleWindows(kTestListTitle).empty();
    })) << vokarin->log();
    EXPECT_EQ(readFile(home_.file("VOKARIN.CFG")), before + "\"Imported\" TEST.PRO TEST\r\n");
    EXPECT_TRUE(fs::exists(home_.file("TEST/TEST.PRO")));
    EXPECT_EQ(visibleWindows(kMenuTitle), std::set<std::string>{menu}) << "the menu is back";
    xdotool("windowfocus --sync " + menu);
    expectEscapeEnds(*vokarin);
}

// `vokarin tests`: the dialog without the menu, `selected N` on stdout, exit 0
// when the list was written back; with a full disk the file-error message,
// exit 1 and the previous list as it was.
TEST_F(MenuEndToEnd, TestsCommandPrintsTheSelectionAndTellsAFailedWrite) {
    storeLanguage(0);
    // A list larger than the file size limit of the full-disk case, which
    // the program's output stays below.
    std::string list = readFile(home_.file("VOKARIN.CFG"));
    for (int i = 0; i < 100; ++i)
        list += "\"Test " + std::to_string(i) + "\" GONOGO.PRO GONOGO\r\n";
    writeFile(home_.file("VOKARIN.CFG"), list);
    const std::string before = readFile(home_.file("VOKARIN.CFG"));
    const struct {
        const char* name;
        rlim_t fileSizeLimit;
        const char* keys;
        int status;
        const char* printed;
    } cases[] = {
        {"written", RLIM_INFINITY, "Down Return", 0, "selected 1\n"},
        {"cancelled", RLIM_INFINITY, "Down Escape", 0, "selected -1\n"},
        {"full disk", 2000, "Return", 1, "selected 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<VokarinProcess> vokarin = start("tests", c.fileSizeLimit);
        const std::string dialog = waitForWindow(kTestListTitle);
        ASSERT_FALSE(dialog.empty()) << vokarin->log();
        EXPECT_TRUE(visibleWindows(kMenuTitle).empty()) << "no menu";
        ASSERT_TRUE(waitUntil(*vokarin, kPatience, [&] { return focusedWindow() == dialog; }));
        xdotool(std::string("key --delay 200 ") + c.keys);
        if (c.status != 0) {
            // The file-error message, the only window left, answered.
            std::string message;
            ASSERT_TRUE(waitUntil(*vokarin, kPatience, [&] {
                const std::set<std::string> windows = programWindows();
                message = windows.size() == 1 ? *windows.begin() : "";
                return !message.empty() && message != dialog;
            })) << vokarin->log();
            xdotool("windowfocus --sync " + message);
            xdotool("key --delay 200 Return");
        }
        EXPECT_EQ(vokarin->waitExit(kPatience), std::optional<int>(c.status)) << vokarin->log();
        EXPECT_NE(readFile(logs_.file("vokarin.log")).find(c.printed), std::string::npos)
            << vokarin->log();
        EXPECT_EQ(readFile(home_.file("VOKARIN.CFG")), before);
    }
}

} // namespace
} // namespace vokarin::test
