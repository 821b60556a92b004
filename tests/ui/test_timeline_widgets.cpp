// The timelines in the editor: the complex-trial dialog's follows its rows
// as they are edited, zoom and scroll keep the time under the pointer, the
// table beside each picture holds the same events, the findings are listed
// and shown on hover, and the sequence page's strip sums up the run.
#include "editor/complex_trial_dialog.h"
#include "editor/sequence_strip_widget.h"
#include "editor/task_command_list_page.h"
#include "editor/task_trial_list_page.h"
#include "editor/trial_timeline_widget.h"
#include "editor_pages_fixture.h"
#include "runner/timeline_rows.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>

using namespace vokarin;
using namespace vokarin::test;

namespace {

// The rows of a timeline's table as the model shows them.
std::vector<std::array<std::string, 5>> tableRows(const TimelinePanel& panel) {
    // The five columns are time, event, position, stimulus and code, all compared as displayed
    // text, so a time is "100" and a missing code is "-".
    QAbstractItemModel* m = panel.table()->model();
    std::vector<std::array<std::string, 5>> rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        std::array<std::string, 5> row;
        for (int c = 0; c < 5; ++c)
            row[static_cast<size_t>(c)] = m->index(r, c).data().toString().toStdString();
        rows.push_back(row);
    }
    return rows;
}

// Drops the alpha so that the result compares with the canvas's Colour constants. The coordinates
// are image pixels, which equal widget coordinates at a device pixel ratio of 1.
Colour pixelOf(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return Colour{static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)),
                  static_cast<uint8_t>(qBlue(p))};
}

// A fixed schedule: 10 ms frames, no corrections, codes at every entry.
ScheduleSettings everyEntryCodes() {
    ScheduleSettings s;
    s.codeMode = CodeMode::EveryEntry;
    return s;
}

} // namespace

// Each slot opens its own PagesTest, so edits to one protocol do not reach the next test. Expected
// tables are either written out by hand or computed with the planning functions and compared with
// what the widget shows.
class TimelineWidgetsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void theDialogsTimelineFollowsItsRows() {
        PagesTest t;
        QVERIFY(t.open(kPagesProtocol));
        ComplexTrialInput input;
        input.name = "New";
        CComplexTrial d(t.protocol, input, true);
        // Set before the rows are filled in, since the SendCode events expected below depend on
        // the code mode.
        d.timeline()->setScheduleSettings(everyEntryCodes());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        setField(d.durationField(), "500");
        d.stimulusField(0)->setCurrentIndex(1); // Imp2
        setField(d.startField(0), "100");
        setField(d.rowDurationField(0), "50");
        using Row = std::array<std::string, 5>;
        // Start 100 and duration 50 put the off event at 150. Events are in time order, and those
        // at the same time keep the order log, code, on.
        const std::vector<Row> first = {{"100", "LogStimulus", "1", "Imp2", "0"},
                                        {"100", "SendCode", "1", "Imp2", "0"},
                                        {"100", "ImpulseOn", "1", "Imp2", "-"},
                                        {"150", "ImpulseOff", "1", "Imp2", "-"}};
        // The dialog has not been accepted; the timeline follows the fields themselves.
        QCOMPARE(tableRows(*d.timeline()), first);
        // A second row before it, and the first one moved.
        d.stimulusField(1)->setCurrentIndex(0);
        setField(d.startField(1), "20");
        setField(d.rowDurationField(1), "10");
        setField(d.startField(0), "300");
        const std::vector<Row> rows = tableRows(*d.timeline());
        // Four events for each of the two stimuli.
        QCOMPARE(rows.size(), size_t(8));
        // The position is the number of the dialog row, not the rank in time: the second row
        // starts first at 20 and is still "2".
        QCOMPARE(rows.front(), (Row{"20", "LogStimulus", "2", "Imp1", "0"}));
        // The first row now runs from 300 to 300 + 50 = 350 and so comes last.
        QCOMPARE(rows.back(), (Row{"350", "ImpulseOff", "1", "Imp2", "-"}));
        // The picture shows the moved bar in its lane.
        TimelineCanvas* canvas = d.timeline()->canvas();
        const QImage image = canvas->grab().toImage();
        const TimelineView& view = d.timeline()->view();
        // The middle of the first lane, clear of the bar's upper and lower edges.
        const int lane = laneTop(0) + kLaneHeight / 2;
        // 310 lies inside the bar's new span of 300 to 350. 110 lies in its old span of 100 to
        // 150, which must have been painted over.
        QCOMPARE(pixelOf(image, xOfTime(view, 310), lane), kImpulseColour);
        QCOMPARE(pixelOf(image, xOfTime(view, 110), lane), kWhite);
    }

    void zoomAndScrollKeepTheTimeUnderThePointer() {
        PagesTest t;
        CTaskTrialList* p = t.show<CTaskTrialList>(CEditTaskParam::TrialsTab);
        QVERIFY(p);
        p->list()->selectRow(0); // TR2: Imp1 at 10 for 20, 1000 ms
        TrialTimelineWidget* w = p->timeline();
        TimelineCanvas* canvas = w->canvas();
        QVERIFY(QTest::qWaitForWindowExposed(canvas));
        // The scale at which the whole trial fits. A smaller value means zoomed in, and with
        // nothing out of sight the scroll bar is off.
        const double whole = w->view().msPerPixel;
        QVERIFY(!w->scrollBar()->isEnabled());

        // Lane names take up the left edge, so the time axis begins at kLaneNameWidth.
        const int x = kLaneNameWidth + 200;
        const double at = timeAtX(w->view(), x);
        // An angle delta of 240 is two notches of an ordinary wheel, sent without a button or
        // modifier.
        QWheelEvent in(QPointF(x, 10), canvas->mapToGlobal(QPointF(x, 10)), {}, {0, 240},
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &in);
        QVERIFY(w->view().msPerPixel < whole);
        // The time under the pointer is the fixed point of the zoom. It is compared in whole
        // milliseconds, as fractions may shift.
        QCOMPARE(std::lround(timeAtX(w->view(), x)), std::lround(at));
        QVERIFY(w->scrollBar()->isEnabled());

        // + zooms in further, Right scrolls, Home shows it whole again.
        canvas->setFocus();
        const double zoomed = w->view().msPerPixel;
        QTest::keyClick(canvas, Qt::Key_Plus);
        QVERIFY(w->view().msPerPixel < zoomed);
        const double scrolled = w->view().scrollMs;
        QTest::keyClick(canvas, Qt::Key_Right);
        QVERIFY(w->view().scrollMs > scrolled);
        // The bar holds whole milliseconds while scrollMs is a double, hence the rounding.
        QCOMPARE(w->scrollBar()->value(), static_cast<int>(std::lround(w->view().scrollMs)));
        // Now the other direction: moving the bar must move the view.
        w->scrollBar()->setValue(w->scrollBar()->maximum());
        QCOMPARE(std::lround(w->view().scrollMs), std::lround(w->scrollBar()->maximum()));
        QTest::keyClick(canvas, Qt::Key_Right);
        QCOMPARE(w->scrollBar()->value(), w->scrollBar()->maximum()); // no further than the end
        QTest::keyClick(canvas, Qt::Key_Minus);
        QTest::keyClick(canvas, Qt::Key_Home);
        // QCOMPARE allows for tiny rounding differences between doubles, so the scale need not
        // match to the last bit.
        QCOMPARE(w->view().msPerPixel, whole);

        // The cursor reads the time under the pointer.
        QTest::mouseMove(canvas, QPoint(x, 10));
        // The expected time is worked out from the view as it is now, after Home, and not from the
        // value saved before the zoom.
        QCOMPARE(
            w->cursorLabel()->text(),
            QStringLiteral("Время под курсором: %1 мс").arg(std::lround(timeAtX(w->view(), x))));
    }

    void theTableHoldsThePlansEventsAndIsReachedByTab() {
        PagesTest t;
        CTaskTrialList* p = t.show<CTaskTrialList>(CEditTaskParam::TrialsTab);
        QVERIFY(p);
        TrialTimelineWidget* w = p->timeline();
        w->setScheduleSettings(everyEntryCodes());
        p->list()->selectRow(1); // TR7
        // The third argument is one more than the trial's index: 1 and 2 here, 0 and 1 for the
        // first trial below.
        const TrialPlan plan = planTrial(t.protocol, 1, 2, everyEntryCodes());
        QCOMPARE(tableRows(*w), trialTimelineRows(t.protocol, plan));
        QCOMPARE(w->table()->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Время (мс)"));
        // Screen readers announce these names, as neither the picture nor the table has a visible
        // caption they could rely on here.
        QVERIFY(!w->table()->accessibleName().isEmpty());
        QVERIFY(!w->canvas()->accessibleName().isEmpty());
        // From the list, Tab reaches the buttons, the picture, then the table.
        p->list()->setFocus();
        // Five presses at most, so a broken tab order fails the check below instead of looping for
        // ever.
        for (int i = 0; i < 5 && QApplication::focusWidget() != w->canvas(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->canvas());
        QTest::keyClick(w->canvas(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->table());
        // Another trial selected: its events.
        p->list()->selectRow(0);
        // The settings given earlier must survive a change of trial, as the expected plan uses
        // them again.
        QCOMPARE(tableRows(*w),
                 trialTimelineRows(t.protocol, planTrial(t.protocol, 0, 1, everyEntryCodes())));
    }

    void aFindingIsListedAndShownOnHover() {
        PagesTest t;
        CTaskTrialList* p = t.show<CTaskTrialList>(CEditTaskParam::TrialsTab);
        QVERIFY(p);
        TrialTimelineWidget* w = p->timeline();
        ScheduleSettings late;
        late.signalCorrection = 30; // Imp1 at 10 ms would be due before the trial
        w->setScheduleSettings(late);
        p->list()->selectRow(0);
        // A correction of 30 ms moves the impulse due at 10 ms to -20, before the trial begins,
        // which gives the one finding.
        QCOMPARE(w->findingList()->count(), 1);
        const QString text = w->findingList()->item(0)->text();
        QVERIFY2(text.contains(QStringLiteral("Imp1")), qPrintable(text));
        // Hovering anywhere along the lane is meant to show its finding, so the point need not hit
        // the bar.
        QTest::mouseMove(w->canvas(), QPoint(kLaneNameWidth + 50, laneTop(0) + 5));
        QCOMPARE(w->canvas()->toolTip(), text);
        QTest::mouseMove(w->canvas(), QPoint(10, laneTop(0) + 5));
        QCOMPARE(w->canvas()->toolTip(), text); // over the lane's name
        // Off the lane the tip must be cleared, or the last finding would stay on show.
        QTest::mouseMove(w->canvas(), QPoint(kLaneNameWidth + 50, 5));
        QCOMPARE(w->canvas()->toolTip(), QString());
    }

    void theSequenceStripSumsUpTheRun() {
        PagesTest t;
        CTaskCommandList* p = t.show<CTaskCommandList>(CEditTaskParam::SequenceTab);
        QVERIFY(p);
        SequenceStripWidget* strip = p->strip();
        const SequenceTimeline timeline = sequenceTimeline(t.protocol);
        // One row per trial in the sequence; the percentages below are shares of this count.
        QCOMPARE(strip->table()->model()->rowCount(), 10);
        QCOMPARE(tableRows(*strip), sequenceRows(t.protocol, timeline));
        const QString summary = strip->summaryLabel()->text();
        // 5 of the 10 trials are TR2.
        QVERIFY2(summary.contains(QStringLiteral("TR2: 5 (50%)")), qPrintable(summary));
        // The total is kept in milliseconds and shown in seconds with one decimal.
        QVERIFY2(summary.contains(QString::number(timeline.totalMs / 1000.0, 'f', 1)),
                 qPrintable(summary));
        // A line deleted: the strip follows.
        p->list()->selectRow(0);
        // Must be arranged before deleteSelected, which opens a modal question and does not return
        // until it is answered. Return presses the default button.
        whenModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
        p->deleteSelected();
        QCOMPARE(strip->table()->model()->rowCount(), 9);
        // The deleted line was a TR2, which leaves 4 of 9, or 44.4, shown as 44%.
        QVERIFY(strip->summaryLabel()->text().contains(QStringLiteral("TR2: 4 (44%)")));
    }

    void inEnglishTheTablesAndLabelsAreEnglish() {
        // Comes before the pages are created, because they take their texts as they are built, and
        // lasts to the end of the test.
        ScopedEnglish english;
        // Without the translation the labels would stay Russian, so this stops the test at the
        // real cause.
        QVERIFY(english.loaded());
        PagesTest t;
        CTaskTrialList* p = t.show<CTaskTrialList>(CEditTaskParam::TrialsTab);
        QVERIFY(p);
        p->list()->selectRow(0);
        TrialTimelineWidget* w = p->timeline();
        QStringList headings;
        for (int c = 0; c < 5; ++c)
            headings << w->table()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headings, (QStringList{"Time (ms)", "Event", "Position", "Stimulus", "Code"}));
        QCOMPARE(w->canvas()->accessibleName(), QStringLiteral("Trial timeline"));
        // The pointer has not been over the canvas yet, so a dash stands in place of the time.
        QCOMPARE(w->cursorLabel()->text(), QStringLiteral("Time under the cursor: — ms"));
        CTaskCommandList* sequence = t.show<CTaskCommandList>(CEditTaskParam::SequenceTab);
        // Only the start is compared, since the figures after it depend on the protocol.
        QVERIFY(sequence->strip()->summaryLabel()->text().startsWith(QStringLiteral("Duration: ")));
    }
};

QTEST_MAIN(TimelineWidgetsTest)
#include "test_timeline_widgets.moc"
