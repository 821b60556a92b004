/*
 * Asks for a label and an interval, starting from the values passed in. accept() reads both fields
 * into the members that label() and interval() return, and the dialog closes as accepted only if
 * both can be read.
 */
#include "editor/change_trials_dialog.h"

#include "ui/dialog_buttons.h"
#include "ui/number_field_widget.h"
#include "ui/readable_window.h"
#include "ui/ui_text.h"

#include <QFormLayout>

namespace vokarin {

namespace {
// Shared by the form and accept(), so the name given to the reader for a field is the same as its
// caption on screen.
const char* const kLabelLabel = "Метка пробы:";
const char* const kIntervalLabel = "Интервал после пробы (мс):";
} // namespace

CChangeTrials::CChangeTrials(int32_t label, int32_t interval, QWidget* parent)
    : QDialog(parent), label_(label), interval_(interval),
      labelField_(makeNumberField(this, label)), intervalField_(makeNumberField(this, interval)) {
    setWindowTitle(uiText("Изменения метокпроб и интервалов после пробы"));
    labelField_->setObjectName("label");
    intervalField_->setObjectName("interval");
    auto* form = new QFormLayout(this);
    form->addRow(uiText(kLabelLabel), labelField_);
    form->addRow(uiText(kIntervalLabel), intervalField_);
    form->addRow(dialogButtons(this));
    labelField_->setFocus(Qt::OtherFocusReason);
    fitCaption(*this);
}

void CChangeTrials::accept() {
    if (readNumberFields({{labelField_, uiText(kLabelLabel), &label_},
                          {intervalField_, uiText(kIntervalLabel), &interval_}}))
        QDialog::accept();
}

} // namespace vokarin
