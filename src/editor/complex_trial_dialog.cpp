/*
 * Edits the duration, name and stimulus rows of a trial, with a timeline that follows the typing.
 * The fields are read in two ways: showTimeline() takes them leniently on every change and builds
 * a temporary trial, while readFields() reads them strictly on OK and stores them in input_. Only
 * a successful accept() closes the dialog with a result, and the protocol itself is not changed
 * here.
 */
#include "editor/complex_trial_dialog.h"

#include "editor/trial_timeline_widget.h"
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
      duration_(makeNumberField(this, input.duration)), name_(new QLineEdit(this)),
      protocol_(protocol), trial_(static_cast<int>(protocol.trials.size())),
      timeline_(new TrialTimelineWidget(this)) {
    // When changing, the trial is looked up by name and the first match wins. When adding, or
    // without a match, trial_ stays one past the last trial, so it must be checked before it is
    // used as an index.
    for (size_t t = 0; !adding && t < protocol.trials.size(); ++t)
        if (protocol.trials[t].name == input.name) {
            trial_ = static_cast<int>(t);
            break;
        }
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
    // setTabOrder() links two widgets at a time, so each row starts from the last field of the row
    // before: trial duration, then stimulus, start and duration of every row, then the name and
    // the timeline.
    QWidget* previous = duration_;
    for (int i = 0; i < kMaxTrialSlots; ++i) {
        const ComplexTrialInput::Row& row = input.rows[i];
        const QString number = QString::number(i + 1) + QLatin1Char('.');
        RowFields& fields = rows_[i];
        fields.stimulus = new QComboBox(this);
        for (const Stimulus& s : protocol.stimuli)
            fields.stimulus->addItem(fromCp1251(s.name));
        // An index outside the stimuli becomes -1, which leaves the box without a choice. It has
        // to be set explicitly because a combo box selects its first entry when it is filled.
        fields.stimulus->setCurrentIndex(
            row.stimulus >= 0 && row.stimulus < fields.stimulus->count() ? row.stimulus : -1);
        fields.start = makeNumberField(this, row.start);
        fields.duration = makeNumberField(this, row.duration);
        fields.stimulus->setObjectName(QStringLiteral("stimulus%1").arg(i + 1));
        fields.start->setObjectName(QStringLiteral("start%1").arg(i + 1));
        fields.duration->setObjectName(QStringLiteral("duration%1").arg(i + 1));
        // The row number makes these names unique. readFields() and accept() also pass them on as
        // the field names, so a message can tell one row's start from another's.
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
    setTabOrder(name_, timeline_);

    auto* bottom = new QFormLayout;
    bottom->addRow(uiText("Имя пробы:"), name_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    layout->addWidget(timeline_, 1);
    layout->addWidget(dialogButtons(this));
    // The timeline follows every edit of the rows and the duration.
    const auto follow = [this] { showTimeline(); };
    connect(duration_, &QLineEdit::textChanged, this, follow);
    for (const RowFields& fields : rows_) {
        connect(fields.stimulus, &QComboBox::currentIndexChanged, this, follow);
        connect(fields.start, &QLineEdit::textChanged, this, follow);
        connect(fields.duration, &QLineEdit::textChanged, this, follow);
    }
    // The fields were filled before the signals were connected, so the first picture has to be
    // drawn by hand.
    showTimeline();
    duration_->setFocus(Qt::OtherFocusReason);
}

// Works on local values and leaves input_ alone, so half-typed numbers do not reach the dialog's
// result.
void CComplexTrial::showTimeline() {
    // The fields as they stand: what does not read as a number counts as 0.
    ComplexTrialInput shown;
    shown.duration = duration_->text().toInt();
    for (int i = 0; i < kMaxTrialSlots; ++i)
        shown.rows[i] = {rows_[i].stimulus->currentIndex(), rows_[i].start->text().toInt(),
                         rows_[i].duration->text().toInt()};
    Trial trial;
    // The bound check covers a name that was not found, where trial_ is not a valid index.
    const bool changing = !adding_ && static_cast<size_t>(trial_) < protocol_.trials.size();
    // When changing, a duration of 0 shows the trial's present one: with 3000 in the protocol and
    // an empty field, the timeline is drawn for 3000. When adding, 0 stays 0.
    trial.duration =
        changing && shown.duration == 0 ? protocol_.trials[trial_].duration : shown.duration;
    setComplexTrialSlots(trial, shown, !adding_);
    timeline_->showEditedTrial(protocol_, trial, trial_);
}

// Stops at the first field that is refused. Earlier rows may already be stored in input_ by then,
// so its contents are complete only after a true result.
bool CComplexTrial::readFields() {
    if (!readNumberFields({{duration_, uiText("Длительность пробы (мс):"), &input_.duration}}))
        return false;
    for (int i = 0; i < kMaxTrialSlots; ++i) {
        ComplexTrialInput::Row& row = input_.rows[i];
        if (!readNumberFields(
                {{rows_[i].start, rows_[i].start->accessibleName(), &row.start},
                 {rows_[i].duration, rows_[i].duration->accessibleName(), &row.duration}}))
            return false;
        // -1 when no stimulus is chosen in the row; this is stored without complaint.
        row.stimulus = rows_[i].stimulus->currentIndex();
    }
    input_.name = toCp1251(name_->text());
    return true;
}

void CComplexTrial::accept() {
    if (!readFields())
        return;
    if (adding_) {
        // A row starting at 0 is refused only when adding; a change lets it through. The check
        // runs on input_, so it has to come after readFields(). A negative result means that no
        // row is at fault, otherwise the row's start field is refused with 1 as the lowest allowed
        // number and the dialog stays open.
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
