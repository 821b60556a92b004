#include "editor/list_grid_widget.h"
#include "support/ui_support.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

using namespace vokarin;

namespace {

// The grid's owner: a row header column and three text columns; it appends
// rows when allowed.
struct Owner {
    QStandardItemModel model{3, 4};
    bool allowAppend = false;
    int appendRequests = 0;
    Owner() {
        for (int r = 0; r < 3; ++r) {
            model.setItem(r, 0, new QStandardItem(QString::number(r + 1)));
            for (int c = 1; c < 4; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
        }
    }
    bool append(int row, int) {
        ++appendRequests;
        if (!allowAppend)
            return false;
        model.insertRow(row);
        return true;
    }
};

} // namespace

class ListGridTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Owner> owner;
    std::unique_ptr<CListGrid> grid;
    std::unique_ptr<QSignalSpy> changes;

    QPoint cellCentre(int row, int column) const { return grid->cellRect(row, column).center(); }
    // Each key to whatever has the focus by then, as typed.
    void type(const QString& keys) {
        for (QChar c : keys)
            QTest::keyClick(focused(), c.toLatin1());
    }
    QWidget* focused() const { return QApplication::focusWidget(); }

  private Q_SLOTS:
    void init() {
        owner = std::make_unique<Owner>();
        grid = std::make_unique<CListGrid>();
        grid->setModel(&owner->model);
        grid->setAppendRow([this](int row, int column) { return owner->append(row, column); });
        changes = std::make_unique<QSignalSpy>(grid.get(), &CListGrid::cellChanged);
        grid->resize(400, 200);
        grid->show();
        QVERIFY(QTest::qWaitForWindowActive(grid.get(), test::kPatienceMs));
        grid->setFocus();
    }
    void cleanup() {
        changes.reset();
        grid.reset();
        owner.reset();
    }

    void withoutACurrentCellTypingDoesNothingAndRightStarts() {
        QCOMPARE(grid->currentRow(), -1);
        type("x");
        QVERIFY(!grid->cellEditor());
        QTest::keyClick(grid.get(), Qt::Key_Right);
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->currentColumn(), 1);
    }

    // Typing starts an edit whose whole text is the typed character;
    // Backspace starts an empty one.
    void typingStartsAnEdit_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << int(Qt::Key_Q) << "q";
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "";
    }
    void typingStartsAnEdit() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QTest::keyClick(grid.get(), Qt::Key_Right);
        QTest::keyClick(grid.get(), Qt::Key(key), Qt::NoModifier);
        QVERIFY(grid->cellEditor());
        QCOMPARE(grid->cellEditor()->text(), text);
        QCOMPARE(focused(), grid->cellEditor());
        QCOMPARE(grid->cellEditor()->cursorPosition(), text.size());
    }

    // Moving commits: the typed text lands in the cell, one notification,
    // cut to 59 characters; Right stops at the last column, Left at 1.
    void movingCommitsAndStopsAtTheEdges() {
        QTest::keyClick(grid.get(), Qt::Key_Right);
        type(QString(70, 'a'));
        QTest::keyClick(focused(), Qt::Key_Right);
        QCOMPARE(changes->size(), 1);
        QCOMPARE(changes->at(0).at(0).toInt(), 0);
        QCOMPARE(changes->at(0).at(1).toInt(), 1);
        QCOMPARE(changes->at(0).at(2).toString(), QString(59, 'a'));
        QCOMPARE(owner->model.item(0, 1)->text(), QString(59, 'a'));
        QCOMPARE(grid->currentColumn(), 2);
        QTest::keyClick(grid.get(), Qt::Key_Right);
        QTest::keyClick(grid.get(), Qt::Key_Right);
        QCOMPARE(grid->currentColumn(), 3);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(grid.get(), Qt::Key_Left);
        QCOMPARE(grid->currentColumn(), 1);
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(grid->currentRow(), 1);
    }

    // Down on the last row asks the owner; refused, the cell stays.
    void appendRow_data() {
        QTest::addColumn<bool>("allow");
        QTest::newRow("refused") << false;
        QTest::newRow("appended") << true;
    }
    void appendRow() {
        QFETCH(bool, allow);
        owner->allowAppend = allow;
        QTest::keyClick(grid.get(), Qt::Key_Right);
        QTest::keyClick(grid.get(), Qt::Key_Right);
        QTest::keyClick(grid.get(), Qt::Key_End);
        QCOMPARE(grid->currentRow(), 2);
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(owner->appendRequests, 1);
        QCOMPARE(grid->currentRow(), allow ? 3 : 2);
        QCOMPARE(grid->currentColumn(), allow ? 1 : 2);
        QCOMPARE(owner->model.rowCount(), allow ? 4 : 3);
    }

    // A click on another cell while editing: one notification for the old
    // cell, then the clicked cell is current.
    void clickWhileEditing() {
        QTest::keyClick(grid.get(), Qt::Key_Right);
        type("new");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 3));
        QCOMPARE(changes->size(), 1);
        QCOMPARE(changes->at(0).at(2).toString(), QStringLiteral("new"));
        QCOMPARE(changes->at(0).at(0).toInt(), 0);
        QCOMPARE(grid->currentRow(), 2);
        QCOMPARE(grid->currentColumn(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(!grid->findChild<QLineEdit*>(), test::kPatienceMs);
        QCOMPARE(changes->size(), 1);
    }

    // A double click edits the cell's text, the caret after its first
    // character; Escape drops the edit.
    void doubleClickAndEscape() {
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 2));
        QVERIFY(grid->cellEditor());
        QCOMPARE(grid->cellEditor()->text(), QStringLiteral("r1c2"));
        QCOMPARE(grid->cellEditor()->cursorPosition(), 1);
        type("zz");
        QTest::keyClick(focused(), Qt::Key_Escape);
        QVERIFY(!grid->cellEditor());
        QCOMPARE(changes->size(), 0);
        QCOMPARE(owner->model.item(1, 2)->text(), QStringLiteral("r1c2"));
    }

    // The current cell in the highlight, the row header in the button
    // colour, grid lines in the shadow colour.
    void colours() {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 2));
        const QImage image = grid->viewport()->grab().toImage();
        const QPalette palette = grid->palette();
        const QRect current = grid->cellRect(1, 2);
        QCOMPARE(image.pixelColor(current.left() + 2, current.top() + 2),
                 palette.color(QPalette::Active, QPalette::Highlight));
        const QRect other = grid->cellRect(0, 2);
        QCOMPARE(image.pixelColor(other.left() + 2, other.top() + 2),
                 palette.color(QPalette::Active, QPalette::Base));
        QCOMPARE(image.pixelColor(other.right(), other.center().y()).rgb(),
                 palette.color(QPalette::Active, QPalette::Dark).rgb());
        const QRect header = grid->cellRect(0, 0);
        QCOMPARE(image.pixelColor(header.left() + 2, header.bottom() - 3).rgb(),
                 palette.color(QPalette::Active, QPalette::Button).rgb());
    }
};

QTEST_MAIN(ListGridTest)
#include "test_list_grid.moc"
