/*
 * Presents the protocol's trials as a table with a timeline of the selected trial under it. Rows
 * are indexes into protocol().trials and cells are read from there on demand. Each action takes
 * its input from a dialog or question, lets a protocol function do the edit and then calls
 * changed(), which refills the list and forces the timeline to be drawn again. timelineTrial_
 * remembers the drawn row, so that updateButtons() can skip needless redraws.
 */
#include "editor/task_trial_list_page.h"

#include "editor/complex_trial_dialog.h"
#include "editor/edit_task_param_dialog.h"
#include "editor/editor_message.h"
#include "editor/simple_trial_dialog.h"
#include "editor/trial_list.h"
#include "editor/trial_timeline_widget.h"
#include "protocol/protocol_edit.h"
#include "ui/ui_text.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace vokarin {

CTaskTrialList::CTaskTrialList(CEditTaskParam& sheet)
    : ListEditPage(
          sheet, uiText("Список проб"),
          {uiText("Имя"), uiText("Длительность"), uiText("Список стимулов")}, {16, 8, 40},
          [&sheet] { return static_cast<int>(sheet.protocol().trials.size()); },
          [&sheet](int row, int column) {
              const Protocol& p = sheet.protocol();
              const Trial& trial = p.trials[row];
              switch (column) {
              case 0:
                  return fromCp1251(trial.name);
              case 1:
                  return fromCp1251(trialDurationText(trial));
              default:
                  return fromCp1251(trialStimuliText(p, trial));
              }
          }) {
    list()->rowDelegate()->setEditLimit(static_cast<int>(kTrialRenameMax));
    // Renaming goes through renameTrial() rather than a plain assignment to the name, and leaves
    // the list as it is without a refill.
    model()->setEditable(0, [this](int row, const QString& text) {
        renameTrial(protocol(), row, toCp1251(text));
        setModified();
    });
    addComplex_ = addButton("Добавить сложную", [this] { addComplex(); });
    addSimple_ = addButton("Добавить простую", [this] { addSimple(); });
    change_ = addButton("Изменить", [this] { changeSelected(); });
    delete_ = addButton("Удалить", [this] { deleteSelected(); });
    auto* deleteKey =
        new QShortcut(QKeySequence::Delete, list(), nullptr, nullptr, Qt::WidgetShortcut);
    // Delete calls the method directly; deleteSelected() returns by itself when nothing is
    // selected.
    connect(deleteKey, &QShortcut::activated, this, [this] { deleteSelected(); });
    // The timeline must exist before updateButtons() runs below, because that call may draw a
    // trial in it.
    timeline_ = new TrialTimelineWidget(this);
    addBelow(timeline_, 1);
    updateButtons();
}

void CTaskTrialList::activate() {
    // -2 is neither a row nor the -1 for no trial, so the next comparison in updateButtons() fails
    // and the timeline is redrawn even if the row number is unchanged.
    timelineTrial_ = -2;
    refill();
}

void CTaskTrialList::updateButtons() {
    change_->setEnabled(selectedCount() > 0);
    // The timeline follows the selected trial (the current one of several).
    int trial = singleFocusedRow();
    // Without a single focused row the first selected one is shown; with nothing selected trial
    // stays -1 and the timeline is told so.
    if (trial < 0 && selectedCount() > 0)
        trial = list()->selectedRowNumbers().front();
    if (trial != timelineTrial_) {
        timelineTrial_ = trial;
        timeline_->showTrial(protocol(), trial);
    }
}

void CTaskTrialList::changed() {
    // An edited trial can keep its number: after changing trial 3 the row is still 3 while its
    // content differs, so the remembered number has to be dropped before the refill.
    timelineTrial_ = -2;
    refill();
    setModified();
}

void CTaskTrialList::addComplex() {
    ComplexTrialInput input;
    input.name = newTrialName(protocol());
    CComplexTrial dialog(protocol(), input, true, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The page is marked modified only if the trial was really added; otherwise list and timeline
    // stay untouched.
    if (addComplexTrial(protocol(), dialog.input()))
        changed();
}

void CTaskTrialList::addSimple() {
    CSimpleTrial dialog(protocol(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // One dialog can produce several trials, so the result is a count, and zero leaves the page
    // unmodified.
    if (addSimpleTrials(protocol(), dialog.stimuli(), dialog.input()) > 0)
        changed();
}

void CTaskTrialList::changeSelected() {
    const std::vector<int> rows = list()->selectedRowNumbers();
    if (rows.empty())
        return;
    // The dialog is filled from a trial only if there is a single focused row; otherwise it opens
    // with an empty input. The accepted input is applied to all rows collected above.
    const int preload = singleFocusedRow();
    CComplexTrial dialog(protocol(),
                         preload >= 0 ? complexTrialInputOf(protocol().trials[preload])
                                      : ComplexTrialInput{},
                         false, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    changeTrials(protocol(), rows, dialog.input());
    changed();
}

void CTaskTrialList::deleteSelected() {
    const std::vector<int> rows = list()->selectedRowNumbers();
    if (rows.empty())
        return;
    // Names and dependents are read while the row numbers still fit the vector, and the question
    // comes before the first change.
    std::vector<std::string> names;
    for (int row : rows)
        names.push_back(protocol().trials[row].name);
    if (!deleteConfirmed(dependentsQuestion(names, trialDependents(protocol(), rows))))
        return;
    deleteTrials(protocol(), rows);
    changed();
}

} // namespace vokarin
