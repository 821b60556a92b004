/*
 * Fills a list with checkable entries and sets it out above two buttons that change every tick at
 * once. Row numbers tie the list to its caller's data: setNames adds entries in the order of the
 * names, and checkedRows reports positions in that same order.
 */
#include "ui/check_list_widget.h"

#include "ui/ui_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vokarin {

QPushButton* addCheckListWithButtons(QVBoxLayout& layout, CheckListWidget& list,
                                     const QString& title) {
    QWidget* parent = list.parentWidget();
    auto* label = new QLabel(title, parent);
    label->setBuddy(&list);
    auto* all = new QPushButton(uiText("Выбрать все"), parent);
    auto* none = new QPushButton(uiText("Убрать все"), parent);
    // A push button in a dialog is auto-default, so Enter pressed on it would click it instead of
    // the dialog's default button.
    all->setAutoDefault(false);
    none->setAutoDefault(false);
    // With the list as context the connection ends when the list is destroyed, so the captured
    // reference is not used after that.
    QObject::connect(all, &QPushButton::clicked, &list, [&list] { list.setAllChecked(true); });
    QObject::connect(none, &QPushButton::clicked, &list, [&list] { list.setAllChecked(false); });
    auto* choose = new QHBoxLayout;
    choose->addWidget(all);
    choose->addWidget(none);
    layout.addWidget(label);
    layout.addWidget(&list);
    layout.addLayout(choose);
    QWidget::setTabOrder(&list, all);
    QWidget::setTabOrder(all, none);
    return none;
}

void CheckListWidget::setNames(const QStringList& names) {
    clear();
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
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
    // item() returns null for a row outside the list, so such a row changes nothing.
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
