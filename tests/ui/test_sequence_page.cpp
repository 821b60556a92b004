/*
 * Drives the sequence tab of the protocol editor through its real buttons and dialogs, and checks
 * the commands of the protocol as well as the rows shown. The tests start from a fixture of ten
 * trial commands. Since a button click blocks in its modal dialog, a handler that fills the dialog
 * is armed before the click. Random results are made repeatable by a fixed seed, and the tests
 * repeat the draws with a generator of their own. The last test checks the stimulus chooser by
 * itself.
 */
#include "editor/add_trials_dialog.h"
#include "editor/change_trials_dialog.h"
#include "editor/delay_param_dialog.h"
#include "editor/random_draw.h"
#include "editor/select_stim_dialog.h"
#include "editor/task_command_list_page.h"
#include "editor_pages_fixture.h"
#include "protocol/stimulus_kind_table.h"
#include "ui/check_list_widget.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

using namespace vokarin;
using namespace vokarin::test;

namespace {

using Page = CTaskCommandList;

// Shows the tab and replaces its seed source, so that a test can predict the draws. The result may
// be null if the page could not be shown; the seed is then left alone.
Page* page(PagesTest& t, uint32_t seed = 1) {
    Page* p = t.show<Page>(CEditTaskParam::SequenceTab);
    if (p)
        p->setSeedSource([seed] { return seed; });
    return p;
}

// Packs trial reference and label into one number, so that rows can be compared as a whole:
// reference 6 with label 2 gives 6002. This stays unambiguous while labels lie in 0..999.
std::vector<int> references(const Protocol& protocol) {
    std::vector<int> out;
    for (const Command& c : protocol.commands)
        out.push_back(c.reference * 1000 + c.label);
    return out;
}

// Clears first, then adds row by row, since Select without Clear keeps the rows chosen before.
// Selecting this way does not move the current index.
void selectRows(Page* p, std::initializer_list<int> rows) {
    p->list()->clearSelection();
    for (int row : rows)
        p->list()->selectionModel()->select(
            p->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Fills CAddTrials: trials ticked, min, max, label, count.
void addTrials(std::vector<int> ticked, int min, int max, int label, int count) {
    // The handler runs later, inside the click that follows addTrials(), when the arguments here
    // are gone. It therefore captures them by value.
    whenDialog<CAddTrials>([=](CAddTrials& d) {
        for (int row : ticked)
            d.trialList()->setChecked(row, true);
        setField(d.minField(), QString::number(min));
        setField(d.maxField(), QString::number(max));
        setField(d.labelField(), QString::number(label));
        setField(d.countField(), QString::number(count));
        d.accept();
    });
}

} // namespace

class SequencePageTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void columnsNumberTrialCommandsOnly() {
        PagesTest t;
        Page* p = page(t);
        QVERIFY(p);
        // With row 1 selected the wait goes before it and pushes TR7 down to the third row. TR7 is
        // still numbered 2, because a wait takes no number; the wait's label cell stays empty too.
        selectRows(p, {1});
        whenDialog<CDelayParam>([](CDelayParam& d) {
            setField(d.intervalField(), "250");
            d.accept();
        });
        p->button(Page::WaitButton)->click();
        const QStringList wanted[] = {{"1", "TR2", "100 ms", "1", ""},
                                      {"", "Wait", "250 ms", "", ""},
                                      {"2", "TR7", "200 ms", "2", ""}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c)
                QCOMPARE(p->model()->index(r, c).data().toString(), wanted[r][c]);
        QCOMPARE(p->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("№ пробы"));
    }

    void buttonsFollowTheSelection() {
        PagesTest t;
        Page* p = page(t);
        auto enabled = [p](int b) { return p->button(b)->isEnabled(); };
        // Nothing is selected and nothing has been copied yet, so Paste is off as well. Adding,
        // waiting and pausing need no selection.
        for (int b : {Page::ChangeButton, Page::ShuffleButton, Page::CopyButton, Page::DeleteButton,
                      Page::PasteButton})
            QVERIFY(!enabled(b));
        for (int b : {Page::AddButton, Page::WaitButton, Page::PauseButton})
            QVERIFY(enabled(b));
        selectRows(p, {3});
        QVERIFY(enabled(Page::ChangeButton) && enabled(Page::CopyButton));
        QVERIFY(!enabled(Page::ShuffleButton));
        // Ctrl+A is one notification, counted as all rows.
        QSignalSpy spy(p->list()->selectionModel(), &QItemSelectionModel::selectionChanged);
        p->list()->setFocus();
        QTest::keyClick(p->list(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(p->selectedCount(), 10);
        QVERIFY(enabled(Page::ShuffleButton));
        QTest::keyClick(p->list(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(enabled(Page::PasteButton));
        // Inserting refills and selects only the new row.
        p->button(Page::PauseButton)->click();
        QCOMPARE(p->selectedCount(), 1);
        // Shuffling needs more than one row, so it goes off again with the single new row
        // selected. Paste depends on the clipboard, which the insertion leaves as it was.
        QVERIFY(!enabled(Page::ShuffleButton));
        QVERIFY(enabled(Page::PasteButton));
    }

    void addTrialsAppendsSixWithinTheRange() {
        PagesTest t;
        Page* p = page(t);
        addTrials({0, 1}, 1000, 1500, 42, 3);
        p->button(Page::AddButton)->click();
        QCOMPARE(t.protocol.commands.size(), size_t(16));
        // The count applies to each ticked trial: 2 trials times 3 gives 6 new rows after the
        // first ten. They are grouped by trial, rows 10 to 12 for trial 0 and 13 to 15 for trial
        // 1.
        for (int i = 10; i < 16; ++i) {
            const Command& c = t.protocol.commands[i];
            QCOMPARE(c.reference, i < 13 ? 0 : 1);
            QCOMPARE(c.label, 42);
            QVERIFY(c.interval >= 1000 && c.interval <= 1500);
        }
        QCOMPARE(p->list()->selectedRowNumbers(), (std::vector<int>{10, 11, 12, 13, 14, 15}));
        QVERIFY(p->isModified());
    }

    // With the second fixed, the intervals are the generator's draws.
    void addTrialsIsExactForEachSeed_data() {
        // Qt Test pairs this table with the test of the same name without `_data`, so rename both
        // together.
        QTest::addColumn<uint32_t>("seed");
        for (uint32_t seed : {0u, 1u, 1767225600u, 1767229199u})
            QTest::newRow(QByteArray::number(seed).constData()) << seed;
    }
    void addTrialsIsExactForEachSeed() {
        QFETCH(uint32_t, seed);
        PagesTest t;
        Page* p = page(t, seed);
        addTrials({1}, 200, 900, 5, 8);
        p->button(Page::AddButton)->click();
        // One draw is used per new command, in row order; an extra draw on the page would shift
        // the later rows. The draw is scaled onto the range: 0 gives 200, 16384 gives 550 and
        // 32767 gives 900, so both ends can occur.
        WinRandom random(seed);
        for (int i = 10; i < 18; ++i) {
            const int32_t r = random.next();
            const int32_t expected = 200 + mulDiv(r, 700, 32767);
            QCOMPARE(t.protocol.commands[i].interval, expected);
        }
    }

    void equalMinAndMaxGiveThatInterval() {
        PagesTest t;
        Page* p = page(t);
        // The range is zero wide, so whatever is drawn adds nothing to the minimum.
        addTrials({0}, 750, 750, 0, 5);
        p->button(Page::AddButton)->click();
        for (int i = 10; i < 15; ++i)
            QCOMPARE(t.protocol.commands[i].interval, 750);
    }

    void waitGoesBeforeTheSelectedRowOrAtTheEnd() {
        PagesTest t;
        Page* p = page(t);
        selectRows(p, {4});
        whenDialog<CDelayParam>([](CDelayParam& d) {
            QCOMPARE(QApplication::focusWidget(), d.intervalField());
            setField(d.intervalField(), "333");
            d.accept();
        });
        p->button(Page::WaitButton)->click();
        QCOMPARE(t.protocol.commands[4].type, CommandType::Wait);
        QCOMPARE(t.protocol.commands[4].interval, 333);
        // The command with label 5 was in row 4 and has moved down by one.
        QCOMPARE(t.protocol.commands[5].label, 5);
        QCOMPARE(p->list()->selectedRowNumbers(), std::vector<int>{4});
        QCOMPARE(p->list()->focusedRow(), 4);
        // Clearing the selection leaves the current index where it is. The pause still goes to the
        // end, so the place is taken from the selection and not from the focused row.
        p->list()->clearSelection();
        p->button(Page::PauseButton)->click();
        QCOMPARE(t.protocol.commands.back().type, CommandType::Pause);
    }

    void changeOfTwoWithOnlyALabel() {
        PagesTest t;
        Page* p = page(t);
        selectRows(p, {2, 6});
        whenDialog<CChangeTrials>([](CChangeTrials& d) {
            // With several rows chosen the label field starts at 0 instead of one row's value. The
            // interval field is not touched here, and each row keeps its own interval, 300 and
            // 700.
            QCOMPARE(d.labelField()->text(), QStringLiteral("0"));
            setField(d.labelField(), "99");
            d.accept();
        });
        p->button(Page::ChangeButton)->click();
        QCOMPARE(t.protocol.commands[2].label, 99);
        QCOMPARE(t.protocol.commands[2].interval, 300);
        QCOMPARE(t.protocol.commands[6].label, 99);
        QCOMPARE(t.protocol.commands[6].interval, 700);
        QCOMPARE(p->list()->selectedRowNumbers(), (std::vector<int>{2, 6}));
    }

    void changeOfOnePreloadsIt() {
        PagesTest t;
        Page* p = page(t);
        p->list()->setCurrentIndex(p->model()->index(3, 0));
        whenDialog<CChangeTrials>([](CChangeTrials& d) {
            QCOMPARE(d.labelField()->text(), QStringLiteral("4"));
            QCOMPARE(d.intervalField()->text(), QStringLiteral("400"));
            // The entry is not a number, so accept() reports it once and does not close. The
            // handler must then reject the dialog itself, or the click that opened it would not
            // return.
            setField(d.intervalField(), "x");
            d.accept();
            QVERIFY(d.isVisible()); // a bad entry keeps it open
            d.reject();
        });
        p->button(Page::ChangeButton)->click();
        QCOMPARE(t.protocol.commands[3].interval, 400);
        QCOMPARE(t.sink.messages.size(), size_t(1));
    }

    void shuffleOfRows259KeepsTheOthers_data() {
        QTest::addColumn<uint32_t>("seed");
        // The last seed is above the largest signed 32-bit value, so the seed has to stay unsigned
        // all the way.
        for (uint32_t seed : {1u, 2u, 1767225600u, 4000000000u})
            QTest::newRow(QByteArray::number(seed).constData()) << seed;
    }
    void shuffleOfRows259KeepsTheOthers() {
        QFETCH(uint32_t, seed);
        PagesTest t;
        Page* p = page(t, seed);
        const std::vector<int> before = references(t.protocol);
        selectRows(p, {1, 4, 8});
        p->button(Page::ShuffleButton)->click();
        const std::vector<int> after = references(t.protocol);
        // The same seed gives the same permutation as on the page. Row rows[j] receives the old
        // row rows[order[j]]: with order {2, 0, 1}, row 1 gets old row 8, row 4 gets old row 1 and
        // row 8 gets old row 4.
        WinRandom random(seed);
        const std::vector<int> order = poolDrawPermutation(3, random);
        const int rows[] = {1, 4, 8};
        for (int i = 0; i < 10; ++i)
            if (i != 1 && i != 4 && i != 8)
                QCOMPARE(after[i], before[i]);
        for (int j = 0; j < 3; ++j)
            QCOMPARE(after[rows[j]], before[rows[order[j]]]);
        QCOMPARE(p->list()->selectedRowNumbers(), (std::vector<int>{1, 4, 8}));
    }

    void pasteTwiceInsertsTwice() {
        PagesTest t;
        Page* p = page(t);
        selectRows(p, {0, 1});
        p->button(Page::CopyButton)->click();
        p->list()->clearSelection();
        p->button(Page::PasteButton)->click();
        QCOMPARE(p->list()->selectedRowNumbers(), (std::vector<int>{10, 11}));
        // The paste has left rows 10 and 11 selected; clearing them gives the second paste the
        // same start as the first, so it appends rows 12 and 13.
        p->list()->clearSelection();
        p->button(Page::PasteButton)->click();
        QCOMPARE(t.protocol.commands.size(), size_t(14));
        for (int i : {10, 12})
            QCOMPARE(t.protocol.commands[i].label, 1);
        for (int i : {11, 13})
            QCOMPARE(t.protocol.commands[i].label, 2);
        QCOMPARE(p->clipboard().size(), size_t(2));
        // The clipboard lives as long as the sheet, across tab changes.
        t.sheet->tabs()->setCurrentIndex(CEditTaskParam::TrialsTab);
        t.sheet->tabs()->setCurrentIndex(CEditTaskParam::SequenceTab);
        QVERIFY(p->button(Page::PasteButton)->isEnabled());
    }

    void selectStimListsTheKindsAndDoubleClickChooses() {
        Protocol protocol;
        protocol.stimuli = {{"Pic", StimulusKind::Image, "a.bmp", 0, nullptr},
                            {"Beep", StimulusKind::Sound, "b.wav", 0, nullptr},
                            {"Words", StimulusKind::Text, "", 0, nullptr}};
        CSelectStim pictures(protocol, isPicture);
        QCOMPARE(pictures.list()->count(), 1);
        CSelectStim backgrounds(protocol, isVisual);
        QCOMPARE(backgrounds.list()->count(), 2);
        backgrounds.show();
        // List row 1 is the text, because the sound is filtered out. chosen() must give its place
        // in the protocol, 2, and not its row in the list.
        QListWidgetItem* words = backgrounds.list()->item(1);
        const QRect at = backgrounds.list()->visualItemRect(words);
        QTest::mouseClick(backgrounds.list()->viewport(), Qt::LeftButton, {}, at.center());
        QTest::mouseDClick(backgrounds.list()->viewport(), Qt::LeftButton, {}, at.center());
        QCOMPARE(backgrounds.result(), int(QDialog::Accepted));
        QCOMPARE(backgrounds.chosen(), 2);
        CSelectStim none(protocol, isPicture);
        // One picture is listed but not selected, so accepting yields -1 instead of a first entry
        // by default.
        none.accept();
        QCOMPARE(none.chosen(), -1);
    }
};

QTEST_MAIN(SequencePageTest)
#include "test_sequence_page.moc"
