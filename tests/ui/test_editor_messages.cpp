// The editor's own messages follow the chosen language: the new test's
// refusals (no name, no file name, no folder) and the question on leaving
// changes unsaved, in the sheet and in the raw text editor.
#include "editor/edit_task_param_dialog.h"
#include "editor/protocol_edit_dialog.h"
#include "editor_fixture.h"
#include "support/ui_support.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using namespace vokarin;
using namespace vokarin::test;

namespace {

QStringList shown(const RecordingMessageSink& sink) {
    QStringList texts;
    for (const std::string& text : sink.messages)
        texts << QString::fromStdString(cp1251ToUtf8(text));
    return texts;
}

void type(QWidget* sheet, const char* field, const char* text) {
    sheet->findChild<QLineEdit*>(field)->setText(QString::fromUtf8(text));
}

} // namespace

class EditorMessagesTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void theNewTestsRefusalsAndTheSaveQuestionAreInEnglish() {
        ScopedSettingsRoot settings;
        ScopedEnglish english;
        QVERIFY(english.loaded());
        RecordingMessageSink sink;
        sink.answer = MessageAnswer::No;
        EditorFolder folder;
        Protocol protocol;
        CEditTaskParam sheet(protocol, "", true, folder.folder());
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet, test::kPatienceMs));
        // OK with each name missing in turn: the test's, the file's, the
        // folder's (the file name follows the folder, so it is cleared).
        sheet.accept();
        type(&sheet, "testName", "New test");
        type(&sheet, "workingFolder", "NEWDIR");
        type(&sheet, "protocolFile", "");
        sheet.accept();
        type(&sheet, "protocolFile", "NEWDIR.PRO");
        type(&sheet, "workingFolder", "");
        sheet.accept();
        // A change typed, then Cancel: the question.
        QTest::keyClicks(sheet.findChild<QLineEdit*>("testName"), QStringLiteral(" 2"));
        sheet.reject();
        QCOMPARE(shown(sink),
                 (QStringList{"Please enter the test name!", "Please enter the protocol file name!",
                              "Please enter the working folder name!",
                              "Do you want to save the changes?"}));
    }

    void theRawEditorsSaveQuestionIsInEnglish() {
        ScopedSettingsRoot settings;
        ScopedEnglish english;
        RecordingMessageSink sink;
        sink.answer = MessageAnswer::No;
        EditorFolder folder;
        const std::string path = folder.write("TEST/TEST.PRO", kSmallProtocol);
        CProtocolEdit editor("TEST", path, "TEST", -1);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor, test::kPatienceMs));
        editor.findChild<QPlainTextEdit*>("protocolText")->appendPlainText(QStringLiteral(";"));
        editor.reject();
        QCOMPARE(shown(sink), QStringList{"Do you want to save the changes?"});
    }
};

QTEST_MAIN(EditorMessagesTest)
#include "test_editor_messages.moc"
