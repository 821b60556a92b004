// The run-header form, shared by the start dialog and the subject card: the
// rows "Тест:" to "Заметки:" of a dialog's form. The date, time, subject,
// birth date and notes boxes are made here, each limited to its table field
// (the notes box keeps Windows line ends as the database holds them); the
// test and sex fields are the dialog's own, since they differ (lists to
// choose from at the start, boxes on the card).
#pragma once

#include <QString>
#include <functional>
#include <string>

class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace vokarin {

struct RunHeaderFields;

// A one-line box named `name` holding `text` (Windows-1251), at most `limit`
// characters.
QLineEdit* limitedEdit(const std::string& text, size_t limit, const char* name, QWidget* parent);

class RunHeaderForm {
  public:
    // Makes the boxes for `texts` in the order of the rows, so that Tab
    // follows them: `test` is made before, `makeSex` makes the sex field
    // between the birth date and the notes.
    RunHeaderForm(const RunHeaderFields& texts, QWidget* test,
                  const std::function<QWidget*()>& makeSex, QWidget* parent);
    // Adds the seven rows to `form`.
    void addRows(QFormLayout& form) const;
    // Puts the date, time, subject, birth date and notes typed into `into`
    // (Windows-1251; the notes with CR LF line ends, cut to the field).
    void takeTexts(RunHeaderFields& into) const;

  private:
    QWidget* test_;
    QLineEdit* date_;
    QLineEdit* time_;
    QLineEdit* subject_;
    QLineEdit* birthDate_;
    QWidget* sex_;
    QPlainTextEdit* notes_;
};

} // namespace vokarin
