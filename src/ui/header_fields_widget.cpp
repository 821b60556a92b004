/*
 * Builds the boxes of the run header from Windows-1251 record texts and converts what was typed
 * back to that encoding. The constructor makes the boxes, addRows places them in a form, and
 * takeTexts reads them. The test and sex widgets are only placed here, not read.
 */
#include "ui/header_fields_widget.h"

#include "database/run_record.h"
#include "ui/ui_text.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace vokarin {
namespace {

// A several-line box that keeps at most the notes field's 255 characters.
QPlainTextEdit* notesEdit(const std::string& notes, QWidget* parent) {
    auto* edit = new QPlainTextEdit(
        fromCp1251(notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), parent);
    edit->setObjectName("notes");
    edit->setTabChangesFocus(true);
    // setPlainText fires textChanged again, but the nested call finds the text within the limit
    // and stops. Replacing the text also puts the cursor at the start, so it is moved to the end
    // for typing to go on.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        if (edit->toPlainText().size() > static_cast<int>(kMaxNotesField)) {
            edit->setPlainText(edit->toPlainText().left(kMaxNotesField));
            edit->moveCursor(QTextCursor::End);
        }
    });
    return edit;
}

} // namespace

QLineEdit* limitedEdit(const std::string& text, size_t limit, const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(fromCp1251(text), parent);
    // The text is already in the box, and setMaxLength cuts it if it is longer than the limit.
    edit->setMaxLength(static_cast<int>(limit));
    edit->setObjectName(name);
    return edit;
}

RunHeaderForm::RunHeaderForm(const RunHeaderFields& texts, QWidget* test,
                             const std::function<QWidget*()>& makeSex, QWidget* parent)
    : test_(test) {
    date_ = limitedEdit(texts.date, kMaxDateField, "date", parent);
    time_ = limitedEdit(texts.time, kMaxTimeField, "time", parent);
    subject_ = limitedEdit(texts.subjectName, kMaxSubjectField, "subject", parent);
    birthDate_ = limitedEdit(texts.birthDate, kMaxBirthDateField, "birthDate", parent);
    sex_ = makeSex();
    notes_ = notesEdit(texts.notes, parent);
}

void RunHeaderForm::addRows(QFormLayout& form) const {
    form.addRow(uiText("Тест:"), test_);
    form.addRow(uiText("Дата:"), date_);
    form.addRow(uiText("Время:"), time_);
    form.addRow(uiText("Испытуемый:"), subject_);
    form.addRow(uiText("Дата рождения:"), birthDate_);
    form.addRow(uiText("Пол:"), sex_);
    form.addRow(uiText("Заметки:"), notes_);
}

void RunHeaderForm::takeTexts(RunHeaderFields& into) const {
    into.date = toCp1251(date_->text());
    into.time = toCp1251(time_->text());
    into.subjectName = toCp1251(subject_->text());
    // The cut below comes after the conversion because each line end grows from one character to
    // two: notes of 255 characters with 3 line ends become 258 bytes, and the last 3 are dropped.
    into.birthDate = toCp1251(birthDate_->text());
    into.notes =
        toCp1251(notes_->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")))
            .substr(0, kMaxNotesField);
}

} // namespace vokarin
