/*
 * Exercises adding and editing stimuli through the Stimuli tab of the protocol editor, from a
 * button click down to the protocol record and the sound files on disk. Page opens the edited test
 * and fetches the tab's page. Each test registers a handler for the coming modal dialog, clicks a
 * page button, and then checks what the closed dialog left in the protocol. The order matters: the
 * handler has to be in place before the click, because the checks right after the click expect the
 * dialog to be finished.
 */
#include "authoring/single_audio_dialog.h"
#include "editor/edit_task_param_dialog.h"
#include "editor/edit_text_lines_dialog.h"
#include "editor/task_stim_list_page.h"
#include "editor_fixture.h"
#include "support/ui_support.h"
#include "ui/list_table_widget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <cstring>

using namespace vokarin;

namespace {

struct Page : test::EditedTest {
    CTaskStimList* page = nullptr;
    // Returns false when the fixture cannot open the test, so callers wrap it in QVERIFY before
    // they touch page. The static_cast does not check the type, so the index passed to page() must
    // stay the one for the stimulus list.
    bool openPage() {
        if (!open())
            return false;
        sheet->tabs()->setCurrentIndex(CEditTaskParam::StimuliTab);
        page = static_cast<CTaskStimList*>(sheet->page(CEditTaskParam::StimuliTab));
        return page != nullptr;
    }
};

void fillTone(QWidget* modal, const char* fileName, const char* duration) {
    modal->findChild<QLineEdit*>("fileName")->setText(fileName);
    modal->findChild<QLineEdit*>("duration1")->setText(duration);
    modal->findChild<QComboBox*>("leftWaveform1")->setCurrentIndex(kWaveRClick);
    static_cast<QDialog*>(modal)->accept(); // reads the fields itself
}

} // namespace

class StimulusAuthoringTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void addAndEditASoundFromThePage() {
        Page t;
        QVERIFY(t.openPage());
        const size_t before = t.protocol.stimuli.size();
        test::whenModal([](QWidget* modal) {
            QVERIFY(qobject_cast<CSingleAudio*>(modal));
            QCOMPARE(modal->findChild<QLineEdit*>("name")->text(), QStringLiteral("Sound1"));
            fillTone(modal, "click.wav", "20");
        });
        t.page->addSoundButton()->click();
        QCOMPARE(t.protocol.stimuli.size(), before + 1);
        const Stimulus& added = t.protocol.stimuli.back();
        QCOMPARE(QString::fromStdString(added.name), QStringLiteral("Sound1"));
        // The extension was typed in lower case and is stored as .WAV. The two files checked next
        // carry the same base name, one for the sound and one for its parameters.
        QCOMPARE(QString::fromStdString(added.file), QStringLiteral("click.WAV"));
        QVERIFY(QFile::exists(QString::fromStdString(t.folder.path("TEST/click.WAV"))));
        QVERIFY(QFile::exists(QString::fromStdString(t.folder.path("TEST/click.WPR"))));
        QVERIFY(t.page->isModified());

        // Edit it: the dialog opens on its record; a longer sound replaces its own file.
        const int row = static_cast<int>(t.protocol.stimuli.size()) - 1;
        // Selecting the row and making it current are separate steps: NoUpdate moves the current
        // index without touching the selection just made.
        QItemSelectionModel* selection = t.page->list()->selectionModel();
        selection->select(t.page->list()->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->setCurrentIndex(t.page->list()->model()->index(row, 0),
                                   QItemSelectionModel::NoUpdate);
        QVERIFY(t.page->editSoundButton()->isEnabled());
        test::whenModal([](QWidget* modal) {
            QCOMPARE(modal->findChild<QLineEdit*>("duration1")->text(), QStringLiteral("20"));
            fillTone(modal, "click.wav", "40");
        });
        t.page->editSoundButton()->click();
        // 40 ms at 44.1 frames per ms is 40 * 441 / 10 = 1764 frames of 4 bytes, 7056 bytes, plus
        // 56 that do not depend on the duration. Multiplying before dividing keeps the integer
        // result exact; 441 / 10 first would give 44.
        QCOMPARE(t.folder.read("TEST/click.WAV").size(), 44 + 12 + 40 * 441 / 10 * 4);
        QVERIFY(t.sink.messages.empty());
    }

    void editTextStimuliAddsTextStimuliForNewItems() {
        Page t;
        QVERIFY(t.openPage());
        const size_t before = t.protocol.stimuli.size();
        test::whenModal([](QWidget* modal) {
            auto* editor = qobject_cast<CEditTextLines*>(modal);
            QVERIFY(editor);
            editor->findChild<QPushButton*>("ok")->click(); // the automatic first row
        });
        t.page->editTextButton()->click();
        // Accepting the one automatic row must give one text item and one stimulus that goes with
        // it.
        QCOMPARE(t.protocol.stimuli.size(), before + 1);
        QCOMPARE(t.protocol.stimuli.back().kind, StimulusKind::Text);
        QCOMPARE(QString::fromStdString(t.protocol.stimuli.back().name), QStringLiteral("Text1"));
        QCOMPARE(t.protocol.textItems.size(), size_t(1));
        // Cancelled: nothing more.
        test::whenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        t.page->editTextButton()->click();
        QCOMPARE(t.protocol.stimuli.size(), before + 1);
    }
};

QTEST_MAIN(StimulusAuthoringTest)
#include "test_stimulus_authoring.moc"
