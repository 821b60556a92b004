/*
 * Edits the card of a run on a private copy of its header. The constructor turns the fixed-size
 * char members into texts for the edit boxes; accept() writes the boxes back into the copy, cut to
 * the field limits. Until then the copy stays as it was given, also when the dialog is cancelled.
 */
#include "app/pat_card_edit_dialog.h"

#include "ui/dialog_buttons.h"
#include "ui/header_fields_widget.h"
#include "ui/ui_text.h"

#include <QFormLayout>
#include <QLineEdit>
#include <cstring>

namespace vokarin {
namespace {

// Copies at most `limit` characters and keeps a byte for the terminator; clearing the member first
// removes the tail of a longer old text. With N 16 and limit 10, a text of 12 characters keeps 10,
// followed by six zero bytes.
template <size_t N> void putText(char (&member)[N], const std::string& text, size_t limit) {
    const size_t n = std::min({text.size(), limit, N - 1});
    std::memset(member, 0, N);
    std::memcpy(member, text.data(), n);
    trimTrailingBlanks(member);
}

template <size_t N> std::string memberText(const char (&member)[N]) {
    char copy[N];
    std::memcpy(copy, member, N);
    // A member filled to its last byte has no terminator, so the copy gets one before it is read
    // as a string.
    copy[N - 1] = 0;
    trimTrailingBlanks(copy);
    return copy;
}

} // namespace

CPatCardEdit::CPatCardEdit(const RunHeader& header, QWidget* parent)
    : QDialog(parent), header_(header) {
    setWindowTitle(uiText("Редактировать карточку пациента"));
    testName_ = limitedEdit(memberText(header.testName), kMaxTestNameField, "testName", this);
    RunHeaderFields texts;
    texts.date = memberText(header.date);
    texts.time = memberText(header.time);
    texts.subjectName = memberText(header.subjectName);
    texts.birthDate = memberText(header.birthDate);
    texts.notes = memberText(header.notes);
    form_ = std::make_unique<RunHeaderForm>(
        texts, testName_,
        [this, &header] {
            // Sets sex_, which accept() reads, and uses `header` by reference, so it must run
            // while the constructor's argument is alive.
            sex_ = limitedEdit(memberText(header.sex), kMaxSexField, "sex", this);
            return sex_;
        },
        this);

    auto* form = new QFormLayout(this);
    form_->addRows(*form);
    form->addRow(dialogButtons(this));
}

CPatCardEdit::~CPatCardEdit() = default;

void CPatCardEdit::accept() {
    RunHeaderFields texts;
    form_->takeTexts(texts);
    // Test name and sex have their own boxes and are converted to CP1251 here; the other texts
    // come from takeTexts.
    putText(header_.testName, toCp1251(testName_->text()), kMaxTestNameField);
    putText(header_.date, texts.date, kMaxDateField);
    putText(header_.time, texts.time, kMaxTimeField);
    putText(header_.subjectName, texts.subjectName, kMaxSubjectField);
    putText(header_.birthDate, texts.birthDate, kMaxBirthDateField);
    putText(header_.sex, toCp1251(sex_->text()), kMaxSexField);
    putText(header_.notes, texts.notes, kMaxNotesField);
    QDialog::accept();
}

} // namespace vokarin
