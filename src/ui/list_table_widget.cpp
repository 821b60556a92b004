/*
 * Shows records that stay with their owner as a table of whole rows. The model fetches row count
 * and texts through the owner's functions and passes an edited text back through a third; its
 * signals make the table read the cells again and adjust the column widths. The delegate paints
 * cells and limits the in-place editor. Mouse press, edit and release share pressedInSelection_,
 * which tells a click that narrows a selection from one that starts an edit. Owners must call
 * refresh or rowsChanged after changing records, since the model cannot notice it.
 */
#include "ui/list_table_widget.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace vokarin {

// headings_ is declared before alignments_ and so is initialised first; alignments_ takes its size
// from it, one entry per heading. Reordering the members would break that.
ListTableModel::ListTableModel(QStringList headings, RowCount rowCount, CellText text,
                               QObject* parent)
    : QAbstractTableModel(parent), headings_(std::move(headings)),
      alignments_(headings_.size(), Qt::AlignLeft), rowCount_(std::move(rowCount)),
      text_(std::move(text)) {}

void ListTableModel::setEditable(int column, Renamed renamed) {
    editable_ = column;
    renamed_ = std::move(renamed);
}

void ListTableModel::setAlignment(int column, Qt::Alignment alignment) {
    if (column >= 0 && static_cast<size_t>(column) < alignments_.size())
        alignments_[column] = alignment;
}

// The model stores no rows, so an empty reset is enough. It also clears the view's selection and
// current row, and CListTable refits its columns on it; rowsChanged keeps the selection.
void ListTableModel::refresh() {
    beginResetModel();
    endResetModel();
}

void ListTableModel::rowsChanged(int first, int last) {
    if (first <= last)
        Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1));
}

// A valid parent is a cell, and cells of a flat table have no children.
int ListTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowCount_();
}

int ListTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant ListTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // The editor is filled from EditRole, so it opens with the text the cell shows.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text_(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignments_[index.column()] | Qt::AlignVCenter);
    return {};
}

// The owner stores the text, and the whole row is then announced as changed, so cells whose text
// depends on the edited one are read again too. The view shows what the owner returns, even if
// that differs from what was typed.
bool ListTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != editable_ || !renamed_)
        return false;
    renamed_(index.row(), value.toString());
    rowsChanged(index.row(), index.row());
    return true;
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headings_.size())
        return headings_[section];
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section >= 0 &&
        static_cast<size_t>(section) < alignments_.size())
        return QVariant::fromValue(alignments_[section] | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ListTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == editable_)
        f |= Qt::ItemIsEditable;
    return f;
}

void ListTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    // The painter is shared by the cells of one paint pass, so its pen and font are put back
    // afterwards.
    painter->save();
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    // Only the left side is inset; a column of 4 pixels or less has no room left and gets its
    // background only.
    QRect text = option.rect.adjusted(kTextInset, 0, 0, 0);
    if (text.width() > 0) {
        painter->setPen(selected ? palette.color(QPalette::HighlightedText)
                                 : palette.color(QPalette::Text));
        painter->setFont(option.font);
        const auto alignment =
            Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) | Qt::AlignVCenter;
        painter->drawText(text, int(alignment) | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
    }
    painter->restore();
}

QWidget* ListTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The limit is read as each editor is made, so a changed limit applies from the next edit on.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setMaxLength(editLimit_);
    return editor;
}

CListTable::CListTable(QWidget* parent)
    : QTableView(parent), delegate_(new ListTableDelegate(this)) {
    // The view does not take ownership of a delegate set here; it is freed as the table's child.
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(false);
    setSortingEnabled(false);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is fixed from the font at this moment: a font height of 16 gives rows of 20
    // pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // With the style's own minimum a narrow column would come out wider than fitColumns asks.
    horizontalHeader()->setMinimumSectionSize(0);
}

void CListTable::setColumnSamples(const std::vector<int>& samples, ColumnFit fit) {
    samples_ = samples;
    fit_ = fit;
    // The rows are not read here: an owner may set the samples before its
    // rows can be read. They are fitted when the rows change.
    fitColumns(ColumnFit::Heading);
}

// Setting a model does not size the columns by itself: that happens in setColumnSamples, for the
// headings, or at the next signal from the model. The base class connects first, so the view's own
// slots run before these. The lambda reads fit_ when it is called and so follows later changes of
// the fit.
void CListTable::setModel(QAbstractItemModel* rows) {
    QTableView::setModel(rows);
    if (!rows)
        return;
    const auto fit = [this] { fitColumns(fit_); };
    connect(rows, &QAbstractItemModel::modelReset, this, fit);
    connect(rows, &QAbstractItemModel::layoutChanged, this, fit);
    connect(rows, &QAbstractItemModel::headerDataChanged, this, fit);
    connect(rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                widenColumns(from.row(), to.row());
            });
    connect(rows, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { widenColumns(first, last); });
}

// The inset counts twice, so that the text also keeps room on its right: a text of 50 pixels needs
// 58.
int CListTable::contentWidth(int row, int column) const {
    return fontMetrics().horizontalAdvance(model()->index(row, column).data().toString()) +
           2 * ListTableDelegate::kTextInset;
}

// Starts from the present width, so a column only grows here; after a text gets shorter it stays
// wide until the next fitColumns. An invalid index in dataChanged arrives as row -1 and is
// ignored, and rows past the end are not read.
void CListTable::widenColumns(int first, int last) {
    QAbstractItemModel* rows = model();
    if (!rows || fit_ != ColumnFit::Contents || first < 0)
        return;
    const int columns = std::min(static_cast<int>(samples_.size()), rows->columnCount());
    for (int column = 0; column < columns; ++column) {
        int width = columnWidth(column);
        for (int row = first; row <= last && row < rows->rowCount(); ++row)
            width = std::max(width, contentWidth(row, column));
        setColumnWidth(column, width);
    }
}

void CListTable::fitColumns(ColumnFit fit) {
    QAbstractItemModel* rows = model();
    if (!rows)
        return;
    const QFontMetrics cells = fontMetrics();
    const QHeaderView* header = horizontalHeader();
    const int headingMargin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Columns without a sample keep the width they have.
    const int columns = std::min(static_cast<int>(samples_.size()), rows->columnCount());
    for (int column = 0; column < columns; ++column) {
        const QString heading = rows->headerData(column, Qt::Horizontal).toString();
        // For example, 10 samples of a 9-pixel X give 90, and a heading of 70 with margins of 4
        // gives 78, so the column starts at 90; with Contents a text of 95 pixels raises it to
        // 103.
        int width = std::max(cells.horizontalAdvance(
                                 QString(samples_[static_cast<size_t>(column)], QLatin1Char('X'))),
                             header->fontMetrics().horizontalAdvance(heading) + 2 * headingMargin);
        if (fit == ColumnFit::Contents)
            for (int row = 0; row < rows->rowCount(); ++row)
                width = std::max(width, contentWidth(row, column));
        setColumnWidth(column, width);
    }
}

std::vector<int> CListTable::selectedRowNumbers() const {
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    // Ranges come in the order of selection, not of rows: row 5 selected before row 2 still has to
    // give 2, 5, hence the sort; unique drops a row that several ranges hold.
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int CListTable::selectedRowCount() const {
    // The selection's ranges do not overlap and span whole rows.
    int count = 0;
    // Rows 2 to 4 and row 7 form two ranges of heights 3 and 1, which make 4.
    if (selectionModel())
        for (const QItemSelectionRange& range : selectionModel()->selection())
            count += range.height();
    return count;
}

int CListTable::focusedRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

// The view makes the returned index current and selects by it. An empty table has to leave early,
// since its last row would be -1.
QModelIndex CListTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    QAbstractItemModel* rows = model();
    if (!rows || rows->rowCount() == 0)
        return {};
    switch (action) {
    case MoveHome:
        return rows->index(0, 0);
    case MoveEnd:
        return rows->index(rows->rowCount() - 1, 0);
    case MoveLeft:
    case MoveRight: {
        QScrollBar* bar = horizontalScrollBar();
        bar->setValue(bar->value() + (action == MoveLeft ? -1 : 1) * bar->singleStep());
        // Returning the current cell unchanged makes the key scroll without moving the selection.
        return currentIndex();
    }
    default: {
        const QModelIndex moved = QTableView::moveCursor(action, modifiers);
        return moved.isValid() ? moved.siblingAtColumn(0) : moved;
    }
    }
}

void CListTable::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool plain = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
    // This must be worked out before the base class handles the press, which may change the
    // selection.
    pressedInSelection_ = plain && index.isValid() && selectedRowCount() > 1 &&
                                  selectionModel()->isRowSelected(index.row())
                              ? index
                              : QModelIndex();
    QTableView::mousePressEvent(event);
}

// The base class calls edit() during the release, so pressedInSelection_ is cleared only after it
// returns. With rows 2 to 5 selected, a plain click on row 4 leaves row 4 alone; releasing over
// another cell does not narrow the selection.
void CListTable::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex pressed = pressedInSelection_;
    QTableView::mouseReleaseEvent(event);
    pressedInSelection_ = {};
    if (pressed.isValid() && indexAt(event->position().toPoint()) == pressed)
        selectionModel()->setCurrentIndex(pressed.siblingAtColumn(0),
                                          QItemSelectionModel::ClearAndSelect |
                                              QItemSelectionModel::Rows);
}

// Without this check, the click that narrows a selection to one row would also open that row's
// editor.
bool CListTable::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger == SelectedClicked && pressedInSelection_.isValid())
        return false;
    return QTableView::edit(index, trigger, event);
}

void CListTable::paintEvent(QPaintEvent* event) {
    // The cells are painted first, otherwise they would cover the frame.
    QTableView::paintEvent(event);
    const int row = focusedRow();
    if (!focusFrame_ || row < 0 || !hasFocus())
        return;
    // With the row at 40 and 20 pixels high the lines fall on 40 and 58. The frame's left and
    // right sides lie just outside the viewport, so only these two lines show.
    const int top = rowViewportPosition(row);
    const int height = rowHeight(row);
    QPainter painter(viewport());
    painter.setPen(kFocusFrame);
    // From 1 pixel left of the client area to 1 pixel right of it, the
    // row's top to its bottom minus 1.
    painter.drawRect(-1, top, viewport()->width() + 1, height - 2);
}

} // namespace vokarin
