/*
 * A table view that keeps its own current cell, row_ and column_, beside the view's selection; the
 * delegate paints from it. Keys reach keyPressEvent from the view itself or, while a cell is
 * edited, from the editor through eventFilter, which hands over those in movesBetweenCells. An
 * open edit is stored to the cell at row_ and column_, so commitEdit has to run before either
 * changes. After the base class has moved its selection, followSelection brings row_ into line
 * with it.
 */
#include "editor/list_grid_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace vokarin {
namespace {

// Draws the grid's cells: column 0 as a raised row header, the others with
// grid lines, the current cell in the highlight.
class ListGridDelegate : public QStyledItemDelegate {
  public:
    explicit ListGridDelegate(CListGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QPalette& palette = option.palette;
        QRect cell = option.rect;
        painter->save();
        QColor text = palette.color(QPalette::Text);
        if (index.column() == 0) {
            painter->fillRect(cell, palette.button());
            text = palette.color(QPalette::WindowText);
            painter->setPen(palette.color(QPalette::Light));
            painter->drawLine(cell.topLeft(), cell.topRight());
            painter->drawLine(cell.topLeft(), cell.bottomLeft());
            painter->setPen(palette.color(QPalette::Dark));
            painter->drawLine(cell.bottomLeft(), cell.bottomRight());
            painter->drawLine(cell.topRight(), cell.bottomRight());
        } else {
            // The highlight follows the grid's own current cell, not the selection state in the
            // option, so a selected row does not light up as a whole.
            const bool current =
                index.row() == grid_->currentRow() && index.column() == grid_->currentColumn();
            painter->fillRect(cell, current ? palette.highlight() : palette.base());
            if (current)
                text = palette.color(QPalette::HighlightedText);
            painter->setPen(palette.color(QPalette::Dark));
            // The grid lines: each cell's outline, one pixel right and down.
            painter->drawRect(cell.adjusted(-1, -1, 0, 0));
        }
        // The margins take 9 pixels: a cell 60 wide leaves 51 for its text, and one 9 wide or less
        // draws none.
        const QRect textRect = option.rect.adjusted(4, 0, -5, 0);
        if (textRect.width() > 0) {
            painter->setPen(text);
            const auto alignment =
                Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) | Qt::AlignVCenter;
            painter->drawText(textRect, int(alignment) | Qt::TextSingleLine,
                              index.data(Qt::DisplayRole).toString());
        }
        painter->restore();
    }

  private:
    // Also the delegate's QObject parent, so it outlives the delegate.
    CListGrid* grid_;
};

// One list with three uses: these keys commit an open edit, never start one, and are taken from
// the editor by eventFilter. Left and Right therefore change the cell even while editing, instead
// of moving the caret.
bool movesBetweenCells(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

bool typesText(const QKeyEvent* event) {
    // Backspace is tested by key because its text is a control character, which isPrint would
    // refuse.
    if (event->key() == Qt::Key_Backspace)
        return true;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text[0].isPrint();
}

} // namespace

CListGrid::CListGrid(QWidget* parent) : CListTable(parent) {
    setFocusFrameShown(false);
    // The view does not take ownership of a delegate; the parent passed here frees it.
    setItemDelegate(new ListGridDelegate(this));
    // The view's own editing stays off, so startEdit is what opens an editor.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

QRect CListGrid::cellRect(int row, int column) const {
    if (row < 0 || column < 0)
        return {};
    return QRect(columnViewportPosition(column), rowViewportPosition(row), columnWidth(column),
                 rowHeight(row));
}

int CListGrid::columnUnder(int x) const {
    return columnAt(x);
}

// Neither commits an open edit nor moves the view's selection; callers see to both. The whole
// viewport is repainted because the old cell loses its highlight as well.
void CListGrid::setCurrent(int row, int column) {
    row_ = row;
    column_ = column;
    viewport()->update();
}

void CListGrid::updateCell(int row, int column) {
    // The outline drawn by the delegate lies outside the cell: for one at x 100, 50 wide, its
    // lines are at 99 and 150. The extra pixel on each side covers them.
    viewport()->update(cellRect(row, column).adjusted(-1, -1, 1, 1));
}

void CListGrid::makeVisible() {
    if (row_ >= 0 && column_ >= 0 && model())
        scrollTo(model()->index(row_, column_));
    updateCell(row_, column_);
}

// Takes the first selected row that differs from row_: with row_ 2, a selection of 2 and 3 gives
// 3, while 2 alone or no selection changes nothing. The column is kept.
void CListGrid::followSelection() {
    const std::vector<int> rows = selectedRowNumbers();
    if (rows.empty())
        return;
    int row = rows[0];
    for (int r : rows)
        if (r != row_) {
            row = r;
            break;
        }
    if (row != row_)
        setCurrent(row, column_);
}

void CListGrid::startEdit(const QString& text, int caret) {
    if (row_ < 0 || column_ < 1)
        return;
    // Callers make sure no edit is open, since this overwrites the pointer. It must be set before
    // setFocus below, where focusOutEvent compares it with the new focus widget.
    editor_ = new QLineEdit(viewport());
    editor_->setObjectName("gridEdit");
    editor_->setFrame(false);
    editor_->setFont(font());
    editor_->setGeometry(cellRect(row_, column_).adjusted(1, 1, 0, 0));
    editor_->setText(text);
    editor_->installEventFilter(this);
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    // Comes after setText, which leaves the caret at the end.
    editor_->setCursorPosition(caret);
}

void CListGrid::commitEdit() {
    if (!editor_)
        return;
    // Read before dropEdit, which clears editor_.
    const QString text = editor_->text().left(kCommittedCharacters);
    dropEdit();
    model()->setData(model()->index(row_, column_), text, Qt::EditRole);
    Q_EMIT cellChanged(row_, column_, text);
    updateCell(row_, column_);
}

void CListGrid::dropEdit() {
    QLineEdit* editor = editor_;
    if (!editor)
        return;
    // Cleared first: the setFocus below makes the editor lose the focus, and with editor_ still
    // set eventFilter would commit the text being dropped.
    editor_ = nullptr;
    // When the edit ends because the focus went elsewhere, it is left there. Otherwise the grid
    // takes it before the editor is hidden, as Qt would pass a hidden widget's focus to the next
    // one.
    if (editor->hasFocus())
        setFocus(Qt::OtherFocusReason);
    editor->removeEventFilter(this);
    editor->hide();
    // Deletion waits for the event loop because the editor may still be delivering the key that
    // ended the edit.
    editor->deleteLater();
}

void CListGrid::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (movesBetweenCells(key))
        commitEdit();
    if (key == Qt::Key_Shift || key == Qt::Key_Control)
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Moves on as Down does; the dialog's default button never sees it.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        keyPressEvent(&down);
        event->accept();
        return;
    }
    if (!movesBetweenCells(key) && typesText(event)) {
        if (row_ < 0 || column_ <= 0)
            return;
        // Scrolls before the editor is made: scrolling commits an open edit, and the editor's
        // place is computed from the cell's position at that moment.
        makeVisible();
        if (!editor_) {
            const bool erase = key == Qt::Key_Backspace;
            startEdit(erase ? QString() : event->text().left(1), erase ? 0 : 1);
        }
        return;
    }
    // Kept to tell below whether the column changed and has to be scrolled into view.
    const int column = column_;
    const int columns = model() ? model()->columnCount() : 0;
    const int rows = model() ? model()->rowCount() : 0;
    // With 5 rows and row_ 4, the owner is asked for row 5. Without a callback, or when it answers
    // false, the current cell stays. Otherwise the base class moves the selection down to the new
    // row, where editing goes on in column 1.
    if (key == Qt::Key_Down && row_ >= 0 && row_ == rows - 1) {
        if (!appendRow_ || !appendRow_(row_ + 1, column_))
            return;
        column_ = 1;
        CListTable::keyPressEvent(event);
    } else if (key == Qt::Key_Left) {
        // Column 1 is the leftmost current cell. A further Left only scrolls the row header back
        // into view when it is partly or wholly off the left side.
        if (column_ > 1)
            --column_;
        else if (columnViewportPosition(0) < 0)
            horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    } else if (key == Qt::Key_Right) {
        // No current cell yet: the first Right selects row 0 and makes its column 1 current.
        if (row_ < 0 && rows > 0) {
            selectionModel()->setCurrentIndex(model()->index(0, 0),
                                              QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
            setCurrent(0, 1);
        } else if (column_ < columns - 1) {
            ++column_;
        }
    } else if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        focusNextPrevChild(key == Qt::Key_Tab);
        return;
    } else {
        CListTable::keyPressEvent(event);
    }
    if (column_ != column)
        makeVisible();
    followSelection();
    viewport()->update();
}

void CListGrid::mousePressEvent(QMouseEvent* event) {
    // Must precede setCurrent, or the text would be stored in the clicked cell.
    commitEdit();
    const int column = columnUnder(event->position().toPoint().x());
    const int row = rowAt(event->position().toPoint().y());
    // A press on the row header or outside the cells leaves the current cell as it is, but still
    // reaches the base class.
    if (column > 0 && row >= 0 && (row != row_ || column != column_)) {
        setCurrent(row, column);
        makeVisible();
    }
    CListTable::mousePressEvent(event);
}

void CListGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The press handling commits any open edit and makes the clicked cell current before its text
    // is read.
    mousePressEvent(event);
    if (row_ >= 0 && column_ >= 1 && !editor_) {
        const QString text =
            model()->index(row_, column_).data().toString().left(kStartedCharacters);
        startEdit(text, 1);
    }
}

void CListGrid::focusOutEvent(QFocusEvent* event) {
    // Opening the editor takes the focus from the grid too; that must not commit the edit just
    // begun.
    if (!editor_ || QApplication::focusWidget() != editor_)
        commitEdit();
    CListTable::focusOutEvent(event);
}

void CListGrid::scrollContentsBy(int dx, int dy) {
    // The editor was placed for the old scroll position, so the edit ends before the contents
    // move.
    commitEdit();
    CListTable::scrollContentsBy(dx, dy);
}

bool CListGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_)
        return CListTable::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            dropEdit();
            return true;
        }
        if (movesBetweenCells(key->key())) {
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut)
        commitEdit();
    return CListTable::eventFilter(watched, event);
}

} // namespace vokarin
