/*
 * Exercises the trials tab of the task editor and the two dialogs that its buttons open, against a
 * fixture protocol that starts with two trials. A test opens the tab through page(), hands
 * whenDialog a callback that fills and closes the dialog, then clicks the button. The callback has
 * to come first, since the click returns only after the dialog is closed. Results are read back
 * from t.protocol and from the page's table model, which must agree.
 */
#include "editor/complex_trial_dialog.h"
#include "editor/simple_trial_dialog.h"
#include "editor/task_trial_list_page.h"
#include "editor_pages_fixture.h"
#include "ui/check_list_widget.h"

#include <QComboBox>
#include <QPushButton>

using namespace vokarin;
using namespace vokarin::test;

// Each test builds its own PagesTest, so trials added, renamed or deleted in one do not show up in
// the next.
class TrialPagesTest : public QObject {
    Q_OBJECT

    static CTaskTrialList* page(PagesTest& t) {
        return t.show<CTaskTrialList>(CEditTaskParam::TrialsTab);
    }

  private Q_SLOTS:
    void listsTheTrialsAndEnablesChangeWithASelection() {
        PagesTest t;
        CTaskTrialList* p = page(t);
        QVERIFY(p);
        ListTableModel* m = p->model();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Список стимулов"));
        QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("TR7"));
        QCOMPARE(m->index(1, 1).data().toString(), QStringLiteral("800 ms"));
        // Each stimulus is written as its name, then its start and duration in brackets, and is
        // followed by a space. The space after the last one belongs to the text.
        QCOMPARE(m->index(1, 2).data().toString(), QStringLiteral("Imp2[5,6] Imp3[7,8] "));
        QVERIFY(!p->changeButton()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), p->list());
        // The button has to follow the selection both ways, so the row is selected and then
        // cleared again.
        p->list()->selectRow(1);
        QVERIFY(p->changeButton()->isEnabled());
        p->list()->clearSelection();
        QVERIFY(!p->changeButton()->isEnabled());
    }

    void complexTrialWithRowsTwoAndSix() {
        PagesTest t;
        CTaskTrialList* p = page(t);
        // Only rows 1 and 5 are filled in. Accepting packs used rows together: row 1 becomes
        // slots[0] with stimulus 3, row 5 becomes slots[1] with start 35, and slotCount is 2.
        whenDialog<CComplexTrial>([](CComplexTrial& d) {
            QCOMPARE(d.nameField()->text(), QStringLiteral("TR8"));
            // The dialog has the focus once its window is active, later on a busy machine.
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), d.durationField(),
                                      test::kPatienceMs);
            // Index -1 means that no stimulus is chosen, which is how a row is left unused.
            QCOMPARE(d.stimulusField(0)->currentIndex(), -1);
            QCOMPARE(d.stimulusField(0)->count(), 4);
            setField(d.durationField(), "1200");
            d.stimulusField(1)->setCurrentIndex(3);
            setField(d.startField(1), "15");
            setField(d.rowDurationField(1), "25");
            d.stimulusField(5)->setCurrentIndex(0);
            setField(d.startField(5), "35");
            setField(d.rowDurationField(5), "45");
            d.accept();
        });
        p->addComplexButton()->click();
        // Taken after the click on purpose: appending may move the elements of the vector, and an
        // earlier reference would dangle.
        const Trial& trial = t.protocol.trials.back();
        QCOMPARE(t.protocol.trials.size(), size_t(3));
        QCOMPARE(trial.name, std::string("TR8"));
        QCOMPARE(trial.slotCount, 2);
        QCOMPARE(trial.slots[0].stimulus, 3);
        QCOMPARE(trial.slots[1].start, 35);
        QCOMPARE(p->model()->rowCount(), 3);
        QVERIFY(p->isModified());
        QVERIFY(t.sheet->applyButton()->isEnabled());
    }

    void badEntriesAreRefusedNamingTheField_data() {
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("allowed");
        // 2147483648 is one more than a signed 32-bit integer holds, so it must be refused and not
        // wrap to a negative duration.
        QTest::newRow("too large") << "2147483648"
                                   << "1"
                                   << "Длительность пробы (мс)"
                                   << "от 0 до 2147483647";
        QTest::newRow("empty") << ""
                               << "1"
                               << "Длительность пробы (мс)"
                               << "от 0 до 2147483647";
        // The lower limits differ: a trial's duration may be 0, a stimulus start may not be below
        // 1.
        QTest::newRow("start 0") << "100"
                                 << "0"
                                 << "1. Начало (мс)"
                                 << "допустимы числа от 1 до 2147483647";
    }
    // The message names the field and the values it takes.
    void badEntriesAreRefusedNamingTheField() {
        QFETCH(QString, duration);
        QFETCH(QString, start);
        QFETCH(QString, named);
        QFETCH(QString, allowed);
        PagesTest t;
        CTaskTrialList* p = page(t);
        whenDialog<CComplexTrial>([&](CComplexTrial& d) {
            setField(d.durationField(), duration);
            // A chosen stimulus puts the first row in use. Without it the row would count as empty
            // and its start would have no bearing on the trial.
            d.stimulusField(0)->setCurrentIndex(0);
            setField(d.startField(0), start);
            d.accept();
            QVERIFY(d.isVisible());
            QCOMPARE(t.sink.messages.size(), size_t(1));
            // The sink holds the message in Windows-1251, while the expected texts are UTF-8, so
            // it is converted before the comparison.
            const QString message = QString::fromStdString(cp1251ToUtf8(t.sink.messages[0]));
            QVERIFY(message.contains(named));
            QVERIFY2(message.contains(allowed), qPrintable(message));
            // The refused dialog is still open. Unless it is closed here, the click below does not
            // return.
            d.reject();
        });
        p->addComplexButton()->click();
        QCOMPARE(t.protocol.trials.size(), size_t(2));
        QVERIFY(!p->isModified());
    }

    // New names go on from the highest number in use, not from the count of trials: with TR7
    // present the next is TR8, although there are only two trials.
    void simpleTrialsAfterTr2AndTr7AreTr8ToTr10() {
        PagesTest t;
        CTaskTrialList* p = page(t);
        whenDialog<CSimpleTrial>([](CSimpleTrial& d) {
            d.stimulusList()->setAllChecked(true);
            // Unchecking the second of four stimuli leaves 0, 2 and 3. The gap shows that each
            // trial takes the index of its stimulus and not a running number.
            d.stimulusList()->setChecked(1, false);
            setField(d.durationField(), "500");
            setField(d.startField(), "1");
            setField(d.stimulusDurationField(), "50");
            d.accept();
        });
        p->addSimpleButton()->click();
        // One trial is made for each checked stimulus: 2 + 3 = 5.
        QCOMPARE(p->model()->rowCount(), 5);
        const char* names[] = {"TR8", "TR9", "TR10"};
        const int stimuli[] = {0, 2, 3};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(t.protocol.trials[2 + i].name, std::string(names[i]));
            QCOMPARE(t.protocol.trials[2 + i].slots[0].stimulus, stimuli[i]);
        }
    }

    void simpleTrialOfZeroMsIsRefused() {
        PagesTest t;
        CTaskTrialList* p = page(t);
        whenDialog<CSimpleTrial>([&](CSimpleTrial& d) {
            d.stimulusList()->setChecked(0, true);
            // The duration is left as the dialog opened it. The simple trial refuses that and
            // moves the focus to the field, whereas the complex one allows a duration of 0.
            setField(d.startField(), "1");
            d.accept();
            QVERIFY(d.isVisible());
            QCOMPARE(QApplication::focusWidget(), d.durationField());
            QCOMPARE(t.sink.messages.size(), size_t(1));
            d.reject();
        });
        p->addSimpleButton()->click();
        QCOMPARE(t.protocol.trials.size(), size_t(2));
    }

    void changeOfTwoWithAnEmptyDialogEmptiesBoth() {
        PagesTest t;
        CTaskTrialList* p = page(t);
        p->list()->selectAll();
        whenDialog<CComplexTrial>([](CComplexTrial& d) {
            // With several trials selected the dialog opens blank instead of showing one of them.
            QCOMPARE(d.durationField()->text(), QStringLiteral("0"));
            QCOMPARE(d.nameField()->text(), QString());
            d.accept();
        });
        p->changeButton()->click();
        // The stimulus rows are applied to both trials even when empty, but the 0 and the blank
        // name are not: the second trial keeps its 800 ms and its name TR7. An operator who
        // accepts the blank dialog loses the stimuli only.
        QCOMPARE(t.protocol.trials[0].slotCount, 0);
        QCOMPARE(t.protocol.trials[1].slotCount, 0);
        QCOMPARE(t.protocol.trials[1].duration, 800);
        QCOMPARE(t.protocol.trials[1].name, std::string("TR7"));
    }

    void changeOfOnePreloadsIt() {
        PagesTest t;
        CTaskTrialList* p = page(t);
        p->list()->setCurrentIndex(p->model()->index(1, 0));
        whenDialog<CComplexTrial>([](CComplexTrial& d) {
            QCOMPARE(d.durationField()->text(), QStringLiteral("800"));
            QCOMPARE(d.nameField()->text(), QStringLiteral("TR7"));
            // Row 1 of the dialog is the trial's second slot, Imp3[7,8] in the list: combo index 2
            // and start 7.
            QCOMPARE(d.stimulusField(1)->currentIndex(), 2);
            QCOMPARE(d.startField(1)->text(), QStringLiteral("7"));
            setField(d.nameField(), "Renamed one");
            d.accept();
        });
        p->changeButton()->click();
        // The space typed into the name is stored as an underscore.
        QCOMPARE(t.protocol.trials[1].name, std::string("Renamed_one"));
        QCOMPARE(t.protocol.trials[1].slotCount, 2);
    }

    void complexTrialFieldsAreReachedByTabInOrder() {
        Protocol protocol;
        protocol.stimuli = {{"A", StimulusKind::Impulse, "", 0, nullptr}};
        // Built directly and shown without a modal loop, so the test can send keys itself and
        // needs no callback.
        CComplexTrial d(protocol, {}, true);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d, test::kPatienceMs));
        // Expected order: the duration, then stimulus, start and duration of each row, and the
        // name last, although it describes the whole trial.
        std::vector<QWidget*> order = {d.durationField()};
        for (int i = 0; i < kMaxTrialSlots; ++i)
            order.insert(order.end(), {d.stimulusField(i), d.startField(i), d.rowDurationField(i)});
        order.push_back(d.nameField());
        QCOMPARE(QApplication::focusWidget(), order[0]);
        for (size_t i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
    }

    void renameInPlaceReplacesAComma() {
        PagesTest t;
        CTaskTrialList* p = page(t);
        // Setting EditRole data is what an in-cell editor does when it commits. The comma and the
        // space each become one underscore.
        QVERIFY(p->model()->setData(p->model()->index(0, 0), "a,b c", Qt::EditRole));
        QCOMPARE(t.protocol.trials[0].name, std::string("a_b_c"));
        QVERIFY(p->isModified());
    }

    void deleteTakesTheSelectedTrialsAndTheirCommands() {
        PagesTest t;
        CTaskTrialList* p = page(t);
        p->list()->selectRow(0);
        // The key press must arrive at the list, so it gets the focus first.
        p->list()->setFocus();
        QTest::keyClick(p->list(), Qt::Key_Delete);
        QCOMPARE(t.protocol.trials.size(), size_t(1));
        // Commands that run the deleted trial go with it; the five left belong to the rest of the
        // protocol.
        QCOMPARE(t.protocol.commands.size(), size_t(5));
        QCOMPARE(p->model()->rowCount(), 1);
        QCOMPARE(p->selectedCount(), 0);
    }
};

QTEST_MAIN(TrialPagesTest)
#include "test_trial_pages.moc"
