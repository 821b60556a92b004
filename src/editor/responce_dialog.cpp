/*
 * Shows one RuleInput for editing and hands it back only once it passes checkRuleInput. The
 * constructor copies the caller's values into input_ and fills the widgets from it, turning
 * Windows-1251 text into Qt strings. On OK, accept() carries the values the other way: latencies
 * first, then texts and list positions, then the check. A refusal names the field at fault and
 * leaves the dialog open, so input() is meaningful only after the dialog was accepted.
 */
#include "editor/responce_dialog.h"

#include "editor/typed_text_widget.h"
#include "ui/dialog_buttons.h"
#include "ui/number_field.h"
#include "ui/number_field_widget.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <limits>

namespace vokarin {

namespace {
// The label texts used both in the form and in refusals are kept here, so a message names its
// field exactly as the form shows it.
const char* const kNameLabel = "Имя (условие):";
const char* const kLabelsLabel = "Метки проб (1 2 3):";
const char* const kMinLabel = "Минимальная латентность (мс):";
const char* const kMaxLabel = "Максимальная латентность (мс):";
// The position of a text is the value stored in firstType and secondType, and applyRuleInput()
// casts that position to a ResponseType. The order must therefore follow the enum.
const char* const kTypeTexts[] = {"Нет", "Нажать", "Не нажимать"};
} // namespace

// Builds a list owned by the dialog, with the given answer type already picked.
QComboBox* CResponce::typeList(int index) {
    auto* list = new QComboBox(this);
    for (const char* text : kTypeTexts)
        list->addItem(uiText(text));
    list->setCurrentIndex(index);
    return list;
}

// Adds the buttons in table order without sorting, so that a list position can be used directly as
// a kResponseButtons index.
QComboBox* CResponce::buttonList(int index) {
    auto* list = new QComboBox(this);
    for (const ResponseButton& button : kResponseButtons)
        list->addItem(uiText(button.dialogText));
    list->setCurrentIndex(index);
    return list;
}

CResponce::CResponce(const RuleInput& input, QWidget* parent)
    : QDialog(parent), input_(input), name_(new QLineEdit(fromCp1251(input.name), this)),
      labels_(new QLineEdit(fromCp1251(input.labels), this)), stimulus_(new QComboBox(this)),
      min_(makeNumberField(this, input.minLatency)), max_(makeNumberField(this, input.maxLatency)),
      firstType_(typeList(input.firstType)), firstButton_(buttonList(input.firstButton)),
      secondType_(typeList(input.secondType)), secondButton_(buttonList(input.secondButton)) {
    setWindowTitle(uiText("Параметры ответной реакции"));
    name_->setObjectName("ruleName");
    labels_->setObjectName("labels");
    stimulus_->setObjectName("stimulusNumber");
    min_->setObjectName("minLatency");
    max_->setObjectName("maxLatency");
    firstType_->setObjectName("firstType");
    firstButton_->setObjectName("firstButton");
    secondType_->setObjectName("secondType");
    secondButton_->setObjectName("secondButton");
    // The typing limits match the lengths at which the rule functions cut these texts, so nothing
    // the user can see in the field is dropped later.
    limitTypedText(name_, static_cast<int>(kRuleNameMax));
    limitTypedText(labels_, static_cast<int>(kLabelsTextMax));
    // Item 0 shows "1.", so the list position is the stimulus number less 1, as stimulusIndex
    // expects.
    for (int i = 1; i <= kMaxTrialSlots; ++i)
        stimulus_->addItem(QString::number(i) + QLatin1Char('.'));
    stimulus_->setCurrentIndex(input.stimulusIndex);

    auto* form = new QFormLayout;
    form->addRow(uiText(kNameLabel), name_);
    form->addRow(uiText(kLabelsLabel), labels_);
    form->addRow(uiText("Номер стимула:"), stimulus_);
    form->addRow(uiText(kMinLabel), min_);
    form->addRow(uiText(kMaxLabel), max_);

    auto* answers = new QGridLayout;
    answers->addWidget(new QLabel(uiText("Тип"), this), 0, 1);
    answers->addWidget(new QLabel(uiText("Кнопка"), this), 0, 2);
    const QString first = uiText("Первый ответ:");
    const QString second = uiText("Второй ответ:");
    auto* firstLabel = new QLabel(first, this);
    auto* secondLabel = new QLabel(second, this);
    // A label can have one buddy, and here it is the type list. The button list of the same row
    // gets a spoken name built from the row and column titles instead.
    firstLabel->setBuddy(firstType_);
    secondLabel->setBuddy(secondType_);
    firstButton_->setAccessibleName(fieldName(first) + QLatin1Char(' ') + uiText("Кнопка"));
    secondButton_->setAccessibleName(fieldName(second) + QLatin1Char(' ') + uiText("Кнопка"));
    answers->addWidget(firstLabel, 1, 0);
    answers->addWidget(firstType_, 1, 1);
    answers->addWidget(firstButton_, 1, 2);
    answers->addWidget(secondLabel, 2, 0);
    answers->addWidget(secondType_, 2, 1);
    answers->addWidget(secondButton_, 2, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(answers);
    layout->addWidget(dialogButtons(this));
    // The chain runs down the form and then across each answer row. A new field has to be linked
    // in between its neighbours to keep that order.
    setTabOrder(name_, labels_);
    setTabOrder(labels_, stimulus_);
    setTabOrder(stimulus_, min_);
    setTabOrder(min_, max_);
    setTabOrder(max_, firstType_);
    setTabOrder(firstType_, firstButton_);
    setTabOrder(firstButton_, secondType_);
    setTabOrder(secondType_, secondButton_);
    name_->setFocus(Qt::OtherFocusReason);
}

// Replaces the plain closing of QDialog: each refusal returns without calling the base method,
// which keeps the dialog open with the typed text in place.
void CResponce::accept() {
    // Both latencies must read as numbers before anything else is taken; otherwise the remaining
    // fields are not even looked at.
    if (!readNumberFields({{min_, uiText(kMinLabel), &input_.minLatency},
                           {max_, uiText(kMaxLabel), &input_.maxLatency}}))
        return;
    input_.name = toCp1251(name_->text());
    input_.labels = toCp1251(labels_->text());
    // A combo box with nothing picked reports -1. Raising it to 0 gives the first entry, a valid
    // index for all five lists.
    input_.stimulusIndex = std::max(stimulus_->currentIndex(), 0);
    input_.firstType = std::max(firstType_->currentIndex(), 0);
    input_.firstButton = std::max(firstButton_->currentIndex(), 0);
    input_.secondType = std::max(secondType_->currentIndex(), 0);
    input_.secondButton = std::max(secondButton_->currentIndex(), 0);
    // Only the first problem found is reported, so a rule with several bad values is refused once
    // per attempt to press OK.
    switch (checkRuleInput(input_)) {
    case RuleRefusal::None:
        QDialog::accept();
        return;
    case RuleRefusal::BadName:
        refuseFieldValue(name_, uiText(kNameLabel),
                         uiText("имя не может начинаться с «;» и содержать «\"»"));
        return;
    // One message serves both cases because the allowed range is the same. A typed 40000 also
    // lands here: kept in 16 bits it becomes -25536, which counts as negative.
    case RuleRefusal::NoLabels:
    case RuleRefusal::NegativeLabel:
        refuseFieldValue(labels_, uiText(kLabelsLabel),
                         allowedNumbers(0, std::numeric_limits<int16_t>::max()));
        return;
    case RuleRefusal::ZeroMinLatency:
        refuseFieldValue(min_, uiText(kMinLabel), allowedNumbers(1, kNumberFieldMax));
        return;
    case RuleRefusal::ZeroMaxLatency:
        refuseFieldValue(max_, uiText(kMaxLabel), allowedNumbers(1, kNumberFieldMax));
        return;
    }
}

} // namespace vokarin
