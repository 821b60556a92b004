/*
 * Tests the window that lists stored runs, its search dialog and its subject card against real
 * tables in temporary folders. A typical test builds an Installation, opens it with OpenBrowser,
 * clicks like an operator and compares the widgets with the table. Clicks that open a modal dialog
 * do not return until it closes, so whenModal is given its handler beforehand. Messages and
 * answers pass through a RecordingMessageSink. Tests that read the table back let OpenBrowser go
 * out of scope first, which closes the table.
 */
#include "app/base_open_dialog.h"
#include "app/base_sear_dialog.h"
#include "app/browse_database_window.h"
#include "app/pat_card_edit_dialog.h"
#include "database/base_settings.h"
#include "database/run_base.h"
#include "database/store_run.h"
#include "platform/cp1251.h"
#include "platform/string_table.h"
#include "support/fault_injection.h"
#include "support/fixed_text.h"
#include "support/recording_sink.h"
#include "support/ui_support.h"
#include "ui/list_table_widget.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <cstring>
#include <optional>

using namespace vokarin;
using vokarin::test::child;
using vokarin::test::fileBytes;
using vokarin::test::put;

namespace {

// One stored run (UTF-8 texts, stored as Windows-1251).
struct Run {
    // Without a default, so a run can be written as {"One"}. The other fields are mostly given by
    // position, so their order here matters to the tests.
    const char* subject;
    const char* date = "15/12/2024";
    const char* time = "10:00:00";
    const char* test = "Memory";
    const char* sex = "M";
    const char* condition = "Target"; // the first condition's name
};

// Scores of the first condition block: a name and seven numbers, each
// number different so that a column put in the wrong place shows.
const std::array<const char*, 8> kScores = {"Target", "10", "1", "2", "350", "40", "500", "60"};

// Fills the header and the first condition only. The braces zero everything else, so the other
// condition blocks are empty.
RunRecord record(const Run& run) {
    RunRecord r{};
    put(r.header.subjectName, utf8ToCp1251(run.subject));
    put(r.header.date, run.date);
    put(r.header.time, run.time);
    put(r.header.testName, utf8ToCp1251(run.test));
    put(r.header.sex, utf8ToCp1251(run.sex));
    put(r.header.birthDate, "01/02/1980");
    put(r.header.notes, "first\r\nsecond");
    ConditionBlock& b = r.conditions[0];
    // The name comes from the run and not from kScores[0], so that a test can tell two records
    // apart by their scores. Both are "Target" by default.
    put(b.name, run.condition);
    put(b.targets, kScores[1]);
    put(b.omissions, kScores[2]);
    put(b.errors, kScores[3]);
    // Stored order is mean, deviation, mean, deviation: 350, 40, 500, 60. The browser shows both
    // means first, 350, 500, 40, 60, so a mix-up would be visible.
    put(b.rt1, kScores[4]);
    put(b.rt1Deviation, kScores[5]);
    put(b.rt2, kScores[6]);
    put(b.rt2Deviation, kScores[7]);
    return r;
}

// A program folder with VKRBASE.DBF holding `runs` (record 1 first) and,
// when given, the records `deleted` marked deleted.
struct Installation {
    // Deletes the folder when the installation goes. Tests declare the Installation before the
    // OpenBrowser, so the table is closed before its folder is removed.
    QTemporaryDir dir;
    // Ends in a slash because file names are appended to it directly.
    std::string folder() const { return dir.path().toStdString() + "/"; }
    std::string table() const { return folder() + "VKRBASE.DBF"; }

    // Runs are appended in order, so runs[0] becomes record 1. The numbers in deleted are these
    // record numbers, not indexes: {2} marks the second run.
    explicit Installation(const std::vector<Run>& runs, std::vector<int32_t> deleted = {}) {
        CRunBase base("");
        QVERIFY(base.CreateRunTable(table()));
        for (const Run& run : runs)
            base.AppendRun(record(run));
        // Deletion works on the base's selection. When nothing is to be deleted the selection is
        // empty, and DeleteSelected() must still succeed.
        base.Selection() = std::move(deleted);
        QVERIFY(base.DeleteSelected());
        base.Close();
    }
};

// The subjects the list shows, top to bottom (UTF-8).
QStringList listedSubjects(CBaseOpen& browser) {
    QStringList subjects;
    // Reads the model and not the painted view, so rows scrolled out of sight are included.
    QAbstractItemModel* model = browser.recordsList()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        subjects << model->index(row, 0).data().toString();
    return subjects;
}

// Clicks row `row` of the records list (with Ctrl to add it to the
// selection).
void clickRow(CBaseOpen& browser, int row, Qt::KeyboardModifiers modifiers = {}) {
    CListTable* list = browser.recordsList();
    // The row counts from the top of the list, which starts with the highest record number. With
    // two runs, row 0 is record 2 and row 1 is record 1.
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    // An item view gets its mouse events on the viewport, and visualRect() is in viewport
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

// Clicks the header 5 pixels inside the section's left edge, at half its height, as an operator
// does to sort by that column.
void clickHeader(CBaseOpen& browser, int column) {
    QHeaderView* header = browser.recordsList()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

QString labelText(QWidget& browser, const char* name) {
    return child<QLabel>(browser, name)->text();
}

bool enabled(QWidget& browser, const char* name) {
    return child<QPushButton>(browser, name)->isEnabled();
}

// The live record numbers and deletion marks of the table, read by a
// separate reader once the browser's table is closed.
struct StoredTable {
    int32_t count = 0;
    // Both vectors run in step: index i belongs to record i + 1. Deleted records are included,
    // told apart only by their mark.
    std::vector<char> marks;
    std::vector<RunRecord> records;
};
// A table that cannot be opened gives a count of 0 and empty vectors.
StoredTable readBack(const std::string& path) {
    StoredTable stored;
    CRunBase base("");
    if (!base.OpenRunTable(path, DbfAccess::ReadShared))
        return stored;
    stored.count = base.RecordCount();
    for (int32_t n = 1; n <= stored.count; ++n) {
        // Record numbers start at 1. DeletionMark() and Record() take no number and refer to the
        // record decoded last, so this call has to come first.
        base.DecodeRecord(n);
        stored.marks.push_back(base.DeletionMark());
        stored.records.push_back(base.Record());
    }
    base.Close();
    return stored;
}

// The table is opened as the menu's command opens it.
// The controls of `dialog` the operator can reach by Tab that carry no
// name: neither a button's text, a label that is their buddy, nor an
// accessible name; and the controls that Tab does not reach at all.
QStringList unnamedControls(QWidget& dialog) {
    // One control can add two entries, one for Tab and one for the missing name. An empty list
    // means that the dialog passes.
    QStringList faults;
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w) ||
                             qobject_cast<QAbstractItemView*>(w);
        // A header view is an item view as well and has to be left out by hand. isVisibleTo() asks
        // whether the control would show if the dialog did, so dialogs that were never shown can
        // be checked too.
        if (!control || qobject_cast<QHeaderView*>(w) || !w->isVisibleTo(&dialog))
            continue;
        // Focus policies are bit sets. StrongFocus contains the TabFocus bit and passes, while
        // ClickFocus and NoFocus do not.
        if (!(w->focusPolicy() & Qt::TabFocus))
            faults << w->objectName() + QStringLiteral(" (not reachable by Tab)");
        bool named = !w->accessibleName().isEmpty();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            named = named || !button->text().isEmpty();
        // A buddy label names a control only if it has text.
        for (QLabel* label : labels)
            named = named || (label->buddy() == w && !label->text().isEmpty());
        if (!named)
            faults << w->objectName() + QStringLiteral(" (no name)");
    }
    return faults;
}

// The bytes of the file at `path`.
struct OpenBrowser {
    // The browser is constructed on this base, so the base is declared first and lives longer.
    CRunBase base;
    std::unique_ptr<CBaseOpen> browser;
    explicit OpenBrowser(const Installation& installation)
        : base(baseSettingsPath(installation.folder())) {
        // Shows that the fixture can be opened before the browser tries it. qFatal ends the whole
        // test program, because nothing after a broken fixture would mean anything.
        if (!base.OpenBase())
            qFatal("the fixture table does not open");
        base.Close(); // as the menu's command leaves it for the browser
        browser = std::make_unique<CBaseOpen>(base, installation.folder(),
                                              ReportEnvironment::fromEnvironment());
        browser->show();
        if (!QTest::qWaitForWindowExposed(browser.get(), test::kPatienceMs))
            qFatal("the browser is not shown");
    }
    ~OpenBrowser() {
        // The browser goes before the table it works on is closed.
        browser.reset();
        base.Close();
    }
};

// Records 1 to 6, so an unfiltered list shows them from Jan up to Dec1. Each run probes an edge:
// dates with dots or a one-digit day, times a second before and after noon, mixed case, and a
// Cyrillic letter that looks like the Latin one.
const std::vector<Run> kSearchRuns = {
    {"Dec1", "05/12/2024", "09:00:00", "Attention Span", "M"},
    {"Dec2", "31.12.2024", "10:00:00", "attention", "M"},
    {"Nov", "30/11/2024", "13:00:00", "ATTENTION", "F"},
    {"Short", "1/12/2024", "11:59:59", "Memory", "M"},
    {"ИВАНОВ", "01/01/2025", "08:00:00", "Memory", "М"}, // a Cyrillic Em
    {"Jan", "02/01/2025", "12:00:01", "MEMORY", "F"},
};

} // namespace

// Qt Test runs the slots one after another on a single object, so settingsRoot_ stays in force for
// all of them. Slots that need a table build their own, so none depends on the files of another.
class RecordBrowserTest : public QObject {
    Q_OBJECT
    test::ScopedSettingsRoot settingsRoot_;

  private Q_SLOTS:
    void anEmptyTableListsNothingAndOffersOnlySearch() {
        Installation installation({});
        OpenBrowser open(installation);
        CBaseOpen& browser = *open.browser;
        QCOMPARE(browser.recordsList()->model()->rowCount(), 0);
        QCOMPARE(labelText(browser, "total"), QStringLiteral("0"));
        QCOMPARE(labelText(browser, "selected"), QStringLiteral("0"));
        QVERIFY(!enabled(browser, "editButton"));
        QVERIFY(!enabled(browser, "reportButton"));
        QVERIFY(!enabled(browser, "deleteButton"));
        QVERIFY(enabled(browser, "findButton"));
        // Without a current record the score table has no rows at all; with one it has 16, empty
        // conditions included.
        QCOMPARE(browser.scoreTable()->model()->rowCount(), 0);
    }

    void liveRecordsAreListedNewestFirstWithTheirColumns() {
        // The second run is marked deleted, so of three stored records two may be listed and
        // counted.
        Installation installation(
            {{"Oldest"}, {"Gone"}, {"Newest", "02/03/2024", "07:08:09", "Тест", "F"}}, {2});
        OpenBrowser open(installation);
        CBaseOpen& browser = *open.browser;
        // Newest means stored last, not dated last: "Newest" is dated 02/03/2024, earlier than the
        // 15/12/2024 of "Oldest", and still comes first.
        QCOMPARE(listedSubjects(browser), (QStringList{"Newest", "Oldest"}));
        QCOMPARE(labelText(browser, "total"), QStringLiteral("2"));
        QAbstractItemModel* model = browser.recordsList()->model();
        const QStringList expected = {
            "Newest", "02/03/2024", "07:08:09", QString::fromUtf8("Тест"), "01/02/1980", "F"};
        for (int column = 0; column < expected.size(); ++column)
            QCOMPARE(model->index(0, column).data().toString(), expected[column]);
        const QStringList headers = {
            QString::fromUtf8("Испытуемый"),    QString::fromUtf8("Дата"),
            QString::fromUtf8("Время"),         QString::fromUtf8("Имя теста"),
            QString::fromUtf8("Дата рождения"), QString::fromUtf8("Пол")};
        for (int column = 0; column < headers.size(); ++column)
            QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), headers[column]);
        // Each column is at least as wide as its X characters.
        const QFontMetrics metrics = browser.recordsList()->fontMetrics();
        QVERIFY(browser.recordsList()->columnWidth(0) >=
                metrics.horizontalAdvance(QString(63, QLatin1Char('X'))));
        QVERIFY(browser.recordsList()->columnWidth(2) >=
                metrics.horizontalAdvance(QString(8, QLatin1Char('X'))));
    }

    // Other stations use the table while the browser is shown: a reader, a
    // run stored from elsewhere, and the list follows what they did.
    void otherStationsUseTheTableWhileTheBrowserIsShown() {
        Installation installation({{"One"}, {"Two"}});
        OpenBrowser open(installation);
        CBaseOpen& browser = *open.browser;
        // Row 1 of two is record 1, "One".
        clickRow(browser, 1);
        QCOMPARE(browser.currentRecord(), 1);

        QProcess tool;
        // A separate process reads the table while the browser is open. Exit code 0 means that the
        // browser does not lock other readers out.
        tool.start(QStringLiteral(VOKARIN_BIN_DIR "/vokarin-tool"),
                   {"db-list", QString::fromStdString(installation.table())});
        QVERIFY(tool.waitForFinished(20000));
        QCOMPARE(tool.exitCode(), 0);

        test::RecordingMessageSink sink;
        // Goes through the settings path as storing a run does, not through the browser's own
        // base, so the browser has to notice the new record by itself.
        const StoredRun stored =
            storeRun(baseSettingsPath(installation.folder()), record({"Three"}));
        QCOMPARE(stored.record, 3);
        QVERIFY(!stored.recovered());
        // Nothing tells the test when the browser has looked at the table again, so it polls until
        // the list matches or the time runs out.
        QTRY_COMPARE_WITH_TIMEOUT(listedSubjects(browser), (QStringList{"Three", "Two", "One"}),
                                  test::kPatienceMs);
        QCOMPARE(labelText(browser, "total"), QStringLiteral("3"));
        // "One" has moved from row 1 to row 2, so the current run must be kept by record number
        // and not by row.
        QCOMPARE(browser.currentRecord(), 1); // the current run stays current
        QCOMPARE(child<QLineEdit>(browser, "subject")->text(), QStringLiteral("One"));
        QVERIFY(sink.messages.empty());
    }

    void selectionCountCurrentRecordDetailsAndScores() {
        Installation installation({{"First"}, {"Second"}, {"Third"}});
        OpenBrowser open(installation);
        CBaseOpen& browser = *open.browser;
        // Row 0 is "Third", record 3, and row 2 is "First", record 1. The second click extends the
        // selection and moves the focus.
        clickRow(browser, 0);
        clickRow(browser, 2, Qt::ControlModifier);
        QCOMPARE(labelText(browser, "selected"), QStringLiteral("2"));
        QCOMPARE(browser.selectedCount(), 2);
        QCOMPARE(browser.currentRecord(), 1); // the row that got the focus: "First"
        QCOMPARE(child<QLineEdit>(browser, "subject")->text(), QStringLiteral("First"));
        QCOMPARE(child<QLineEdit>(browser, "date")->text(), QStringLiteral("15/12/2024"));
        QCOMPARE(child<QLineEdit>(browser, "birthDate")->text(), QStringLiteral("01/02/1980"));
        QCOMPARE(child<QPlainTextEdit>(browser, "notes")->toPlainText(),
                 QStringLiteral("first\nsecond"));
        QVERIFY(enabled(browser, "editButton"));
        QVERIFY(enabled(browser, "reportButton"));
        QVERIFY(enabled(browser, "deleteButton"));

        // Means come before deviations.
        QAbstractItemModel* scores = browser.scoreTable()->model();
        // The table keeps 16 rows of 8 columns even though this record has one filled condition.
        QCOMPARE(scores->rowCount(), 16);
        QCOMPARE(scores->columnCount(), 8);
        const QStringList row0 = {"Target", "10", "1", "2", "350", "500", "40", "60"};
        for (int column = 0; column < 8; ++column)
            QCOMPARE(scores->index(0, column).data().toString(), row0[column]);
        // The second condition was zeroed by record() and shows as an empty cell, not as a
        // leftover value.
        QCOMPARE(scores->index(1, 0).data().toString(), QString());
        // Columns 4 and 6 are where the mean and its deviation stand after the reordering, so the
        // headers are checked to have moved with the numbers.
        QCOMPARE(scores->headerData(4, Qt::Horizontal).toString(), QString::fromUtf8("ВР1"));
        QCOMPARE(scores->headerData(6, Qt::Horizontal).toString(), QString::fromUtf8("СтО(ВР1)"));

        // Ctrl-clicking a selected row takes it out of the selection.
        clickRow(browser, 2, Qt::ControlModifier);
        QCOMPARE(labelText(browser, "selected"), QStringLiteral("1"));
    }

    // The score table is made anew for each record that gets the focus.
    void theScoresFollowTheRecordInFocus() {
        // Only the subject and the condition name differ. The second run is listed first, so row 0
        // must show "Late" and row 1 "Early".
        const std::vector<Run> runs = {{.subject = "First", .condition = "Early"},
                                       {.subject = "Second", .condition = "Late"}};
        Installation installation(runs);
        OpenBrowser open(installation);
        CBaseOpen& browser = *open.browser;
        // Fetched once and used after every click. This works only while the browser renews the
        // contents of the same model object instead of giving the view another one.
        QAbstractItemModel* scores = browser.scoreTable()->model();
        // Going back to row 0 at the end shows that a record seen before is loaded again.
        for (const auto& [row, condition] : {std::pair{0, "Late"}, {1, "Early"}, {0, "Late"}}) {
            clickRow(browser, row);
            QCOMPARE(scores->index(0, 0).data().toString(), QString::fromLatin1(condition));
            QCOMPARE(scores->index(0, 1).data().toString(), QStringLiteral("10"));
        }
    }

    // A kept run with fewer targets than its test has is marked as stopped
    // in the details; a run whose test is not installed is not marked.
    void aStoppedRunIsMarkedInTheDetails() {
        // This run has the default test "Memory", which is not installed here, so there is no
        // target count to compare it with.
        Installation installation({{"Other test"}});
        // Installs the demo test. The browser needs its files to know how many targets a full run
        // has.
        for (const char* name : {"VOKARIN.CFG", "GONOGO/GONOGO.PRO", "GONOGO/GONOGO.PTL"}) {
            QDir().mkpath(installation.dir.filePath("GONOGO"));
            QVERIFY(QFile::copy(QStringLiteral(VOKARIN_BIN_DIR "/") + name,
                                installation.dir.filePath(name)));
        }
        RunRecord stopped = record({"Stopped", "15/12/2024", "11:00:00", "Go/No-Go (демо)"});
        // Clears the sample scores that record() put in, so that only the two conditions below
        // count.
        stopped.conditions[0] = {};
        std::strcpy(stopped.conditions[0].name, "Go");
        // One Go target and no NoGo target are fewer than the demo test has, which is what makes
        // the run a stopped one.
        std::strcpy(stopped.conditions[0].targets, "   1");
        std::strcpy(stopped.conditions[1].name, "NoGo");
        std::strcpy(stopped.conditions[1].targets, "   0");
        {
            // Appended after "Other test", so it is record 2 and shows in row 0. The table is
            // closed again before the browser opens it.
            CRunBase base("");
            QVERIFY(base.OpenRunTable(installation.table()));
            base.AppendRun(stopped);
            base.Close();
        }
        OpenBrowser open(installation);
        CBaseOpen& browser = *open.browser;
        QLabel* mark = child<QLabel>(browser, "stoppedMark");
        clickRow(browser, 0);
        QCOMPARE(child<QLineEdit>(browser, "subject")->text(), QStringLiteral("Stopped"));
        QVERIFY(mark->isVisible());
        QCOMPARE(mark->text(), QString::fromUtf8("Тест был прерван до конца."));
        // Moving to the other run must hide the mark again, not just leave it unset at the start.
        clickRow(browser, 1);
        QCOMPARE(child<QLineEdit>(browser, "subject")->text(), QStringLiteral("Other test"));
        QVERIFY(!mark->isVisible());
    }

    void selectedRowsStayHighlightedWhenTheListLosesTheFocus() {
        Installation installation({{"First"}, {"Second"}});
        OpenBrowser open(installation);
        CBaseOpen& browser = *open.browser;
        clickRow(browser, 1);
        // Gives the focus to a button without a click, so the selection itself is not touched.
        child<QPushButton>(browser, "findButton")->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(!browser.recordsList()->hasFocus(), test::kPatienceMs);
        CListTable* list = browser.recordsList();
        // Compares painted pixels, because the selection model would report the row as selected
        // whatever colour it was drawn in.
        const QImage image = list->viewport()->grab().toImage();
        auto colourOf = [&](int row) {
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            // One pixel from the left edge at half height, where the cell's background is expected
            // and not its text.
            return image.pixelColor(rect.left() + 1, rect.center().y());
        };
        QCOMPARE(colourOf(1), list->palette().color(QPalette::Highlight));
        QCOMPARE(colourOf(0), list->palette().color(QPalette::Base));
    }

    void aFocusedRowWithoutSelectionIsNotCurrent() {
        Installation installation({{"First"}, {"Second"}});
        OpenBrowser open(installation);
        CBaseOpen& browser = *open.browser;
        clickRow(browser, 0);
        clickRow(browser, 0, Qt::ControlModifier); // deselected, keeps the focus
        QCOMPARE(browser.selectedCount(), 0);
        QVERIFY(!enabled(browser, "deleteButton"));
        // Row 0 is "Second", record 2. Taking it out of the selection does not change the current
        // record.
        QCOMPARE(browser.currentRecord(), 2);
        // Ctrl+Down moves the focus to "First" without selecting it, so record 2 has to stay
        // current.
        QTest::keyClick(browser.recordsList(), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(browser.currentRecord(), 2);
    }

    void doubleClickShowsTheFirstSelectedRow() {
        Installation installation({{"First"}, {"Second"}, {"Third"}});
        OpenBrowser open(installation);
        CBaseOpen& browser = *open.browser;
        // Selects "Second" in row 1 and then "First" in row 2. The last one clicked has the focus
        // and is current, until the double click below.
        clickRow(browser, 1);
        clickRow(browser, 2, Qt::ControlModifier);
        QCOMPARE(browser.currentRecord(), 1);
        CListTable* list = browser.recordsList();
        // Ctrl keeps row 1 selected. The details must then show "Second", the topmost selected
        // row, although the double click was on "First".
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                           list->visualRect(list->model()->index(2, 0)).center());
        QCOMPARE(child<QLineEdit>(browser, "subject")->text(), QStringLiteral("Second"));
    }

    void headerClicksAlwaysSortAscending() {
        Installation installation({{"A", "03/01/2024"},
                                   {"B", "01/01/2025"},
                                   {"C", "1/1/2024"}, // not 10 characters: key 0
                                   {"D", "02/06/2024"}});
        OpenBrowser open(installation);
        CBaseOpen& browser = *open.browser;
        // Compared as text, 01/01/2025 would come before 03/01/2024. The expected order goes by
        // year, month and day, with C first because its key is 0.
        const QStringList ascending = {"C", "A", "D", "B"};
        clickHeader(browser, 1);
        QCOMPARE(listedSubjects(browser), ascending);
        // The usual table header would reverse the order on a second click; here it must stay the
        // same.
        clickHeader(browser, 1);
        QCOMPARE(listedSubjects(browser), ascending);
        clickHeader(browser, 0);
        QCOMPARE(listedSubjects(browser), (QStringList{"A", "B", "C", "D"}));
    }

    void theSubjectCardRewritesTheHeaderAndKeepsTheScores() {
        Installation installation({{"Before"}, {"Other"}});
        // Read before the edit, so that the scores and the other record can be compared byte for
        // byte afterwards.
        const StoredTable before = readBack(installation.table());
        {
            OpenBrowser open(installation);
            CBaseOpen& browser = *open.browser;
            clickRow(browser, 1); // record 1
            test::whenModal([](QWidget* card) {
                QCOMPARE(child<QLineEdit>(*card, "subject")->text(), QStringLiteral("Before"));
                // The two trailing spaces must not be stored: the browser and the table are both
                // expected to hold the name without them.
                child<QLineEdit>(*card, "subject")->setText(QString::fromUtf8("После  "));
                child<QLineEdit>(*card, "sex")->setText(QStringLiteral("F"));
                child<QPlainTextEdit>(*card, "notes")->setPlainText(QStringLiteral("a\nb"));
                static_cast<QDialog*>(card)->accept();
            });
            QTest::mouseClick(child<QPushButton>(browser, "editButton"), Qt::LeftButton);
            QCOMPARE(child<QLineEdit>(browser, "subject")->text(), QString::fromUtf8("После"));
            QCOMPARE(listedSubjects(browser), (QStringList{"Other", QString::fromUtf8("После")}));
        }
        // The browser's block has ended, so this reads what is really in the file and not what the
        // window remembers.
        const StoredTable after = readBack(installation.table());
        QCOMPARE(after.count, 2);
        const RunRecord& edited = after.records[0];
        QCOMPARE(std::string(edited.header.subjectName), utf8ToCp1251("После"));
        QCOMPARE(std::string(edited.header.sex), std::string("F"));
        // The edit box works with LF, while the record keeps its notes with CR LF.
        QCOMPARE(std::string(edited.header.notes), std::string("a\r\nb"));
        QCOMPARE(std::string(edited.header.testName), std::string("Memory"));
        QVERIFY(std::memcmp(edited.conditions, before.records[0].conditions,
                            sizeof edited.conditions) == 0);
        // Compares the whole neighbouring record, so a rewrite at a wrong offset or of a wrong
        // length shows up.
        QVERIFY(std::memcmp(&after.records[1], &before.records[1], sizeof(RunRecord)) == 0);
    }

    void aCancelledCardChangesNothing() {
        Installation installation({{"Kept"}});
        const StoredTable before = readBack(installation.table());
        {
            OpenBrowser open(installation);
            clickRow(*open.browser, 0);
            // The text is changed before the reject, so the test fails if the card stores its
            // boxes on any way out.
            test::whenModal([](QWidget* card) {
                child<QLineEdit>(*card, "subject")->setText(QStringLiteral("Changed"));
                static_cast<QDialog*>(card)->reject();
            });
            QTest::mouseClick(child<QPushButton>(*open.browser, "editButton"), Qt::LeftButton);
        }
        const StoredTable after = readBack(installation.table());
        QVERIFY(std::memcmp(&after.records[0], &before.records[0], sizeof(RunRecord)) == 0);
    }

    // "Удалить" asks first, naming each run's subject and date; No (the
    // answer of Enter and Escape) leaves the table as it was.
    void deleteAsksNamingTheSubjectAndTheDate_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("two");
        // With one run the question names it in the sentence. With two it gives the number and
        // then one line per run in list order, so "Two", in the top row, comes first.
        QTest::newRow("Russian") << false << "Удалить запись испытуемого Two от 02/12/2024?"
                                 << "Удалить выбранные записи (2)?\nTwo от 02/12/2024\nOne от "
                                    "01/12/2024";
        QTest::newRow("English") << true << "Delete the run of Two made on 02/12/2024?"
                                 << "Delete the 2 selected runs?\nTwo, 02/12/2024\nOne, 01/12/2024";
    }
    void deleteAsksNamingTheSubjectAndTheDate() {
        QFETCH(bool, english);
        QFETCH(QString, one);
        QFETCH(QString, two);
        // Holds the English texts only when the row asks for them, and drops them when the slot
        // returns, so the next row starts in Russian again.
        std::optional<test::ScopedEnglish> language;
        if (english)
            language.emplace();
        Installation installation(std::vector<Run>{{"One", "01/12/2024"}, {"Two", "02/12/2024"}});
        const QByteArray before = fileBytes(installation.table());
        {
            OpenBrowser open(installation);
            CBaseOpen& browser = *open.browser;
            test::RecordingMessageSink sink;
            // Has to be set before the clicks, since the question is answered while the click is
            // still being handled.
            sink.answer = MessageAnswer::No;
            clickRow(browser, 0);
            QTest::mouseClick(child<QPushButton>(browser, "deleteButton"), Qt::LeftButton);
            // After the first No, "Two" is still selected, so adding "One" makes the second
            // question about two runs.
            clickRow(browser, 1, Qt::ControlModifier);
            QTest::mouseClick(child<QPushButton>(browser, "deleteButton"), Qt::LeftButton);
            QCOMPARE(sink.messages.size(), size_t(2));
            QCOMPARE(QString::fromStdString(cp1251ToUtf8(sink.messages[0])), one);
            QCOMPARE(QString::fromStdString(cp1251ToUtf8(sink.messages[1])), two);
            QCOMPARE(listedSubjects(browser), (QStringList{"Two", "One"}));
            QCOMPARE(labelText(browser, "selected"), QStringLiteral("2"));
        }
        // Compared after the browser has closed, so a late write on closing would be caught too.
        QCOMPARE(fileBytes(installation.table()), before);
    }

    void deletingTwoSelectedRowsMarksBothAndKeepsTheCount() {
        Installation installation({{"One"}, {"Two"}, {"Three"}});
        {
            OpenBrowser open(installation);
            CBaseOpen& browser = *open.browser;
            // The sink keeps its default answer here, and with it the delete goes ahead.
            test::RecordingMessageSink sink;
            clickRow(browser, 0);                      // Three
            clickRow(browser, 2, Qt::ControlModifier); // One
            QTest::mouseClick(child<QPushButton>(browser, "deleteButton"), Qt::LeftButton);
            QCOMPARE(listedSubjects(browser), (QStringList{"Two"}));
            QCOMPARE(labelText(browser, "total"), QStringLiteral("1"));
            QCOMPARE(labelText(browser, "selected"), QStringLiteral("0"));
            QVERIFY(!enabled(browser, "deleteButton"));
            QVERIFY(!enabled(browser, "editButton"));
        }
        const StoredTable after = readBack(installation.table());
        // Deleting only marks records: the count stays 3 and records 1 and 3 carry '*', the dBASE
        // deletion mark. The browser's total counts live records and shows 1.
        QCOMPARE(after.count, 3);
        QCOMPARE(after.marks, (std::vector<char>{'*', ' ', '*'}));
    }

    void aFailedRewriteFromTheCardKeepsTheTableAndShowsTheFileError() {
        Installation installation({{"Before"}, {"Other"}});
        const QByteArray before = fileBytes(installation.table());
        {
            OpenBrowser open(installation);
            CBaseOpen& browser = *open.browser;
            test::RecordingMessageSink sink;
            clickRow(browser, 1); // record 1
            test::whenModal([](QWidget* card) {
                child<QLineEdit>(*card, "subject")->setText(QStringLiteral("After"));
                static_cast<QDialog*>(card)->accept();
            });
            // Created after the handler is set and directly before the click, so that no earlier
            // write uses up the fault. The first write then fails as on a full disk.
            test::InjectedFault fault(test::FaultCall::Write, 1, ENOSPC, true);
            QTest::mouseClick(child<QPushButton>(browser, "editButton"), Qt::LeftButton);
            // Without this the test could pass although the rewrite never reached a write.
            QVERIFY(fault.fired());
            QCOMPARE(sink.fileErrors.size(), size_t(1));
            // The list must still show "Before": the new name may appear only once it has been
            // stored.
            QCOMPARE(listedSubjects(browser), (QStringList{"Other", "Before"}));
        }
        QCOMPARE(fileBytes(installation.table()), before);
    }

    void aFailedDeleteKeepsTheTableAndShowsTheFileError() {
        Installation installation({{"One"}, {"Two"}, {"Three"}});
        const QByteArray before = fileBytes(installation.table());
        {
            OpenBrowser open(installation);
            CBaseOpen& browser = *open.browser;
            test::RecordingMessageSink sink;
            clickRow(browser, 0);                      // Three
            clickRow(browser, 2, Qt::ControlModifier); // One
            // The first write of the delete fails, so neither of the two runs may be marked and
            // all three stay listed.
            test::InjectedFault fault(test::FaultCall::Write, 1, EIO, true);
            QTest::mouseClick(child<QPushButton>(browser, "deleteButton"), Qt::LeftButton);
            QVERIFY(fault.fired());
            QCOMPARE(sink.fileErrors.size(), size_t(1));
            QCOMPARE(listedSubjects(browser), (QStringList{"Three", "Two", "One"}));
            QCOMPARE(labelText(browser, "total"), QStringLiteral("3"));
        }
        QCOMPARE(fileBytes(installation.table()), before);
    }

    // A delete that fails after its first run was deleted: that run is gone
    // from the list as from the table, the others stay.
    void aDeleteThatFailsPartWayListsWhatIsLeft() {
        Installation installation({{"One"}, {"Two"}, {"Three"}});
        OpenBrowser open(installation);
        CBaseOpen& browser = *open.browser;
        test::RecordingMessageSink sink;
        clickRow(browser, 0);                      // Three
        clickRow(browser, 2, Qt::ControlModifier); // One
        // Each run takes a write of its own. The first marks "Three", the topmost selected row,
        // and the second, for "One", fails.
        test::InjectedFault fault(test::FaultCall::Write, 2, EIO, true);
        QTest::mouseClick(child<QPushButton>(browser, "deleteButton"), Qt::LeftButton);
        QVERIFY(fault.fired());
        QCOMPARE(sink.fileErrors.size(), size_t(1));
        QCOMPARE(listedSubjects(browser), (QStringList{"Two", "One"}));
    }

    void searchConditionSelectsTheListedRuns_data() {
        QTest::addColumn<QStringList>("boxes"); // name=text pairs
        QTest::addColumn<QStringList>("listed");
        // Expected lists are in list order, last stored first. The bounds use slashes, yet Dec2,
        // stored with dots, is found. Short, stored as 1/12/2024, is not 10 characters long and
        // does not match a date range.
        QTest::newRow("December, any separators")
            << QStringList{"dateFrom=01/12/2024", "dateTo=31/12/2024"}
            << QStringList{"Dec2", "Dec1"};
        // Bounds may be typed with one-digit parts although stored dates may not. The upper bound
        // is inclusive: 1/1/2025 still finds the run of 01/01/2025.
        QTest::newRow("a date typed as people type it")
            << QStringList{"dateFrom=1.12.2024", "dateTo=1/1/2025"}
            << QStringList{QString::fromUtf8("ИВАНОВ"), "Dec2", "Dec1"};
        // 8:00 stands for 08:00:00 and includes the run made at exactly that time. 12:00 leaves
        // out Jan, made at 12:00:01.
        QTest::newRow("a time typed without seconds")
            << QStringList{"timeFrom=8:00", "timeTo=12:00"}
            << QStringList{QString::fromUtf8("ИВАНОВ"), "Short", "Dec2", "Dec1"};
        QTest::newRow("time of day on every date")
            << QStringList{"timeFrom=08:00:00", "timeTo=12:00:00"}
            << QStringList{QString::fromUtf8("ИВАНОВ"), "Short", "Dec2", "Dec1"};
        // The text may stand anywhere in the name and in any case, so "Attention Span",
        // "attention" and "ATTENTION" all match.
        QTest::newRow("test text in any case")
            << QStringList{"testName=attention"} << QStringList{"Nov", "Dec2", "Dec1"};
        QTest::newRow("Cyrillic subject in lower case")
            << QStringList{QString::fromUtf8("subjectName=иван")}
            << QStringList{QString::fromUtf8("ИВАНОВ")};
        // The sex of ИВАНОВ is a Cyrillic Em, which looks like M but is another letter, so that
        // run must be missing.
        QTest::newRow("Latin m finds Latin M only")
            << QStringList{"sex=m"} << QStringList{"Short", "Dec2", "Dec1"};
        // All the conditions must hold at once. ИВАНОВ fits the test name and the dates but not
        // the sex, which leaves Jan.
        QTest::newRow("all parts together")
            << QStringList{"testName=MEM", "dateFrom=01/01/2025", "dateTo=31/01/2025", "sex=F"}
            << QStringList{"Jan"};
    }

    void searchConditionSelectsTheListedRuns() {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, listed);
        Installation installation(kSearchRuns);
        OpenBrowser open(installation);
        CBaseOpen& browser = *open.browser;
        test::whenModal([boxes](QWidget* dialog) {
            for (const QString& box : boxes) {
                // The part before the equals sign names the box and the part after it is typed
                // there. Boxes not mentioned stay empty and set no bound.
                const QStringList parts = box.split(QLatin1Char('='));
                child<QLineEdit>(*dialog, parts[0].toUtf8().constData())->setText(parts[1]);
            }
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(child<QPushButton>(browser, "findButton"), Qt::LeftButton);
        QCOMPARE(listedSubjects(browser), listed);
        // The total counts the runs that match, not the six that are stored.
        QCOMPARE(labelText(browser, "total"), QString::number(listed.size()));
    }

    void anAcceptedConditionIsSavedAndAppliesToTheNextOpening() {
        Installation installation(kSearchRuns);
        {
            OpenBrowser open(installation);
            test::whenModal([](QWidget* dialog) {
                child<QLineEdit>(*dialog, "subjectName")->setText(QStringLiteral("dec"));
                static_cast<QDialog*>(dialog)->accept();
            });
            QTest::mouseClick(child<QPushButton>(*open.browser, "findButton"), Qt::LeftButton);
        }
        // The first browser is gone, so this reads what accepting the search left on disk: the
        // path of the table as well as the condition.
        const BaseSettings saved = readBaseSettings(baseSettingsPath(installation.folder()));
        QCOMPARE(std::string(saved.databasePath), installation.table());
        QCOMPARE(std::string(saved.condition.subjectName), std::string("dec"));
        QCOMPARE(std::string(saved.condition.testName), std::string());
        // A new base and a new browser on the same folder must show the filtered list without the
        // search dialog being opened.
        OpenBrowser again(installation);
        QCOMPARE(listedSubjects(*again.browser), (QStringList{"Dec2", "Dec1"}));
    }

    // A bound that is not a date or a time is refused, never taken as no
    // bound; the dialog stays open on it until it is put right.
    void aBoundThatIsNotADateOrTimeIsRefused() {
        // Each row gives the box, the text typed into it and the full message expected, which
        // quotes the typed text and shows a valid example.
        struct Case {
            const char* box;
            const char* typed;
            const char* message;
        } cases[] = {
            {"dateTo", "32.12.2024",
             "«32.12.2024» — не дата. Введите дату в виде ДД.ММ.ГГГГ, "
             "например 04.01.2027."},
            {"birthFrom", "1980",
             "«1980» — не дата. Введите дату в виде ДД.ММ.ГГГГ, например "
             "04.01.2027."},
            {"timeFrom", "8 утра",
             "«8 утра» — не время. Введите время в виде ЧЧ:ММ:СС, например "
             "08:30:00."},
        };
        for (const Case& c : cases) {
            // A new sink for each row, so the comparison below proves that this bound gave exactly
            // one message.
            test::RecordingMessageSink sink;
            CBaseSear dialog(SearchCondition{});
            dialog.show();
            QLineEdit* box = child<QLineEdit>(dialog, c.box);
            box->setText(QString::fromUtf8(c.typed));
            dialog.accept();
            // accept() must not close the dialog while the bound cannot be read.
            QVERIFY(dialog.isVisible());
            QCOMPARE(sink.messages, std::vector<std::string>{utf8ToCp1251(c.message)});
            // Without an active window the application has no focus widget. The dialog's own
            // focusWidget() still tells which box would get the focus, so any of the three is
            // enough.
            QVERIFY(box->hasFocus() || QApplication::focusWidget() == box ||
                    dialog.focusWidget() == box);
            // An empty box is a valid way of setting no bound, so the same dialog can now be
            // accepted.
            box->clear();
            dialog.accept();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
    }

    void cancellingTheSearchChangesNothing() {
        Installation installation(kSearchRuns);
        OpenBrowser open(installation);
        test::whenModal([](QWidget* dialog) {
            child<QLineEdit>(*dialog, "sex")->setText(QStringLiteral("F"));
            static_cast<QDialog*>(dialog)->reject();
        });
        QTest::mouseClick(child<QPushButton>(*open.browser, "findButton"), Qt::LeftButton);
        // All six runs are still listed, although the box held a condition that fits only two of
        // them.
        QCOMPARE(listedSubjects(*open.browser).size(), 6);
        // Neither opening the browser nor a cancelled search may create the settings file; only an
        // accepted search does.
        QVERIFY(!QFile::exists(QString::fromStdString(baseSettingsPath(installation.folder()))));
    }

    void searchBoxesKeepTheirLimitsAndEraseEmptiesThemAll() {
        SearchCondition condition{};
        std::strcpy(condition.testName, "Test");
        std::strcpy(condition.dateFrom, "01/01/2024");
        std::strcpy(condition.sex, "M");
        CBaseSear dialog(condition);
        // The limits follow the text each box holds: 10 for DD/MM/YYYY, 8 for HH:MM:SS and one
        // letter for the sex.
        const std::pair<const char*, int> limits[] = {
            {"testName", 63},    {"dateFrom", 10},  {"dateTo", 10},  {"timeFrom", 8}, {"timeTo", 8},
            {"subjectName", 63}, {"birthFrom", 10}, {"birthTo", 10}, {"sex", 1}};
        for (const auto& [name, limit] : limits)
            QCOMPARE(child<QLineEdit>(dialog, name)->maxLength(), limit);
        QCOMPARE(child<QLineEdit>(dialog, "dateFrom")->text(), QStringLiteral("01/01/2024"));
        QTest::mouseClick(child<QPushButton>(dialog, "eraseButton"), Qt::LeftButton);
        for (const auto& [name, limit] : limits)
            QVERIFY(child<QLineEdit>(dialog, name)->text().isEmpty());
        // Typed after the erase, so the result must hold this one bound and nothing from the
        // condition the dialog was opened with.
        child<QLineEdit>(dialog, "birthTo")->setText(QStringLiteral("31/12/1999"));
        dialog.accept();
        SearchCondition expected{};
        std::strcpy(expected.birthTo, "31/12/1999");
        // Compares every byte with a zeroed condition, so text left behind a terminator would fail
        // as well.
        QVERIFY(std::memcmp(&dialog.condition(), &expected, sizeof expected) == 0);
    }

    void everyControlOfTheThreeDialogsIsReachableAndNamed() {
        Installation installation({{"One"}});
        OpenBrowser open(installation);
        QCOMPARE(unnamedControls(*open.browser), QStringList());
        // The card and the search dialog are never shown here; unnamedControls judges visibility
        // relative to the dialog and works all the same.
        CPatCardEdit card(record({"One"}).header);
        QCOMPARE(unnamedControls(card), QStringList());
        CBaseSear search(SearchCondition{});
        QCOMPARE(unnamedControls(search), QStringList());
    }

    // Stricter than the test above, which also accepts an accessible name: here every box needs a
    // label as its buddy.
    void everySearchBoxHasItsLabel() {
        CBaseSear dialog(SearchCondition{});
        for (QLineEdit* box : dialog.findChildren<QLineEdit*>()) {
            bool labelled = false;
            for (QLabel* label : dialog.findChildren<QLabel*>())
                labelled = labelled || label->buddy() == box;
            QVERIFY2(labelled, qPrintable(box->objectName()));
        }
    }

    void subjectCardLimits() {
        RunHeader header = record({"Name"}).header;
        CPatCardEdit card(header);
        const std::pair<const char*, int> limits[] = {{"testName", 63},  {"date", 10},
                                                      {"time", 8},       {"subject", 63},
                                                      {"birthDate", 10}, {"sex", 1}};
        for (const auto& [name, limit] : limits)
            QCOMPARE(child<QLineEdit>(card, name)->maxLength(), limit);
        // Unlike the line edits, the notes box accepts all 300 characters, and the limit is
        // applied on accept, which keeps the first 255.
        child<QPlainTextEdit>(card, "notes")->setPlainText(QString(300, QLatin1Char('n')));
        card.accept();
        QCOMPARE(std::strlen(card.header().notes), size_t(255));
        QCOMPARE(std::string(card.header().subjectName), std::string("Name"));
    }

    void enterClosesTheBrowser() {
        Installation installation({{"One"}});
        OpenBrowser open(installation);
        clickRow(*open.browser, 0);
        // The key goes to the list, which must not swallow Return: the browser closes as accepted.
        QTest::keyClick(open.browser->recordsList(), Qt::Key_Return);
        QVERIFY(!open.browser->isVisible());
        QCOMPARE(open.browser->result(), int(QDialog::Accepted));
    }

    void theReportIsAppendedToTheProgramFoldersDocument() {
        Installation installation({{"Reported", "05/06/2024", "07:08:09", "Тест памяти"}});
        // The report needs the title document in the program folder. REPORT.DOC does not exist
        // yet, so the document is made by this report.
        QVERIFY(QFile::copy(QStringLiteral(VOKARIN_BIN_DIR "/TITLE.DOC"),
                            installation.dir.filePath("TITLE.DOC")));
        test::RecordingMessageSink sink;
        {
            OpenBrowser open(installation);
            clickRow(*open.browser, 0);
            QVERIFY(enabled(*open.browser, "reportButton"));
            QTest::mouseClick(child<QPushButton>(*open.browser, "reportButton"), Qt::LeftButton);
        }
        const QString document = installation.dir.filePath("REPORT.DOC");
        QCOMPARE(sink.messages.size(), size_t(1));
        const QString message = QString::fromStdString(cp1251ToUtf8(sink.messages[0]));
        QCOMPARE(message, QString::fromUtf8("Отчет добавлен в документ %1.").arg(document));
        // The document read back by the office as text holds the run's lines.
        QTemporaryDir converted;
        QProcess office;
        // Uses a profile of its own in the temporary folder, so neither the user's office settings
        // nor an office already running can interfere.
        office.start(QStringLiteral("soffice"),
                     {"--headless", "--norestore",
                      "-env:UserInstallation=file://" + converted.filePath("profile"),
                      "--convert-to", "txt:Text (encoded):UTF8", "--outdir", converted.path(),
                      document});
        QVERIFY(office.waitForFinished(120000));
        QFile text(converted.filePath("REPORT.txt"));
        // If the text file is missing, the failure message carries what the office printed.
        QVERIFY2(text.open(QIODevice::ReadOnly),
                 (office.readAllStandardOutput() + office.readAllStandardError()).constData());
        const QString lines = QString::fromUtf8(text.readAll());
        QVERIFY2(lines.contains(QStringLiteral("Reported")), qPrintable(lines));
        QVERIFY2(lines.contains(QString::fromUtf8("Тест: Тест памяти")), qPrintable(lines));
        QVERIFY2(lines.contains(QStringLiteral("Target")), qPrintable(lines));
    }

    // Cancel while the office works: the office and its helper are gone,
    // the job folder too, and REPORT.DOC is as it was.
    void cancellingTheReportEndsTheOfficeAndKeepsTheDocument() {
        Installation installation({{"Reported"}});
        const QString document = installation.dir.filePath("REPORT.DOC");
        // A report document exists already, so that the test can show it is left byte for byte as
        // it was.
        QVERIFY(QFile::copy(QStringLiteral(VOKARIN_BIN_DIR "/TITLE.DOC"), document));
        const QByteArray before = fileBytes(document.toStdString());
        QTemporaryDir scratch;
        const QString office = scratch.filePath("office.sh");
        {
            // The inner block closes the script before it is run; its last bytes could otherwise
            // still be in the buffer.
            QFile script(office);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // Stands in for an office that never finishes. exec puts Python in the shell's place,
            // so the process that was started is itself the one that sleeps.
            script.write("#!/bin/sh\nexec /usr/bin/python3 -c 'import time; time.sleep(600)' "
                         "\"$@\"\n");
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QTemporaryDir jobs;
        // Both variables are set before the browser opens, because OpenBrowser reads the report
        // environment at that moment. The empty TMPDIR makes the job folder easy to find.
        qputenv("VOKARIN_SOFFICE", office.toLocal8Bit());
        qputenv("TMPDIR", jobs.path().toLocal8Bit());
        test::RecordingMessageSink sink;
        // Kept outside the handler, so that a progress dialog that never appeared fails the test
        // at the end.
        bool cancelShown = false;
        {
            OpenBrowser open(installation);
            clickRow(*open.browser, 0);
            test::whenModal([&](QWidget* modal) {
                auto* progress = qobject_cast<QProgressDialog*>(modal);
                QVERIFY(progress);
                auto* cancel = progress->findChild<QPushButton*>();
                QVERIFY(cancel);
                cancelShown = cancel->text() == QString::fromUtf8("Отменить");
                // Once the stand-in office runs in its job folder.
                QTRY_VERIFY_WITH_TIMEOUT(
                    QDir(jobs.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() == 1,
                    test::kPatienceMs);
                // Pressed only once the job folder exists, so the cancel hits a running office and
                // not one still to be started.
                QTest::keyClick(progress, Qt::Key_Escape);
            });
            QTest::mouseClick(child<QPushButton>(*open.browser, "reportButton"), Qt::LeftButton);
        }
        qunsetenv("VOKARIN_SOFFICE");
        qunsetenv("TMPDIR");
        QVERIFY(cancelShown);
        QCOMPARE(sink.messages.size(), size_t(1));
        QCOMPARE(QString::fromStdString(cp1251ToUtf8(sink.messages[0])),
                 QString::fromUtf8("Отчет отменен; %1 не изменен.").arg(document));
        QCOMPARE(fileBytes(document.toStdString()), before);
        QVERIFY(!QFile::exists(document + ".partial"));
        // An empty folder shows that the cancelled job removed everything it had put there.
        QCOMPARE(QDir(jobs.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void aMissingOfficeIsReportedAndNoDocumentIsMade_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Russian") << false
                                 << QString::fromUtf8(
                                        "LibreOffice Writer не найден "
                                        "(/nonexistent/soffice): установите пакеты "
                                        "Debian libreoffice-writer-nogui и python3-uno.");
        QTest::newRow("English") << true
                                 << QStringLiteral("LibreOffice Writer was not found "
                                                   "(/nonexistent/soffice): install the Debian "
                                                   "packages libreoffice-writer-nogui and "
                                                   "python3-uno.");
    }

    void aMissingOfficeIsReportedAndNoDocumentIsMade() {
        QFETCH(bool, english);
        QFETCH(QString, expected);
        std::optional<test::ScopedEnglish> language;
        // Also checks that the English texts were loaded; otherwise the comparison below would
        // fail with a misleading reason.
        if (english)
            QVERIFY(language.emplace().loaded());
        Installation installation({{"Reported"}});
        // The title document is in place, so the missing office is the only thing that can stop
        // the report.
        QVERIFY(QFile::copy(QStringLiteral(VOKARIN_BIN_DIR "/TITLE.DOC"),
                            installation.dir.filePath("TITLE.DOC")));
        qputenv("VOKARIN_SOFFICE", "/nonexistent/soffice");
        test::RecordingMessageSink sink;
        {
            OpenBrowser open(installation);
            clickRow(*open.browser, 0);
            QTest::mouseClick(child<QPushButton>(*open.browser, "reportButton"), Qt::LeftButton);
        }
        qunsetenv("VOKARIN_SOFFICE");
        QCOMPARE(sink.messages.size(), size_t(1));
        QCOMPARE(QString::fromStdString(cp1251ToUtf8(sink.messages[0])), expected);
        // The failure must not leave an empty or half-made document behind.
        QVERIFY(!QFile::exists(installation.dir.filePath("REPORT.DOC")));
    }

    void aMissingDatabaseIsReportedTwice() {
        QTemporaryDir folder;
        test::RecordingMessageSink sink;
        const std::string programFolder = folder.path().toStdString() + "/";
        // The folder has no table, so the function returns false without showing a browser that
        // would wait for the operator.
        QVERIFY(!browseDatabase(programFolder, ReportEnvironment::fromEnvironment(), nullptr));
        QCOMPARE(sink.fileErrors.size(), size_t(1));
        // One file error is recorded and two messages in all. The last message must be the string
        // table's text with the full path of the table filled in.
        QCOMPARE(sink.messages.size(), size_t(2));
        QCOMPARE(cp1251ToUtf8(sink.messages.back()),
                 formatString(loadStringUtf8(CannotOpenFile), programFolder + "VKRBASE.DBF"));
    }
};

// QTEST_MAIN supplies a main() with a QApplication, which widgets need. The .moc file is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(RecordBrowserTest)
#include "test_record_browser.moc"
