/*
 * Keeps a record list, its button column and the count of selected rows in step. Selection changes
 * reach selectionChanged(), which adjusts the count and calls updateButtons(), where a derived
 * page sets its buttons. refill() does the same after a reload, starting from zero. selectRows()
 * and selectRange() both end in select(), which changes the whole selection in one call.
 */
#include "editor/list_edit_page.h"

#include "ui/ui_text.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vokarin {
namespace {

// Counts rows per range, so a range over rows 3 to 7 adds 5 whatever its width. This holds as long
// as ranges span whole rows; one row split into two column ranges would count twice.
int rowsIn(const QItemSelection& selection) {
    int rows = 0;
    for (const QItemSelectionRange& range : selection)
        rows += range.height();
    return rows;
}

} // namespace

ListEditPage::ListEditPage(CEditTaskParam& sheet, QString title, QStringList headings,
                           std::vector<int> samples, ListTableModel::RowCount rowCount,
                           ListTableModel::CellText text)
    : EditTaskPage(sheet, std::move(title)),
      model_(new ListTableModel(std::move(headings), std::move(rowCount), std::move(text), this)),
      list_(new CListTable(this)), buttons_(new QVBoxLayout) {
    list_->setObjectName("list");
    list_->setModel(model_);
    list_->setColumnSamples(samples);
    // The parameter was moved into the base class, so the title is read back through the accessor.
    list_->setAccessibleName(this->title());
    // Has to follow setModel(), which gives the view a new selection model; an earlier connection
    // would be to the old one.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListEditPage::selectionChanged);
    auto* rows = new QVBoxLayout(this);
    auto* layout = new QHBoxLayout;
    rows->addLayout(layout, 1);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons_);
    buttons_->addStretch(1);
}

QPushButton* ListEditPage::addButton(const char* russian, std::function<void()> clicked) {
    auto* button = new QPushButton(uiText(russian), this);
    // Otherwise a focused button would become the dialog's default and take the Enter key from OK.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, std::move(clicked));
    // The last layout item is the stretch added by the constructor. Inserting before it keeps the
    // buttons at the top, in the order of the calls.
    buttons_->insertWidget(buttons_->count() - 1, button);
    return button;
}

void ListEditPage::addBelow(QWidget* widget, int stretch) {
    // The cast relies on the constructor having installed a QVBoxLayout as the page's layout.
    static_cast<QVBoxLayout*>(layout())->addWidget(widget, stretch);
}

void ListEditPage::refill() {
    model_->refresh();
    // Set by hand, because a model reset clears the selection without a selectionChanged signal.
    selectedCount_ = 0;
    updateButtons();
}

void ListEditPage::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    selectedCount_ = std::max(selectedCount_ + rowsIn(selected) - rowsIn(deselected), 0);
    updateButtons();
}

// A negative `last` skips scrolling and a negative `focusRow` leaves the current row alone. The
// current row is moved with NoUpdate, so that step does not disturb the selection.
void ListEditPage::select(const QItemSelection& selection, int last, int focusRow) {
    QItemSelectionModel* selecting = list_->selectionModel();
    if (focusRow >= 0)
        selecting->setCurrentIndex(model_->index(focusRow, 0), QItemSelectionModel::NoUpdate);
    selecting->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (last >= 0)
        list_->scrollTo(model_->index(last, 0));
}

// Joins neighbouring rows into ranges: 2, 3, 4, 7 become 2-4 and 7-7. Rows must be ascending
// without duplicates, or ranges would overlap and spoil the count. An empty list clears the
// selection.
void ListEditPage::selectRows(const std::vector<int>& rows, bool focus) {
    QItemSelection selection;
    const int columns = model_->columnCount() - 1;
    for (size_t i = 0; i < rows.size();) {
        size_t end = i + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] + 1)
            ++end;
        selection.append(
            QItemSelectionRange(model_->index(rows[i], 0), model_->index(rows[end - 1], columns)));
        i = end;
    }
    select(selection, rows.empty() ? -1 : rows.back(), focus && !rows.empty() ? rows.front() : -1);
}

void ListEditPage::selectRange(int first, int last, bool focus) {
    // An invalid range leaves the present selection as it is, unlike an empty list in
    // selectRows().
    if (first > last || first < 0)
        return;
    QItemSelection selection(model_->index(first, 0),
                             model_->index(last, model_->columnCount() - 1));
    select(selection, last, focus ? first : -1);
}

int ListEditPage::singleFocusedRow() const {
    // The running count rules out most cases before the list of selected rows is built.
    if (selectedCount_ != 1)
        return -1;
    const std::vector<int> rows = list_->selectedRowNumbers();
    return rows.size() == 1 && rows[0] == list_->focusedRow() ? rows[0] : -1;
}

} // namespace vokarin
