// Every window is readable at the size it opens with, in both languages: no
// label, button, tab, heading or cell cut off (clipped_texts.h), the menu's
// status lines all shown below the buttons and read by screen readers, the
// browser's score table showing every column and its notes their last
// character.
#include "app/about_dialog.h"
#include "app/base_open_dialog.h"
#include "app/base_sear_dialog.h"
#include "app/main_menu_dialog.h"
#include "app/pat_card_edit_dialog.h"
#include "app/sel_lang_dialog.h"
#include "app/start_new_task_dialog.h"
#include "app/syn_param_dialog.h"
#include "app/syn_test_dialog.h"
#include "app/vokarin_list_dialog.h"
#include "authoring/single_audio_dialog.h"
#include "authoring/single_disp_dialog.h"
#include "authoring/text_stimuli_copy.h"
#include "clipped_texts.h"
#include "database/run_base.h"
#include "editor/add_trials_dialog.h"
#include "editor/change_trials_dialog.h"
#include "editor/complex_trial_dialog.h"
#include "editor/delay_param_dialog.h"
#include "editor/edit_task_param_dialog.h"
#include "editor/edit_text_lines_dialog.h"
#include "editor/protocol_edit_dialog.h"
#include "editor/responce_dialog.h"
#include "editor/select_colors_dialog.h"
#include "editor/select_stim_dialog.h"
#include "editor/simple_trial_dialog.h"
#include "editor/text_line_position_dialog.h"
#include "editor_fixture.h"
#include "protocol/stimulus_kind_table.h"
#include "protocol/task_list.h"
#include "support/fixed_text.h"
#include "support/ui_support.h"
#include "ui/ui_text.h"

#include <QAccessible>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

using namespace vokarin;
using namespace vokarin::test;

namespace {

// A test with a stimulus of each kind the lists show, long names and file
// names, trials, a sequence with its commands and a rule.
const char* const kFullProtocol = "TaskName \"Проверка зрительного внимания\"\r\n"
                                  "StimuliList\r\n"
                                  "  Image Картинка_цель TARGET_PICTURE_LONG_NAME.BMP\r\n"
                                  "  Sound Звук_стандарт STANDARD_TONE_1000HZ.WAV\r\n"
                                  "  Impulse Импульс 1\r\n"
                                  "  Tone Тон 5\r\n"
                                  "  LeftLED Левый 6\r\n"
                                  "EndStimuli\r\n"
                                  "Trial Стандартная_проба 1000\r\n"
                                  "  Картинка_цель 100 300\r\n"
                                  "  Звук_стандарт 150 200\r\n"
                                  "  Импульс 400 10\r\n"
                                  "EndTrial\r\n"
                                  "PsyTest 800x600xTrueColor Center 0\r\n"
                                  "  Стандартная_проба 1500 1\r\n"
                                  "  ShowPicture Картинка_цель 2000 0\r\n"
                                  "  Wait 2000 0\r\n"
                                  "  Pause 0 0\r\n"
                                  "  Стандартная_проба 1500 2\r\n"
                                  "EndTest\r\n"
                                  "ResponseProcessing\r\n"
                                  "  \"Цель\" 1 100 1000 VK_SPACE Press None None 1 2\r\n"
                                  "EndProcessing\r\n";

// 255 characters of notes, as long as the field holds.
QString longNotes() {
    // The sentence is 75 characters long with its closing space, so the repeats below join without
    // running words together.
    QString notes = QString::fromUtf8(
        "Испытуемый спал плохо, выпил утром кофе, носит очки для чтения; жалоб нет. ");
    // Doubles the text until it is long enough: 75, then 150, then 300 characters, where the loop
    // stops.
    while (notes.size() < 250)
        notes += notes;
    // 251 characters and the 4 of " end" make exactly 255. The distinct ending shows whether the
    // last characters survive, which a cut in repeated text could hide.
    return notes.left(251) + QStringLiteral(" end");
}

// A program folder with the full test (TEST/TEST.PRO) and a run table with
// one run of it: long names, long notes, the scores of two conditions.
struct Installation {
    // Members are destroyed in reverse order, so the run table object goes before the folder that
    // holds its file. Keep the folder first.
    EditorFolder folder;
    Protocol protocol;
    std::unique_ptr<CRunBase> base;

    Installation() {
        // A failed step ends the whole test program through qFatal, because a window opened on a
        // half-built installation would prove nothing.
        if (!folder.readTest(protocol, kFullProtocol))
            qFatal("the full protocol does not read");
        base = std::make_unique<CRunBase>("");
        const std::string table = folder.path("VKRBASE.DBF");
        if (!base->CreateRunTable(table))
            qFatal("no run table");
        RunRecord r{};
        put(r.header.subjectName, cp("Константинопольский Иван Петрович"));
        // Digits and Latin letters have the same bytes in CP1251, so these fields are stored as
        // written, while Cyrillic ones are converted first.
        put(r.header.date, "15/12/2024");
        put(r.header.time, "10:00:00");
        put(r.header.testName, cp("Проверка зрительного внимания"));
        put(r.header.sex, "M");
        put(r.header.birthDate, "01/02/1980");
        put(r.header.notes, toCp1251(longNotes()));
        // Each row follows the order of the assignments below: name, targets, omissions, errors,
        // then two reaction times, each followed by its deviation. The first row thus reads as 100
        // targets, 12 omissions, 34 errors and a first time of 1234.5 with deviation 123.4.
        // Changing the order here means changing it there.
        const char* const scores[2][8] = {
            {"Target", "100", "12", "34", "1234.5", "123.4", "1234.5", "123.4"},
            {"Standard", "400", "0", "1", "987.6", "98.7", "0", "0"}};
        for (int i = 0; i < 2; ++i) {
            ConditionBlock& b = r.conditions[i];
            put(b.name, scores[i][0]);
            put(b.targets, scores[i][1]);
            put(b.omissions, scores[i][2]);
            put(b.errors, scores[i][3]);
            put(b.rt1, scores[i][4]);
            put(b.rt1Deviation, scores[i][5]);
            put(b.rt2, scores[i][6]);
            put(b.rt2Deviation, scores[i][7]);
        }
        // The table is new, so its first run must get the result 1. The subject card maker relies
        // on this when it decodes record 1.
        if (base->AppendRun(r) != 1)
            qFatal("the run is not stored");
        // Closing and reopening makes the windows work from what was written to the file, and
        // proves that the stored table can be opened again.
        base->Close();
        if (!base->OpenRunTable(table))
            qFatal("the run table does not open");
    }
};

// The status lines of a run stored in a deep folder, with two scored rules.
std::vector<std::string> longStatusLines() {
    // The last two literals have no comma between them, so they form one line. Its path has no
    // spaces, which makes it the hardest line to wrap. The lines are handed over as finished text,
    // so they stay Russian in the English runs too.
    return {"Тест: Проверка зрительного внимания. Испытуемый: Константинопольский Иван Петрович",
            "Тест не выполнен (результат 8): Ошибка порта синхронизации.",
            "Не записан в /home/laboratory/experiments/2027/january/session-03/VKRBASE.DBF",
            "Target: верно 18 из 20, среднее время реакции 413 мс",
            "Standard: верно 80 из 80, среднее время реакции 0 мс",
            "Журнал событий: /home/laboratory/experiments/2027/january/session-03/"
            "VKRBASE.runs/2027-01-03_10-36-28_Test_1.tsv"};
}

using WindowMaker = std::function<std::unique_ptr<QWidget>(Installation&)>;

// One entry of the list below. The name only labels the test row, and the maker builds a new
// window on each call and hands its ownership to the caller.
struct Window {
    const char* name;
    WindowMaker make;
};

// Builds any dialog with the given arguments and returns it as a plain QWidget, so that all makers
// share one return type. A maker that needs the dialog's own methods has to cast back, as the menu
// entry does.
template <class Dialog, class... Args> std::unique_ptr<QWidget> make(Args&&... args) {
    return std::make_unique<Dialog>(std::forward<Args>(args)...);
}

// The list is built on the first call and kept, so an index stored in a test row still means the
// same window when the test runs. It holds only makers, and no dialog exists until one is called.
// A new entry here is tested in both languages without further changes.
const std::vector<Window>& windows() {
    static const std::vector<Window> list = {
        {"menu",
         [](Installation&) {
             auto menu = make<CVokarinDlg>();
             // The lines are set before the window is shown, so this entry checks the size the
             // menu opens with. Growing a menu already on screen is checked by a separate test.
             static_cast<CVokarinDlg*>(menu.get())->setStatusLines(longStatusLines());
             return menu;
         }},
        {"language", [](Installation&) { return make<CSelLang>(nullptr); }},
        {"about", [](Installation&) { return make<CAboutDlg>(); }},
        {"start",
         [](Installation& in) {
             StartNewTask task = makeStartNewTask({}, in.folder.folder(), 0);
             task.testNames = {cp("Проверка зрительного внимания")};
             return make<CStartNewTask>(task);
         }},
        {"sync settings", [](Installation&) { return make<CSynParam>(SynParamSettings{}); }},
        {"test-signal port", [](Installation&) { return make<SynTest>(0); }},
        {"test list",
         [](Installation& in) {
             // Static, because the dialog is shown after this maker has returned, when a local
             // list would already be destroyed.
             static TestList list;
             // The static list outlives each test row, so it is emptied to keep one row from
             // seeing what another left in it.
             list = TestList{};
             return make<CVokarinList>(list, true, in.folder.folder());
         }},
        {"editor",
         [](Installation& in) {
             return make<CEditTaskParam>(in.protocol, in.folder.path("TEST/TEST.PRO"), false,
                                         in.folder.folder());
         }},
        {"add trials", [](Installation& in) { return make<CAddTrials>(in.protocol); }},
        {"change trials", [](Installation&) { return make<CChangeTrials>(1, 1500); }},
        {"simple trial", [](Installation& in) { return make<CSimpleTrial>(in.protocol); }},
        {"complex trial",
         [](Installation& in) {
             // Needs at least one trial in the full protocol. The rule entry below depends in the
             // same way on its having a rule, so neither may be removed from that text.
             return make<CComplexTrial>(in.protocol, complexTrialInputOf(in.protocol.trials[0]),
                                        false);
         }},
        {"rule",
         [](Installation& in) { return make<CResponce>(ruleInputOf(in.protocol.rules[0])); }},
        {"delay", [](Installation&) { return make<CDelayParam>(); }},
        {"colours", [](Installation&) { return make<CSelectColors>(); }},
        {"select stimulus",
         [](Installation& in) { return make<CSelectStim>(in.protocol, isPicture); }},
        {"text position", [](Installation&) { return make<CTextLinePosition>(TextPlacement{}); }},
        {"text stimuli",
         [](Installation& in) { return make<CEditTextLines>(in.protocol, in.protocol, false); }},
        {"tone",
         [](Installation& in) {
             static ToneParams record;
             // The static record is reset on every call, for the same reason as the test list
             // above.
             record = ToneParams{};
             std::strcpy(record.name, "Sound1");
             return make<CSingleAudio>(record, in.folder.folder());
         }},
        {"waveform",
         [](Installation& in) {
             // The dialog is given bare pointers to the samples, so the buffer has to stay alive
             // after the maker returns. One buffer of 4410 equal samples serves for both pointers.
             static const std::vector<int16_t> wave(4410, 1000);
             return make<CSingleDisp>(static_cast<int>(wave.size()), wave.data(), wave.data(),
                                      in.folder.folder());
         }},
        {"raw text editor",
         [](Installation& in) {
             return make<CProtocolEdit>("TEST", in.folder.path("TEST/TEST.PRO"), "TEST", -1);
         }},
        {"browser",
         [](Installation& in) {
             auto browser = make<CBaseOpen>(*in.base, in.folder.folder(), ReportEnvironment{});
             auto* records = browser->findChild<QTableView*>("records");
             // Row 0 is the single stored run. Selecting it fills the browser with the long texts,
             // which an empty selection would leave untested.
             records->selectRow(0);
             return browser;
         }},
        {"search", [](Installation&) { return make<CBaseSear>(SearchCondition{}); }},
        {"subject card",
         [](Installation& in) {
             // The record has to be decoded before Record() is read. Records are counted from 1
             // here, unlike the rows of the browser's table.
             in.base->DecodeRecord(1);
             return make<CPatCardEdit>(in.base->Record().header);
         }},
    };
    return list;
}

} // namespace

class WindowReadabilityTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test finds this by its _data suffix and calls it first, then runs noTextIsCutOff once per
    // row. The column names and types must match the QFETCH lines there.
    void noTextIsCutOff_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("window");
        // Russian rows come first, then English. The 24 windows give 48 rows, named like "Russian,
        // menu", and each can be run alone by its name.
        for (bool english : {false, true})
            for (size_t i = 0; i < windows().size(); ++i)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2")
                                             .arg(english ? "English" : "Russian")
                                             .arg(windows()[i].name)))
                    << english << static_cast<int>(i);
    }

    void noTextIsCutOff() {
        QFETCH(bool, english);
        QFETCH(int, window);
        ScopedSettingsRoot settings;
        // Left empty for Russian, the language of the built-in texts. Its destructor removes the
        // translation, so the next row starts clean.
        std::optional<ScopedEnglish> translation;
        if (english) {
            translation.emplace();
            // If the translation file did not load, every text would fall back to the built-in
            // one, and the English row would pass while checking Russian.
            QVERIFY(translation->loaded());
        }
        RecordingMessageSink sink;
        // Declared before the window, so it is destroyed after it: makers pass references into the
        // installation, such as its run table.
        Installation installation;
        std::unique_ptr<QWidget> shown = windows()[static_cast<size_t>(window)].make(installation);
        shown->show();
        // Sizes are final only once the window is really on screen, so nothing is measured before
        // that.
        QVERIFY(QTest::qWaitForWindowExposed(shown.get(), test::kPatienceMs));
        const QStringList clipped = clippedTextsOfEveryTab(shown.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    // The status line lies below the last button, grows the menu to show
    // every line (kept on the screen), and screen readers read the lines.
    void theMenusStatusLinesAreAllShownAndRead() {
        for (bool english : {false, true}) {
            // Lives for one pass of the loop and is set up before the menu, whose texts are made
            // in the language in force at that time.
            std::optional<ScopedEnglish> translation;
            if (english)
                translation.emplace();
            CVokarinDlg menu;
            menu.show();
            QVERIFY(QTest::qWaitForWindowExposed(&menu, test::kPatienceMs));
            // At the screen's right edge: the menu grows leftwards.
            const QRect area = menu.screen()->availableGeometry();
            // Puts the frame against the right edge. With an area ending at x = 1919 and a frame
            // 400 wide, the menu starts at 1519, so any growth to the right would leave the
            // screen.
            menu.move(area.right() - menu.frameGeometry().width(), area.top());
            const int before = menu.height();
            menu.setStatusLines(longStatusLines());
            // Lets pending layout and resize events take effect, since the checks below read the
            // resulting geometry.
            QApplication::processEvents();
            auto* status = menu.findChild<QLabel*>("status");
            QVERIFY(status->geometry().top() >= menu.button(CommandExit)->geometry().bottom());
            QVERIFY(menu.height() > before);
            QVERIFY(area.contains(menu.frameGeometry()));
            QVERIFY2(clippedTexts(&menu).isEmpty(),
                     qPrintable(clippedTexts(&menu).join(QLatin1Char('\n'))));
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(status);
            QVERIFY(read);
            // A line may be given as the name or the description, so both are searched as one
            // text. Each line must appear there whole.
            const QString heard = read->text(QAccessible::Name) + QLatin1Char(' ') +
                                  read->text(QAccessible::Description);
            for (const std::string& line : longStatusLines())
                QVERIFY2(heard.contains(QString::fromStdString(line)), qPrintable(heard));
        }
    }

    // Every column of the score table in view, and the notes to their end.
    void theBrowserShowsEveryScoreColumnAndTheWholeNotes() {
        for (bool english : {false, true}) {
            std::optional<ScopedEnglish> translation;
            if (english)
                translation.emplace();
            RecordingMessageSink sink;
            Installation installation;
            CBaseOpen browser(*installation.base, installation.folder.folder(),
                              ReportEnvironment{});
            browser.show();
            QVERIFY(QTest::qWaitForWindowExposed(&browser, test::kPatienceMs));
            browser.findChild<QTableView*>("records")->selectRow(0);
            QApplication::processEvents();
            auto* scores = browser.findChild<QTableView*>("scores");
            // Columns run from left to right, so if the right edge of the last one fits into the
            // viewport, the ones before it fit as well. A last column at 520 that is 80 wide needs
            // a viewport of at least 600.
            const int last = scores->model()->columnCount() - 1;
            QVERIFY(scores->columnViewportPosition(last) + scores->columnWidth(last) <=
                    scores->viewport()->width());
            auto* notes = browser.findChild<QPlainTextEdit*>("notes");
            // Compares the notes after their whole way through CP1251, the table file and the
            // browser, so a lost last character fails here.
            QCOMPARE(notes->toPlainText(), longNotes());
            // A scroll range of zero means that all the text is visible without scrolling.
            QCOMPARE(notes->verticalScrollBar()->maximum(), 0);
        }
    }
};

QTEST_MAIN(WindowReadabilityTest)
#include "test_window_readability.moc"
