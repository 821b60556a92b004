// The subject card: the seven texts of a run's header, edited as typed (no
// checks), each box limited to its table field.
#pragma once

#include "database/run_record.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace vokarin {

class CPatCardEdit : public QDialog {
    Q_OBJECT
  public:
    CPatCardEdit(const RunHeader& header, QWidget* parent = nullptr);

    // The header as accepted (trailing blanks removed); as given until then.
    const RunHeader& header() const { return header_; }
    void accept() override;

  private:
    RunHeader header_;
    QLineEdit* testName_;
    QLineEdit* date_;
    QLineEdit* time_;
    QLineEdit* subject_;
    QLineEdit* birthDate_;
    QLineEdit* sex_;
    QPlainTextEdit* notes_;
};

} // namespace vokarin
