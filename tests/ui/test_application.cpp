/*
 * Drives the application object through its menu buttons inside the test process, with a temporary
 * program folder and a temporary settings root, and checks what is shown, stored and written. The
 * settings root is made before the application, because the store is looked up from the
 * environment. A modal dialog blocks the click that opens it, so its answer is registered with
 * whenModal beforehand. Results are then read back through a new store or from the files, not from
 * the dialogs.
 */
#include "app/base_open_dialog.h"
#include "app/main_menu_dialog.h"
#include "app/sel_lang_dialog.h"
#include "app/start_new_task_dialog.h"
#include "app/syn_param_dialog.h"
#include "app/syn_test_dialog.h"
#include "app/vokarin_app_window.h"
#include "database/run_base.h"
#include "platform/cp1251.h"
#include "platform/string_table.h"
#include "session/language_list.h"
#include "support/recording_sink.h"
#include "support/ui_support.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cstring>

using namespace vokarin;

namespace {

// A program folder that starts empty and is deleted with this object, so it must outlive the
// application started in it. Tests add just the files their case needs.
struct Installation {
    QTemporaryDir dir;
    // Ends in "/" because file names are appended to it directly, as in folder() + "VKRBASE.DBF".
    std::string folder() const { return dir.path().toStdString() + "/"; }
    // The file is closed when `f` goes out of scope, so the bytes are on disk on return. Without
    // text mode, "\r\n" is kept as given.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // The order of the lines gives the stored index: 0 is the built-in Russian and 1 is English,
    // whose translation file is copied in under the name the list uses.
    void withEnglish() const {
        write("LANGUAGE.CFG", "\"Russian\" builtin ru\r\n\"English\" vokarin_en.qm en\r\n");
        QFile::copy(QStringLiteral(VOKARIN_BIN_DIR "/vokarin_en.qm"),
                    dir.filePath("vokarin_en.qm"));
    }
};

// The int32 at `offset` of a stored record; -1 when the record is missing.
int32_t storedInt(const char* key, size_t offset) {
    std::optional<std::vector<uint8_t>> bytes =
        SettingsStore::fromEnvironment().read(key, "Vokarin");
    // The whole value must lie inside the record: offset 4 needs at least 8 bytes. A stored -1
    // would look the same as a missing record.
    if (!bytes || bytes->size() < offset + 4)
        return -1;
    int32_t value = 0;
    // Copied because the bytes need not be aligned for an int32.
    std::memcpy(&value, bytes->data() + offset, 4);
    return value;
}

// A missing record comes back empty, so a comparison with 64 zero bytes also proves that the
// record exists.
std::vector<uint8_t> stored(const char* key) {
    return SettingsStore::fromEnvironment().read(key, "Vokarin").value_or(std::vector<uint8_t>{});
}

// An application started in `installation` with language `index` stored.
std::unique_ptr<CVokarinApp> startedApp(const Installation& installation, int32_t index) {
    // Must come before startLanguage, which asks for the language when no index is stored; here no
    // dialog handler is waiting to answer it.
    writeLanguageIndex(SettingsStore::fromEnvironment(), index);
    auto app =
        std::make_unique<CVokarinApp>(installation.folder(), SettingsStore::fromEnvironment(),
                                      ReportEnvironment::fromEnvironment());
    app->startLanguage();
    return app;
}

// The start dialog about to open: subject "Petrov", then OK or Cancel.
void answerStartDialog(bool ok) {
    // `ok` is captured by value because the dialog opens only after this function has returned.
    test::whenModal([ok](QWidget* modal) {
        auto* dialog = qobject_cast<CStartNewTask*>(modal);
        QVERIFY(dialog);
        // Typed before Cancel as well, so that a cancelled dialog can be shown to leave the
        // subject's name unset.
        dialog->findChild<QLineEdit*>("subject")->setText("Petrov");
        ok ? dialog->accept() : dialog->reject();
    });
}

QStringList entries(QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Cancel does not discard the choice on a first start: the second row rejects the dialog with
    // entry 1 selected and still expects 1 stored. The third row has no LANGUAGE.CFG, yet the same
    // two languages are offered and the untouched selection stores 0.
    void firstStartAsksForTheLanguageAndStoresIt() {
        struct Case {
            bool list;
            // -1 leaves the dialog's own selection alone.
            int choose;
            bool ok;
            QStringList offered;
            int32_t stored;
        } cases[] = {
            {true, 1, true, {"Russian", "English"}, 1},
            {true, 1, false, {"Russian", "English"}, 1},
            {false, -1, false, {"Russian", "English"}, 0},
        };
        for (const Case& c : cases) {
            test::ScopedSettingsRoot root;
            Installation installation;
            if (c.list)
                installation.write("LANGUAGE.CFG",
                                   "\"Russian\" builtin ru\n\"English\" none.qm en\n");
            // Built directly, because startedApp would store an index and the question would not
            // be asked.
            CVokarinApp app(installation.folder(), SettingsStore::fromEnvironment(),
                            ReportEnvironment::fromEnvironment());
            QStringList offered;
            test::whenModal([&](QWidget* modal) {
                auto* dialog = qobject_cast<CSelLang*>(modal);
                QVERIFY(dialog);
                offered = entries(dialog->languages());
                if (c.choose >= 0)
                    dialog->languages()->setCurrentIndex(c.choose);
                c.ok ? dialog->accept() : dialog->reject();
            });
            app.startLanguage();
            // `offered` stays empty if no dialog opens, so this also proves that the question was
            // asked.
            QCOMPARE(offered, c.offered);
            QCOMPARE(readLanguageIndex(SettingsStore::fromEnvironment()), c.stored);
            // A translation that does not load keeps the built-in texts.
            QVERIFY(!app.translated());
        }
    }

    void aStoredEnglishIndexLoadsTheTranslation() {
        test::ScopedSettingsRoot root;
        Installation installation;
        installation.withEnglish();
        std::unique_ptr<CVokarinApp> started = startedApp(installation, 1);
        CVokarinApp& app = *started;
        QVERIFY(app.translated());
        QCOMPARE(app.menu().button(CommandStartNewTest)->text(), QStringLiteral("Start new test"));
        QCOMPARE(app.menu().button(CommandExit)->text(), QStringLiteral("Exit"));
        // Numbered texts too, with their line breaks and placeholders.
        QCOMPARE(uiText(CannotReadProtocol, " 3"),
                 QStringLiteral("Cannot read the test protocol number 3\nThe file does not exist "
                                "or a syntax error was found in it."));
    }

    void anIndexOutsideTheListKeepsTheBuiltInTexts() {
        // The list has two entries: 0 is the built-in one, 2 is the first index past the end and 7
        // lies well beyond it.
        for (int32_t index : {0, 2, 7}) {
            test::ScopedSettingsRoot root;
            Installation installation;
            installation.withEnglish();
            std::unique_ptr<CVokarinApp> started = startedApp(installation, index);
            CVokarinApp& app = *started;
            QVERIFY(!app.translated());
            QCOMPARE(app.menu().button(CommandStartNewTest)->text(),
                     QString::fromUtf8("Начать новый тест"));
        }
    }

    // Unlike on a first start, Cancel here leaves the stored index as it was: from 0, selecting 1
    // gives 1 after OK and 0 after Cancel.
    void changeLanguageStoresTheChoiceOnOkOnly() {
        for (bool ok : {true, false}) {
            test::ScopedSettingsRoot root;
            test::RecordingMessageSink sink;
            Installation installation;
            installation.withEnglish();
            std::unique_ptr<CVokarinApp> started = startedApp(installation, 0);
            CVokarinApp& app = *started;
            test::whenModal([ok](QWidget* modal) {
                auto* dialog = qobject_cast<CSelLang*>(modal);
                QVERIFY(dialog);
                dialog->languages()->setCurrentIndex(1);
                ok ? dialog->accept() : dialog->reject();
            });
            app.menu().button(CommandChangeLanguage)->click();
            QCOMPARE(readLanguageIndex(SettingsStore::fromEnvironment()), ok ? 1 : 0);
            if (ok) {
                QCOMPARE(sink.messages.size(), size_t(1));
                QCOMPARE(sink.messages[0], loadString(LanguageChangeNotice));
            } else {
                QVERIFY(sink.messages.empty());
            }
            // The running program keeps its texts.
            QVERIFY(!app.translated());
        }
    }

    void syncSettingsAreStoredOnOkOnly() {
        test::ScopedSettingsRoot root;
        Installation installation;
        std::unique_ptr<CVokarinApp> started = startedApp(installation, 0);
        CVokarinApp& app = *started;
        // Called for its side effect; the snapshot on the next line would otherwise find no
        // record.
        app.menu(); // the link settings object stores its settings at once
        const std::vector<uint8_t> linkBefore = stored("SynchroPorts");
        QCOMPARE(linkBefore.size(), size_t(64));
        // Cancel goes first, while the records still hold their initial values. Both passes use
        // the same application, and the values set by OK are checked after the loop.
        for (bool ok : {false, true}) {
            test::whenModal([ok](QWidget* modal) {
                auto* dialog = qobject_cast<CSynParam*>(modal);
                QVERIFY(dialog);
                dialog->findChild<QComboBox*>("baudRate")->setCurrentIndex(9);
                dialog->findChild<QComboBox*>("markerPosition")->setCurrentIndex(6);
                ok ? dialog->accept() : dialog->reject();
            });
            app.menu().button(CommandSyncSettings)->click();
            if (!ok) {
                QCOMPARE(stored("SynchroPorts"), linkBefore);
                QCOMPARE(stored("SynImage"), std::vector<uint8_t>(64, 0));
            }
        }
        // The stored value is the row of the combo box, not a speed, and is the second int32 of
        // the record.
        QCOMPARE(storedInt("SynchroPorts", 4), 9); // baud rate index
        QCOMPARE(storedInt("SynImage", 0), 6);     // marker position
    }

    void theTestSignalPortIsStoredOnOkOnly() {
        test::ScopedSettingsRoot root;
        Installation installation;
        std::unique_ptr<CVokarinApp> started = startedApp(installation, 0);
        CVokarinApp& app = *started;
        // One application runs all the steps, so each dialog must open on what the last OK left.
        // Choosing 3 with OK stores 3; 5 with Cancel keeps 3; the third dialog shows 3 and stores
        // 0. The first one shows 0, the value when nothing has been stored.
        const std::pair<int, bool> steps[] = {{3, true}, {5, false}, {0, true}};
        const int32_t expected[] = {3, 3, 0};
        for (size_t i = 0; i < std::size(steps); ++i) {
            const auto [choice, ok] = steps[i];
            // Stays -1 if the dialog never opens, which fails the comparison below.
            int shown = -1;
            test::whenModal([&shown, choice, ok](QWidget* modal) {
                auto* dialog = qobject_cast<SynTest*>(modal);
                QVERIFY(dialog);
                shown = dialog->ports()->currentIndex();
                dialog->ports()->setCurrentIndex(choice);
                ok ? dialog->accept() : dialog->reject();
            });
            app.menu().button(CommandTestSignalPort)->click();
            QCOMPARE(shown, i == 0 ? 0 : expected[i - 1]);
            QCOMPARE(storedInt("LPTPorts", 0), expected[i]);
        }
    }

    void chooseDatabaseMakesAMissingTableAndStoresItsPath() {
        struct Case {
            bool pick;
            MessageAnswer create;
            bool stored;
        } cases[] = {{true, MessageAnswer::Ok, true},
                     {true, MessageAnswer::Cancel, false},
                     {false, MessageAnswer::Ok, false}};
        for (const Case& c : cases) {
            test::ScopedSettingsRoot root;
            test::RecordingMessageSink sink;
            // Set before the click, because the question whether to create the table is answered
            // from here during it.
            sink.answer = c.create;
            Installation installation;
            std::unique_ptr<CVokarinApp> started = startedApp(installation, 0);
            CVokarinApp& app = *started;
            const QString database = installation.dir.filePath("lab/runs.dbf");
            // The folder exists, so the table is the one thing missing from the path.
            QDir(installation.dir.path()).mkdir("lab");
            test::whenModal([&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                QVERIFY(dialog);
                if (!c.pick) {
                    dialog->reject();
                    return;
                }
                dialog->selectFile(database);
                // accept is protected in QFileDialog but public in QDialog; the call is virtual,
                // so the file dialog's version still runs.
                static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept
            });
            app.menu().button(CommandChooseDatabase)->click();
            QCOMPARE(sink.messages.size(), size_t(c.pick ? 1 : 0)); // "... Создать?"
            if (c.pick)
                QCOMPARE(sink.messages[0],
                         formatStringId(DatabaseMissingCreate,
                                        utf8ToCp1251(QFile::encodeName(database).toStdString())));
            // A file that does not exist has size 0, so this covers both outcomes: 4386 bytes for
            // a new table without runs, or no file.
            QCOMPARE(QFileInfo(database).size(), c.stored ? 4386 : 0);
            QFile settings(installation.dir.filePath("VKRBASE.CFG"));
            QCOMPARE(settings.exists(), c.stored);
            if (c.stored) {
                QVERIFY(settings.open(QIODevice::ReadOnly));
                const QByteArray bytes = settings.readAll();
                QCOMPARE(bytes.size(), 722);
                // constData() without a length stops at the first zero byte, so only the path at
                // the start of the 722 bytes is compared.
                QCOMPARE(QByteArray(bytes.constData()), QFile::encodeName(database));
            }
        }
    }

    void aRunThatCannotReadTheTestListEndsWithItsMessage() {
        // SDL's dummy drivers need neither a screen nor a sound device. The variables stay set for
        // the tests that run after this one.
        qputenv("SDL_VIDEODRIVER", "dummy");
        qputenv("SDL_AUDIODRIVER", "dummy");
        for (int command : {int(CommandStartNewTest), int(CommandSlaveMode)}) {
            test::ScopedSettingsRoot root;
            test::RecordingMessageSink sink;
            Installation installation; // no VOKARIN.CFG
            std::unique_ptr<CVokarinApp> started = startedApp(installation, 0);
            CVokarinApp& app = *started;
            app.menu().show();
            // Only this command opens the start dialog; slave mode goes straight to the run.
            if (command == CommandStartNewTest)
                answerStartDialog(true);
            app.menu().button(command)->click();
            QCOMPARE(sink.messages, std::vector<std::string>{loadString(CannotReadTestList)});
            QVERIFY(app.menu().isVisible());
            QVERIFY(app.menu().isEnabled());
            QVERIFY(app.menu().button(command)->isDefault());
            // The subject entered in the dialog is kept although the run ended at once.
            if (command == CommandStartNewTest)
                QCOMPARE(app.currentRun().subjectName, std::string("Petrov"));
        }
    }

    void aCancelledStartDialogRunsNothing() {
        test::ScopedSettingsRoot root;
        test::RecordingMessageSink sink;
        Installation installation;
        std::unique_ptr<CVokarinApp> started = startedApp(installation, 0);
        CVokarinApp& app = *started;
        answerStartDialog(false);
        app.menu().button(CommandStartNewTest)->click();
        // There is no test list here either, so a run that had begun would have left its message.
        QVERIFY(sink.messages.empty());
        QCOMPARE(app.currentRun().subjectName, std::string());
    }

    void browseShowsTheBrowserOverTheDatabaseOrSaysItCannotOpenIt() {
        for (const bool table : {false, true}) {
            test::ScopedSettingsRoot root;
            test::RecordingMessageSink sink;
            Installation installation;
            const std::string database = installation.folder() + "VKRBASE.DBF";
            if (table) {
                CRunBase base("");
                QVERIFY(base.CreateRunTable(database));
                // Closed before the application opens the same file.
                base.Close();
            }
            std::unique_ptr<CVokarinApp> started = startedApp(installation, 0);
            CVokarinApp& app = *started;
            QVERIFY(app.menu().button(CommandBrowseDatabase)->isEnabled());
            bool shown = false;
            // Registered only when the browser is expected, as without a table no dialog comes to
            // use it up.
            if (table)
                test::whenModal([&](QWidget* modal) {
                    shown = qobject_cast<CBaseOpen*>(modal) != nullptr;
                    static_cast<QDialog*>(modal)->reject();
                });
            app.menu().button(CommandBrowseDatabase)->click();
            QCOMPARE(shown, table);
            if (table) {
                QVERIFY(sink.messages.empty());
            } else {
                // The database layer's file-not-found message, then 65361.
                QCOMPARE(sink.fileErrors.size(), size_t(1));
                QCOMPARE(sink.messages.size(), size_t(2));
                QCOMPARE(sink.messages.back(), formatStringId(CannotOpenFile, database));
            }
        }
    }

    // The question is asked only if runs are waiting and the database can take them. In each row
    // RECOVERY.DBF exists, even with no runs in it, so the first row shows that an empty table
    // raises no question.
    void runsWaitingInTheRecoveryTableAreOfferedAndMovedOnYes() {
        struct Case {
            const char* what;
            bool database;
            int waiting;
            MessageAnswer answer;
            int asked;       // messages shown: the question and the outcome
            // -1 marks the row whose VKRBASE.DBF is 600 bytes of "x": the file is there but is not
            // a table.
            int32_t inTable; // runs in the database afterwards
        } cases[] = {
            {"nothing waits", true, 0, MessageAnswer::Yes, 0, 0},
            {"no database to take them", false, 2, MessageAnswer::Yes, 0, 0},
            {"a database that is not a run table", false, 2, MessageAnswer::Yes, 0, -1},
            {"the operator says no", true, 2, MessageAnswer::No, 1, 0},
            {"the operator says yes", true, 2, MessageAnswer::Yes, 2, 2},
        };
        for (const Case& c : cases) {
            test::ScopedSettingsRoot root;
            test::RecordingMessageSink sink;
            sink.answer = c.answer;
            Installation installation;
            const std::string database = installation.folder() + "VKRBASE.DBF";
            // The recovery table lies in the data folder of the settings root, not in the program
            // folder with the database.
            const std::string recovery = root.dataPath().toStdString() + "/RECOVERY.DBF";
            CRunBase base("");
            if (c.database) {
                QVERIFY(base.CreateRunTable(database));
                base.Close();
            }
            if (c.inTable < 0)
                installation.write("VKRBASE.DBF", QByteArray(600, 'x'));
            QVERIFY(base.CreateRunTable(recovery));
            for (int i = 0; i < c.waiting; ++i)
                base.AppendRun(RunRecord{});
            // The one `base` object serves each table in turn, and is closed before the
            // application needs the files.
            base.Close();

            std::unique_ptr<CVokarinApp> started = startedApp(installation, 0);
            started->offerRecoveredRuns();
            QCOMPARE(static_cast<int>(sink.messages.size()), c.asked);
            if (c.asked > 0)
                QVERIFY(sink.messages[0].find(utf8ToCp1251(recovery)) != std::string::npos);
            // Only the "yes" row gets a second message, so its count can be written out as 2.
            if (c.asked > 1)
                QCOMPARE(sink.messages[1],
                         utf8ToCp1251("Записей перенесено в базу данных " + database + ": 2."));
            if (c.database) {
                // Opened again from disk, so the count is what was really written; in the "no" row
                // it must still be 0.
                QVERIFY(base.OpenRunTable(database, DbfAccess::ReadShared));
                QCOMPARE(base.RecordCount(), c.inTable);
                base.Close();
            }
        }
    }
};

// Supplies main with a QApplication and runs the private slots in order. The .moc include below is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ApplicationTest)
#include "test_application.moc"
