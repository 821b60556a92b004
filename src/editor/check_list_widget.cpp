/*
 * Fills a list with tickable names and reports the ticked rows. The ticks are kept in the list
 * items themselves, so setting new names drops the earlier ones.
 */
#include "editor/check_list_widget.h"

namespace vokarin {

void CheckListWidget::setNames(const QStringList& names) {
    clear();
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Qt shows a tick box only once an item has a check state; the flag alone is not enough.
        item->setCheckState(Qt::Unchecked);
    }
    if (count() > 0)
        setCurrentRow(0);
}

void CheckListWidget::setAllChecked(bool checked) {
    for (int i = 0; i < count(); ++i)
        setChecked(i, checked);
}

void CheckListWidget::setChecked(int row, bool checked) {
    // item() returns null for a row outside the list, so such a call does nothing.
    if (QListWidgetItem* entry = item(row))
        entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

std::vector<int> CheckListWidget::checkedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() == Qt::Checked)
            rows.push_back(i);
    return rows;
}

} // namespace vokarin
