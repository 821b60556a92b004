/*
 * Builds the dialog that lists the protocol's trials above four number fields, and gathers the
 * entries into one AddTrialsInput on OK. The label texts are shared constants because accept
 * passes to the field reader the same wording that the form shows. input() holds the user's
 * entries only once accept has run through.
 */
#include "editor/add_trials_dialog.h"

#include "ui/check_list_widget.h"
#include "ui/dialog_buttons.h"
#include "ui/number_field_widget.h"
#include "ui/ui_text.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vokarin {

namespace {
const char* const kMinLabel = "Минимальный интервал после пробы (мс):";
const char* const kMaxLabel = "Максимальный интервал после пробы (мс):";
const char* const kLabelLabel = "Метка:";
const char* const kCountLabel = "Число добавляемых проб:";
} // namespace

CAddTrials::CAddTrials(const Protocol& protocol, QWidget* parent)
    : QDialog(parent), list_(new CheckListWidget(this)), min_(makeNumberField(this)),
      max_(makeNumberField(this)), label_(makeNumberField(this)), count_(makeNumberField(this)) {
    setWindowTitle(uiText("Добавить пробы"));
    list_->setObjectName("trialList");
    min_->setObjectName("minInterval");
    max_->setObjectName("maxInterval");
    label_->setObjectName("label");
    count_->setObjectName("count");
    QStringList names;
    // Names go in protocol order, so row n of the list stands for trials[n].
    for (const Trial& t : protocol.trials)
        names << fromCp1251(t.name);
    list_->setNames(names);

    auto* form = new QFormLayout;
    form->addRow(uiText(kMinLabel), min_);
    form->addRow(uiText(kMaxLabel), max_);
    form->addRow(uiText(kLabelLabel), label_);
    form->addRow(uiText(kCountLabel), count_);
    auto* layout = new QVBoxLayout(this);
    QPushButton* none = addCheckListWithButtons(*layout, *list_, uiText("Список проб"));
    layout->addLayout(form);
    layout->addWidget(dialogButtons(this));
    // Qt's default tab order follows creation, and the fields are created before the list's
    // buttons, so the visual order is set by hand.
    setTabOrder(none, min_);
    setTabOrder(min_, max_);
    setTabOrder(max_, label_);
    setTabOrder(label_, count_);
    list_->setFocus(Qt::OtherFocusReason);
}

void CAddTrials::accept() {
    // When a field is refused, returning before QDialog::accept keeps the dialog open for
    // correction.
    if (!readNumberFields({{min_, uiText(kMinLabel), &input_.minInterval},
                           {max_, uiText(kMaxLabel), &input_.maxInterval},
                           {label_, uiText(kLabelLabel), &input_.label},
                           {count_, uiText(kCountLabel), &input_.count}}))
        return;
    input_.trials = list_->checkedRows();
    QDialog::accept();
}

} // namespace vokarin
