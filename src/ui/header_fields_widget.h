// Edit boxes for the texts of a run header, shared by the start dialog and
// the subject card: one-line boxes with their length limits, and the notes
// box, which keeps Windows line ends as the database holds them.
#pragma once

#include <QString>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace vokarin {

QLineEdit* limitedEdit(const std::string& text, size_t limit, const char* name, QWidget* parent);
// A several-line box that keeps at most the notes field's 255 characters.
QPlainTextEdit* notesEdit(const std::string& notes, QWidget* parent);
// The notes typed in `edit` as the record holds them (CR LF line ends, cut
// to the field).
std::string notesForRecord(const QPlainTextEdit& edit);

} // namespace vokarin
