/*
 * Edits the protocol's command sequence in place. An operation takes the selected rows or an
 * insertion point, asks a dialog where it needs values, and passes the change to a free function
 * working on the protocol. It then calls changed(), which refreshes the trial numbers, list and
 * strip and marks the sheet modified. Except after a deletion, the affected rows are selected
 * last, once the list has been refilled. Copying leaves the protocol alone and fills a clipboard
 * kept by the page.
 */
#include "editor/task_command_list_page.h"

#include "editor/add_trials_dialog.h"
#include "editor/change_trials_dialog.h"
#include "editor/command_list.h"
#include "editor/delay_param_dialog.h"
#include "editor/edit_task_param_dialog.h"
#include "editor/select_stim_dialog.h"
#include "editor/sequence_strip_widget.h"
#include "protocol/stimulus_kind_table.h"
#include "ui/ui_text.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <ctime>

namespace vokarin {

CTaskCommandList::CTaskCommandList(CEditTaskParam& sheet)
    : ListEditPage(
          sheet, uiText("Список предъявления проб и команд"),
          {uiText("№ пробы"), uiText("Имя"), uiText("Интервал"), uiText("Метки"), uiText("Стимул")},
          {8, 16, 8, 8, 16},
          [&sheet] { return static_cast<int>(sheet.protocol().commands.size()); },
          [this](int row, int column) {
              // numbers_ is empty until activate() fills it and can lag behind the command list,
              // so a row without an entry is given 0 instead of being read past the end.
              return fromCp1251(
                  commandCellText(protocol(), row, column,
                                  static_cast<size_t>(row) < numbers_.size() ? numbers_[row] : 0));
          }),
      seed_([] { return static_cast<uint32_t>(std::time(nullptr)); }) {
    struct Entry {
        const char* text;
        void (CTaskCommandList::*operation)();
    };
    // The entries must stand in the order of enum Button: the loop stores each button under its
    // table index, while updateButtons() and the shortcuts look it up by enumerator.
    static const Entry kButtons[kButtonCount] = {
        {"Добавить", &CTaskCommandList::addTrials},
        {"Изменить", &CTaskCommandList::changeSelected},
        {"Перемешать", &CTaskCommandList::shuffleSelected},
        {"Показать картинку", &CTaskCommandList::insertShowPicture},
        {"Установить фон", &CTaskCommandList::insertSetBackground},
        {"Подождать", &CTaskCommandList::insertWait},
        {"Приостановиться", &CTaskCommandList::insertPause},
        {"Копировать", &CTaskCommandList::copySelected},
        {"Вставить", &CTaskCommandList::paste},
        {"Удалить", &CTaskCommandList::deleteSelected},
    };
    for (int i = 0; i < kButtonCount; ++i) {
        const auto operation = kButtons[i].operation;
        buttons_[i] = addButton(kButtons[i].text, [this, operation] { (this->*operation)(); });
    }
    // Ctrl+C, Ctrl+V and Delete press their buttons while these are enabled.
    const std::pair<QKeySequence::StandardKey, Button> keys[] = {
        {QKeySequence::Copy, CopyButton},
        {QKeySequence::Paste, PasteButton},
        {QKeySequence::Delete, DeleteButton},
    };
    for (const auto& [key, index] : keys) {
        // Qt::WidgetShortcut limits the keys to the time the list itself has the focus.
        auto* shortcut = new QShortcut(key, list(), nullptr, nullptr, Qt::WidgetShortcut);
        QPushButton* pressed = buttons_[index];
        connect(shortcut, &QShortcut::activated, pressed, [pressed] {
            if (pressed->isEnabled())
                pressed->click();
        });
    }
    list()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    strip_ = new SequenceStripWidget(this);
    addBelow(strip_, 1);
    updateButtons();
}

// The numbers are computed before refill(), because the cell callback reads them from numbers_.
void CTaskCommandList::activate() {
    numbers_ = trialCommandNumbers(protocol());
    refill();
    strip_->showSequence(protocol());
}

// Shuffling needs at least two rows. Paste depends on the clipboard alone, since without a
// selection it appends at the end.
void CTaskCommandList::updateButtons() {
    const int count = selectedCount();
    buttons_[ChangeButton]->setEnabled(count > 0);
    buttons_[ShuffleButton]->setEnabled(count > 1);
    buttons_[CopyButton]->setEnabled(count > 0);
    buttons_[DeleteButton]->setEnabled(count > 0);
    buttons_[PasteButton]->setEnabled(!clipboard_.empty());
}

// To be called after every edit of the commands and before selecting rows, so that the row numbers
// apply to the refilled list.
void CTaskCommandList::changed() {
    numbers_ = trialCommandNumbers(protocol());
    refill();
    strip_->showSequence(protocol());
    setModified();
}

// New commands go in front of the selection: with row 3 as the first one selected they start at 3,
// and with nothing selected in a list of 10 they start at 10.
int CTaskCommandList::insertionPosition() const {
    const std::vector<int> rows = list()->selectedRowNumbers();
    return rows.empty() ? static_cast<int>(protocol().commands.size()) : rows.front();
}

void CTaskCommandList::insertOne(const Command& command) {
    const int at = insertCommands(protocol(), insertionPosition(), {command});
    changed();
    selectRange(at, at, true);
}

void CTaskCommandList::addTrials() {
    CAddTrials dialog(protocol(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    WinRandom random(seed_());
    // The old size is the first new row: with 10 commands and 4 added, rows 10 to 13 are selected.
    const int first = static_cast<int>(protocol().commands.size());
    const int added = addTrialCommands(protocol(), dialog.input(), random);
    // Nothing was added, so the sheet is not marked modified.
    if (added == 0)
        return;
    changed();
    selectRange(first, first + added - 1);
}

void CTaskCommandList::changeSelected() {
    const std::vector<int> rows = list()->selectedRowNumbers();
    if (rows.empty())
        return;
    // The focused row only supplies the dialog's starting values, or a zeroed command does when
    // there is no such row. The accepted label and interval go to all the selected rows.
    const int preload = singleFocusedRow();
    const Command none{};
    const Command& shown = preload >= 0 ? protocol().commands[preload] : none;
    CChangeTrials dialog(shown.label, shown.interval, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    changeCommands(protocol(), rows, dialog.interval(), dialog.label());
    changed();
    selectRows(rows);
}

void CTaskCommandList::shuffleSelected() {
    const std::vector<int> rows = list()->selectedRowNumbers();
    if (rows.size() < 2)
        return;
    WinRandom random(seed_());
    shuffleCommands(protocol(), rows, random);
    changed();
    // The selection returns to the same positions, whichever commands now stand there.
    selectRows(rows);
}

void CTaskCommandList::insertShowPicture() {
    CSelectStim dialog(protocol(), isPicture, this);
    // The dialog can be accepted with nothing chosen; a negative choice inserts nothing.
    if (dialog.exec() == QDialog::Accepted && dialog.chosen() >= 0)
        insertOne({CommandType::ShowPicture, dialog.chosen(), 0, 0});
}

void CTaskCommandList::insertSetBackground() {
    CSelectStim dialog(protocol(), isVisual, this);
    if (dialog.exec() == QDialog::Accepted && dialog.chosen() >= 0)
        insertOne({CommandType::SetBackground, dialog.chosen(), 0, 0});
}

void CTaskCommandList::insertWait() {
    CDelayParam dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        insertOne({CommandType::Wait, 0, 0, dialog.interval()});
}

void CTaskCommandList::insertPause() {
    insertOne({CommandType::Pause, 0, 0, 0});
}

void CTaskCommandList::copySelected() {
    clipboard_ = copyCommands(protocol(), list()->selectedRowNumbers());
    // Copying does not go through changed(), so Paste has to be enabled here after the first copy.
    updateButtons();
}

void CTaskCommandList::paste() {
    if (clipboard_.empty())
        return;
    const int at = insertCommands(protocol(), insertionPosition(), clipboard_);
    changed();
    // Three commands pasted at row 5 select rows 5 to 7. The clipboard is kept, so they can be
    // pasted again.
    selectRange(at, at + static_cast<int>(clipboard_.size()) - 1);
}

void CTaskCommandList::deleteSelected() {
    const std::vector<int> rows = list()->selectedRowNumbers();
    if (rows.empty())
        return;
    deleteCommands(protocol(), rows);
    changed();
}

} // namespace vokarin
