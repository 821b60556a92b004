/*
 * Collects the ticked stimuli and three times from which trials are to be made, without creating
 * the trials itself. accept() reads the numbers, then the ticks, then tests the zero cases, and
 * closes only when all of that passes. The results in stimuli_ and input_ are therefore to be read
 * after OK.
 */
#include "editor/simple_trial_dialog.h"

#include "ui/check_list_widget.h"
#include "ui/dialog_buttons.h"
#include "ui/number_field.h"
#include "ui/number_field_widget.h"
#include "ui/ui_text.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vokarin {

CSimpleTrial::CSimpleTrial(const Protocol& protocol, QWidget* parent)
    : QDialog(parent), list_(new CheckListWidget(this)), duration_(makeNumberField(this)),
      start_(makeNumberField(this)), stimulusDuration_(makeNumberField(this)) {
    setWindowTitle(uiText("Задайте параметры проб"));
    list_->setObjectName("stimulusList");
    duration_->setObjectName("trialDuration");
    start_->setObjectName("start");
    stimulusDuration_->setObjectName("stimulusDuration");
    QStringList names;
    for (const Stimulus& s : protocol.stimuli)
        names << fromCp1251(s.name);
    // Names are added for every stimulus in protocol order, so a checked row is also the
    // stimulus's index in the protocol.
    list_->setNames(names);

    auto* form = new QFormLayout;
    form->addRow(uiText("Длительность пробы (мс):"), duration_);
    form->addRow(uiText("Начало (мс):"), start_);
    form->addRow(uiText("Длительность стимула (мс):"), stimulusDuration_);
    auto* layout = new QVBoxLayout(this);
    QPushButton* none = addCheckListWithButtons(*layout, *list_, uiText("Список стимулов"));
    layout->addLayout(form);
    layout->addWidget(dialogButtons(this));
    // The tab order continues from the button that addCheckListWithButtons() returned, so the
    // number fields follow the list and its buttons.
    setTabOrder(none, duration_);
    setTabOrder(duration_, start_);
    setTabOrder(start_, stimulusDuration_);
    list_->setFocus(Qt::OtherFocusReason);
}

void CSimpleTrial::accept() {
    const QString durationLabel = uiText("Длительность пробы (мс):");
    const QString startLabel = uiText("Начало (мс):");
    // When a field does not read as a number the dialog stays open, and stimuli_ keeps its earlier
    // value.
    if (!readNumberFields(
            {{duration_, durationLabel, &input_.duration},
             {start_, startLabel, &input_.start},
             {stimulusDuration_, uiText("Длительность стимула (мс):"), &input_.stimulusDuration}}))
        return;
    stimuli_ = list_->checkedRows();
    // A trial of 0 ms, or an entry at 0 ms, would make the saved protocol
    // fail to read.
    if (!stimuli_.empty() && input_.duration == 0) {
        // With nothing ticked no trial would come of the input, so zeros are then let through.
        refuseFieldValue(duration_, durationLabel, allowedNumbers(1, kNumberFieldMax));
        return;
    }
    // The stimulus duration has no such test: 0 is accepted there.
    if (!stimuli_.empty() && input_.start == 0) {
        refuseFieldValue(start_, startLabel, allowedNumbers(1, kNumberFieldMax));
        return;
    }
    QDialog::accept();
}

} // namespace vokarin
