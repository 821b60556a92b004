// The test list dialog over a small program folder: the enabled states, the
// operations and their keys, the import, and the editors it opens.
#include "app/vokarin_list_dialog.h"
#include "editor/edit_task_param_dialog.h"
#include "editor/protocol_edit_dialog.h"
#include "editor/task_property_page.h"
#include "editor_fixture.h"
#include "session/task_list_file.h"
#include "support/ui_support.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>

using namespace vokarin;
using namespace vokarin::test;

namespace {

using Button = CVokarinList::Button;

// Entry n is "Test n" with the file Tn.PRO in the folder Tn. Only the list is made, no files, so
// tests that open a protocol write one themselves. A count of 0 gives an empty list.
TestList listOf(int count) {
    TestList list;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        list.append({"Test " + n, "T" + n + ".PRO", "T" + n});
    }
    return list;
}

// The names in list order, as one text ("Test 0,Test 2").
QString names(const TestList& list) {
    QStringList out;
    for (const TestEntry& e : list.entries())
        out << QString::fromStdString(e.name);
    return out.join(QLatin1Char(','));
}

// Up and Down enabled, as "UD", "U-", "-D" or "--".
QString moveStates(const CVokarinList& dialog) {
    return QString(dialog.button(Button::Up)->isEnabled() ? u'U' : u'-') +
           QString(dialog.button(Button::Down)->isEnabled() ? u'D' : u'-');
}

// A broken protocol: line 3 names a kind that does not exist.
const char* const kBrokenProtocol = "TaskName \"Broken\"\r\n"
                                    "StimuliList\r\n"
                                    "  Impulse Imp1 0\r\n"
                                    "  Nonsense Imp2 0\r\n"
                                    "EndStimuli\r\n";

} // namespace

// The dialog works directly on the TestList it is given, so the tests read the outcome from their
// own list, without accepting first. EditorFolder supplies the program folder for each test. The
// list view has a model of its own, and several tests compare it with the list to see that the two
// stay in step.
class VokarinListTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void openingSelectsTheFirstEntry_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("moves");
        // A selection of -1 means none, the only possible state of an empty list. With one entry
        // there is nowhere to move it, so both move buttons are off there too.
        QTest::newRow("empty") << 0 << true << -1 << "--";
        QTest::newRow("one") << 1 << true << 0 << "--";
        QTest::newRow("three") << 3 << true << 0 << "-D";
        // Turning editing off does not affect the move buttons: they depend on the selected
        // position only.
        QTest::newRow("three, no editing") << 3 << false << 0 << "-D";
    }
    void openingSelectsTheFirstEntry() {
        QFETCH(int, count);
        QFETCH(bool, editing);
        TestList list = listOf(count);
        EditorFolder folder;
        CVokarinList dialog(list, editing, folder.folder());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Список тестов"));
        // QTEST compares with the column of that name in the current data row, so that column
        // needs no QFETCH.
        QTEST(dialog.selected(), "selected");
        QTEST(moveStates(dialog), "moves");
        // These three are the buttons that the editing flag governs. Importing, editing the text
        // and both closing buttons stay enabled without it, even on an empty list.
        for (Button b : {Button::New, Button::Change, Button::Delete})
            QCOMPARE(dialog.button(b)->isEnabled(), editing);
        for (Button b : {Button::AddFrom, Button::EditText, Button::Ok, Button::Cancel})
            QVERIFY(dialog.button(b)->isEnabled());
        QCOMPARE(dialog.listView()->model()->rowCount(), count);
    }

    void buttonsStandInOrderAndTabFollowsThem() {
        TestList list = listOf(3);
        EditorFolder folder;
        CVokarinList dialog(list, true, folder.folder());
        dialog.select(1); // both move buttons enabled
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog, test::kPatienceMs));
        const QStringList texts = {"Новый",         "Добавить из...", "Изменить",
                                   "Редактировать", "Удалить",        "Вверх",
                                   "Вниз",          "Принять",        "Отменить"};
        QCOMPARE(QApplication::focusWidget(), dialog.listView());
        // The values of Button run in the order of the buttons on screen, so one counter serves
        // for the expected text, the button and its place in the Tab order. A button inserted in
        // the enum needs its text at the same place in the array.
        for (int b = 0; b < CVokarinList::kButtonCount; ++b) {
            QCOMPARE(dialog.button(Button(b))->text(), texts[b]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), dialog.button(Button(b)));
        }
        // One more Tab after the last button returns to the list, which closes the circle.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.listView());
        QVERIFY(dialog.button(Button::Ok)->isDefault());
    }

    // Operations from a selected position on a list of Test 0..Test 3.
    void operationsKeepTheSelectionAndTheMoveButtonsRight_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("operations"); // d delete, u up, n down
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("moves");
        // The selection keeps its position, not its entry: after deleting Test 1 at position 1 it
        // stands on Test 2, which has moved up.
        QTest::newRow("delete in the middle") << 4 << 1 << "d"
                                              << "Test 0,Test 2,Test 3" << 1 << "UD";
        // Position 3 no longer exists in a list of three, so the selection falls back to the new
        // last entry, 2.
        QTest::newRow("delete the last") << 4 << 3 << "d"
                                         << "Test 0,Test 1,Test 2" << 2 << "U-";
        QTest::newRow("delete the only") << 1 << 0 << "d"
                                         << "" << -1 << "--";
        // The second delete works on the entry that moved up to position 0, with no new selection
        // made in between.
        QTest::newRow("delete all") << 2 << 0 << "dd"
                                    << "" << -1 << "--";
        // The selection travels with the moved entry, so repeating the operation carries the same
        // entry on: Test 2 goes from 2 to 1 to 0.
        QTest::newRow("up to the top") << 4 << 2 << "uu"
                                       << "Test 2,Test 0,Test 1,Test 3" << 0 << "-D";
        // The end of the list stops a move; it does not wrap round to the other end.
        QTest::newRow("up at the top does nothing") << 4 << 0 << "u"
                                                    << "Test 0,Test 1,Test 2,Test 3" << 0 << "-D";
        QTest::newRow("down to the end") << 4 << 2 << "n"
                                         << "Test 0,Test 1,Test 3,Test 2" << 3 << "U-";
        // Down gives Test 1, Test 0, Test 2 with Test 0 selected at 1. Deleting it leaves two
        // entries with the selection on the last, so only Up is enabled.
        QTest::newRow("down then delete") << 3 << 0 << "nd"
                                          << "Test 1,Test 2" << 1 << "U-";
    }
    void operationsKeepTheSelectionAndTheMoveButtonsRight() {
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(QString, operations);
        TestList list = listOf(count);
        EditorFolder folder;
        CVokarinList dialog(list, true, folder.folder());
        dialog.select(start);
        for (QChar op : operations) {
            // Up calls moveSelected() directly, because click() does nothing on a disabled button:
            // the case at the top would then pass without reaching the boundary check.
            if (op == u'd')
                dialog.button(Button::Delete)->click();
            else if (op == u'u')
                dialog.moveSelected(-1);
            else
                dialog.button(Button::Down)->click();
        }
        QTEST(names(list), "order");
        QTEST(dialog.selected(), "selected");
        QTEST(moveStates(dialog), "moves");
        // The model has to show the same rows as the list after each kind of change, in number and
        // in order.
        QCOMPARE(dialog.listView()->model()->rowCount(), static_cast<int>(list.count()));
        for (int row = 0; row < static_cast<int>(list.count()); ++row)
            QCOMPARE(dialog.listView()->model()->index(row, 0).data().toString(),
                     QString::fromStdString(list.entry(static_cast<size_t>(row)).name));
    }

    void withoutASelectionChangeEditAndDeleteDoNothing() {
        RecordingMessageSink sink;
        TestList list;
        EditorFolder folder;
        CVokarinList dialog(list, true, folder.folder());
        // The methods are called directly, so the guard has to be in each of them and not just in
        // the state of a button. With no entry selected there is no file to open, and each must
        // return before it opens a window or shows a message.
        dialog.change();
        dialog.editText();
        dialog.deleteSelected();
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(sink.messages.empty());
    }

    // Keys on the shown dialog, from the first entry of four.
    void keysMoveSelectAndOperate_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("selected");
        const QString all = "Test 0,Test 1,Test 2,Test 3";
        QTest::newRow("Down") << "Down" << all << 1;
        QTest::newRow("End") << "End" << all << 3;
        // End goes to position 3 and Up to 2: the plain arrows move the selection and leave the
        // order alone.
        QTest::newRow("End Up") << "End Up" << all << 2;
        QTest::newRow("End Home") << "End Home" << all << 0;
        QTest::newRow("Delete") << "Delete"
                                << "Test 1,Test 2,Test 3" << 0;
        // With Ctrl the arrow moves the entry itself and the selection goes along, as with the
        // Down button.
        QTest::newRow("Ctrl+Down") << "Ctrl+Down"
                                   << "Test 1,Test 0,Test 2,Test 3" << 1;
        QTest::newRow("End Ctrl+Up") << "End Ctrl+Up"
                                     << "Test 0,Test 1,Test 3,Test 2" << 2;
    }
    void keysMoveSelectAndOperate() {
        QFETCH(QString, keys);
        TestList list = listOf(4);
        EditorFolder folder;
        CVokarinList dialog(list, true, folder.folder());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog, test::kPatienceMs));
        QCOMPARE(QApplication::focusWidget(), dialog.listView());
        // The keys are separated by spaces and a combination is joined by a plus, so splitting at
        // spaces keeps "Ctrl+Down" whole. The focused widget is looked up anew for each key.
        for (const QString& key : keys.split(u' ')) {
            const QKeySequence sequence(key);
            QTest::keySequence(QApplication::focusWidget(), sequence);
        }
        QTEST(names(list), "order");
        QTEST(dialog.selected(), "selected");
    }

    void enterAcceptsWithTheSelectionAndEscapeCancels_data() {
        // The result is what run() returns: the selected position when accepted, -1 when
        // cancelled. Down first moves to position 1, so an accepted 1 cannot be confused with the
        // position the dialog opens at.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << "Down Return" << 1;
        QTest::newRow("Escape") << "Down Escape" << -1;
        // Up is disabled and left out of the Tab order.
        QTest::newRow("Space on Отменить") << "Tab Tab Tab Tab Tab Tab Tab Tab Space" << -1;
        // Position 1 of three has both move buttons enabled, so the same eight Tabs now end one
        // button earlier, on Ok.
        QTest::newRow("Space on Принять") << "Down Tab Tab Tab Tab Tab Tab Tab Tab Space" << 1;
    }
    void enterAcceptsWithTheSelectionAndEscapeCancels() {
        QFETCH(QString, keys);
        TestList list = listOf(3);
        EditorFolder folder;
        CVokarinList dialog(list, true, folder.folder());
        // The keys are captured by value and the callback is registered before run(), which blocks
        // until one of them closes the dialog.
        whenModal([keys](QWidget* modal) {
            for (const QString& key : keys.split(u' '))
                QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget()
                                                               : modal,
                                   QKeySequence(key));
        });
        QTEST(dialog.run(), "result");
    }

    void cancelAfterADeletionWritesTheListWithoutIt() {
        RecordingMessageSink sink;
        EditorFolder folder;
        // Each line of the file holds the quoted name, the protocol file and its folder, and ends
        // with CR LF.
        folder.write("VOKARIN.CFG", "\"Один\" A.PRO A\r\n\"Два\" B.PRO B\r\n");
        TestListFile file(folder.folder());
        // The dialog is given the file's own list, not a copy. That is why the deletion outlives
        // Escape.
        CVokarinList dialog(file.list(), true, folder.folder());
        whenModal([](QWidget*) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        // Cancelling means that no test was chosen; it does not undo changes to the list. The
        // deleted entry must therefore be missing from what writeBack() stores.
        QCOMPARE(dialog.run(), -1);
        QVERIFY(file.writeBack());
        QCOMPARE(folder.read("VOKARIN.CFG"), QByteArray::fromStdString(cp("\"Два\" B.PRO B\r\n")));
    }

    void importingTwiceAppendsTwoEntriesAndSelectsTheLast() {
        RecordingMessageSink sink;
        EditorFolder folder;
        const std::string source = folder.write("source/TEST.PRO", kSmallProtocol);
        TestList list = listOf(1);
        CVokarinList dialog(list, true, folder.folder());
        // Importing by path skips the file dialog, so no modal callback is needed here.
        dialog.importFile(source);
        dialog.importFile(source);
        QVERIFY(sink.messages.empty());
        QCOMPARE(list.count(), 3u);
        QCOMPARE(list.entry(1), (TestEntry{"Small", "TEST.PRO", "TEST"}));
        // The second import may not collide with the first: the name becomes "Small 1" and the
        // folder TEST1. The file name can stay TEST.PRO, since the two copies lie in different
        // folders.
        QCOMPARE(list.entry(2), (TestEntry{"Small 1", "TEST.PRO", "TEST1"}));
        QCOMPARE(dialog.selected(), 2);
        // The new entry is last, so it can only move up.
        QCOMPARE(moveStates(dialog), QStringLiteral("U-"));
        QCOMPARE(dialog.listView()->model()->index(2, 0).data().toString(),
                 QStringLiteral("Small 1"));
    }

    // The file dialog: protocol filter matching upper-case names, existing
    // files only, ".PRO" as the default suffix; cancelled, nothing is added.
    // (Choosing a file through it is the end-to-end test's part.)
    void addFromOffersTheProtocolsOfTheProgramFolder() {
        RecordingMessageSink sink;
        EditorFolder folder;
        folder.write("TEST.PRO", kSmallProtocol);
        // A file of another kind, to show that the filter really hides something.
        folder.write("notes.txt", "x");
        TestList list;
        CVokarinList dialog(list, true, folder.folder());
        QStringList shown;
        QString filter, suffix;
        bool existingOnly = false;
        whenModal([&](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            // Some other window would keep addFrom() waiting, so it is closed. The values below
            // then stay empty and the comparisons fail instead of the test hanging.
            if (!files) {
                modal->close();
                return;
            }
            filter = files->nameFilters().join(u';');
            suffix = files->defaultSuffix();
            existingOnly = files->fileMode() == QFileDialog::ExistingFile;
            // The protocol filter is chosen explicitly, so the listing below is the one it
            // produces.
            files->selectNameFilter(files->nameFilters().front());
            QTest::qWait(200); // the folder is listed by a thread of its own
            // "listView" is the object name inside Qt's own file dialog. If the view is not found,
            // the list stays empty and the comparison with TEST.PRO fails.
            if (auto* view = files->findChild<QListView*>(QStringLiteral("listView")))
                for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                    shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
            files->reject();
        });
        dialog.addFrom();
        QCOMPARE(filter, QStringLiteral("Файлы протоколов предъявления (*.pro);Все файлы (*.*)"));
        QCOMPARE(suffix, QStringLiteral("PRO"));
        QVERIFY(existingOnly);
        QCOMPARE(shown, QStringList{QStringLiteral("TEST.PRO")});
        // Rejecting the file dialog must leave the list untouched and cause no message.
        QCOMPARE(list.count(), 0u);
        QVERIFY(sink.messages.empty());
    }

    void anImportThatFailsShowsTheFailedPathAndAddsNothing() {
        RecordingMessageSink sink;
        EditorFolder folder;
        const std::string source = folder.write("source/TEST.PRO", kSmallProtocol);
        TestList list;
        // The program folder does not exist: its sub-folder cannot be made.
        const std::string missing = folder.path("missing/");
        CVokarinList dialog(list, true, missing);
        // The source itself can be read, so the failure comes from the target side.
        dialog.importFile(source);
        QCOMPARE(list.count(), 0u);
        // The message names the sub-folder that could not be made, not the source file. The path
        // in missing ends with a slash, so adding "TEST" gives the full folder path.
        QCOMPARE(sink.messages,
                 std::vector<std::string>{formatStringId(CannotOpenFile, missing + "TEST")});
    }

    void changeOnAProtocolThatDoesNotReadOpensTheTextAtTheErrorLine() {
        RecordingMessageSink sink;
        EditorFolder folder;
        // The entry's folder B and file B.PRO together lead to this path under the program folder.
        folder.write("B/B.PRO", kBrokenProtocol);
        TestList list;
        list.append({cp("Сломанный"), "B.PRO", "B"});
        CVokarinList dialog(list, true, folder.folder());
        Protocol expected;
        // The test reads the same broken file itself, to have the error line and the message to
        // compare with. Neither is repeated here as a fixed value, so a new wording of the message
        // does not break the test.
        QVERIFY(!readProtocol(expected, list.entry(0).name, folder.path("B/B.PRO"), "B"));
        QString title;
        int caretLine = -1;
        // A start value that cannot be taken for the expected 1: if the callback never runs, the
        // comparison below fails.
        size_t messagesBefore = 99;
        whenModal([&](QWidget* modal) {
            auto* editor = qobject_cast<CProtocolEdit*>(modal);
            // Counted while the window is open, because the order matters: the operator has to see
            // the message before the text appears.
            messagesBefore = sink.messages.size();
            if (editor) {
                title = editor->windowTitle();
                caretLine = editor->text()->textCursor().blockNumber();
            }
            // Closes whatever was opened, also a window of the wrong type, so that change()
            // returns and the comparisons can report it.
            modal->close();
        });
        dialog.change();
        QCOMPARE(messagesBefore, 1u);
        QCOMPARE(sink.messages.front(), protocolErrorMessage(expected));
        QCOMPARE(title, QStringLiteral("Сломанный"));
        // blockNumber() counts from 0 and is compared with the error line as it stands, so both
        // use the same count. In kBrokenProtocol the Nonsense line is block 3.
        QCOMPARE(caretLine, expected.error.line);
        QCOMPARE(dialog.selected(), 0);
    }

    void editTextOpensTheTextWithoutAnErrorLine() {
        RecordingMessageSink sink;
        EditorFolder folder;
        folder.write("B/B.PRO", kBrokenProtocol);
        TestList list;
        list.append({"Entry name", "B.PRO", "B"});
        CVokarinList dialog(list, true, folder.folder());
        QString title;
        int caretLine = -1;
        whenModal([&](QWidget* modal) {
            if (auto* editor = qobject_cast<CProtocolEdit*>(modal)) {
                title = editor->windowTitle();
                caretLine = editor->text()->textCursor().blockNumber();
            }
            modal->close();
        });
        // The same kind of broken protocol as above, but the text is opened as it is: no complaint
        // about its contents, and the caret stays on the first line.
        dialog.editText();
        QVERIFY(sink.messages.empty());
        QCOMPARE(title, QStringLiteral("Entry name"));
        QCOMPARE(caretLine, 0);
    }

    void changeSavedRenamesTheEntryToTheProtocolsName() {
        RecordingMessageSink sink;
        EditorFolder folder;
        folder.write("TEST/TEST.PRO", kSmallProtocol);
        TestList list = listOf(1);
        // The name differs from the one inside the protocol, and the entry is not the first, so a
        // rename applied to the wrong position would show.
        list.append({"Old name", "TEST.PRO", "TEST"});
        CVokarinList dialog(list, true, folder.folder());
        dialog.select(1);
        bool sheet = false;
        whenModal([&](QWidget* modal) {
            if (auto* editor = qobject_cast<CEditTaskParam*>(modal)) {
                // The sheet must know that it is changing an existing test and not making a new
                // one.
                sheet = !editor->isNewTest();
                editor->okButton()->click();
            } else {
                modal->close();
            }
        });
        dialog.change();
        QVERIFY(sheet);
        // Nothing was edited in the sheet, yet the entry takes the name from the saved protocol.
        // The file and folder stay as they were.
        QCOMPARE(list.entry(1), (TestEntry{"Small", "TEST.PRO", "TEST"}));
        QCOMPARE(dialog.listView()->model()->index(1, 0).data().toString(),
                 QStringLiteral("Small"));
        QCOMPARE(dialog.selected(), 1);
    }

    void newSavedIsAppendedAndSelected() {
        RecordingMessageSink sink;
        EditorFolder folder;
        TestList list = listOf(2);
        CVokarinList dialog(list, true, folder.folder());
        whenModal([&](QWidget* modal) {
            auto* sheet = qobject_cast<CEditTaskParam*>(modal);
            if (!sheet) {
                modal->close();
                return;
            }
            // The cast is unchecked, so it relies on PropertiesTab being the CTaskProperty page.
            auto* page = static_cast<CTaskProperty*>(sheet->page(CEditTaskParam::PropertiesTab));
            QTest::keyClicks(page->testName(), QStringLiteral("Fresh"));
            QTest::keyClicks(page->workingFolder(), QStringLiteral("FRESH"));
            sheet->okButton()->click();
            // If OK refuses the input the sheet stays open and newTest() would not return.
            // Rejecting it lets the test go on to the comparisons and fail there.
            if (sheet->isVisible())
                sheet->reject();
        });
        dialog.newTest();
        QCOMPARE(list.count(), 3u);
        // Only the name and the working folder were typed. The protocol's file name is made from
        // the folder: FRESH gives FRESH.PRO.
        QCOMPARE(list.entry(2), (TestEntry{"Fresh", "FRESH.PRO", "FRESH"}));
        QCOMPARE(dialog.selected(), 2);
        QCOMPARE(moveStates(dialog), QStringLiteral("U-"));
        // Saving has to leave the protocol on disk as well, inside its own sub-folder, so that the
        // new entry can be opened.
        QVERIFY(QFile::exists(QString::fromStdString(folder.path("FRESH/FRESH.PRO"))));
    }

    void newCancelledAppendsNothing() {
        RecordingMessageSink sink;
        // Prepares the answer No for any question that closing the sheet may raise, such as one
        // about saving.
        sink.answer = MessageAnswer::No;
        EditorFolder folder;
        TestList list = listOf(2);
        CVokarinList dialog(list, true, folder.folder());
        bool newSheet = false;
        whenModal([&](QWidget* modal) {
            // A new test has no file yet, so the sheet must open with an empty protocol path.
            if (auto* editor = qobject_cast<CEditTaskParam*>(modal))
                newSheet = editor->isNewTest() && editor->protocolPath().empty();
            modal->close();
        });
        dialog.newTest();
        QVERIFY(newSheet);
        QCOMPARE(list.count(), 2u);
        // The selection must stay where it was, since there is no new entry to move it to.
        QCOMPARE(dialog.selected(), 0);
    }

    void textsFollowTheLanguage() {
        // Declared before the dialog, so English is in force when the dialog is built and until it
        // is destroyed. Locals are destroyed in reverse order.
        ScopedEnglish english;
        QVERIFY(english.loaded());
        TestList list;
        EditorFolder folder;
        CVokarinList dialog(list, true, folder.folder());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Test list"));
        QCOMPARE(dialog.button(Button::Ok)->text(), QStringLiteral("OK"));
    }
};

QTEST_MAIN(VokarinListTest)
#include "test_vokarin_list.moc"
