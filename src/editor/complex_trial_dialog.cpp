#include "editor/complex_trial_dialog.h"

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

namespace vokarin {

CComplexTrial::CComplexTrial(const Protocol& protocol, const ComplexTrialInput& input, bool adding,
                             QWidget* parent)
    : QDialog(parent), adding_(adding), input_(input),
      duration_(makeNumberField(this, input.duration)), name_(new QLineEdit(this)) {
    setWindowTitle(uiText("Задайте (измените) параметры пробы"));
    duration_->setObjectName("trialDuration");
    name_->setObjectName("trialName");
    limitTypedText(name_, static_cast<int>(kTrialDialogNameMax));
    name_->setText(fromCp1251(input.name));

    auto* top = new QFormLayout;
    top->addRow(uiText("Длительность пробы (мс):"), duration_);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(uiText("Стимул"), this), 0, 1);
    grid->addWidget(new QLabel(uiText("Начало (мс)"), this), 0, 2);
    grid->addWidget(new QLabel(uiText("Длительность (мс)"), this), 0, 3);
    QWidget* previous = duration_;
    for (int i = 0; i < kMaxTrialSlots; ++i) {
        const ComplexTrialInput::Row& row = input.rows[i];
        const QString number = QString::number(i + 1) + QLatin1Char('.');
        RowFields& fields = rows_[i];
        fields.stimulus = new QComboBox(this);
        for (const Stimulus& s : protocol.stimuli)
            fields.stimulus->addItem(fromCp1251(s.name));
        fields.stimulus->setCurrentIndex(
            row.stimulus >= 0 && row.stimulus < fields.stimulus->count() ? row.stimulus : -1);
        fields.start = makeNumberField(this, row.start);
        fields.duration = makeNumberField(this, row.duration);
        fields.stimulus->setObjectName(QStringLiteral("stimulus%1").arg(i + 1));
        fields.start->setObjectName(QStringLiteral("start%1").arg(i + 1));
        fields.duration->setObjectName(QStringLiteral("duration%1").arg(i + 1));
        fields.start->setAccessibleName(number + QLatin1Char(' ') + uiText("Начало (мс)"));
        fields.duration->setAccessibleName(number + QLatin1Char(' ') + uiText("Длительность (мс)"));
        auto* label = new QLabel(number, this);
        label->setBuddy(fields.stimulus);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(fields.stimulus, i + 1, 1);
        grid->addWidget(fields.start, i + 1, 2);
        grid->addWidget(fields.duration, i + 1, 3);
        setTabOrder(previous, fields.stimulus);
        setTabOrder(fields.stimulus, fields.start);
        setTabOrder(fields.start, fields.duration);
        previous = fields.duration;
    }
    setTabOrder(previous, name_);

    auto* bottom = new QFormLayout;
    bottom->addRow(uiText("Имя пробы:"), name_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    layout->addWidget(dialogButtons(this));
    duration_->setFocus(Qt::OtherFocusReason);
}

bool CComplexTrial::readFields() {
    if (!readNumberFields({{duration_, uiText("Длительность пробы (мс):"), &input_.duration}}))
        return false;
    for (int i = 0; i < kMaxTrialSlots; ++i) {
        ComplexTrialInput::Row& row = input_.rows[i];
        if (!readNumberFields(
                {{rows_[i].start, rows_[i].start->accessibleName(), &row.start},
                 {rows_[i].duration, rows_[i].duration->accessibleName(), &row.duration}}))
            return false;
        row.stimulus = rows_[i].stimulus->currentIndex();
    }
    input_.name = toCp1251(name_->text());
    return true;
}

void CComplexTrial::accept() {
    if (!readFields())
        return;
    if (adding_) {
        const int row = firstRowStartingAtZero(input_);
        if (row >= 0) {
            refuseFieldValue(rows_[row].start, rows_[row].start->accessibleName(),
                             allowedNumbers(1, kNumberFieldMax));
            return;
        }
    }
    QDialog::accept();
}

} // namespace vokarin
