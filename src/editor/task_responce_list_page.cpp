/*
 * Shows the protocol's response rules as table rows, where a row number is also the index into
 * protocol().rules. The table reads its row count and cell texts from the protocol through the two
 * lambdas given to the base class, so a change to the vector must be followed by a refill. Adding,
 * changing and deleting first ask the operator, then edit the vector and end in changed().
 */
#include "editor/task_responce_list_page.h"

#include "editor/delete_question.h"
#include "editor/edit_task_param_dialog.h"
#include "editor/editor_message.h"
#include "editor/responce_dialog.h"
#include "editor/response_list.h"
#include "protocol/protocol_edit.h"
#include "ui/ui_text.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace vokarin {

CTaskResponceList::CTaskResponceList(CEditTaskParam& sheet)
    : ListEditPage(
          sheet, uiText("Обработка ответной реакции"),
          {uiText("Имя"), uiText("Стимул"), uiText("С"), uiText("До"), uiText("Первый"),
           uiText("Второй"), uiText("Метки")},
          {16, 8, 8, 8, 19, 19, 16},
          [&sheet] { return static_cast<int>(sheet.protocol().rules.size()); },
          [&sheet](int row, int column) {
              return fromCp1251(ruleCellText(sheet.protocol().rules[row], column));
          }) {
    // The limit in the cell editor counts typed text, while cutTo() below cuts the converted
    // CP1251 name again, so the stored name keeps to kRuleNameMax whichever way the text arrived.
    list()->rowDelegate()->setEditLimit(static_cast<int>(kRuleNameMax));
    model()->setEditable(0, [this](int row, const QString& text) {
        protocol().rules[row].name = cutTo(toCp1251(text), kRuleNameMax);
        setModified();
    });
    add_ = addButton("Добавить", [this] { addRule(); });
    change_ = addButton("Изменить", [this] { changeSelected(); });
    delete_ = addButton("Удалить", [this] { deleteSelected(); });
    // With Qt::WidgetShortcut the key works only while the list itself has the focus, so Delete
    // pressed inside an open cell editor still edits the text.
    auto* deleteKey =
        new QShortcut(QKeySequence::Delete, list(), nullptr, nullptr, Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this] {
        if (delete_->isEnabled())
            deleteSelected();
    });
    updateButtons();
}

void CTaskResponceList::activate() {
    refill();
}

void CTaskResponceList::updateButtons() {
    change_->setEnabled(selectedCount() > 0);
    delete_->setEnabled(selectedCount() > 0);
}

int CTaskResponceList::selectedRule() const {
    const std::vector<int> rows = list()->selectedRowNumbers();
    return rows.empty() ? -1 : rows.front();
}

// Runs after the vector has its final content: the refill comes before the selection because
// `select` is a row of the new list.
void CTaskResponceList::changed(int select) {
    refill();
    setModified();
    selectRange(select, select, true);
}

void CTaskResponceList::addRule() {
    CResponce dialog(RuleInput{}, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ResponseRule rule;
    applyRuleInput(dialog.input(), rule);
    protocol().rules.push_back(rule);
    changed(static_cast<int>(protocol().rules.size()) - 1);
}

void CTaskResponceList::changeSelected() {
    const int row = selectedRule();
    if (row < 0)
        return;
    // The dialog starts from a copy of the rule's values, so cancelling leaves the rule as it was.
    CResponce dialog(ruleInputOf(protocol().rules[row]), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    applyRuleInput(dialog.input(), protocol().rules[row]);
    changed(row);
}

void CTaskResponceList::deleteSelected() {
    const std::vector<int> rows = list()->selectedRowNumbers();
    if (rows.empty())
        return;
    std::vector<ResponseRule>& rules = protocol().rules;
    std::vector<std::string> names;
    for (int row : rows)
        names.push_back(rules[row].name);
    if (!deleteConfirmed(deleteRulesQuestion(names)))
        return;
    // Erasing from the back keeps the remaining row numbers valid, which relies on rows being in
    // ascending order. With rows 1 and 3 of five rules, 3 goes first and 1 still means the same
    // rule.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        rules.erase(rules.begin() + *row);
    // Selects the rule that moved into the first deleted place, or the new last one: after
    // deleting 1 and 3 of five, min(1, 2) gives 1. An emptied list gives -1.
    changed(std::min(rows.front(), static_cast<int>(rules.size()) - 1));
}

} // namespace vokarin
