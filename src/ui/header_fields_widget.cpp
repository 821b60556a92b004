#include "ui/header_fields_widget.h"

#include "database/run_record.h"
#include "ui/ui_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace vokarin {

QLineEdit* limitedEdit(const std::string& text, size_t limit, const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(fromCp1251(text), parent);
    edit->setMaxLength(static_cast<int>(limit));
    edit->setObjectName(name);
    return edit;
}

QPlainTextEdit* notesEdit(const std::string& notes, QWidget* parent) {
    auto* edit = new QPlainTextEdit(
        fromCp1251(notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), parent);
    edit->setObjectName("notes");
    edit->setTabChangesFocus(true);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        if (edit->toPlainText().size() > static_cast<int>(kMaxNotesField)) {
            edit->setPlainText(edit->toPlainText().left(kMaxNotesField));
            edit->moveCursor(QTextCursor::End);
        }
    });
    return edit;
}

std::string notesForRecord(const QPlainTextEdit& edit) {
    return toCp1251(edit.toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")))
        .substr(0, kMaxNotesField);
}

} // namespace vokarin
