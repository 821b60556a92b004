/*
 * Tests the dialog that collects the data of a new run, from the values shown at the start to the
 * task handed back by OK. Fields are found by object name and filled directly; accept() then
 * stands for the OK button. The dialog shows Unicode, while the header keeps Windows-1251 bytes,
 * so both forms appear in the checks. The later tests deal with the single-trial file: one that
 * cannot be created, one that exists already, and one whose path is in Cyrillic.
 */
#include "app/start_new_task_dialog.h"
#include "platform/cp1251.h"
#include "platform/string_table.h"
#include "runner/single_trial_file.h"
#include "support/recording_sink.h"
#include "support/ui_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <optional>

using namespace vokarin;
using vokarin::test::child;

namespace {

// A task as the caller would hand it over, with date and time filled in and the rest of the header
// left as it is by default.
StartNewTask twoTests() {
    StartNewTask task;
    task.header.date = "07/03/2024";
    task.header.time = "09:05:02";
    task.testNames = {"One", "\xD2\xE5\xF1\xF2"}; // "Тест" in Windows-1251
    return task;
}

} // namespace

class StartNewTaskDialogTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void firstStartShowsEmptySubjectAndMale() {
        CStartNewTask dialog(twoTests());
        QCOMPARE(child<QComboBox>(dialog, "test")->count(), 2);
        QCOMPARE(child<QComboBox>(dialog, "test")->itemText(1), QString::fromUtf8("Тест"));
        QCOMPARE(child<QComboBox>(dialog, "test")->currentIndex(), 0);
        QCOMPARE(child<QComboBox>(dialog, "sex")->currentText(), QString::fromUtf8("М"));
        QCOMPARE(child<QLineEdit>(dialog, "subject")->text(), QString());
        QCOMPARE(child<QLineEdit>(dialog, "date")->text(), QStringLiteral("07/03/2024"));
        QCOMPARE(child<QLineEdit>(dialog, "time")->text(), QStringLiteral("09:05:02"));
        QVERIFY(child<QCheckBox>(dialog, "singleTrial")->isChecked());
    }

    // The limits for date and time are just the lengths of "07/03/2024" and "09:05:02", 10 and 8.
    // A QPlainTextEdit has no maximum length property, so the notes are tested by their effect:
    // 300 characters go in and 255 remain.
    void editLimitsAreThoseOfTheRunHeader() {
        CStartNewTask dialog(twoTests());
        const std::pair<const char*, int> limits[] = {
            {"date", 10}, {"time", 8}, {"subject", 63}, {"birthDate", 10}};
        for (const auto& [name, limit] : limits)
            QCOMPARE(child<QLineEdit>(dialog, name)->maxLength(), limit);
        child<QPlainTextEdit>(dialog, "notes")->setPlainText(QString(300, QChar('n')));
        QCOMPARE(child<QPlainTextEdit>(dialog, "notes")->toPlainText().size(), 255);
    }

    // Chosen and typed texts come back as Windows-1251 bytes. The sex is stored as a letter of its
    // own, and a line break in the notes becomes CR LF, so the stored notes can be longer than the
    // text in the box.
    void okHandsBackTheEditedRunHeader() {
        CStartNewTask dialog(twoTests());
        child<QComboBox>(dialog, "test")->setCurrentIndex(1);
        child<QComboBox>(dialog, "sex")->setCurrentIndex(1);
        child<QLineEdit>(dialog, "subject")->setText(QString::fromUtf8("Иванов"));
        child<QLineEdit>(dialog, "birthDate")->setText(QStringLiteral("02/02/1990"));
        child<QPlainTextEdit>(dialog, "notes")->setPlainText(QStringLiteral("line 1\nline 2"));
        child<QCheckBox>(dialog, "singleTrial")->setChecked(false);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const StartNewTask& task = dialog.task();
        QCOMPARE(task.testIndex, 1);
        QCOMPARE(task.header.testName, std::string("\xD2\xE5\xF1\xF2"));
        QCOMPARE(task.header.sex, std::string("F"));
        QCOMPARE(task.header.subjectName, std::string("\xC8\xE2\xE0\xED\xEE\xE2"));
        QCOMPARE(task.header.birthDate, std::string("02/02/1990"));
        QCOMPARE(task.header.notes, std::string("line 1\r\nline 2"));
        QCOMPARE(task.header.date, std::string("07/03/2024"));
        QVERIFY(!task.singleTrial);
    }

    // An empty combo box has the current index -1, which is passed on as the test number. With no
    // name to take from the list, the header keeps the one it came with.
    void anEmptyTestListGivesTestNumberMinusOne() {
        StartNewTask task = twoTests();
        task.testNames.clear();
        task.header.testName = "previous";
        CStartNewTask dialog(task);
        dialog.accept();
        QCOMPARE(dialog.task().testIndex, -1);
        QCOMPARE(dialog.task().header.testName, std::string("previous"));
    }

    void aSingleTrialFileThatCannotBeCreatedKeepsTheDialogOpen() {
        test::RecordingMessageSink sink;
        QTemporaryDir dir;
        const std::string missing = dir.path().toStdString() + "/no/such/trials.txt";
        CStartNewTask dialog(twoTests());
        // The dialog is shown because the check below relies on it: a dialog that was never shown
        // is invisible whether or not OK was refused.
        dialog.show();
        child<QLineEdit>(dialog, "singleTrialFile")->setText(QString::fromStdString(missing));
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(sink.messages.size(), size_t(1));
        QCOMPARE(sink.messages[0], formatStringId(CannotOpenFile, missing));
    }

    // An existing single-trial file of a previous run: OK asks first; Yes
    // deletes it (the run starts a new one), No keeps it and the dialog.
    void anExistingSingleTrialFileIsReplacedOnlyAfterYes_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        const QString russian = "Файл единичных проб %1 уже существует. Заменить его?";
        const QString english = "The single-trial file %1 already exists. Replace it?";
        QTest::newRow("Russian, Yes") << false << true << russian;
        QTest::newRow("Russian, No") << false << false << russian;
        QTest::newRow("English, No") << true << false << english;
    }
    void anExistingSingleTrialFileIsReplacedOnlyAfterYes() {
        QFETCH(bool, english);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        // Created only for the English row, before the dialog is built, and kept until the
        // function ends, so the question is still asked in that language.
        std::optional<test::ScopedEnglish> language;
        if (english)
            language.emplace();
        test::RecordingMessageSink sink;
        sink.answer = yes ? MessageAnswer::Yes : MessageAnswer::No;
        QTemporaryDir dir;
        const std::string path = dir.path().toStdString() + "/trials.txt";
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the dialog looks for it.
        std::ofstream(path) << "old rows\n";
        CStartNewTask dialog(twoTests());
        dialog.show();
        child<QLineEdit>(dialog, "singleTrialFile")->setText(QString::fromStdString(path));
        dialog.accept();
        QCOMPARE(sink.messages.size(), size_t(1));
        QCOMPARE(QString::fromStdString(cp1251ToUtf8(sink.messages[0])),
                 question.arg(QString::fromStdString(path)));
        QCOMPARE(dialog.isVisible(), !yes);
        // After No the dialog has not finished, and a QDialog without a result reports 0, the
        // value of Rejected. The visibility check is what shows that it is still open.
        QCOMPARE(dialog.result(), int(yes ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(QFile::exists(QString::fromStdString(path)), !yes);
        if (yes)
            QCOMPARE(dialog.task().singleTrialFile, path);
    }

    // A file chosen with "Полистать" was asked about by the file dialog;
    // OK does not ask again.
    void aFileTheFileDialogConfirmedIsNotAskedAgain() {
        test::RecordingMessageSink sink;
        QTemporaryDir dir;
        const std::string path = dir.path().toStdString() + "/trials.txt";
        std::ofstream(path) << "old rows\n";
        CStartNewTask dialog(twoTests());
        dialog.show();
        // Two modal windows are nested here, so the handlers are nested too. The outer one gets
        // the file dialog and arms the inner one before accept(), because accept() itself blocks
        // in the question about replacing the file.
        test::whenModal([&](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            QVERIFY(files);
            // Typed into its name box, as the operator would.
            auto* name = files->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name);
            name->setText(QString::fromStdString(path));
            // Its own question about replacing the file: Yes.
            test::whenModal([](QWidget* box) {
                auto* question = qobject_cast<QMessageBox*>(box);
                QVERIFY(question);
                question->button(QMessageBox::Yes)->click();
            });
            // QFileDialog declares accept() protected, while it is public in QDialog. The call
            // through the base is virtual and still reaches the file dialog's version, which asks
            // about the existing file.
            static_cast<QDialog*>(files)->accept(); // the file dialog's own accept
        });
        child<QPushButton>(dialog, "browse")->click();
        QCOMPARE(child<QLineEdit>(dialog, "singleTrialFile")->text(), QString::fromStdString(path));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(sink.messages.empty());
        // OK has still deleted the old file, just as after a Yes to its own question.
        QVERIFY(!QFile::exists(QString::fromStdString(path)));
    }

    // Unlike the header texts, the path is handed back in the encoding of the file system and not
    // in Windows-1251. Writing one row through the returned name and finding the file under its
    // Unicode name shows that both mean the same file.
    void aSingleTrialFileInACyrillicFolderIsUsedByItsOwnName() {
        test::RecordingMessageSink sink;
        QTemporaryDir dir;
        const QString folder = dir.filePath(QString::fromUtf8("Испытуемые"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QString::fromUtf8("/пробы.txt");
        CStartNewTask dialog(twoTests());
        child<QLineEdit>(dialog, "singleTrialFile")->setText(path);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(sink.messages.empty());
        // The name the file system knows, which the run flow opens.
        QCOMPARE(dialog.task().singleTrialFile, QFile::encodeName(path).toStdString());
        QVERIFY(WriteSingleTrialFile(dialog.task().singleTrialFile, std::vector<TrialRow>(1), 1));
        QVERIFY(QFile::exists(path));
    }
};

QTEST_MAIN(StartNewTaskDialogTest)
#include "test_start_new_task_dialog.moc"
