/*
 * Drives the protocol text editor on real files in a temporary folder: where the caret starts,
 * which bytes a save writes, and what is asked on cancel, on a syntax error or when the file
 * changed meanwhile. RawEdit writes the bytes, opens the dialog on them and reads the file back.
 * Messages go to its recording sink, whose answer has to be set before the step that asks.
 */
#include "editor/protocol_edit_dialog.h"
#include "editor_fixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>
#include <cstdio>
#include <sys/stat.h>

using namespace vokarin;
using namespace vokarin::test;

namespace {

// Fourteen lines that read; the broken form has a stray word on line 12.
std::string protocolLines(bool broken) {
    std::string text = "TaskName \"Small\"\r\n"
                       "StimuliList\r\n"
                       "  Impulse Imp1 0\r\n"
                       "EndStimuli\r\n"
                       "Trial T1 1000\r\n"
                       "  Imp1 10 20\r\n"
                       "EndTrial\r\n"
                       "PsyTest 640x480xHiColor LeftTop 15\r\n";
    // Counted from zero, the lines above are 0 to 7 and these four are 8 to 11. The line added
    // next is therefore 12, the number the tests pass as errorLine and compare with the caret's
    // block number.
    for (int i = 0; i < 4; ++i)
        text += "  T1 100 1\r\n";
    text += broken ? "  Nonsense 1 2\r\n" : "  T1 100 1\r\n";
    text += "EndTest\r\n";
    return text;
}

// The dialog is declared last and so is destroyed first, while the folder and the sink still
// exist.
struct RawEdit {
    RecordingMessageSink sink;
    EditorFolder folder;
    std::unique_ptr<CProtocolEdit> dialog;

    QByteArray file() const { return folder.read("TEST/TEST.PRO"); }
    // Writes the file's bytes (none: no file) and opens the editor on it.
    void open(const std::string& bytes, int errorLine = -1) {
        // With no bytes the TEST folder is not made either, so a test that saves afterwards has to
        // create it.
        if (!bytes.empty()) {
            QDir().mkpath(QString::fromStdString(folder.path("TEST")));
            // The QFile closes at the end of this block, so its bytes are written out before the
            // editor opens the same path.
            QFile file(QString::fromStdString(folder.path("TEST/TEST.PRO")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        }
        // On a second call the new dialog is built before the old one is destroyed. The sink is
        // shared, so its messages add up over both.
        dialog = std::make_unique<CProtocolEdit>(cp("Проба"), folder.path("TEST/TEST.PRO"), "TEST",
                                                 errorLine);
    }
    int caretLine() const { return dialog->text()->textCursor().blockNumber(); }
    int caretColumn() const { return dialog->text()->textCursor().positionInBlock(); }
};

} // namespace

class ProtocolEditTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void firstFocusPutsTheCaretOnTheErrorLine() {
        RawEdit e;
        e.open(protocolLines(true), 12);
        QCOMPARE(e.dialog->windowTitle(), QStringLiteral("Проба"));
        e.dialog->show();
        // The caret is placed on the first focus, and a widget gets the focus only once its window
        // is active.
        QVERIFY(QTest::qWaitForWindowActive(e.dialog.get(), test::kPatienceMs));
        QCOMPARE(e.caretLine(), 12);
        QCOMPARE(e.caretColumn(), 0);
        // Later focus changes leave the caret where it is.
        e.dialog->text()->moveCursor(QTextCursor::Start);
        e.dialog->saveButton()->setFocus();
        e.dialog->text()->setFocus();
        QCOMPARE(e.caretLine(), 0);
    }

    void withoutAnErrorLineTheCaretStartsAtTheTop() {
        RawEdit e;
        e.open(protocolLines(false));
        e.dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(e.dialog.get(), test::kPatienceMs));
        QCOMPARE(e.caretLine(), 0);
        QVERIFY(e.dialog->text()->lineWrapMode() == QPlainTextEdit::NoWrap);
    }

    // As in a dialog's multi-line edit: Ctrl+Tab types a tab, Tab goes on to
    // "Сохранить".
    void ctrlTabTypesATabAndTabLeavesTheText() {
        RawEdit e;
        e.open(protocolLines(false));
        e.dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(e.dialog.get(), test::kPatienceMs));
        QCOMPARE(QApplication::focusWidget(), e.dialog->text());
        QTest::keyClick(e.dialog->text(), Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(e.dialog->text()->toPlainText().startsWith(QLatin1Char('\t')));
        QTest::keyClick(e.dialog->text(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), e.dialog->saveButton());
    }

    // Each row pairs a file with what it must hold after a comment line is added at its end. The
    // first save, without an edit, must give back the file itself.
    void anUneditedSaveIsByteIdenticalAndNewLinesTakeTheFilesEnd_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");
        const QByteArray crlf = QByteArray::fromStdString(protocolLines(false));
        QByteArray lf = crlf;
        lf.replace("\r\n", "\n");
        QTest::newRow("CR LF") << crlf << crlf + "; note\r\n";
        QTest::newRow("LF") << lf << lf + "; note\n";
        QByteArray noEnd = crlf;
        // Drops the final CR LF. The added line must then bring the separator and leave the file
        // without an end of line, as it was.
        noEnd.chop(2);
        QTest::newRow("no end") << noEnd << noEnd + "\r\n; note";
        // A lone CR, a byte Windows-1251 leaves unassigned and a control character could each be
        // altered on the way through a text widget, so the save has to preserve them.
        QByteArray odd = crlf + "; a\rb \x98\x01\r\n";
        QTest::newRow("lone CR, 0x98, control") << odd << odd + "; note\r\n";
        // QPlainTextEdit gives no-break spaces back as plain ones, so 0xA0 is lost if the save
        // relies on its plain text. One line ends in LF among CR LF lines, and the added line must
        // still get CR LF.
        QByteArray mixed = crlf + "; no-break\xA0space\xA0\n; LF above\r\n";
        QTest::newRow("0xA0, mixed ends") << mixed << mixed + "; note\r\n";
    }
    void anUneditedSaveIsByteIdenticalAndNewLinesTakeTheFilesEnd() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        RawEdit e;
        e.open(file.toStdString());
        QVERIFY(e.dialog->save());
        QCOMPARE(e.file(), file);
        QCOMPARE(e.dialog->result(), int(QDialog::Accepted));
        e.open(file.toStdString());
        // textCursor() returns a copy, but inserting through it edits the document itself. The
        // widget's own caret need not move.
        QTextCursor end = e.dialog->text()->textCursor();
        end.movePosition(QTextCursor::End);
        // After a final line end the last block is empty and the note fills it. Without one the
        // note must start a new line first.
        end.insertText(file.endsWith('\n') ? "; note\n" : "\n; note");
        QVERIFY(e.dialog->save());
        QCOMPARE(e.file(), saved);
    }

    void windows1251AndLongFilesAreKeptWhole() {
        RawEdit e;
        std::string text = protocolLines(false);
        for (int i = 0; i < 1000; ++i) // about 90 000 bytes
            text += "; комментарий " + std::string(76, 'x') + "\r\n";
        e.open(cp(text.c_str()));
        // Looks at the decoded text too, since a wrong decoding that happens to reverse itself
        // would still pass the byte comparison below.
        QVERIFY(e.dialog->text()->toPlainText().contains(QStringLiteral("комментарий")));
        QVERIFY(e.dialog->save());
        QCOMPARE(e.file(), QByteArray::fromStdString(cp(text.c_str())));
    }

    void saveWithAnErrorShowsItAndStays() {
        RawEdit e;
        e.open(protocolLines(false));
        e.dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(e.dialog.get(), test::kPatienceMs));
        // Inserting at the start of block 12 pushes the old line down to 13, so the stray line is
        // number 12, where the caret must end up.
        QTextCursor cursor(e.dialog->text()->document()->findBlockByNumber(12));
        cursor.insertText("  Nonsense 1 2\n");
        // save() returns false for the syntax error although the text has been written, as the
        // last check of the file shows.
        QVERIFY(!e.dialog->save());
        QCOMPARE(e.sink.messages.size(), size_t(1));
        QVERIFY(e.dialog->isVisible());
        QCOMPARE(e.caretLine(), 12);
        QVERIFY(e.file().contains("Nonsense"));
    }

    void cancelAfterAnEditYesWithASyntaxError() {
        RawEdit e;
        e.open(protocolLines(false));
        e.dialog->show();
        e.dialog->text()->moveCursor(QTextCursor::End);
        e.dialog->text()->insertPlainText("Broken line\r\n");
        // One answer is set for the only question; the syntax error that follows is a second
        // message. Unlike save() in the test above, this way out closes the dialog in spite of the
        // error.
        e.sink.answer = MessageAnswer::Yes;
        QTest::keyClick(e.dialog.get(), Qt::Key_Escape);
        QCOMPARE(e.sink.messages.size(), size_t(2)); // the question, then the error
        QCOMPARE(QString::fromStdString(cp1251ToUtf8(e.sink.messages[0])),
                 QStringLiteral("Вы хотите сохранить изменения?"));
        QVERIFY(!e.dialog->isVisible());
        QVERIFY(e.file().contains("Broken line"));
    }

    void cancelAnswersNoOrIsNotAsked() {
        RawEdit e;
        e.open(protocolLines(false));
        e.dialog->show();
        e.dialog->cancelButton()->click();
        QVERIFY(e.sink.messages.empty());
        QVERIFY(!e.dialog->isVisible());
        // The first half left the sink empty, so the single message counted below belongs to this
        // second dialog.
        e.open(protocolLines(false));
        e.dialog->show();
        e.dialog->text()->insertPlainText("x");
        e.sink.answer = MessageAnswer::No;
        // Closing the window asks the same question as the cancel button would after an edit.
        e.dialog->close();
        QCOMPARE(e.sink.messages.size(), size_t(1));
        QVERIFY(!e.dialog->isVisible());
        QCOMPARE(e.file(), QByteArray::fromStdString(protocolLines(false)));
    }

    // The file saved by someone else since it was opened here is replaced
    // only after a Yes.
    void anotherSaveMeanwhileIsReplacedOnlyAfterYes() {
        RawEdit e;
        e.open(protocolLines(false));
        const std::string path = e.folder.path("TEST/TEST.PRO");
        const QByteArray theirs = QByteArray::fromStdString(protocolLines(false) + "; theirs\r\n");
        {
            // The other save is written beside the file and renamed over it, so the path now leads
            // to a different file. The inner block closes it first, otherwise the rename could
            // expose a file that is still incomplete.
            QFile file(QString::fromStdString(path + ".new"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(theirs);
        }
        QVERIFY(std::rename((path + ".new").c_str(), path.c_str()) == 0);
        // The caret is still at the top, so this becomes the first line, which the last check
        // looks for.
        e.dialog->text()->insertPlainText("; mine\n");
        e.sink.answer = MessageAnswer::No;
        QVERIFY(!e.dialog->save());
        QCOMPARE(e.sink.messages.size(), size_t(1));
        QCOMPARE(e.file(), theirs);
        // The refused save did not accept the other version as known, so the second save asks
        // again, and only Yes replaces it.
        e.sink.answer = MessageAnswer::Yes;
        QVERIFY(e.dialog->save());
        QCOMPARE(e.sink.messages.size(), size_t(2));
        QVERIFY(e.file().startsWith("; mine\r\n"));
    }

    void aFailedSaveKeepsTheOldFile() {
        RawEdit e;
        e.open(protocolLines(false));
        // A folder where the file is written first: it cannot be made.
        mkdir((e.folder.path("TEST/TEST.PRO") + ".partial").c_str(), 0755);
        e.dialog->text()->insertPlainText("x");
        QVERIFY(!e.dialog->save());
        QCOMPARE(e.sink.messages.size(), size_t(1));
        QCOMPARE(e.file(), QByteArray::fromStdString(protocolLines(false)));
    }

    void aMissingFileOpensEmptyAndSaveCreatesIt() {
        RawEdit e;
        e.open("");
        // The one message comes from opening; the editor is still usable afterwards.
        QCOMPARE(e.sink.messages.size(), size_t(1));
        QVERIFY(e.dialog->text()->toPlainText().isEmpty());
        QDir().mkpath(QString::fromStdString(e.folder.path("TEST")));
        // The text goes in with bare LF and the saved file has CR LF, which is what a file without
        // earlier line ends gets.
        e.dialog->text()->setPlainText(QString::fromStdString(protocolLines(false)).remove('\r'));
        QVERIFY(e.dialog->save());
        QCOMPARE(e.file(), QByteArray::fromStdString(protocolLines(false)));
    }
};

QTEST_MAIN(ProtocolEditTest)
#include "test_protocol_edit.moc"
