#include "app/pat_card_edit_dialog.h"

#include "ui/dialog_buttons.h"
#include "ui/header_fields_widget.h"
#include "ui/ui_text.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cstring>

namespace vokarin {
namespace {

template <size_t N> void putText(char (&member)[N], const std::string& text, size_t limit) {
    const size_t n = std::min({text.size(), limit, N - 1});
    std::memset(member, 0, N);
    std::memcpy(member, text.data(), n);
    trimTrailingBlanks(member);
}

template <size_t N> std::string memberText(const char (&member)[N]) {
    char copy[N];
    std::memcpy(copy, member, N);
    copy[N - 1] = 0;
    trimTrailingBlanks(copy);
    return copy;
}

} // namespace

CPatCardEdit::CPatCardEdit(const RunHeader& header, QWidget* parent)
    : QDialog(parent), header_(header) {
    setWindowTitle(uiText("Редактировать карточку пациента"));
    testName_ = limitedEdit(memberText(header.testName), kMaxTestNameField, "testName", this);
    date_ = limitedEdit(memberText(header.date), kMaxDateField, "date", this);
    time_ = limitedEdit(memberText(header.time), kMaxTimeField, "time", this);
    subject_ = limitedEdit(memberText(header.subjectName), kMaxSubjectField, "subject", this);
    birthDate_ = limitedEdit(memberText(header.birthDate), kMaxBirthDateField, "birthDate", this);
    sex_ = limitedEdit(memberText(header.sex), kMaxSexField, "sex", this);
    notes_ = notesEdit(memberText(header.notes), this);

    auto* form = new QFormLayout(this);
    form->addRow(uiText("Тест:"), testName_);
    form->addRow(uiText("Дата:"), date_);
    form->addRow(uiText("Время:"), time_);
    form->addRow(uiText("Испытуемый:"), subject_);
    form->addRow(uiText("Дата рождения:"), birthDate_);
    form->addRow(uiText("Пол:"), sex_);
    form->addRow(uiText("Заметки:"), notes_);
    form->addRow(dialogButtons(this));
}

void CPatCardEdit::accept() {
    putText(header_.testName, toCp1251(testName_->text()), kMaxTestNameField);
    putText(header_.date, toCp1251(date_->text()), kMaxDateField);
    putText(header_.time, toCp1251(time_->text()), kMaxTimeField);
    putText(header_.subjectName, toCp1251(subject_->text()), kMaxSubjectField);
    putText(header_.birthDate, toCp1251(birthDate_->text()), kMaxBirthDateField);
    putText(header_.sex, toCp1251(sex_->text()), kMaxSexField);
    putText(header_.notes, notesForRecord(*notes_), kMaxNotesField);
    QDialog::accept();
}

} // namespace vokarin
