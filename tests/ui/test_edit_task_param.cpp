/*
 * Drives the test parameter sheet through its widgets and checks the result in the widgets, in the
 * recorded messages and in the protocol file on disk. NewTestSheet gives a sheet for a test that
 * has no folder yet; EditedTest gives one for an existing TEST/TEST.PRO and must be opened with
 * open() before its sheet is used. A recording sink stands in for the operator: its answer has to
 * be set before the step that asks, and its message list keeps growing through a test, so later
 * counts include earlier questions.
 */
#include "editor/colour_swatch_widget.h"
#include "editor/edit_task_page.h"
#include "editor/edit_task_param_dialog.h"
#include "editor/select_colors_dialog.h"
#include "editor/task_property_page.h"
#include "editor_fixture.h"
#include "platform/string_table.h"
#include "protocol/protocol_reader.h"
#include "support/recording_sink.h"
#include "support/ui_support.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>
#include <cstdio>

using namespace vokarin;
using vokarin::test::cp;
using vokarin::test::EditedTest;
using vokarin::test::EditorFolder;
using vokarin::test::RecordingMessageSink;
using vokarin::test::typeInto;

namespace {

// The cast is unchecked, so it holds only while the page at PropertiesTab is a CTaskProperty.
CTaskProperty* properties(CEditTaskParam& sheet) {
    return static_cast<CTaskProperty*>(sheet.page(CEditTaskParam::PropertiesTab));
}

// Types each step into its field: "N:text" the test name, "F:text" the
// working folder, "P:text" the protocol file.
void typeSteps(CTaskProperty* page, const QStringList& steps) {
    // A step with neither "N:" nor "F:" in front goes to the protocol file, so a mistyped prefix
    // is not noticed here.
    for (const QString& step : steps) {
        QLineEdit* edit = step.startsWith("N:")   ? page->testName()
                          : step.startsWith("F:") ? page->workingFolder()
                                                  : page->protocolFile();
        // Drops the two prefix characters: "F:ABC" types "ABC" into the working folder, and "F:"
        // alone types an empty text.
        typeInto(edit, step.mid(2));
    }
}

// The sheet of a new test in an empty program folder, its messages recorded.
struct NewTestSheet {
    // The order of the members matters: they are built from top to bottom, so the sink, the folder
    // and the protocol exist before the sheet that uses them and are destroyed after it.
    RecordingMessageSink sink;
    EditorFolder folder;
    Protocol protocol;
    CEditTaskParam sheet{protocol, "", true, folder.folder()};
    // Has to follow sheet, since its initialiser asks the finished sheet for the page.
    CTaskProperty* page = properties(sheet);
    NewTestSheet() { sheet.show(); }
};

} // namespace

class EditTaskParamTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void opensOnTheFirstTabWithTheFocusInTheTestName() {
        EditedTest t;
        QVERIFY(t.open());
        CEditTaskParam& sheet = *t.sheet;
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus checks below must wait for this.
        QVERIFY(QTest::qWaitForWindowActive(&sheet, test::kPatienceMs));
        QCOMPARE(sheet.windowTitle(),
                 QStringLiteral("Изменение параметров протокола предъявления"));
        QCOMPARE(sheet.tabs()->currentIndex(), 0);
        QCOMPARE(sheet.tabs()->count(), 5);
        QCOMPARE(QApplication::focusWidget(), properties(sheet)->testName());
        QVERIFY(!sheet.applyButton()->isEnabled());
        QCOMPARE(properties(sheet)->videoMode()->count(), 31);
        QCOMPARE(properties(sheet)->placement()->count(), 3);
        // The folder and the file of an existing test are fixed, which is also why the Tab key
        // passes over them.
        QVERIFY(!properties(sheet)->workingFolder()->isEnabled());
        QVERIFY(!properties(sheet)->protocolFile()->isEnabled());
        // Tab order of the page's controls (the disabled edits are skipped).
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), properties(sheet)->videoMode());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), properties(sheet)->placement());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), properties(sheet)->colourButton());
        // Ctrl+Tab changes tabs.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(sheet.tabs()->currentIndex(), 1);
    }

    // The file name follows the folder until the operator types a file name.
    void autoName_data() {
        QTest::addColumn<QStringList>("steps"); // "F:text" folder, "P:text" file
        QTest::addColumn<QString>("fileName");
        QTest::newRow("folder only") << QStringList{"F:ABC"} << "ABC.PRO";
        QTest::newRow("folder changed") << QStringList{"F:ABC", "F:XY"} << "XY.PRO";
        // Typing MY.PRO ends the automatic naming, so the later folder XY no longer changes the
        // file name.
        QTest::newRow("file typed, then folder")
            << QStringList{"F:ABC", "P:MY.PRO", "F:XY"} << "MY.PRO";
        QTest::newRow("30 characters")
            << QStringList{"F:" + QString(30, 'a')} << QString(30, 'a') + ".PRO";
        // Of the 35 letters the folder field keeps 30. The file name made from them is 34
        // characters long with ".PRO", so the automatic name is not cut at 30.
        QTest::newRow("typing stops at 30")
            << QStringList{"F:" + QString(35, 'b')} << QString(30, 'b') + ".PRO";
    }
    void autoName() {
        QFETCH(QStringList, steps);
        QFETCH(QString, fileName);
        NewTestSheet t;
        // Automatic naming has to be on before the first key; the steps then show whether it
        // lasts.
        QVERIFY(t.page->autoName());
        typeSteps(t.page, steps);
        QCOMPARE(t.page->protocolFile()->text(), fileName);
        QVERIFY(t.sheet.applyButton()->isEnabled());
    }

    // The protocol file gets ".PRO" when typed without it, whatever the
    // order in which the three names are typed.
    void fileNameGetsProInAnyOrder_data() {
        QTest::addColumn<QStringList>("steps"); // "N:" test name, "F:" folder, "P:" file
        QTest::addColumn<QString>("fileName");
        QTest::newRow("name, folder, file")
            << QStringList{"N:Test", "F:DIR", "P:MINE"} << "MINE.PRO";
        QTest::newRow("file, folder, name")
            << QStringList{"P:MINE", "F:DIR", "N:Test"} << "MINE.PRO";
        QTest::newRow("folder, file, name")
            << QStringList{"F:DIR", "P:MINE", "N:Test"} << "MINE.PRO";
        // The folder first fills in DIR.PRO. Typing DIR over it counts as the operator's own name,
        // which then gets its extension back.
        QTest::newRow("extension removed from the automatic name")
            << QStringList{"F:DIR", "P:DIR", "N:Test"} << "DIR.PRO";
        QTest::newRow("folder only") << QStringList{"N:Test", "F:DIR"} << "DIR.PRO";
        // The extension is recognised whatever its case; otherwise the name would become
        // mine.pro.PRO.
        QTest::newRow("typed with it, in lower case")
            << QStringList{"P:mine.pro", "F:DIR", "N:Test"} << "mine.pro";
    }
    void fileNameGetsProInAnyOrder() {
        QFETCH(QStringList, steps);
        QFETCH(QString, fileName);
        NewTestSheet t;
        typeSteps(t.page, steps);
        // Leaving the first tab is the step that completes the file name and writes the new test
        // to disk.
        t.sheet.tabs()->setCurrentIndex(1);
        QCOMPARE(t.sheet.tabs()->currentIndex(), 1);
        QVERIFY(t.sink.messages.empty());
        // The folder is DIR in every row and only the file name differs, for example DIR/MINE.PRO.
        QCOMPARE(t.sheet.protocolPath(), t.folder.path("DIR/" + fileName.toStdString()));
        QVERIFY(QFile::exists(QString::fromStdString(t.sheet.protocolPath())));
        // Goes back to see that the completed name also stands in the field and not only in the
        // path.
        t.sheet.tabs()->setCurrentIndex(0);
        QCOMPARE(t.page->protocolFile()->text(), fileName);
    }

    // A new test is checked, in order, before its folder is made; the
    // first problem keeps tab 1.
    void newTestChecks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folderName");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("message");
        const QString noName = "Пожалуйста введите имя теста!";
        const QString noFile = "Пожалуйста введите имя файла протокола предъявления!";
        const QString noFolder = "Пожалуйста введите имя рабочей папки!";
        struct Case {
            const char* tag;
            QString name, folder, file, message;
        };
        // The rows also fix the order of the checks. "nothing" lacks all three names and reports
        // the test name; "no file" lacks the file and the folder and reports the file. A name with
        // a path separator, or "..", gets the same message as a missing one.
        const Case cases[] = {
            {"nothing", "", "", "", noName},
            {"no file", "N", "", "", noFile},
            {"no folder", "N", "", "F.PRO", noFolder},
            {"folder with a slash", "N", "a/b", "F.PRO", noFolder},
            {"folder ..", "N", "..", "F.PRO", noFolder},
            {"file with a backslash", "N", "D", "x\\F.PRO", noFile},
        };
        for (const Case& c : cases)
            QTest::newRow(c.tag) << c.name << c.folder << c.file << c.message;
    }
    void newTestChecks() {
        QFETCH(QString, name);
        QFETCH(QString, folderName);
        QFETCH(QString, fileName);
        QFETCH(QString, message);
        NewTestSheet t;
        // The file is typed last, so that the row's own file name replaces the one derived from
        // the folder.
        typeSteps(t.page, {"N:" + name, "F:" + folderName, "P:" + fileName});
        t.sheet.tabs()->setCurrentIndex(1);
        QCOMPARE(t.sheet.tabs()->currentIndex(), 0);
        // Comparing the whole list proves that a single message came, so the checks stop at the
        // first problem. The sink holds CP1251 bytes, hence the conversion.
        QCOMPARE(t.sink.messages, std::vector<std::string>{toCp1251(message)});
        QVERIFY(!t.sheet.saved());
        QVERIFY(t.sheet.isNewTest());
        // The program folder must still be empty after a refusal. Without NoDotAndDotDot the list
        // would hold "." and ".." and never be empty.
        QCOMPARE(QDir(QString::fromStdString(t.folder.folder()))
                     .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{});
    }

    // Leaving tab 1 of a new test makes its folder and file (blanks in the
    // names become "_"); a folder already there is written into only when
    // the operator agrees.
    void newTestFolder_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        // No question is asked for a new folder, so the answer in this row is not used.
        QTest::newRow("new folder") << false << int(MessageAnswer::Ok) << true;
        QTest::newRow("existing, OK") << true << int(MessageAnswer::Ok) << true;
        QTest::newRow("existing, Cancel") << true << int(MessageAnswer::Cancel) << false;
    }
    void newTestFolder() {
        QFETCH(bool, exists);
        QFETCH(int, answer);
        QFETCH(bool, written);
        RecordingMessageSink sink;
        sink.answer = MessageAnswer(answer);
        EditorFolder folder;
        if (exists)
            QDir().mkpath(QString::fromStdString(folder.path("MY_DIR")));
        Protocol protocol;
        CEditTaskParam sheet(protocol, "", true, folder.folder());
        // Counts the savedTo signals, to show that a refused overwrite announces no save.
        QSignalSpy saves(&sheet, &CEditTaskParam::savedTo);
        sheet.show();
        typeInto(properties(sheet)->testName(), "Мой тест");
        // The blank becomes "_" in the folder and in the file name derived from it, which gives
        // MY_DIR/MY_DIR.PRO.
        typeInto(properties(sheet)->workingFolder(), "MY DIR");
        sheet.tabs()->setCurrentIndex(1);
        QCOMPARE(sink.messages.size(), size_t(exists ? 1 : 0));
        if (exists)
            QCOMPARE(sink.messages[0], cp("Папка с заданным именем уже существует. Перезаписать?"));
        QCOMPARE(sheet.tabs()->currentIndex(), written ? 1 : 0);
        // saved() and isNewTest() change together: after Cancel the test is still new and unsaved,
        // and the sheet stays on the first tab.
        QCOMPARE(sheet.saved(), written);
        QCOMPARE(sheet.isNewTest(), !written);
        QCOMPARE(saves.size(), written ? 1 : 0);
        QCOMPARE(QFile::exists(QString::fromStdString(folder.path("MY_DIR/MY_DIR.PRO"))), written);
        // The checks below read the file, which does not exist after Cancel.
        if (!written)
            return;
        QCOMPARE(sheet.protocolPath(), folder.path("MY_DIR/MY_DIR.PRO"));
        Protocol read;
        QVERIFY(readProtocol(read, "x", folder.path("MY_DIR/MY_DIR.PRO"), "MY_DIR"));
        // The test name keeps its blank, unlike the folder and file names, and comes back from the
        // file in CP1251.
        QCOMPARE(read.name, cp("Мой тест"));
        // Back on tab 1 the folder and file are fixed; OK saves no second
        // time with the same content and closes.
        sheet.tabs()->setCurrentIndex(0);
        QVERIFY(!properties(sheet)->workingFolder()->isEnabled());
        sheet.accept();
        QVERIFY(!sheet.isVisible());
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
    }

    // An existing test: name, video mode, placement and colour are written
    // on OK or Apply; Cancel after Apply leaves the applied file.
    void existingTestApplyThenCancel() {
        EditedTest t;
        QVERIFY(t.open());
        CEditTaskParam& sheet = *t.sheet;
        RecordingMessageSink& sink = t.sink;
        EditorFolder& folder = t.folder;
        CTaskProperty* page = properties(sheet);
        typeInto(page->testName(), "Renamed");
        page->videoMode()->setCurrentIndex(5);
        // Qt sends activated() only when the user picks an entry, not from setCurrentIndex, so the
        // test has to send it itself.
        Q_EMIT page->videoMode()->activated(5);
        QVERIFY(sheet.applyButton()->isEnabled());
        QTest::mouseClick(sheet.applyButton(), Qt::LeftButton);
        // A successful Apply turns its own button off until the next change.
        QVERIFY(!sheet.applyButton()->isEnabled());
        QVERIFY(sheet.saved());
        // Keeps the exact bytes, so that the check after Cancel would notice even a rewrite with
        // small differences.
        const QByteArray applied = folder.read("TEST/TEST.PRO");
        QVERIFY(applied.contains("TaskName \"Renamed\""));
        // A change not applied, then Cancel and No: the file stays as applied.
        typeInto(page->testName(), "Again");
        sink.answer = MessageAnswer::No;
        sheet.reject();
        QCOMPARE(sink.messages, std::vector<std::string>{cp("Вы хотите сохранить изменения?")});
        QVERIFY(!sheet.isVisible());
        QCOMPARE(folder.read("TEST/TEST.PRO"), applied);
        // Dropping the later change does not undo the earlier Apply, so the test still counts as
        // saved.
        QVERIFY(sheet.saved());
    }

    void cancelWithChangesYesSaves() {
        EditedTest t;
        QVERIFY(t.open());
        CEditTaskParam& sheet = *t.sheet;
        RecordingMessageSink& sink = t.sink;
        EditorFolder& folder = t.folder;
        sheet.reject(); // nothing changed: no question
        QVERIFY(sink.messages.empty());
        // The first reject() closed the sheet, so it is shown again for the second half.
        sheet.show();
        typeInto(properties(sheet)->testName(), "Yes");
        sink.answer = MessageAnswer::Yes;
        sheet.reject();
        QCOMPARE(sink.messages.size(), size_t(1));
        // Answering Yes turns the Cancel into an OK: the file is written and the dialog result is
        // Accepted, although reject() was called.
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QVERIFY(folder.read("TEST/TEST.PRO").contains("TaskName \"Yes\""));
    }

    // The correction message comes once, while a correction is needed; the
    // file holds the corrected names.
    void correctionOnce() {
        EditedTest t;
        QVERIFY(t.open());
        // Two stimuli with the same name are what needs correcting; the name is copied directly
        // into the protocol, without going through the sheet.
        t.protocol.stimuli[1].name = t.protocol.stimuli[0].name;
        t.sheet->apply();
        t.sheet->apply();
        QCOMPARE(t.sink.messages, std::vector<std::string>{loadString(ProtocolCorrected)});
        Protocol read;
        QVERIFY(readProtocol(read, "x", t.folder.path("TEST/TEST.PRO"), "TEST"));
        QCOMPARE(read.stimuli.size(), size_t(2));
        // Both stimuli are still there under different names, so the correction renames and does
        // not delete.
        QVERIFY(read.stimuli[0].name != read.stimuli[1].name);
    }

    // A save over another editor's save asks first: No keeps theirs and the
    // sheet open; Yes saves ours, and the next save asks no more.
    void anotherEditorsSaveIsNotOverwrittenUnasked() {
        EditedTest t;
        QVERIFY(t.open());
        const std::string path = t.folder.path("TEST/TEST.PRO");
        const QByteArray theirs = t.folder.read("TEST/TEST.PRO") + "; theirs\r\n";
        // The other editor's version is written beside the file and then renamed over it, so the
        // path changes to a different file in one step instead of being rewritten in place.
        t.folder.write("TEST/TEST.PRO.new", theirs.toStdString());
        QVERIFY(std::rename((path + ".new").c_str(), path.c_str()) == 0);
        typeInto(properties(*t.sheet)->testName(), "Mine");
        t.sink.answer = MessageAnswer::No;
        t.sheet->accept();
        QVERIFY(t.sheet->isVisible());
        QCOMPARE(t.sink.messages.size(), size_t(1));
        QVERIFY(
            QString::fromStdString(cp1251ToUtf8(t.sink.messages[0])).contains("изменен другой"));
        // After No the file must hold the other editor's bytes unchanged, added line included.
        QCOMPARE(t.folder.read("TEST/TEST.PRO"), theirs);
        t.sink.answer = MessageAnswer::Yes;
        t.sheet->apply();
        QCOMPARE(t.sink.messages.size(), size_t(2));
        QVERIFY(t.folder.read("TEST/TEST.PRO").contains("TaskName \"Mine\""));
        typeInto(properties(*t.sheet)->testName(), "Again");
        t.sheet->apply();
        // The count stays at 2: once the sheet has saved over the other version, the file on disk
        // is its own again and the next save has nothing to ask.
        QCOMPARE(t.sink.messages.size(), size_t(2));
    }

    // OK whose save fails keeps the sheet open and the test unsaved.
    void failedSaveKeepsTheSheetOpen() {
        EditedTest t;
        QVERIFY(t.open());
        // With its folder gone the protocol file can be neither opened nor created, which makes
        // the save fail.
        QVERIFY(QDir(QString::fromStdString(t.folder.path("TEST"))).removeRecursively());
        t.sheet->accept();
        QVERIFY(t.sheet->isVisible());
        QVERIFY(!t.sheet->saved());
        QCOMPARE(t.sink.messages, std::vector<std::string>{formatStringId(
                                      CannotOpenFile, t.folder.path("TEST/TEST.PRO"))});
    }

    void borderColour() {
        EditedTest t;
        QVERIFY(t.open());
        CEditTaskParam& sheet = *t.sheet;
        EditorFolder& folder = t.folder;
        QCOMPARE(properties(sheet)->borderColour(), 15);
        // Has to be arranged before the click below, because the picker is modal and the click
        // returns only after it has closed.
        test::whenModal([](QWidget* modal) {
            auto* picker = qobject_cast<CSelectColors*>(modal);
            QVERIFY(picker);
            QCOMPARE(picker->windowTitle(), QStringLiteral("Выбор цвета"));
            // Clicking a colour both chooses it and closes the picker, so no OK follows.
            picker->colourButton(6)->click();
        });
        properties(sheet)->colourButton()->click();
        QCOMPARE(properties(sheet)->borderColour(), 6);
        QVERIFY(sheet.applyButton()->isEnabled());
        sheet.accept();
        // The last number of the PsyTest line is the border colour, here the 6 picked in place of
        // the initial 15.
        QVERIFY(folder.read("TEST/TEST.PRO").contains("PsyTest 640x480xHiColor LeftTop 6"));
    }

    void colourPicker() {
        CSelectColors picker;
        test::whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QCOMPARE(picker.exec(), int(QDialog::Rejected));
        // The same picker is run again after Escape, so a cancelled run must not stop the next one
        // from being accepted.
        test::whenModal([&picker](QWidget*) { picker.colourButton(11)->click(); });
        QCOMPARE(picker.exec(), int(QDialog::Accepted));
        QCOMPARE(picker.selectedColour(), 11);
    }

    // The texts follow the chosen language.
    void englishTexts() {
        EditedTest t;
        {
            // The inner scope ends before the texts are compared: the sheet is built while English
            // is in force and keeps those texts afterwards.
            test::ScopedEnglish english;
            QVERIFY(english.loaded());
            QVERIFY(t.open());
        }
        QCOMPARE(t.sheet->windowTitle(), QStringLiteral("Change of the test protocol parameters"));
        QCOMPARE(t.sheet->tabs()->tabText(1), QStringLiteral("Stimulus list"));
        QCOMPARE(t.sheet->applyButton()->text(), QStringLiteral("Apply"));
    }

    // A swatch: the colour inside a 3-D frame, black top and left, white
    // bottom and right.
    void swatch() {
        // In an image of 10 by 8 pixels the last column is 9 and the last row is 7. The edges are
        // sampled near their middle, which leaves the corners, where black and white meet,
        // unchecked.
        const QImage image = colourSwatch(4, QSize(10, 8)).toImage();
        QCOMPARE(image.pixelColor(5, 4), paletteColour(4));
        QCOMPARE(image.pixelColor(5, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(0, 4), QColor(Qt::black));
        QCOMPARE(image.pixelColor(5, 7), QColor(Qt::white));
        QCOMPARE(image.pixelColor(9, 4), QColor(Qt::white));
        // The swatch on a button is 4 pixels smaller than the button each way: 64 by 24 gives 60
        // by 20.
        QCOMPARE(buttonSwatch(0, QSize(64, 24)).size(), QSize(60, 20));
    }
};

QTEST_MAIN(EditTaskParamTest)
#include "test_edit_task_param.moc"
