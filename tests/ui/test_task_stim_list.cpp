/*
 * Tests the stimulus list page of the protocol editor: its table, buttons, in-place renaming,
 * deletion, preview and playback. StimPage writes the sound and picture files, opens a protocol
 * that names them and brings the Stimuli tab to the front. The tests then act through the
 * selection model or through real key and mouse events, and look for the effect in the buttons,
 * the table, the protocol in memory and, after the sheet is accepted, the saved file. Rows are
 * addressed by number throughout, so the tests rely on the order of the stimuli in the protocol
 * text.
 */
#include "devices/wav_file.h"
#include "editor/stimulus_preview_widget.h"
#include "editor/task_stim_list_page.h"
#include "editor_fixture.h"
#include "protocol/protocol_edit.h"
#include "protocol/vocabulary.h"
#include "support/ui_support.h"
#include "ui/list_table_widget.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace vokarin;
using vokarin::test::cp;
using vokarin::test::EditedTest;

namespace {

// Row numbers used by the tests: 0 Pic, 1 Beep, 2 Tone, 3 Imp1, 4 Gone. T1 uses the picture and T2
// the impulse, and the test sequence has three entries: T1, T2 and ShowPicture. Moving or adding a
// stimulus line shifts the numbers in nearly every test.
const char* const kStimuliProtocol = "TaskName \"Stimuli\"\r\n"
                                     "StimuliList\r\n"
                                     "  Image Pic pic.bmp\r\n"
                                     "  Sound Beep beep.wav\r\n"
                                     "  Sound Tone tone.wav\r\n"
                                     "  Impulse Imp1 0\r\n"
                                     "  Sound Gone gone.wav\r\n"
                                     "EndStimuli\r\n"
                                     "Trial T1 1000\r\n"
                                     "  Pic 10 20\r\n"
                                     "EndTrial\r\n"
                                     "Trial T2 1000\r\n"
                                     "  Imp1 10 20\r\n"
                                     "EndTrial\r\n"
                                     "PsyTest 640x480xHiColor Center 4\r\n"
                                     "  T1 100 1\r\n"
                                     "  T2 100 1\r\n"
                                     "  ShowPicture Pic\r\n"
                                     "EndTest\r\n";

// 100 ms of a 16-bit stereo 44.1 kHz tone.
void writeBeep(const std::string& path) {
    // 4410 frames at 44100 Hz last 100 ms, and each frame takes 4 bytes, two channels of 16 bits.
    std::vector<uint8_t> bytes(4410 * 4);
    // Sets the high byte of each little-endian sample, giving 0x2000 or 0xE000, that is 8192 or
    // -8192. The sign changes every 40 bytes, or 10 frames, so one period is 20 frames and the
    // tone is a square wave of 2205 Hz.
    for (size_t i = 0; i < bytes.size(); i += 2)
        bytes[i + 1] = (i / 40) % 2 ? 0x20 : 0xE0;
    writeWaveFile(path, WaveFormat::pcm(2, 44100, 16), bytes.data(), bytes.size());
}

// A 64 x 48 picture: red with a green top-left pixel block.
void writePicture(const std::string& path) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::red);
    QImage(8, 8, QImage::Format_RGB32).fill(Qt::green);
    image.save(QString::fromStdString(path), "BMP");
}

struct StimPage : EditedTest {
    CTaskStimList* page = nullptr;
    // Hides the open() of the base and calls it by its full name once the files are in place, so
    // the page finds them when it first looks. gone.wav is not written, which makes row 4 the
    // sound with a missing file.
    bool open(const char* text = kStimuliProtocol) {
        // The content is no real parameter record. The tests that use it look only at whether the
        // Edit sound button is on, for which the file has to exist.
        folder.write("TEST/tone.WPR", "params");
        writeBeep(folder.path("TEST/beep.wav"));
        writeBeep(folder.path("TEST/tone.wav"));
        writePicture(folder.path("TEST/pic.bmp"));
        if (!EditedTest::open(text))
            return false;
        sheet->tabs()->setCurrentIndex(CEditTaskParam::StimuliTab);
        page = static_cast<CTaskStimList*>(sheet->page(CEditTaskParam::StimuliTab));
        return sheet->tabs()->currentIndex() == CEditTaskParam::StimuliTab;
    }
    // Asked from the list on each call, so a test that refills the list does not hold on to an old
    // model.
    QAbstractItemModel* model() const { return page->list()->model(); }
    QString cell(int row, int column) const {
        return model()->index(row, column).data().toString();
    }
    // Replaces the selection with the given rows and then moves the current index without changing
    // it. The focused row is set apart from the selected ones because the page uses both: the
    // current row is the current stimulus, while the buttons depend on the selection.
    void select(std::initializer_list<int> rows, int focused) {
        QItemSelectionModel* selection = page->list()->selectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->select(model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->setCurrentIndex(model()->index(focused, 0), QItemSelectionModel::NoUpdate);
    }
};

} // namespace

class TaskStimListTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void listsTheStimuliAndTakesTheFocus() {
        StimPage t;
        QVERIFY(t.open());
        QCOMPARE(QApplication::focusWidget(), t.page->list());
        QCOMPARE(t.model()->rowCount(), 5);
        const QStringList headings{"Имя", "Тип", "Имя файла"};
        for (int c = 0; c < 3; ++c)
            QCOMPARE(t.model()->headerData(c, Qt::Horizontal).toString(), headings[c]);
        QCOMPARE(t.cell(1, 1), QStringLiteral("Sound"));
        QCOMPARE(t.cell(1, 2), QStringLiteral("beep.wav"));
        // An impulse has no file, so its file name cell is empty.
        QCOMPARE(t.cell(3, 2), QString());
        // Buttons top to bottom; the sheet connects authoring's three.
        const QList<QPushButton*> buttons = t.page->findChildren<QPushButton*>();
        const QStringList names{"editTextButton", "addImpulseButton", "addFileButton",
                                "addSoundButton", "editSoundButton",  "playSoundButton",
                                "deleteButton"};
        // Starts below any valid position, so the first button passes even at y 0. Each later one
        // must lie strictly lower than the one before.
        int previousY = -1;
        for (const QString& name : names) {
            auto* button = t.page->findChild<QPushButton*>(name);
            QVERIFY2(button, qPrintable(name));
            QVERIFY(button->y() > previousY);
            previousY = button->y();
        }
        QVERIFY(t.page->editTextButton()->isEnabled());
        QVERIFY(t.page->addSoundButton()->isEnabled());
        QVERIFY(t.page->addFileButton()->isEnabled());
        QVERIFY(!t.page->deleteButton()->isEnabled());
    }

    // Play and Edit sound only for one selected sound whose files exist.
    void buttonsFollowTheSelection_data() {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("focused");
        QTest::addColumn<bool>("play");
        QTest::addColumn<bool>("remove");
        QTest::newRow("one sound") << QList<int>{1} << 1 << true << true;
        QTest::newRow("two sounds") << QList<int>{1, 2} << 1 << false << true;
        QTest::newRow("sound without file") << QList<int>{4} << 4 << false << true;
        QTest::newRow("impulse") << QList<int>{3} << 3 << false << true;
    }
    void buttonsFollowTheSelection() {
        QFETCH(QList<int>, rows);
        QFETCH(int, focused);
        QFETCH(bool, play);
        QFETCH(bool, remove);
        StimPage t;
        QVERIFY(t.open());
        QItemSelectionModel* selection = t.page->list()->selectionModel();
        for (int row : rows)
            selection->select(t.model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->setCurrentIndex(t.model()->index(focused, 0), QItemSelectionModel::NoUpdate);
        // The current stimulus is the focused row, also when two rows are selected.
        QCOMPARE(t.page->currentStimulus(), focused);
        QCOMPARE(t.page->playSoundButton()->isEnabled(), play);
        QCOMPARE(t.page->deleteButton()->isEnabled(), remove);
        // Only "Tone" has its .WPR.
        QCOMPARE(t.page->editSoundButton()->isEnabled(), false);
        // Moves to Tone alone, the one row with both files. In the case of two sounds Tone was
        // already selected, yet Edit was off because the selection held two rows.
        selection->clearSelection();
        selection->select(t.model()->index(2, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->setCurrentIndex(t.model()->index(2, 0), QItemSelectionModel::NoUpdate);
        QVERIFY(t.page->editSoundButton()->isEnabled());
    }

    // Play and Edit follow the selection whatever clicks made it: on while
    // the one selected row is a sound with its files, wherever the focus is
    // (row 1 Beep has its .wav, row 2 Tone its .wav and .WPR; row 0 is a
    // picture).
    void playFollowsEveryClickSequence_data() {
        // A step is a row digit with an optional letter ahead of it: "2" is a plain click on row
        // 2, "c0" is Ctrl and a click on row 0, "s2" extends the range to row 2, and "a" alone is
        // a key press with no row.
        QTest::addColumn<QStringList>("clicks"); // row, "c" Ctrl, "s" Shift, "a" Ctrl+A
        QTest::addColumn<bool>("play");
        QTest::addColumn<bool>("edit");
        QTest::newRow("sound") << QStringList{"1"} << true << false;
        QTest::newRow("sound again after a picture") << QStringList{"1", "0", "1"} << true << false;
        QTest::newRow("sound with parameters after a picture")
            << QStringList{"0", "2"} << true << true;
        QTest::newRow("same sound twice") << QStringList{"2", "2"} << true << true;
        QTest::newRow("picture added") << QStringList{"1", "c0"} << false << false;
        // The second Ctrl click takes the picture off again but leaves the focus on it. Beep is
        // then the one selected row, so Play is on; Edit stays off, as Beep has no .WPR.
        QTest::newRow("picture added and taken off")
            << QStringList{"1", "c0", "c0"} << true << false;
        // Ends with Tone selected and the focus on the picture, so both buttons must go by the
        // selection and not by the current row.
        QTest::newRow("sound taken off a pair") << QStringList{"0", "c2", "c0"} << true << true;
        QTest::newRow("range") << QStringList{"1", "s2"} << false << false;
        // Ctrl+A selects rows 0 to 4, and the four Ctrl clicks take off 0, 1, 3 and 4, which
        // leaves Tone.
        QTest::newRow("all, then all but a sound taken off")
            << QStringList{"0", "a", "c0", "c1", "c3", "c4"} << true << true;
        QTest::newRow("all, then a sound") << QStringList{"0", "a", "2"} << true << true;
        QTest::newRow("all") << QStringList{"2", "a"} << false << false;
        // The reverse case: Tone still has the focus but nothing is selected, so both buttons are
        // off.
        QTest::newRow("sound taken off") << QStringList{"2", "c2"} << false << false;
    }
    void playFollowsEveryClickSequence() {
        QFETCH(QStringList, clicks);
        QFETCH(bool, play);
        QFETCH(bool, edit);
        StimPage t;
        QVERIFY(t.open());
        CListTable* list = t.page->list();
        for (const QString& click : clicks) {
            if (click == "a") {
                QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
                continue;
            }
            const Qt::KeyboardModifiers modifiers = click.startsWith('c')   ? Qt::ControlModifier
                                                    : click.startsWith('s') ? Qt::ShiftModifier
                                                                            : Qt::NoModifier;
            // Reads the last character alone, so a click can name rows 0 to 9.
            const int row = click.right(1).toInt();
            // visualRect gives viewport coordinates, so the click is sent to the viewport and not
            // to the list itself. The key press above goes to the list, which handles the
            // keyboard.
            const QRect rect = list->visualRect(t.model()->index(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
        }
        QCOMPARE(t.page->playSoundButton()->isEnabled(), play);
        QCOMPARE(t.page->editSoundButton()->isEnabled(), edit);
    }

    // The same file twice gets base1; a file without extension adds nothing;
    // the list is refilled with no current stimulus and Apply comes on.
    void addFromFile() {
        StimPage t;
        QVERIFY(t.open());
        const std::string wav = t.folder.path("elsewhere/new.wav");
        QDir().mkpath(QString::fromStdString(t.folder.path("elsewhere")));
        writeBeep(wav);
        t.folder.write("elsewhere/plain", "x");
        // Makes a row current first, so that the later check for -1 shows the refill really
        // dropped it.
        t.select({1}, 1);
        const QString source = QString::fromStdString(wav);
        test::whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            // Typed into the name field, as the operator would.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name);
            name->setText(source);
            static_cast<QDialog*>(dialog)->accept();
            // A file dialog can stay open after accept() if it does not take the typed name.
            // Rejecting it then lets the click below return, and the row count reports the
            // failure.
            if (dialog->isVisible())
                dialog->reject();
        });
        t.page->addFileButton()->click();
        QCOMPARE(t.model()->rowCount(), 6);
        // Two files go in and one row comes out, 6 to 7: the known sound is added again under a
        // new file name, and the file without an extension is skipped.
        t.page->addFiles({source, QString::fromStdString(t.folder.path("elsewhere/plain"))});
        QCOMPARE(t.model()->rowCount(), 7);
        QCOMPARE(t.cell(5, 0), QStringLiteral("Sound1"));
        QCOMPARE(t.cell(5, 2), QStringLiteral("new.wav"));
        QCOMPARE(t.cell(6, 0), QStringLiteral("Sound2"));
        QCOMPARE(t.cell(6, 2), QStringLiteral("new1.wav"));
        QCOMPARE(t.page->currentStimulus(), -1);
        QVERIFY(t.page->preview()->text().isEmpty());
        QVERIFY(t.sheet->applyButton()->isEnabled());
        t.page->addImpulse();
        QCOMPARE(t.cell(7, 0), QStringLiteral("Impulse1"));
    }

    // F2 renames in place: blanks become "_", 61 characters at most.
    void renameInPlace() {
        StimPage t;
        QVERIFY(t.open());
        t.select({3}, 3);
        QTest::keyClick(t.page->list(), Qt::Key_F2);
        auto* editor = t.page->list()->findChild<QLineEdit*>();
        QVERIFY(editor);
        // Selects the old name so that the typed text replaces it instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, "new name," + QString(70, 'x'));
        QTest::keyClick(editor, Qt::Key_Return);
        // The typed text has 9 + 70 = 79 characters. The blank and the comma both become "_", and
        // the cut at 61 leaves the 9 characters of "new_name_" and 52 of the x's.
        const std::string expected = "new_name_" + std::string(52, 'x');
        // The new name may reach the protocol only after the event loop has run, so the check is
        // repeated until it holds or the time is up.
        QTRY_COMPARE_WITH_TIMEOUT(t.protocol.stimuli[3].name, expected, test::kPatienceMs);
        QCOMPARE(t.cell(3, 0), QString::fromStdString(expected));
        QVERIFY(t.sheet->applyButton()->isEnabled());
        // Until now the change was in memory. Accepting the sheet writes the protocol, and the
        // file is read back to prove it.
        t.sheet->accept();
        QVERIFY(t.folder.read("TEST/TEST.PRO").contains(QByteArray::fromStdString(expected)));
    }

    // In an in-place edit Enter and Escape end only the edit; then Enter is
    // OK. Ctrl+Tab changes tabs from the list too.
    void keyboard() {
        StimPage t;
        QVERIFY(t.open());
        QCOMPARE(QApplication::focusWidget(), t.page->list());
        t.select({3}, 3);
        QTest::keyClick(t.page->list(), Qt::Key_F2);
        QLineEdit* editor = t.page->list()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(t.sheet->isVisible());
        // Qt removes a closed in-place editor later, from the event loop. Without this wait the
        // next findChild could return the old editor and the keys would go to it.
        QTRY_VERIFY_WITH_TIMEOUT(!t.page->list()->findChild<QLineEdit*>(), test::kPatienceMs);
        QTest::keyClick(t.page->list(), Qt::Key_F2);
        editor = t.page->list()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "Keyed");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(t.protocol.stimuli[3].name, std::string("Keyed"),
                                  test::kPatienceMs);
        QVERIFY(t.sheet->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(t.sheet->tabs()->currentIndex(), int(CEditTaskParam::TrialsTab));
        // Shift with Tab arrives as the separate key Backtab, so going back a tab is sent as
        // Backtab with both modifiers.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(t.sheet->tabs()->currentIndex(), int(CEditTaskParam::StimuliTab));
        // The name edit has ended and the focus is back on the tab, so this Return goes past the
        // list and accepts the whole sheet.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!t.sheet->isVisible());
        QCOMPARE(t.sheet->result(), int(QDialog::Accepted));
        QVERIFY(t.folder.read("TEST/TEST.PRO").contains("Impulse Keyed"));
    }

    // Delete removes every selected row; a picture used by a trial takes
    // that trial and its sequence entries along.
    void deleteSelected() {
        StimPage t;
        QVERIFY(t.open());
        // Delete is handled from the keyboard, so the list takes the focus before the key is sent.
        t.page->list()->setFocus();
        t.select({0, 4}, 4);
        QTest::keyClick(t.page->list(), Qt::Key_Delete);
        QCOMPARE(t.model()->rowCount(), 3);
        QCOMPARE(t.cell(0, 0), QStringLiteral("Beep"));
        // Pic was used by T1, so T1 goes with it, and so do the sequence entries for T1 and
        // ShowPicture. T2 and its entry remain.
        QCOMPARE(t.protocol.trials.size(), size_t(1));
        QCOMPARE(t.protocol.trials[0].name, std::string("T2"));
        QCOMPARE(t.protocol.commands.size(), size_t(1));
        // Entries refer to trials by index. With T1 gone T2 moves from 1 to 0, and its entry has
        // to be renumbered to match.
        QCOMPARE(t.protocol.commands[0].reference, 0);
        QCOMPARE(t.page->currentStimulus(), -1);
    }

    void previewOfAPicture() {
        StimPage t;
        QVERIFY(t.open());
        t.select({0}, 0);
        // Grabs the widget as drawn, so the test looks at real pixels. area() gives the frame that
        // stands for the page, in the same coordinates.
        const QImage image = t.page->preview()->grab().toImage();
        const QRect area = t.page->preview()->area();
        // Centre placement of a 64 x 48 picture on the 640 x 480 page,
        // stretched into the frame: red in the middle, the border colour
        // round it.
        const PaletteColour& border = kBorderPalette[4];
        QCOMPARE(image.pixelColor(area.center()), QColor(Qt::red));
        // The centred picture covers x 288 to 351 and y 216 to 263 of the 640 x 480 page, so a
        // point two pixels inside the corner of the frame is far from it and shows the border
        // colour.
        QCOMPARE(image.pixelColor(area.left() + 2, area.top() + 2),
                 QColor(border.red, border.green, border.blue));
        // Outside the frame the preview is black.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
        QVERIFY(t.page->preview()->text().isEmpty());
    }

    void previewOfASound_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("sound") << 1
                               << "Имя файла:\nДлина: 100 мс\nКаналов: 2\nЧастота оцифровки: "
                                  "44100 Гц\nЧисло бит: 16";
        // The temporary folder is not known when the table is filled, so its place is kept by %1
        // and the test puts it in. The folder text must end with a separator, because TEST follows
        // directly.
        QTest::newRow("missing") << 4 << "Не могу открыть файл %1TEST/gone.wav.";
    }
    void previewOfASound() {
        QFETCH(int, row);
        QFETCH(QString, text);
        StimPage t;
        QVERIFY(t.open());
        t.select({row}, row);
        const QString expected =
            text.contains("%1") ? text.arg(QString::fromStdString(t.folder.folder())) : text;
        QCOMPARE(t.page->preview()->text(), expected);
        // The same text is offered to screen readers, since the preview is drawn and not made of
        // labels.
        QCOMPARE(t.page->preview()->accessibleDescription(), expected);
        // A spot near the lower right corner of the frame must be white, the background on which
        // the text is drawn.
        const QImage image = t.page->preview()->grab().toImage();
        QCOMPARE(image.pixelColor(t.page->preview()->area().bottomRight() - QPoint(2, 2)),
                 QColor(Qt::white));
    }

    // Play sends the whole sound to the sound device (here SDL's disk
    // output) and returns when it has ended.
    void playOnTheSoundDevice() {
        StimPage t;
        QVERIFY(t.open());
        const std::string output = t.folder.path("played.raw");
        // SDL reads these variables when it opens its audio output, so they must be set before the
        // click. The disk driver writes the samples to the named file, and a delay of 0 keeps it
        // from waiting between blocks.
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QByteArray::fromStdString(output));
        qputenv("SDL_DISKAUDIODELAY", "0");
        t.select({1}, 1);
        QVERIFY(t.page->playSoundButton()->isEnabled());
        t.page->playSoundButton()->click();
        // Takes the driver choice back as soon as the sound has been played, so that it does not
        // carry over to later use of SDL in this process.
        qunsetenv("SDL_AUDIODRIVER");
        const qint64 played = QFileInfo(QString::fromStdString(output)).size();
        // 100 ms of sound is 4410 * 4 = 17640 bytes. The file may be longer, as the output is
        // written in whole blocks, but a shorter one means the end of the sound was cut off.
        QVERIFY2(played >= 4410 * 4, qPrintable(QString::number(played)));
    }
};

QTEST_MAIN(TaskStimListTest)
#include "test_task_stim_list.moc"
