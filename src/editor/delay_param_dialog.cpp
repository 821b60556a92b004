/*
 * Asks for a waiting time in milliseconds in one number field.
 */
#include "editor/delay_param_dialog.h"

#include "ui/dialog_buttons.h"
#include "ui/number_field_widget.h"
#include "ui/ui_text.h"

#include <QFormLayout>

namespace vokarin {

CDelayParam::CDelayParam(QWidget* parent) : QDialog(parent), field_(makeNumberField(this)) {
    setWindowTitle(uiText("Подождать"));
    field_->setObjectName("interval");
    auto* form = new QFormLayout(this);
    form->addRow(uiText("Интервал (мс):"), field_);
    form->addRow(dialogButtons(this));
    field_->setFocus(Qt::OtherFocusReason);
}

void CDelayParam::accept() {
    // readNumberFields() gets the label with the field and the target. When it returns false the
    // dialog stays open, and a caller sees no accepted result.
    if (readNumberFields({{field_, uiText("Интервал (мс):"), &interval_}}))
        QDialog::accept();
}

} // namespace vokarin
