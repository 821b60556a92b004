/*
 * Checks the list widget by driving it with keys and clicks and by reading the pixels it paints.
 * The rows live in a plain vector that the model reads through callbacks, and edits come back
 * through another callback that records them. The vector and model last as long as the test
 * object, while the table is built anew before each test and destroyed after it. Painting tests
 * grab the viewport and compare single pixels with palette colours, so they depend on the column
 * widths set during preparation.
 */
#include "support/ui_support.h"
#include "ui/list_table_widget.h"

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QtTest>

using namespace vokarin;

namespace {

// A list over a plain vector, as a page's list reads its protocol.
struct Rows {
    std::vector<QStringList> rows;
    std::vector<std::pair<int, QString>> renamed;
    // The callbacks capture this object's address, so the model reads whatever the vector holds at
    // that moment. A Rows object must stay where it was built; a moved one would leave the
    // callbacks pointing at the old place.
    ListTableModel model{{"A", "B"},
                         [this] { return static_cast<int>(rows.size()); },
                         [this](int r, int c) { return rows[r][c]; }};
};

// The viewport excludes the header, so image coordinates match those of rowViewportPosition().
QImage viewportImage(CListTable& table) {
    return table.viewport()->grab().toImage();
}

int rowMiddle(CListTable& table, int row) {
    return table.rowViewportPosition(row) + table.rowHeight(row) / 2;
}

// True when some pixel of the viewport's row `row` in x range [x0, x1) has
// colour `colour`.
bool rowHasColour(const QImage& image, int y0, int y1, int x0, int x1, QColor colour) {
    // Both ranges leave out their end, so the next row's position can serve as y1 without its
    // first line being searched.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

class ListTableTest : public QObject {
    Q_OBJECT

    Rows data;
    // The table only points to the model in data. Declared after it, the table is also destroyed
    // before it.
    std::unique_ptr<CListTable> table;

  private Q_SLOTS:
    void init() {
        // Tests rename and append rows, so the records and the list of renames are put back before
        // each one.
        data.rows = {{"WWWW", "x"}, {"MMMM", "y"}, {"NNNN", "z"}};
        data.renamed.clear();
        data.model.setEditable(0, [this](int row, const QString& text) {
            data.renamed.emplace_back(row, text);
            data.rows[row][0] = text;
        });
        table = std::make_unique<CListTable>();
        table->setModel(&data.model);
        // Two columns of 80 pixels end at x = 160, the limit of the frame searches. The colour
        // samples at x = 100 lie 20 pixels into the second column, to the right of its single
        // letter.
        table->setColumnWidth(0, 80);
        table->setColumnWidth(1, 80);
        table->resize(300, 200);
        table->show();
        QVERIFY(QTest::qWaitForWindowExposed(table.get(), test::kPatienceMs));
    }
    void cleanup() { table.reset(); }

    // Selected rows in the highlight, the focused row framed in magenta only
    // while the list has the focus, no other frame.
    void coloursAndFocusFrame_data() {
        QTest::addColumn<bool>("selectFocused");
        QTest::newRow("focused row selected") << true;
        QTest::newRow("focused row not selected") << false;
    }
    void coloursAndFocusFrame() {
        QFETCH(bool, selectFocused);
        table->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(table->hasFocus(), test::kPatienceMs);
        auto* selection = table->selectionModel();
        // The current row and the selection are set separately: row 2 gets the focus without being
        // selected, then row 0 is selected without taking the focus. That separates the frame's
        // colour from the highlight's.
        selection->setCurrentIndex(data.model.index(2, 0), QItemSelectionModel::NoUpdate);
        selection->select(data.model.index(0, 0),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (selectFocused)
            selection->select(data.model.index(2, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const QImage image = viewportImage(*table);
        const QPalette palette = table->palette();
        const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
        const QColor base = palette.color(QPalette::Active, QPalette::Base);
        // Row 0: selected, not focused: highlight, no frame.
        QCOMPARE(image.pixelColor(100, rowMiddle(*table, 0)), highlight);
        QVERIFY(!rowHasColour(image, table->rowViewportPosition(0), table->rowViewportPosition(1),
                              0, 160, CListTable::kFocusFrame));
        // Row 1: neither.
        QCOMPARE(image.pixelColor(100, rowMiddle(*table, 1)), base);
        // Row 2: the frame along its top edge, the fill inside as selected.
        const int top = table->rowViewportPosition(2);
        QCOMPARE(image.pixelColor(100, top), CListTable::kFocusFrame);
        // A row of height h covers top to top + h - 1, and the frame's lower edge is looked for
        // one line above the last, at h - 2.
        QCOMPARE(image.pixelColor(100, top + table->rowHeight(2) - 2), CListTable::kFocusFrame);
        QCOMPARE(image.pixelColor(100, rowMiddle(*table, 2)), selectFocused ? highlight : base);
        // Without the focus there is no frame.
        table->clearFocus();
        QTRY_VERIFY_WITH_TIMEOUT(!table->hasFocus(), test::kPatienceMs);
        const QImage unfocused = viewportImage(*table);
        // With the focus gone the whole height is searched, so a frame left on any row would be
        // found.
        QVERIFY(!rowHasColour(unfocused, 0, unfocused.height(), 0, 160, CListTable::kFocusFrame));
    }

    // Text starts 4 pixels into its column; a column under 4 pixels shows none.
    void textInsetAndNarrowColumns_data() {
        // With an inset of 4, widths 3 and 4 leave no pixel for text, while width 8 leaves x = 4
        // to 7, enough for part of the first letter.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("textShown");
        QTest::newRow("3 px") << 3 << false;
        QTest::newRow("4 px") << 4 << false;
        QTest::newRow("8 px") << 8 << true;
        QTest::newRow("80 px") << 80 << true;
    }
    void textInsetAndNarrowColumns() {
        QFETCH(int, width);
        QFETCH(bool, textShown);
        table->setColumnWidth(0, width);
        const QImage image = viewportImage(*table);
        const QColor base = table->palette().color(QPalette::Active, QPalette::Base);
        // Row 1 is never selected here, so a pixel that differs from the base colour counts as
        // ink.
        const int y0 = table->rowViewportPosition(1);
        const int y1 = y0 + table->rowHeight(1);
        bool inked = false;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x) {
                // Pixels within the inset must be bare at every width; only those from the inset
                // on may show that text was drawn.
                if (x < ListTableDelegate::kTextInset)
                    QCOMPARE(image.pixelColor(x, y), base);
                else if (image.pixelColor(x, y) != base)
                    inked = true;
            }
        QCOMPARE(inked, textShown);
    }

    void headersNeverSort() {
        QVERIFY(!table->isSortingEnabled());
        QVERIFY(!table->horizontalHeader()->sectionsClickable());
        const QPoint header(table->horizontalHeader()->sectionViewportPosition(0) + 10, 5);
        QTest::mouseClick(table->horizontalHeader()->viewport(), Qt::LeftButton, {}, header);
        // An ascending sort would have put "MMMM" first.
        QCOMPARE(data.model.index(0, 0).data().toString(), QStringLiteral("WWWW"));
    }

    // The rows are the owner's records: a change shows after refresh().
    void readsTheRecordsInPlace() {
        data.rows.push_back({"PPPP", "w"});
        // The model is not told when the vector grows; refresh() is what makes it take up the new
        // row.
        data.model.refresh();
        QCOMPARE(data.model.rowCount(), 4);
        QCOMPARE(data.model.index(3, 1).data().toString(), QStringLiteral("w"));
    }

    void selectionKeys() {
        table->setFocus();
        QTest::keyClick(table.get(), Qt::Key_Home);
        // Shift extends the selection from row 0 to 1, End alone replaces it with row 2, and the
        // Ctrl+click further down takes row 1 out of the full selection, leaving 0 and 2.
        QTest::keyClick(table.get(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(table->selectedRowNumbers(), (std::vector<int>{0, 1}));
        QTest::keyClick(table.get(), Qt::Key_End);
        QCOMPARE(table->selectedRowNumbers(), (std::vector<int>{2}));
        QCOMPARE(table->focusedRow(), 2);
        QTest::keyClick(table.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(table->selectedRowNumbers(), (std::vector<int>{0, 1, 2}));
        QCOMPARE(table->selectedRowCount(), 3);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(20, rowMiddle(*table, 1)));
        QCOMPARE(table->selectedRowNumbers(), (std::vector<int>{0, 2}));
        QCOMPARE(table->selectedRowCount(), 2);
    }

    // F2 edits the editable column in place, limited as the owner says;
    // Escape ends the edit without a change.
    void renameInPlace() {
        table->rowDelegate()->setEditLimit(5);
        table->setFocus();
        table->setCurrentIndex(data.model.index(1, 0));
        QTest::keyClick(table.get(), Qt::Key_F2);
        auto* editor = table->findChild<QLineEdit*>();
        QVERIFY(editor);
        // Selecting the old text makes the typing replace "MMMM" instead of adding to it. Of the
        // eight letters typed, the limit of 5 keeps "abcde".
        editor->selectAll();
        QTest::keyClicks(editor, "abcdefgh");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(data.renamed.size(), size_t(1), test::kPatienceMs);
        QCOMPARE(data.renamed[0], std::make_pair(1, QStringLiteral("abcde")));

        QTest::keyClick(table.get(), Qt::Key_F2);
        editor = table->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, "zz");
        QTest::keyClick(editor, Qt::Key_Escape);
        // The view may delete its editor only once events are processed, so its disappearance is
        // waited for.
        QTRY_VERIFY_WITH_TIMEOUT(!table->findChild<QLineEdit*>(), test::kPatienceMs);
        // The one entry is from the first edit; Escape must not have called the rename callback
        // again.
        QCOMPARE(data.renamed.size(), size_t(1));
    }
};

QTEST_MAIN(ListTableTest)
#include "test_list_table.moc"
