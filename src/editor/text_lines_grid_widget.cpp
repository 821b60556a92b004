/*
 * Lets short texts be edited in place in a table. A delegate limits what a cell's editor accepts,
 * and Down on the last row goes to a callback set by the owner, which does the appending and
 * reports whether it did.
 */
#include "editor/text_lines_grid_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace vokarin {
namespace {

class LineDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The limit is set before the view loads the cell's text into the editor, so a longer text
        // opens cut to it.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setMaxLength(TextLinesGrid::kEditLimit);
        return editor;
    }
};

} // namespace

TextLinesGrid::TextLinesGrid(QWidget* parent) : QTableWidget(parent) {
    setItemDelegate(new LineDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(false);
}

void TextLinesGrid::requestAppend() {
    if (!appendRow_ || !appendRow_())
        return;
    // The owner has appended by now, so the last row is the new one; column 1 is its first line.
    setCurrentCell(rowCount() - 1, 1);
}

void TextLinesGrid::commitOpenEdit() {
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget* editor = QApplication::focusWidget();
    if (editor && viewport()->isAncestorOf(editor)) {
        // Closing the editor alone would drop the typed text, so it is committed first.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TextLinesGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier &&
        (rowCount() == 0 || currentRow() == rowCount() - 1)) {
        requestAppend();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace vokarin
