// The main menu after a test run: the question about a stopped run comes
// once the menu is back, and the status line beneath the buttons says how
// the run went and where it is, until the next run. Runs go through the real
// runner, scoring, database and files on scripted devices.
#include "app/main_menu_dialog.h"
#include "app/start_new_task_dialog.h"
#include "app/vokarin_app_window.h"
#include "database/run_base.h"
#include "database/store_run.h"
#include "devices/response_input.h"
#include "platform/cp1251.h"
#include "protocol/protocol_writer.h"
#include "runner/scoring_fixtures.h"
#include "runner/scripted_devices.h"
#include "session/language_list.h"
#include "session/run_status.h"
#include "support/recording_sink.h"
#include "support/ui_support.h"
#include "ui/ui_language.h"
#include "ui/ui_text.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>
#include <cstring>

using namespace vokarin;

namespace {

// The menu's state when a question is asked.
struct Question {
    bool menuVisible = false;
    bool menuEnabled = false;
    QString status;
};

// Snapshots the menu before a Yes/No question is answered, then lets the base class record the
// text and return the preset answer. Other messages go straight to the base, so `messages` counts
// both kinds and `questions` the Yes/No ones. The menu is held by reference, so declare the sink
// after the RunningApp that owns the menu.
class WatchingSink final : public test::RecordingMessageSink {
  public:
    explicit WatchingSink(CVokarinDlg& menu) : menu_(menu) {}
    MessageAnswer show(const std::string& text, MessageButtons buttons) override {
        if (buttons == MessageButtons::YesNo)
            questions.push_back({menu_.isVisible(), menu_.isEnabled(), menu_.statusText()});
        return RecordingMessageSink::show(text, buttons);
    }
    std::vector<Question> questions;

  private:
    CVokarinDlg& menu_;
};

// One test: a picture at 100..300 ms of 500 ms trials labelled 7, run
// twice; rule "Target": Space 100..600 ms after the picture.
Protocol scoredTest() {
    Protocol p;
    p.name = "Picture";
    Stimulus picture;
    picture.name = "Pic";
    picture.kind = StimulusKind::Image;
    picture.file = "pic.bmp";
    p.stimuli = {picture};
    Trial trial;
    trial.name = "T";
    trial.duration = 500;
    trial.slots[0] = {0, 100, 200};
    trial.slotCount = 1;
    p.trials = {trial};
    p.commands = {{CommandType::Trial, 0, 7, 500}, {CommandType::Trial, 0, 7, 500}};
    // The rule looks for label 7, so it must match the label in the commands above. Two commands
    // give it two pictures to score, and the script presses Space once, hence "1 of 2" in the
    // expected lines.
    p.rules = {test::makeRule("Target", ResponseType::Press, test::kVkSpace, ResponseType::None, 0,
                              100, 600, {7})};
    return p;
}

// Lays out a data folder in a temporary directory that goes away with the object. The names have
// to agree: the list line gives the test name, the protocol file and the folder T1, the protocol
// repeats T1 as its working folder, and pic.bmp lies there.
class Installation {
  public:
    Installation() {
        QDir(dir_.path()).mkdir("T1");
        QImage picture(640, 480, QImage::Format_RGB888);
        picture.fill(Qt::gray);
        picture.save(dir_.filePath("T1/pic.bmp"), "BMP");
        QFile list(dir_.filePath("VOKARIN.CFG"));
        list.open(QIODevice::WriteOnly);
        list.write("\"Picture\" TEST.PRO T1\r\n");
        list.close();
        Protocol p = scoredTest();
        p.workingFolder = "T1";
        writeProtocol(p, file("T1/TEST.PRO"));
    }
    std::string folder() const { return dir_.path().toStdString() + "/"; }
    std::string file(const char* name) const { return dir_.filePath(name).toStdString(); }
    // Makes an empty run table, so the first stored run becomes record 1. Without this call a run
    // has no database and ends up in the recovery file.
    void createDatabase() const {
        CRunBase base("");
        base.CreateRunTable(file("VKRBASE.DBF"));
        base.Close();
    }

  private:
    QTemporaryDir dir_;
};

// The subject answers the first trial (picture at 580 ms); Escape at
// `escapeMs` when not 0.
void scriptRun(test::Script& script, test::ScriptedFactory& devices, int64_t escapeMs) {
    // Assigning in place keeps the script object that the device factory was built with, and drops
    // the last run's events. The clock returns to zero so that event times count from the start of
    // this run as well.
    script = test::Script{};
    devices.clock_.us = 0;
    // Event times are in microseconds: 800'000 is 800 ms, and an `escapeMs` of 1700 becomes
    // 1'700'000.
    script.events.push_back({800'000, 0x39});
    if (escapeMs)
        script.events.push_back({escapeMs * 1000, kEscapeEvent});
}

// The handler is armed before the click, because the click blocks in the modal start dialog. The
// single-trial path is cleared, which leaves OK no existing file to ask about, so the sink sees no
// Yes/No question but the one about keeping a run.
void startTest(CVokarinApp& app) {
    test::whenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<CStartNewTask*>(modal);
        QVERIFY(dialog);
        dialog->findChild<QLineEdit*>("subject")->setText(QString::fromUtf8("Петров"));
        dialog->findChild<QLineEdit*>("singleTrialFile")->clear();
        dialog->accept();
    });
    app.menu().button(CommandStartNewTest)->click();
}

// The application on a fresh installation (with or without a database), its
// runs on scripted devices, its data folder and settings of its own.
struct RunningApp {
    explicit RunningApp(bool database) {
        if (database)
            installation.createDatabase();
        writeLanguageIndex(SettingsStore::fromEnvironment(), 0);
        app.startLanguage();
        app.useDevices(&devices);
        app.menu().show();
    }
    // One run from the start dialog; Escape at `escapeMs` when not 0.
    void run(int64_t escapeMs) {
        // The tests read the status right after run() without waiting, so the run, its question
        // and the new status all have to happen within the click.
        scriptRun(script, devices, escapeMs);
        startTest(app);
    }

    // Members are built in this order and depend on it: the settings root must be in force before
    // fromEnvironment() is called for the application, the application needs the installation's
    // folder, and the factory takes the script, the journal and the root's path.
    test::ScopedSettingsRoot root;
    Installation installation;
    CVokarinApp app{installation.folder(), SettingsStore::fromEnvironment(), ReportEnvironment{}};
    test::Script script;
    test::Journal journal;
    test::ScriptedFactory devices{script, journal, root.path().toStdString()};
};

QStringList lines(const QString& text) {
    return text.split(QLatin1Char('\n'));
}

} // namespace

class RunStatusLineTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Each case starts a fresh application, so a stored run is record 1. The one key press comes
    // before Escape, so the score line is the same in the four cases, even for a run that is not
    // kept.
    void statusLineAfterACompletedAStoppedAndAnUnstoredRun() {
        const QString head = QString::fromUtf8("Тест: Picture. Испытуемый: Петров");
        // The test runs with the code mode that sends none.
        const QString kCodesOff = QString::fromUtf8(
            "Коды синхронизации не посылались: так заданы параметры синхронизации.");
        struct Case {
            const char* what;
            bool database;
            int64_t escapeMs;
            MessageAnswer keep;
            QStringList expected; // after the head line; %1 the database, %2 the data folder
            size_t messages;      // besides the question
        } cases[] = {
            {"completed",
             true,
             0,
             MessageAnswer::Yes,
             {QString::fromUtf8("Тест выполнен до конца."), kCodesOff,
              QString::fromUtf8("Записан как запись 1 в %1"),
              QString::fromUtf8("Target: верно 1 из 2, среднее время реакции 200 мс")},
             0},
            {"stopped, kept",
             true,
             1700,
             MessageAnswer::Yes,
             {QString::fromUtf8("Тест прерван оператором."), kCodesOff,
              QString::fromUtf8("Записан как запись 1 в %1"),
              QString::fromUtf8("Target: верно 1 из 2, среднее время реакции 200 мс")},
             0},
            {"stopped, not kept",
             true,
             1700,
             MessageAnswer::No,
             {QString::fromUtf8("Тест прерван оператором."), kCodesOff,
              QString::fromUtf8("Не записан: оператор не сохранил прерванный тест"),
              QString::fromUtf8("Target: верно 1 из 2, среднее время реакции 200 мс")},
             0},
            {"completed, no database",
             false,
             0,
             MessageAnswer::Yes,
             {QString::fromUtf8("Тест выполнен до конца."), kCodesOff,
              QString::fromUtf8("Не записан в %1"),
              QString::fromUtf8("Сохранён как запись 1 в %2RECOVERY.DBF, журнал событий: "
                                "%2RECOVERY-1.TSV"),
              QString::fromUtf8("Target: верно 1 из 2, среднее время реакции 200 мс")},
             1},
        };
        for (const Case& c : cases) {
            qInfo() << c.what;
            RunningApp running(c.database);
            WatchingSink sink(running.app.menu());
            sink.answer = c.keep;
            running.run(c.escapeMs);
            const Installation& installation = running.installation;
            const QString data = running.root.dataPath();
            CVokarinApp& app = running.app;

            QStringList expected = {head};
            // Plain replace() leaves lines without a placeholder as they are, where arg() would
            // warn. It also fills both %2 in the recovery line.
            for (const QString& line : c.expected)
                expected << QString(line)
                                .replace("%1",
                                         QString::fromStdString(installation.file("VKRBASE.DBF")))
                                .replace("%2", data + "/");
            // Then where the run's log is kept and its timing.
            const QStringList shown = lines(app.menu().statusText());
            // The comparisons come before the indexing below, so a status that is too short fails
            // here and is not read past its end. The first three cases expect 1 + 4 lines and 2
            // more, 7 in all; the last one expects 8.
            QCOMPARE(shown.mid(0, expected.size()), expected);
            QCOMPARE(shown.size(), expected.size() + 2);
            // The place of the log depends on the database and not on the answer: a stopped run
            // that was not kept still has its log under VKRBASE.runs.
            const QString log =
                c.database ? QString::fromStdString(installation.folder()) + "VKRBASE.runs/"
                           : data + "/RECOVERY-1.TSV";
            QVERIFY2(shown[expected.size()].startsWith(QString::fromUtf8("Журнал событий: ") + log),
                     qPrintable(shown[expected.size()]));
            QVERIFY(shown.back().startsWith(QString::fromUtf8("Хронометраж: событий ")));
            QCOMPARE(sink.questions.size(), size_t(c.escapeMs ? 1 : 0));
            // A stopped run gives one question and no other message. A completed run without a
            // database gives no question but one message, which must name the recovery file.
            QCOMPARE(sink.messages.size(), sink.questions.size() + c.messages);
            if (c.messages)
                QVERIFY(sink.messages.back().find(utf8ToCp1251(
                            data.toStdString() + "/RECOVERY.DBF")) != std::string::npos);
        }
    }

    // At the first question an empty status is just the menu's initial state; at the second it
    // proves that the first run's text was removed. Both runs are kept, so the second becomes
    // record 2.
    void theKeepQuestionComesWhenTheMenuIsBackAndTheStatusWaitsForTheAnswer() {
        RunningApp running(true);
        WatchingSink sink(running.app.menu());
        for (int run = 0; run < 2; ++run)
            running.run(1700);
        QCOMPARE(sink.questions.size(), size_t(2));
        for (const Question& q : sink.questions) {
            QVERIFY(q.menuVisible);
            QVERIFY(q.menuEnabled);
            // The last run's line is gone once the next run starts, and the
            // new one comes after the answer.
            QVERIFY(q.status.isEmpty());
        }
        QVERIFY(running.app.menu().button(CommandStartNewTest)->isDefault());
        QVERIFY(
            running.app.menu().statusText().contains(QString::fromUtf8("Записан как запись 2")));
    }

    void inEnglishNoRussianIsLeft() {
        test::ScopedEnglish english;
        // Checked first, since without the translation the texts would stay Russian and the
        // failure below would hide the cause.
        QVERIFY(english.loaded());
        RunFlowResult run;
        std::strcpy(run.header.testName, "Picture");
        std::strcpy(run.header.subjectName, "Petrov");
        ScoreRecord score;
        score.name = "Target";
        run.scores = {score};
        StoredRun stored;
        stored.databasePath = "/lab/VKRBASE.DBF";
        // A record number of 0 means not written. `stored` is record 3 in the database, `kept` is
        // record 1 in the recovery file, and `lost` is in neither.
        stored.record = 3;
        StoredRun kept = stored;
        kept.record = 0;
        kept.recoveryPath = "/data/RECOVERY.DBF";
        kept.recoveryRecord = 1;
        StoredRun lost = kept;
        lost.recoveryRecord = 0;
        std::vector<std::string> texts;
        // Three result codes times four storage states, the first of them empty, make twelve
        // rounds. One result object is reused, so code, storage and `declined` are set anew in
        // each round; `declined` is true in one of them, result 1 with empty storage.
        for (int result : {0, 1, 3})
            for (const std::optional<StoredRun>& storage :
                 {std::optional<StoredRun>(), std::optional(stored), std::optional(kept),
                  std::optional(lost)}) {
                run.outcome.resultCode = result;
                run.storage = storage;
                run.declined = result == 1 && !storage;
                for (const std::string& line : runStatusLines(run))
                    texts.push_back(line);
                texts.push_back(unstoredRunMessage(run));
            }
        // The rounds above have a score each, so the wording without scores needs its own call. It
        // is read from the third line, which must exist in this state.
        run.scores.clear();
        run.storage.reset();
        run.outcome.resultCode = 0;
        texts.push_back(runStatusLines(run)[2]);
        texts.push_back(uiText(NotARunTable, "/lab/x.dbf", "").toStdString());
        texts.push_back(uiText("Последний тест").toStdString());
        for (const std::string& text : texts) {
            const QString shown = QString::fromStdString(text);
            for (QChar c : shown)
                QVERIFY2(c.script() != QChar::Script_Cyrillic, qPrintable(shown));
        }
    }
};

QTEST_MAIN(RunStatusLineTest)
#include "test_run_status_line.moc"
